#include "screens/divergence/divergence_chart.h"

#include <algorithm>
#include <cmath>

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace screens::divergence {

namespace {

constexpr float kMaxBarStep = 400;

float sgl(double v) { return ind::single(v); }

// The month (day chart) or year (week and month charts) a slot belongs to:
// its date code without the last two digits.
int period_key(float date_code) { return static_cast<int>(date_code / 100); }

// A label printed with its top-left corner at (x, y), after a point there.
void label(ui::Canvas& c, double x, double y, const std::string& text) {
    c.pset(x, y);
    c.print(text);
}

void paint_grid(const ChartSurfaces& s, const ChartScale& sc) {
    ui::Canvas& m = s.main_m;
    const double w = m.width(), h = m.height(), hl = s.main_l.height();
    m.set_draw_width(1);
    m.set_draw_style(ui::DrawStyle::dot);
    const float top = sgl(double(sc.price_base) + 1.1 * sc.range);
    float k = static_cast<float>(common::round_even(std::floor(double(sc.price_base) / sc.grid_step) * sc.grid_step));
    while (k <= top) {
        m.line(0, sc.y(k, h), w, sc.y(k, h), ui::colors::gray);
        label(s.main_l, 350, double(sc.y(k, hl)) - 100, common::format_number(k, "##0.0"));
        // Past 2^24 a small step no longer moves a single-precision value.
        const float next = sgl(double(k) + sc.grid_step);
        if (!(next > k)) break;
        k = next;
    }
    m.set_draw_style(ui::DrawStyle::solid);
}

void paint_levels(const ChartSurfaces& s, const ChartScale& sc, Indicator ind) {
    const double w = s.qty_m.width();
    if (ind == Indicator::macd) {
        s.qty_m.line(0, sc.yi(0), w, sc.yi(0), ui::colors::silver);
        label(s.qty_l, 610, double(sc.yi(0)) - 50, "0");
        return;
    }
    struct Level {
        float value;
        double x;
        const char* text;
    };
    for (const Level& l : {Level{100, 450, "100"}, Level{80, 520, "80"}, Level{50, 520, "50"}, Level{20, 520, "20"},
                           Level{0, 610, "0"}}) {
        s.qty_m.line(0, sc.yi(l.value), w, sc.yi(l.value), ui::colors::silver);
        label(s.qty_l, l.x, double(sc.yi(l.value)) - 50, l.text);
    }
}

void paint_bars(const ChartSurfaces& s, const ChartTable& t, const ChartScale& sc) {
    ui::Canvas& m = s.main_m;
    const double h = m.height();
    const double half = sc.body_width / 2.0;
    m.set_draw_width(2);
    int previous_key = period_key(t.slot[1].date);
    for (int i = t.oldest_slot; i <= kChartSlots; ++i) {
        const ChartSlot& b = t.slot[std::size_t(i)];
        const double x = sc.slot_x[std::size_t(i)];
        const int key = period_key(b.date);
        if (key != previous_key) {
            label(s.mid, x - 200, 10, std::to_string(key));
            m.line(x - 30, 0, x - 30, h, ui::colors::dim_gray);
        }
        const float move = sgl(double(b.close) - b.open);
        const ui::Color shadow = move > 0 ? ui::market::rise : move < 0 ? ui::market::fall : ui::colors::white;
        const ui::Color body = move > 0 ? ui::market::rise : move < 0 ? ui::market::fall : ui::market::flat_body;
        m.line(x + half, sc.y(b.high, h), x + half, sc.y(b.low, h), shadow);
        m.filled_box(x, sc.y(b.open, h), x + sc.body_width, sc.y(b.close, h), body);
        if (i > t.oldest_slot) {
            const float before = t.slot[std::size_t(i) - 1].ind;
            s.qty_m.line(x - sc.bar_step + half, sc.yi(before), x + half, sc.yi(b.ind), ui::colors::navy);
        }
        previous_key = key;
    }
}

void paint_mark(const ChartSurfaces& s, const ChartTable& t, const ChartScale& sc, const DivergenceMark& mark) {
    int j = 0;
    for (int i = kChartSlots - 1; i >= t.oldest_slot; --i) {
        if (t.slot[std::size_t(i)].date == mark.date_code) {
            j = i;
            break;
        }
    }
    if (j == 0) return;
    const double h = s.main_m.height();
    const double half = sc.body_width / 2.0;
    const ChartSlot& a = t.slot[std::size_t(j)];
    const ChartSlot& b = t.slot[kChartSlots];
    const double xa = sc.slot_x[std::size_t(j)] + half, xb = sc.slot_x[kChartSlots] + half;
    s.main_m.line(xa, sc.y(mark.rising ? a.high : a.low, h), xb, sc.y(mark.rising ? b.high : b.low, h),
                  ui::colors::magenta);
    s.qty_m.line(xa, sc.yi(a.ind), xb, sc.yi(b.ind), ui::colors::magenta);
}

}  // namespace

ChartTable chart_table(const DivergenceWork& w, Period p) {
    ChartTable t;
    const ind::Bars& bars = w.bars_of(p);
    const int n = bars.size();
    t.oldest_slot = n >= kChartSlots ? 1 : kChartSlots + 1 - n;
    for (int i = t.oldest_slot; i <= kChartSlots; ++i) {
        const auto b = static_cast<std::size_t>(n - kChartSlots - 1 + i);
        ChartSlot& s = t.slot[std::size_t(i)];
        s = {static_cast<float>(bars.date[b]),
             bars.open[b],
             bars.high[b],
             bars.low[b],
             bars.close[b],
             w.work_bars[std::size_t(i + kWorkSlots - kChartSlots)][col_ind]};
    }
    return t;
}

float grid_step_for(float span) {
    struct Step {
        float below, step;
    };
    static constexpr Step steps[] = {{2, 0.1f}, {5, 0.5f}, {15, 1},   {25, 3},     {50, 5},
                                     {150, 10}, {300, 30}, {600, 50}, {1500, 100}, {3000, 200}};
    for (const Step& s : steps)
        if (span < s.below) return s.step;
    return 500;
}

float ChartScale::y(float price, double h) const { return sgl(h - (double(price) - price_base) * price_scale); }

float ChartScale::yi(float v) const { return sgl(qty_height - (double(v) - ind_base) * ind_scale - 20); }

ChartScale chart_scale(const ChartTable& t, Indicator ind, double main_width, double main_height, double qty_height) {
    ChartScale sc;
    sc.qty_height = qty_height;
    sc.bar_step = std::min(sgl((main_width - 150) / kChartSlots), kMaxBarStep);
    sc.body_width = sgl(0.7 * sc.bar_step);
    for (int i = 1; i <= kChartSlots; ++i)
        sc.slot_x[std::size_t(i)] = static_cast<int>(common::round_even((i - 1) * double(sc.bar_step) + 50));

    sc.has_bars = t.oldest_slot <= kChartSlots;
    float high = 0, low = 0, ind_high = 0, ind_low = 99999;
    if (sc.has_bars) high = low = t.slot[std::size_t(t.oldest_slot)].high;
    for (int i = t.oldest_slot; i <= kChartSlots; ++i) {
        const ChartSlot& b = t.slot[std::size_t(i)];
        high = std::max(high, b.high);
        low = std::min(low, b.low);
        ind_high = std::max(ind_high, b.ind);
        ind_low = std::min(ind_low, b.ind);
    }

    sc.range = sgl(double(high) - low);
    float bottom = low;
    if (!(sc.range > 0)) {
        sc.range = std::max(sgl(std::fabs(double(low)) * 0.1), 1.0f);
        bottom = sgl(double(low) - sc.range / 2.0);
    }
    sc.price_span = sgl(1.15 * sc.range);
    sc.price_base = sgl(double(bottom) - 0.075 * sc.range);
    sc.price_scale = sgl(main_height / sc.price_span);
    sc.grid_step = grid_step_for(sc.price_span);

    if (ind == Indicator::macd) {
        if (!sc.has_bars) ind_low = 0;
        float span = sgl(double(ind_high) - ind_low);
        float ind_bottom = ind_low;
        if (!(span > 0)) {
            span = 1;
            ind_bottom = sgl(double(ind_low) - 0.5);
        }
        sc.ind_scale = sgl(qty_height / (1.2 * span));
        sc.ind_base = sgl(double(ind_bottom) - span / 10.0);
    } else {
        sc.ind_scale = sgl(qty_height / 110);
        sc.ind_base = -5;
    }
    return sc;
}

std::array<std::string, 6> readout_texts(const ChartTable& t) {
    const ChartSlot& b = t.slot[kChartSlots];
    const float change = sgl(double(b.close) - t.slot[kChartSlots - 1].close);
    return {"日期: " + common::single_text(b.date),  "開盤: " + common::single_text(b.open),
            "最高: " + common::single_text(b.high),  "最低: " + common::single_text(b.low),
            "收盤: " + common::single_text(b.close), "漲跌: " + common::format_number(change, "#0.0#")};
}

std::string title_date(const std::string& date_key) {
    const std::optional<std::string> shown = common::date_key_to_picked(date_key);
    if (!shown) return {};
    const std::size_t y = shown->size() - 4;
    return shown->substr(0, y) + "/" + shown->substr(y, 2) + "/" + shown->substr(y + 2, 2);
}

void paint_divergence_chart(const ChartSurfaces& s, const ChartTable& t, const ChartScale& sc, Indicator ind,
                            const std::optional<DivergenceMark>& mark) {
    for (ui::Canvas* c : {&s.main_m, &s.main_l, &s.mid, &s.qty_m, &s.qty_l}) c->cls();
    if (sc.has_bars) paint_grid(s, sc);
    paint_levels(s, sc, ind);
    paint_bars(s, t, sc);
    if (mark) paint_mark(s, t, sc, *mark);
}

}  // namespace screens::divergence
