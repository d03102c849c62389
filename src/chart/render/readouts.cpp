#include "chart/render/readouts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/render/chart_helpers.h"
#include "chart/shell/f_pan.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/palette.h"

namespace chart {

namespace {

float single(double v) { return static_cast<float>(common::single(v)); }

// The general text of a number that is a whole number of hundredths.
std::string price_text(float v) { return common::number_text(std::floor(double(v) * 100 + 0.1) / 100); }

// The desk item that colours a value against its reference.
int change_item(float value, float reference) {
    return value > reference ? desk::rise_price : value == reference ? desk::flat_price : desk::fall_price;
}

struct LevelBand {
    int list;
    ui::Color back;
    ui::Color fore;
};
// Lowest score first, swing highs before swing lows.
constexpr LevelBand kLevelBands[] = {
    {3, ui::colors::dark_green, ui::colors::white}, {6, ui::colors::red, ui::colors::white},
    {2, ui::colors::dark_green, ui::colors::white}, {5, ui::colors::red, ui::colors::white},
    {1, ui::RGB(170, 255, 255), ui::colors::black}, {4, ui::RGB(255, 200, 255), ui::colors::black},
};

}  // namespace

void show_price_levels(std::span<ui::Label, 12> L_kline, double pane_height, float base, float scale,
                       const ChartWork& s) {
    int next = 11;
    for (const LevelBand& band : kLevelBands) {
        const int count = std::min(s.price_level_counts[band.list], 50);
        for (int k = 1; k <= count && next >= 0; ++k) {
            const float p = s.price_level_lists[band.list][k];
            ui::Label& label = L_kline[next];
            label.set_back_color(band.back);
            label.set_fore_color(band.fore);
            label.set_top(pane_height - (double(p) - base) * scale - 75);
            label.set_caption("← " + common::single_text(p));
            --next;
        }
    }
}

OhlcReadout ohlc_readout(ChartView& s, int bar) {
    Series& d = s.disp_series;
    d.at(bar, col::close);  // a bar outside the table fails here
    OhlcReadout r;
    const float close = d(bar, col::close);
    const float reference = single(double(close) - d(bar, col::change));

    const std::string date = std::to_string(static_cast<long long>(std::llround(d(bar, col::date))));
    if (s.period_mode >= 5) {
        const auto time = std::to_string(static_cast<long long>(std::llround(double(d(bar, col::mark)) + 10000)));
        r.date = common::right_chars(date, 4) + " " + common::right_chars(time, 4);
    } else {
        r.date = date;
    }

    const bool shifted = s.rev_on != -1 && bar >= s.rev_bar;
    const int price_cols[4] = {col::open, col::high, col::low, col::close};
    for (int k = 0; k < 4; ++k) {
        const float stored = d(bar, price_cols[k]);
        const float v = shifted ? single(double(stored) - s.rev_gap) : stored;
        r.price[k] = price_text(v);
        r.price_item[k] = change_item(stored, reference);
    }
    if (bar < 1) return r;  // no bar before it: change and volume keep their labels

    const float prev = d(bar - 1, col::close);
    const float change = single(double(close) - prev);
    d(bar, col::change) = change;
    std::string text = change >= 0 ? "▲" : "▼";
    if (prev > 0) {
        text += common::format_number(change, "##0.00") + " " +
                common::format_number(double(change) / prev * 100, "##0.00") + "%";
        r.diff = text;
    }
    r.diff_item = change_item(close, prev);
    r.qty = common::single_text(d(bar, col::volume));
    return r;
}

void show_ohlc(f_pan& w, const ChartSettings& set, ChartView& view, int bar) {
    const OhlcReadout r = ohlc_readout(view, bar);
    w.L_date.set_caption(r.date);
    ui::Label* prices[4] = {&w.L_o_num, &w.L_h_num, &w.L_l_num, &w.L_c_num};
    for (int k = 0; k < 4; ++k) {
        prices[k]->set_caption(r.price[k]);
        if (auto c = desk_color(set.desk_setup, r.price_item[k])) prices[k]->set_fore_color(*c);
    }
    if (r.diff) w.L_diff.set_caption(*r.diff);
    if (auto c = desk_color(set.desk_setup, r.diff_item)) w.L_diff.set_fore_color(*c);
    if (r.qty) w.L_qty_num.set_caption(*r.qty);
}

float grid_step(float span) {
    struct Row {
        float below;
        float step;
    };
    static constexpr Row kRows[] = {{2, 0.1f}, {5, 0.5f}, {15, 1},   {25, 3},     {50, 5},
                                    {150, 10}, {300, 30}, {600, 50}, {1500, 100}, {3000, 200}};
    for (const Row& row : kRows)
        if (span < row.below) return row.step;
    return 500;
}

float set_grid_style(ui::Canvas& P_main_m, ui::Canvas& P_main_l, const std::array<std::string, 51>& desk, float span) {
    const float step = grid_step(span);
    if (desk[desk::price_grid_style] == "直線") P_main_m.set_draw_style(ui::DrawStyle::solid);
    else if (desk[desk::price_grid_style] == "虛線") P_main_m.set_draw_style(ui::DrawStyle::dash);
    else if (desk[desk::price_grid_style] == "點線") P_main_m.set_draw_style(ui::DrawStyle::dot);
    if (auto c = desk_color(desk, desk::price_scale_text)) P_main_l.set_fore_color(*c);
    const std::string& font = desk[desk::price_scale_font];
    if (!font.empty()) {
        const std::string name = common::mid_chars(font, 2, 80);
        if (!name.empty()) P_main_l.set_font_name(name);
        const char style = font[0];
        P_main_l.set_font_bold(style != '0' && style != '2');
        P_main_l.set_font_italic(style != '0' && style != '1');
    }
    return step;
}

}  // namespace chart
