#include "chart/render/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "chart/render/chart_helpers.h"
#include "chart/shell/restoration.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "ui/canvas.h"
#include "ui/controls.h"

namespace chart {

namespace {

float single(double v) { return static_cast<float>(common::single(v)); }

// A whole number of Integer or Long range from a computed double, halves to
// even; values beyond the range stop at its ends.
std::int32_t whole(double v) {
    if (!std::isfinite(v))
        return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    const double r = common::round_even(v);
    if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// The text of a date number as the tables hold it (941227, 1130315, 9412).
// A date number's digits (written out at every bar: kept off the heap).
class DateText {
public:
    explicit DateText(float date) {
        n_ = static_cast<std::size_t>(std::to_chars(buf_, buf_ + sizeof buf_, std::llround(date)).ptr - buf_);
    }
    std::string_view view() const { return {buf_, n_}; }

private:
    char buf_[24];
    std::size_t n_ = 0;
};

std::string_view year_part(std::string_view t) { return t.substr(0, t.size() % 2 == 1 ? 3 : 2); }
std::string_view year_month(std::string_view t) { return t.substr(0, year_part(t).size() + 2); }
std::string_view day_key(std::string_view t) { return t.size() > 4 ? t.substr(t.size() - 4) : t; }

// Whether two day dates of six or seven digits (941227, 1130315) lie in one
// month, that is their texts share the year and month, all but the last two
// digits. Other dates are told by their texts.
bool same_month(float date, float prev_date) {
    constexpr long long kFirst = 100000, kLast = 9999999;
    const long long a = std::llround(date), b = std::llround(prev_date);
    return a >= kFirst && a <= kLast && b >= kFirst && b <= kLast && a / 100 == b / 100;
}

}  // namespace

std::int32_t MainView::x(int i) const { return whole(width - 80 - slot(i) * spacing); }

double bar_spacing(double bw) { return bw * 112; }

int body_width(double bw, float x_scale) { return whole(bw * 112 * x_scale); }

namespace {

// keep_date with a letter year as its number.
std::string keep_date_number(const std::string& key) {
    const unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    return first >= 'A' ? std::to_string(first - 55) + common::mid_chars(key, 2, 5) : key;
}

// The newest bar dated keep_date; 0 when none is.
int keep_date_bar(const ChartView& s) {
    const double wanted = common::val(keep_date_number(s.keep_date));
    const int top = std::min(s.last_bar, kDispRows - 1);
    for (int i = top; i >= 1; --i) {
        if (s.disp_series(i, col::date) == wanted) return i;
    }
    return 0;
}

}  // namespace

void apply_keep_date(ChartView& s) {
    if (s.keep_date_on != -1) return;
    if (const int i = keep_date_bar(s)) s.end_bar = i;
    s.keep_date = keep_date_number(s.keep_date);
    s.right_blank = s.keep_blank;
}

DrawnBars drawn_bars(const ChartView& s, double width, double bw) {
    DrawnBars out;
    out.end = s.end_bar;
    int blank = s.right_blank;
    if (s.keep_date_on == -1) {
        if (const int i = keep_date_bar(s)) out.end = i;
        blank = s.keep_blank;
    }
    out.first = first_bar_for(out.end, blank, width, bw, s.x_scale);
    // The bar loop's first bar: the newest that no longer fits.
    MainView v;
    v.width = width;
    v.spacing = bar_spacing(bw);
    v.end_bar = out.end;
    v.right_blank = blank;
    for (int i = std::min({out.end, s.last_bar, kDispRows - 1}); i >= 1; --i) {
        if (!bar_fits(v.x(i))) {
            out.first = std::min(out.first, i);
            break;
        }
    }
    return out;
}

int last_drawn_bar(const ChartView& s) { return std::min({s.end_bar, s.last_bar, kDispRows - 1}); }

int first_bar_for(int end_bar, int right_blank, double width, double bw, float x_scale) {
    const double spacing = bar_spacing(bw);
    if (!(spacing > 0)) return 1;
    const double p = body_width(bw, x_scale);
    const std::int32_t first = whole(end_bar - (width - p) / spacing + 1 + right_blank);
    return std::clamp<std::int32_t>(first, 1, std::numeric_limits<std::int16_t>::max());
}

ViewExtremes scan_view(const ChartDocument& doc, ChartView& s) {
    ViewExtremes e;
    const Series& d = s.disp_series;
    const int last = last_drawn_bar(s);
    for (int i = std::max(s.first_bar, 1); i <= last; ++i) {
        // The ex-rights check comes first, so that a bar the gap moves counts
        // with the prices it is drawn with.
        if (d(i, col::mark) < 0 && d(i - 1, col::close) > 0) {
            s.rev_bar = i;
            if (s.rev_gap == 0 || (s.rev_on == -1 && s.rev_hold == 0))
                s.rev_gap = single(double(d(i - 1, col::close)) - single(double(d(i, col::close)) - d(i, col::change)));
            if (s.rev_on == 0 && s.rev_hold == 0 && s.rev_applied == 0) {
                s.rev_step = s.rev_gap;
                apply_price_restoration(doc, s, true);
                s.rev_applied = -1;
            } else if (s.rev_on == -1 && s.rev_hold == -1 && s.rev_applied == -1) {
                s.rev_step = -s.rev_gap;
                apply_price_restoration(doc, s, false);
                s.rev_applied = 0;
            }
        }
        const int slot = s.end_bar - i + 1 + s.right_blank;
        if (d(i, col::high) > e.hi) {
            e.hi = d(i, col::high);
            e.hi_slot = slot;
        }
        const float low = d(i, col::low);
        if (low < e.lo && low > 0) {
            e.lo = low;
            e.lo_slot = slot;
        }
    }
    return e;
}

PriceScale price_scale(const ViewExtremes& e, double height) {
    double hi = e.hi, lo = e.lo;
    if (!e.found()) {
        hi = lo = 0;
    } else if (e.lo_slot == 0) {
        lo = 0;  // every visible low was 0
    }
    double range = single(hi - lo);
    if (!(range > 0)) {
        const double mid = (hi + lo) / 2;
        range = std::max(std::fabs(mid) * 0.02, 0.1);
        hi = mid + range / 2;
        lo = mid - range / 2;
    }
    PriceScale p;
    p.span = single(range * 1.1);
    p.main_scale = single(height / p.span);
    p.main_base = single((hi + lo) / 2 - p.span / 2.0);
    return p;
}

MainView main_view(const ChartView& s, double width, double height, double bw) {
    MainView v;
    v.width = width;
    v.height = height;
    v.spacing = bar_spacing(bw);
    v.body = body_width(bw, s.x_scale);
    v.end_bar = s.end_bar;
    v.right_blank = s.right_blank;
    v.main_scale = s.main_scale;
    v.main_base = s.main_base;
    return v;
}

ViewFix fix_view(const ChartDocument& doc, ChartView& s, double width, double height, double bw) {
    s.rev_bar = 0;
    apply_keep_date(s);
    s.first_bar = first_bar_for(s.end_bar, s.right_blank, width, bw, s.x_scale);
    ViewFix fix;
    fix.extremes = scan_view(doc, s);
    const PriceScale p = price_scale(fix.extremes, height);
    s.main_scale = s.pane_scale[0] = p.main_scale;
    s.main_base = s.pane_base[0] = p.main_base;
    fix.span = p.span;
    fix.view = main_view(s, width, height, bw);
    return fix;
}

void draw_price_grid(ui::Canvas& P_main_m, ui::Canvas& P_main_l, const MainView& v, float span, float step,
                     const std::array<std::string, 51>& desk, double screen_scale) {
    if (desk[desk::price_grid_style] != "無" && step > 0) {
        const ui::Color color = desk_color(desk, desk::price_grid_color).value_or(P_main_m.fore_color());
        const double h_l = P_main_l.scale_height();
        const float end = single(double(span) + v.main_base);
        // A counting loop on single values, its end included.
        for (float g = single(std::floor(double(v.main_base) / step) * step); g <= end; g = single(double(g) + step)) {
            const double y = v.y(g);
            P_main_m.line(30, y, v.width, y, color);
            const std::string text = common::format_number(g, "###0.00");
            double x = 550;
            double top = h_l - (double(g) - v.main_base) * v.main_scale - 100;
            if (screen_scale != 1) {
                // Two of the pane's pixels kept clear: the scaled picture
                // shows its outermost ones only in part.
                const double room = P_main_l.scale_width() - 2 * P_main_l.units_w(1);
                const double wide = P_main_l.text_width(text);
                if (x + wide > room) x = std::max(0.0, room - wide);
                top = std::max(0.0, top);
            }
            P_main_l.set_current_x(x);
            P_main_l.set_current_y(top);
            P_main_l.print(text);
        }
    }
    P_main_m.set_draw_style(ui::DrawStyle::solid);
}

void draw_high_low_labels(ui::Canvas& P_main_m, const MainView& v, const ViewExtremes& e,
                          const std::array<std::string, 51>& desk) {
    if (!e.found()) return;
    // An item that is empty or no colour: the desk's built-in colour.
    P_main_m.set_fore_color(desk_color(desk, desk::high_label).value_or(ui::colors::dark_red));
    P_main_m.set_current_x(v.width - 200 - e.hi_slot * v.spacing);
    P_main_m.set_current_y(v.y(e.hi) - 190);
    P_main_m.print(common::single_text(e.hi));
    if (e.lo_slot == 0) return;
    P_main_m.set_fore_color(desk_color(desk, desk::low_label).value_or(ui::colors::dark_green));
    P_main_m.set_current_x(v.width - 200 - e.lo_slot * v.spacing);
    P_main_m.set_current_y(v.y(e.lo) + 80);
    P_main_m.print(common::single_text(e.lo));
}

std::optional<DateLabel> date_label(int period_mode, float bar_width, float date, float prev_date) {
    // Most bars follow a bar of their own month: no label, told without the
    // texts.
    if (period_mode < 5 && same_month(date, prev_date)) return std::nullopt;
    const DateText date_digits(date), prev_digits(prev_date);
    const std::string_view t = date_digits.view(), p = prev_digits.view();
    if (period_mode < 5) {
        if (year_month(t) == year_month(p)) return std::nullopt;
        if (period_mode == 1 && bar_width > 0.2f) return DateLabel{std::string(year_month(t)), 2150};
        if (year_part(t) != year_part(p)) return DateLabel{std::string(year_part(t)), 2000};
        return std::nullopt;
    }
    if (day_key(t) == day_key(p)) return std::nullopt;
    return DateLabel{std::string(day_key(t)), 2150};
}

void draw_date_label(ui::Canvas& P_mid, const MainView& v, const ChartView& s, int i, DateLabelRow& row) {
    if (i < 1 || i >= kDispRows) return;
    const auto label =
        date_label(s.period_mode, s.bar_width, s.disp_series(i, col::date), s.disp_series(i - 1, col::date));
    if (!label) return;
    constexpr double kGap = 60;  // twips kept free between two labels
    const double x = P_mid.scale_width() - label->offset - v.slot(i) * v.spacing;
    if (x + P_mid.text_width(label->text) + kGap > row.next_left) return;
    row.next_left = x;
    P_mid.set_current_x(x);
    P_mid.set_current_y(10);
    P_mid.print(label->text);
}

void show_rev_notice(ui::Label& L_rev, std::int32_t color, const ChartView& s, const MainView& v, int i,
                     bool band_shown) {
    if (s.rev_on == -1) {
        L_rev.set_visible(false);
        return;
    }
    if (s.rev_on != 0) return;
    L_rev.set_caption(kRevNotice);
    L_rev.set_fore_color(color);
    const float high = (i >= 0 && i < kDispRows) ? s.disp_series(i, col::high) : 0.0f;
    L_rev.set_top(v.height / 2 > (double(high) - v.main_base) * v.main_scale ? 180 : v.height - 700);
    L_rev.set_visible(band_shown);
}

}  // namespace chart
