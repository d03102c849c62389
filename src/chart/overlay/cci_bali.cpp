// The average-price divergence overlay of the main pane.

#include "chart/overlay/cci_bali.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "chart/frame_marks.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/kept_check.h"
#include "chart/overlay/cci_bali_stages.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/pattern_tests.h"
#include "chart/strategy_marks/work_series.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "indicators/cci.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr const char* kFile = "cci_bali.inf";
constexpr int kCciMaxSpan = 830;
constexpr int kLookBack = 72;
constexpr int kBandValues = kCciBandValues;
constexpr int kMaxMarks = 850;
const std::array<std::string, 5> kDefaults{"9", "16776960", "16711935", "16744448", "32896"};

using ind::single;

bool truthy(int flag) { return flag != 0; }

std::vector<std::string> quoted(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    for (const std::string& t : items) out.push_back("\"" + t + "\"");
    return out;
}

// ---- the bar tests the marks ask (the engines' shared form and turn tests)

// A mark above the high of bar i still open at the right edge: bar i is
// end_bar, or one or two bars before it with the following lows not below
// the lows of bars i and i - 1.
bool test_bottom_form(const OverlayBars& b, int i, int end_bar) {
    const auto holds = [&](int k) { return b.low(k) >= b.low(i) && b.low(k) >= b.low(i - 1); };
    if (i == end_bar) return true;
    if (i == end_bar - 1) return holds(i + 1);
    if (i == end_bar - 2) return holds(i + 1) && holds(i + 2);
    return false;
}
bool test_top_form(const OverlayBars& b, int i, int end_bar) {
    const auto holds = [&](int k) { return b.high(k) <= b.high(i) && b.high(k) <= b.high(i - 1); };
    if (i == end_bar) return true;
    if (i == end_bar - 1) return holds(i + 1);
    if (i == end_bar - 2) return holds(i + 1) && holds(i + 2);
    return false;
}

// The price broke down (up) in the two bars after bar k.
bool test_bottom_turn(const OverlayBars& b, int k) {
    const float c = b.close(k), floor99 = single(0.99 * c), floor98 = single(0.98 * c);
    const auto held = [&](int n) {
        return b.close(n) >= c || b.low(n) >= b.low(k) || b.low(n) >= b.low(k - 1) || b.low(n) >= floor99;
    };
    return !(held(k + 1) && held(k + 2) && b.low(k + 1) > floor98 && b.low(k + 2) > floor98);
}
bool test_top_turn(const OverlayBars& b, int k) {
    const float c = b.close(k), cap101 = single(1.01 * c), cap102 = single(1.02 * c);
    const auto held = [&](int n) {
        return b.close(n) <= c || b.high(n) <= b.high(k) || b.high(n) <= b.high(k - 1) || b.high(n) <= cap101;
    };
    return !(held(k + 1) && held(k + 2) && b.high(k + 1) < cap102 && b.high(k + 2) < cap102);
}

// The last swing high (low) within 120 bars: the first bar from
// max(bar - 8, 8) back whose high is not exceeded (low not undercut) by the
// 8 bars on either side. True when bar does not rise above (fall below) it;
// false when the search would reach before the first bar.
bool not_beyond_swing(const OverlayBars& b, int bar, bool high) {
    const auto v = [&](int k) { return high ? b.high(k) : b.low(k); };
    const auto beyond = [&](float a, float ref) { return high ? a > ref : a < ref; };
    const int a = std::max(bar - 8, 8);
    if (a - 128 < 0) return false;
    int p = a - 121;
    for (int k = a; k >= a - 120 && p == a - 121; --k) {
        bool swing = true;
        for (int d = 1; d <= 8 && swing; ++d) swing = !beyond(v(k - d), v(k)) && !beyond(v(k + d), v(k));
        if (swing) p = k;
    }
    return !beyond(v(bar), v(p));
}
bool test_new_high(const OverlayBars& b, int bar) { return not_beyond_swing(b, bar, true); }
bool test_new_low(const OverlayBars& b, int bar) { return not_beyond_swing(b, bar, false); }

// The 15- and 20-bar averages of the close (calc_avg_close) that the
// pass reads again and again, each worked once while the bars stay.
class CloseAverages {
public:
    CloseAverages(const ind::ChartBarsView& view, CciBarFacts& facts) : view_(view), facts_(facts) {}

    float operator()(int n, int bar) { return facts_.avg_close(view_, n, bar); }

private:
    ind::ChartBarsView view_;
    CciBarFacts& facts_;
};

// The bars of a volume-price list, looked up by bar (a pass asks at
// every bar; the list holds up to 200).
class BarSet {
public:
    BarSet() = default;
    explicit BarSet(const std::vector<int>& bars) {
        for (const int bar : bars) {
            if (bar < 0) continue;  // no bar the pass works
            if (bar >= static_cast<int>(in_.size())) in_.resize(static_cast<std::size_t>(bar) + 1, 0);
            in_[static_cast<std::size_t>(bar)] = 1;
        }
    }
    bool has(int bar) const {
        return bar >= 0 && bar < static_cast<int>(in_.size()) && in_[static_cast<std::size_t>(bar)] != 0;
    }

private:
    std::vector<char> in_;
};

// The trend state of bar i from the close averages avg(n, bar).
template <class Averages>
std::string trend_state(const OverlayBars& b, int i, Averages&& avg, const BarSet& down_bars, const BarSet& up_bars,
                        float& slope, float& slope_next) {
    std::array<float, 6> a20{};
    for (int k = 0; k < 6; ++k) a20[static_cast<std::size_t>(k)] = avg(20, i - 5 + k);
    // The 15-bar average of bar i - 5 + k, read on a rise or a fall only.
    const auto a15 = [&](int k) { return avg(15, i - 5 + k); };
    if (a20[5] > 0 && a20[4] > 0) {
        const float p = single((double(a20[4]) - a20[3]) / a20[4] * 100);
        slope = single((double(a20[5]) - a20[4]) / a20[5] * 100);
        slope_next = single(double(slope) + (double(slope) - p));
    } else {
        slope = 0;
    }
    bool rising = true, falling = true;
    for (std::size_t k = 0; k < 5; ++k) {
        rising = rising && a20[k] <= a20[k + 1];
        falling = falling && a20[k] >= a20[k + 1];
    }
    const float c = b.close(i);
    if (rising) {
        if (down_bars.has(i)) return "";
        const bool clean = single(a15(4) * 0.995) <= a15(5) && a15(3) <= a15(4) && c <= single(a20[5] * 1.05);
        return clean ? "U" : "u";
    }
    if (falling) {
        if (up_bars.has(i)) return "";
        const bool clean = single(a15(4) * 1.005) >= a15(5) && a15(3) >= a15(4) && c >= single(a20[5] * 0.95);
        return clean ? "D" : "d";
    }
    return "";
}

// ---- one run

struct Run {
    const ChartSettings& cfg;  // the display flags and modes
    const ChartView& view;
    ChartShared& shared;  // the index commentary's signals of ana_date
    FrameMarks& m;
    CciPane pane;
    OverlayFrame f;
    OverlayBars b;
    OverlayColumns cols;
    CciBarFacts& facts;
    CloseAverages avg;
    CciBaliSeries cci;
    int bands_from = 0;
    std::vector<CciBand> bands;  // of the bars from bands_from on
    BarSet down_bars, up_bars;   // the volume-price lists
    int end_bar = 0;
    bool show_marks = false;
    std::optional<float> ana_date;  // the commentary's date, when it is a number
    bool index_shown = false;       // the chart shows the market index "000"

    // The bar's context.
    int i = 0;
    double x = 0;
    CciBand band;
    float av20 = 0, av60 = 0, ma20 = 0;
    std::string trend;
    int j_dir = 0, j_streak = 0, cci9_dir = 0, flow_pivot = 0;
    // calc_work_cci(i + 1, 9) of the bars worked, each window worked once,
    // made when a bar's rows are not kept
    int cci9_from = 0, cci9_to = 0;
    std::optional<strategy_marks::WorkCciSeries> cci9_series;
    const strategy_marks::WorkCciSeries& cci9() {
        if (!cci9_series) cci9_series.emplace(cols.cols, 9, cci9_from, cci9_to);
        return *cci9_series;
    }

    // index breadth counts of the last row found, from the index's day rows
    int index_u = 0, index_d = 0;
    const StockRows* index_rows = nullptr;

    Run(const ChartSettings& settings, const ChartView& v, ChartShared& sh, FrameMarks& marks, const CciPane& p,
        const OverlayFrame& frame, CciBarFacts& kept_facts)
        : cfg(settings),
          view(v),
          shared(sh),
          m(marks),
          pane(p),
          f(frame),
          b(overlay_bars(v)),
          cols(v, frame.end_bar),
          facts(kept_facts),
          avg(b.view, kept_facts),
          end_bar(frame.end_bar) {}

    bool light_off() const { return cfg.light_on == 0 && cfg.light_by_pan5 == 0; }
    bool divergence_gate() const { return (cfg.light_on == 0 || truthy(cfg.light_mode)) && cfg.light_by_pan5 == 0; }

    void register_mark(bool top) {
        if (m.mark_count >= kMaxMarks) throw std::out_of_range("mark list full");
        add_bar_code(m.bar_mark_code, i, top ? 10 : 1);
        m.mark_list[static_cast<std::size_t>(++m.mark_count)] = top ? -i : i;
    }

    bool weak_after() const {
        return b.low(i + 1) < b.low(i) ||
               single(overlay_ratio(double(b.close(i)) - b.close(i + 1), b.close(i))) >= 0.03f ||
               (b.low(i + 2) < b.low(i) && b.close(i + 2) < b.close(i + 1));
    }
    bool strong_after() const {
        return b.high(i + 1) > b.high(i) ||
               single(overlay_ratio(double(b.close(i + 1)) - b.close(i), b.close(i))) >= 0.03f ||
               (b.high(i + 2) > b.high(i) && b.close(i + 2) > b.close(i + 1));
    }
    bool short_decision(bool turn_test) const {
        return (!turn_test || test_bottom_turn(b, i)) && j_dir == -1 && cci9_dir == -1 && j_streak <= 7 &&
               flow_pivot != 1 && weak_after();
    }
    bool long_decision(bool turn_test) const {
        return (!turn_test || test_top_turn(b, i)) && j_dir == 1 && cci9_dir == 1 && j_streak >= -7 &&
               flow_pivot != -1 && strong_after();
    }

    // The points above the high, the white text colour, then either the
    // hollow "▽" of a mark still open at the right edge or the short
    // candidate decision.
    void put_top_mark(bool gate, bool turn_test) {
        const double y = f.calc_price_y(b.high(i));
        if (gate) {
            pane.pset(x - 90, y - 200);
            if (y > 400) pane.pset(x - 90, y - 380);
        }
        pane.set_fore_color(ui::colors::white);
        if (!gate) return;
        if (test_bottom_form(b, i, end_bar)) pane.print("▽");
        else if (short_decision(turn_test)) m.short_cand = -1;
    }
    void put_bottom_mark(bool gate, bool turn_test) {
        const double y = f.calc_price_y(b.low(i));
        if (gate) {
            pane.pset(x - 90, y + 100);
            if (y < f.view.height - 400) pane.pset(x - 90, y + 300);
        }
        pane.set_fore_color(ui::colors::white);
        if (!gate) return;
        if (test_top_form(b, i, end_bar)) pane.print("△");
        else if (long_decision(turn_test)) m.long_cand = -1;
    }
};

std::vector<int> listed(const std::array<int, 201>& list, int count) {
    return {list.begin() + 1, list.begin() + 1 + std::clamp(count, 0, 200)};
}

// ---- the sections of one bar

// Market breadth of the index table: a white "△" below the bar when h1_u
// leads h1_d by 50 or more with h1_d below 15, "▽" above it in the mirror
// case. A date without a row keeps the counts of the last row found; a row
// with an empty count has no counts (the public data gives none): it marks
// nothing and keeps those of the last row found, and the main chart says
// once that the folder has no breadth counts.
void index_marks(Run& r) {
    const ChartSettings& cfg = r.cfg;
    if (!r.index_shown || !r.show_marks || !truthy(cfg.cci_bali_on) || !(cfg.light_on == 0 || truthy(cfg.light_mode)))
        return;
    const std::optional<std::string> key =
        common::date_key_from_number(static_cast<int>(r.view.disp_series(r.i, col::date)));
    const StockRow* row = key && r.index_rows && r.index_rows->of("000") ? r.index_rows->find(*key) : nullptr;
    if (row && row->breadth_empty) return;
    if (row && row->breadth) {
        const auto count = [&](std::size_t c) {
            const std::int64_t v = (*row->breadth)[c];
            if (v < -32768 || v > 32767) throw std::overflow_error("index count out of range");
            return static_cast<int>(v);
        };
        r.index_u = count(0);
        r.index_d = count(1);
    }
    r.pane.set_fore_color(ui::colors::white);
    if (r.index_u - r.index_d >= 50 && r.index_d < 15) {
        r.pane.pset(r.x - 90, r.f.calc_price_y(r.b.low(r.i)) + 100);
        r.pane.print("△");
    } else if (r.index_d - r.index_u >= 50 && r.index_u < 15) {
        r.pane.pset(r.x - 90, r.f.calc_price_y(r.b.high(r.i)) - 200);
        r.pane.print("▽");
    }
}

// J of work row `row` (row 149 is bar i) is a peak (>= 90) or a trough
// (<= 10) above or below its two neighbours on each side; kd holds the KD's
// rows from row 100 on.
bool j_extreme(const strategy_marks::sig_row* kd, int row, bool peak) {
    const float j = kd[row - 100].val2;
    if (peak ? j < 90 : j > 10) return false;
    for (int d : {-2, -1, 1, 2}) {
        const float o = kd[row + d - 100].val2;
        if (peak ? !(j > o) : !(j < o)) return false;
    }
    return true;
}

// A yellow "。" on the 20-bar average where the bar comes back to it after a
// J peak (from above) or a J trough (from below) of the last ten bars, with
// every close since on the same side and no opposite extreme just before.
void pull_back_marks(Run& r) {
    const OverlayBars& b = r.b;
    const int i = r.i;
    const float ma = r.ma20;
    const strategy_marks::sig_row* kd = r.facts.kd_tail(r.m.sig_rows);
    // Whether the side's mark is due: it reads the bars up to i and the J
    // values of rows 128..149.
    const auto side_test = [&](bool support) {
        if (support ? !(b.close(i) >= ma) : !(b.close(i) <= ma)) return false;
        const double gap = support ? double(b.low(i)) - ma : double(ma) - b.high(i);
        if (!(single(overlay_ratio(gap, b.close(i - 1))) <= 0.025f)) return false;
        int p = 0;
        for (int row = 147; row >= 140 && p == 0; --row) {
            const int bar = i - (149 - row);
            const float avg = r.avg(20, bar);
            if (support ? b.close(bar) < avg : b.close(bar) > avg) return false;
            if (j_extreme(kd, row, support)) p = row;
        }
        if (p == 0) return false;
        const int b3 = i - (149 - p) - 3;
        const float avg3 = r.avg(20, b3);
        if (support ? !(b.close(b3) > avg3) : !(b.close(b3) < avg3)) return false;
        int n = p - 2;
        while (n >= 130 && !j_extreme(kd, n, !support)) --n;
        return p - n >= 6;
    };
    const auto [support, resistance] =
        r.facts.pull_back(r.m.sig_rows, i, [&] { return std::pair(side_test(true), side_test(false)); });
    for (const bool due : {support, resistance}) {
        if (!due) continue;
        const double y = r.f.calc_price_y(ma);
        r.pane.set_fore_color(ui::colors::black);
        r.pane.pset(r.x - 90, y - 90);
        r.pane.set_fore_color(ui::colors::yellow);
        r.pane.print("。");
    }
}

// Bars closing at their high 6 % up (low 6 % down) take no top (bottom)
// finding.
bool limit_up(const OverlayBars& b, int i) {
    return b.high(i) == b.close(i) && b.close(i) >= single(1.06 * b.close(i - 1));
}
bool limit_down(const OverlayBars& b, int i) {
    return b.low(i) == b.close(i) && b.close(i) <= single(0.94 * b.close(i - 1));
}

void zone_mark(Run& r, bool top) {
    if (!truthy(r.cfg.cci_mode_b)) return;
    const float c = *r.cci.at(r.i);
    if (top ? !(c > r.band.top) || limit_up(r.b, r.i) : !(c < r.band.bottom) || limit_down(r.b, r.i)) return;
    if (top) r.put_top_mark(r.light_off(), true);
    else r.put_bottom_mark(r.light_off(), true);
    r.register_mark(top);
}

// Exhaustion bars: a volume burst with a long shadow, a very long shadow on
// raised volume, or two CCI extremes broken by the close.
void burst_marks(Run& r) {
    if (!truthy(r.cfg.cci_mode_b)) return;
    const OverlayBars& b = r.b;
    const int i = r.i;
    const float v0 = b.volume(i), v1 = b.volume(i - 1), v2 = b.volume(i - 2);
    const auto over = [&](double k) { return v0 >= single(k * r.av20) && v0 >= single(k * r.av60); };
    const bool over5 = over(5), over3 = over(3);
    const bool heavy = over(2.75) && v0 >= single(1.7 * v1);
    const bool raised = v0 > single(2.5 * r.av20) || v0 > single(2.5 * r.av60);
    bool top = false, bottom = false;
    // The shadows count only on raised volume.
    if (over5 || over3 || heavy || raised) {
        const float u = ind::calc_upper_shadow(b.view, i), l = ind::calc_lower_shadow(b.view, i);
        top = (over5 && u >= 1.5f && l <= 1) || (u >= 1.5f && l <= 0.7f && heavy) || (u >= 4 && raised);
        bottom = (over3 && u <= 1 && l >= 1.5f) || (u <= 0.7f && l >= 1.5f && heavy) || (l >= 4 && raised);
    }
    const std::optional<float> c1 = r.cci.at(i - 1), c2 = r.cci.at(i - 2);
    if (c1 && c2) {
        top = top || (*c1 >= 80 && *c2 >= 80 && b.close(i - 1) > b.close(i - 2) && v1 < v2 &&
                      b.close(i) < b.low(i - 1) && b.close(i) < b.low(i - 2));
        bottom = bottom || (*c1 <= -80 && *c2 <= -80 && b.close(i - 1) < b.close(i - 2) && v1 > v2 &&
                            b.close(i) > b.high(i - 1) && b.close(i) > b.high(i - 2));
    }
    if (bottom) {
        r.put_bottom_mark(r.light_off(), false);
        r.register_mark(false);
    }
    if (top) {
        r.put_top_mark(r.light_off(), false);
        r.register_mark(true);
    }
}

// A higher high on a falling CCI (bearish) or a lower low on a rising CCI
// (bullish): always recorded; marked, and handed to the index commentary,
// only while the overlay itself shows and the light lets it.
void divergence(Run& r, bool bearish) {
    const ChartSettings& cfg = r.cfg;
    const OverlayBars& b = r.b;
    const int i = r.i;
    const std::optional<float> prev = r.cci.at(i - 1);
    if (!prev || !(truthy(cfg.cci_mode_a) || truthy(cfg.pan3_on))) return;
    const float c = *r.cci.at(i);
    if (bearish ? !(*prev > c && b.high(i - 1) < b.high(i)) || limit_up(b, i)
                : !(*prev < c && b.low(i - 1) > b.low(i)) || limit_down(b, i))
        return;
    if (r.show_marks && truthy(cfg.cci_bali_on)) {
        const bool gate = r.divergence_gate();
        if (bearish) r.put_top_mark(gate, true);
        else r.put_bottom_mark(gate, true);
        if (gate) {
            if (r.ana_date && r.view.disp_series(i, col::date) == *r.ana_date) r.pane.set_ana_signal(bearish ? -1 : 1);
            if (i >= r.end_bar - 99)
                (bearish ? r.m.index_short_div : r.m.index_long_div)[static_cast<std::size_t>(r.end_bar - i + 1)] = -1;
        }
    }
    add_bar_code(r.m.bar_div_code, i, bearish ? 20 : 2);
    r.m.div_sign_by_pos[static_cast<std::size_t>(r.end_bar - i)] = bearish ? -1 : 1;
    r.register_mark(bearish);
}

// Mode 4: the zone and divergence findings again, only in the direction of
// the bar's trend state (tops while the average falls, bottoms while it
// rises), drawn whatever the light says and registered nowhere. With the
// next-bar confirmation on, the next bar must already move the signal's way.
void trend_marks(Run& r) {
    const ChartSettings& cfg = r.cfg;
    if (truthy(cfg.cci_mode_a) || truthy(cfg.cci_mode_b) || !truthy(cfg.cci_mode_c) || r.trend.empty()) return;
    const OverlayBars& b = r.b;
    const int i = r.i;
    const float prev_close = b.close(i - 1);
    const float pct_day =
        prev_close > 0 ? single(100.0 * r.cols.change[static_cast<std::size_t>(i)] / prev_close) : 0.0f;
    const float c = *r.cci.at(i);
    const std::optional<float> prev = r.cci.at(i - 1);

    const auto member = [&](bool top, bool circled) {
        CciPane& pane = r.pane;
        const double y = r.f.calc_price_y(top ? b.high(i) : b.low(i));
        if (top) {
            pane.pset(r.x - 90, y - 200);
            if (y > 400) pane.pset(r.x - 90, y - 380);
        } else {
            pane.pset(r.x - 90, y + 100);
            if (y < r.f.view.height - 400) pane.pset(r.x - 90, y + 300);
        }
        pane.set_fore_color(ui::colors::white);
        const bool confirm = truthy(cfg.f8_mode) && i < r.end_bar;
        if (confirm) {
            const bool moved = top ? b.low(i + 1) < b.close(i) || single(1.01 * b.close(i + 1)) < b.open(i + 1)
                                   : b.high(i + 1) > b.close(i) || b.close(i + 1) > single(1.01 * b.open(i + 1));
            if (!moved) return;
        }
        const bool open_edge = top ? test_bottom_form(b, i, r.end_bar) : test_top_form(b, i, r.end_bar);
        if (open_edge) {
            pane.print(top ? "▽" : "△");
            if (!confirm && circled && (top ? test_new_high(b, i) : test_new_low(b, i)))
                pane.circle(r.x, top ? y - 300 : y + 380, 90, pane.fore_color());
        } else if (top ? r.short_decision(true) : r.long_decision(true)) {
            (top ? r.m.short_cand : r.m.long_cand) = -1;
        }
    };
    const std::string& st = r.trend;
    // F1: the CCI high zone; F2: a higher high on a falling CCI.
    if (c > r.band.top && pct_day <= 6.25f && (st == "D" || st == "d")) member(true, st == "d");
    r.pane.set_fore_color(ui::colors::black);
    if (prev && *prev > c && b.high(i - 1) < b.high(i) && pct_day <= 6.25f && (st == "D" || st == "d"))
        member(true, true);
    r.pane.set_fore_color(ui::colors::black);
    // F3: the CCI low zone; F4: a lower low on a rising CCI.
    if (c < r.band.bottom && pct_day >= -6.25f && (st == "U" || st == "u")) member(false, st == "u");
    r.pane.set_fore_color(ui::colors::black);
    if (prev && *prev < c && b.low(i - 1) > b.low(i) && pct_day >= -6.25f && (st == "U" || st == "u"))
        member(false, st == "U");
}

void recode(Run& r) {
    int& code = r.m.bar_div_code[static_cast<std::size_t>(r.i)];
    if (code > 0 && truthy(r.cfg.pan3_on) && r.view.period_mode <= 3)
        code = recode_div_code(code, r.m.ma20_slope, r.m.ma20_slope_next);
}

void work_bar(Run& r, CciStageBar& stages) {
    const ChartSettings& cfg = r.cfg;
    const OverlayBars& b = r.b;
    const int i = r.i;
    r.m.div_sign_by_pos[static_cast<std::size_t>(r.end_bar - i)] = 0;
    r.x = common::round_even(r.f.calc_bar_x(i));
    if (!r.cci.at(i)) return;
    r.band = r.bands[static_cast<std::size_t>(i - r.bands_from)];
    r.av20 = r.facts.avg_qty(b.view, 20, i);
    r.av60 = r.facts.avg_qty(b.view, 60, i);

    r.trend.clear();
    if (truthy(cfg.cci_mode_a) || truthy(cfg.cci_mode_b) || truthy(cfg.cci_mode_c) || truthy(cfg.cci_mode_d))
        r.trend = trend_state(b, i, r.avg, r.down_bars, r.up_bars, r.m.ma20_slope, r.m.ma20_slope_next);
    index_marks(r);

    r.m.long_cand = r.m.short_cand = 0;
    stages.work_kd(r.m.sig_rows, r.cols.cols, i + 1, 9);
    const strategy_marks::sig_row* kd = r.facts.kd_tail(r.m.sig_rows);  // rows 100..
    const float j0 = kd[49].val2, j1 = kd[50].val2;
    r.j_dir = j1 > j0 ? 1 : j1 < j0 ? -1 : 0;
    if (j0 < 20) r.j_streak = (r.j_streak > 0 ? 0 : r.j_streak) - 1;
    else if (j0 > 80) r.j_streak = (r.j_streak < 0 ? 0 : r.j_streak) + 1;
    else r.j_streak = 0;

    r.ma20 = r.avg(20, i);
    pull_back_marks(r);

    r.facts.cci9_rows(r.m.sig_rows, r.cols.cols, i + 1,
                      [&]() -> const strategy_marks::WorkCciSeries& { return r.cci9(); });
    const float a = r.m.sig_rows[99].val3, c = r.m.sig_rows[100].val3;
    r.cci9_dir = c > a ? 1 : c < a ? -1 : 0;
    r.flow_pivot = r.facts.flow_pivot(b.view, i, r.end_bar);
    r.pane.set_fore_color(ui::colors::black);

    zone_mark(r, true);
    burst_marks(r);
    r.pane.set_fore_color(ui::colors::black);
    divergence(r, true);
    r.pane.set_fore_color(ui::colors::black);
    zone_mark(r, false);
    r.pane.set_fore_color(ui::colors::black);
    divergence(r, false);
    recode(r);
    r.pane.set_fore_color(ui::colors::black);
    trend_marks(r);

    stages.i = i;
    stages.x = r.x;
    stages.band = r.band;
    stages.flow_pivot = r.flow_pivot;
    cci_signal_stages(stages);
}

// The bars from the checkpoint on are worked afresh: the bars before it
// read no bar from three after it, nor the view's end, but for their exit
// walks.
constexpr int kTailBars = 8;

// A pass that takes up a kept one: its steps, its checkpoint and the first
// row of the bars that differs from those the kept pass read.
struct CciResume {
    const CciRecord& record;
    const CciCheckpoint& at;
    int changed_row = 0;
};

// The kept steps before the checkpoint taken again, each exit walk among
// them that read a changed row walked again, all written down in `record`.
void take_up(const CciResume& from, CciStageBar& stages, const CciWindow& win, CciRecord& record) {
    const std::vector<CciStep>& steps = from.record.steps;
    record.steps.reserve(steps.size());
    record.segments.reserve(from.record.segments.size());
    for (std::size_t k = 0; k < from.at.steps && k < steps.size(); ++k) {
        CciStep s = steps[k];
        if (s.kind == CciStep::Kind::exit_walk && s.last_row >= from.changed_row) {
            stages.i = s.first;
            cci_exit_walk(stages, s.date, s.dir);
            k += static_cast<std::size_t>(s.count);
            continue;
        }
        if (s.kind == CciStep::Kind::lines) {
            const auto at = from.record.segments.begin() + s.first;
            s.first = static_cast<int>(record.segments.size());
            record.segments.insert(record.segments.end(), at, at + s.count);
        }
        record.legend_due = record.legend_due || s.kind == CciStep::Kind::legend;
        record.steps.push_back(s);
        do_cci_step(s, record, win);
    }
}

// One pass, its steps written down in `record` when there is one (with a
// checkpoint at the start of its last bars), afresh or taking up `resume`.
void run_cci_bali(const CciWindow& win, const ChartDocument& doc, FrameMarks& m, const OverlayFrame& frame, int period,
                  bool show_marks, bool index_shown, CciRecord* record, CciCheckpoint* checkpoint = nullptr,
                  const CciResume* resume = nullptr) {
    const ChartSettings& cfg = win.cfg;
    const ChartView& view = win.view;
    ChartShared& shared = win.shared;
    CciBarFacts& facts = win.work.kept_cci.facts;
    Run r(cfg, view, shared, m, CciPane(win, record), frame, facts);
    const int work_start = std::max(r.f.first_bar - kLookBack, 1);
    // The averages the bars read, from the trend state's five bars before
    // the first.
    facts.update(r.b.view, work_start + kLookBack - 5);
    // The KD rows the bars held back are written when the pass ends, however
    // it ends.
    struct PutHeldKd {
        CciBarFacts& facts;
        ~PutHeldKd() { facts.put_held_kd(); }
    } put_held_kd{facts};
    r.show_marks = show_marks;
    r.index_shown = index_shown;
    r.index_rows = &doc.stock_rows;
    if (common::is_numeric(shared.ana_date)) r.ana_date = static_cast<float>(common::val(shared.ana_date));
    m.index_short_div.fill(0);
    m.index_long_div.fill(0);
    m.cci_end_date = common::number_text(view.disp_series(r.end_bar, col::date));
    CciStageBar stages{doc,           cfg,         view,  win.work,  shared, m, win.w,     r.f,
                       OverlayBars{}, r.cols.cols, r.cci, r.end_bar, 0,      0, CciBand{}, 0};
    stages.b.view = ind::bars_view(r.cols.cols, r.f.last_bar);
    stages.b.last_bar = r.f.last_bar;
    stages.record = record;
    stages.facts = &facts;
    // The 9-bar KD of every bar worked, kept by bar.
    stages.work_kd.use_facts(&facts);
    const int from = work_start + kLookBack, to = r.f.last_worked();
    const bool resuming = resume != nullptr && record != nullptr;
    const int first = resuming ? resume->at.bar : from;
    r.bands_from = first;
    facts.cci_run(r.cols.cols, {period, work_start, r.end_bar, r.f.last_bar, first, to}, r.cci, r.bands);
    // The values of the bars worked (a bar's run starts nine bars before it).
    r.cci9_from = first - 9;
    r.cci9_to = to + 1;
    try {
        if (resuming) {
            take_up(*resume, stages, win, *record);
            restore_cci_marks(resume->at.marks, m);
            m.cci_end_date = common::number_text(view.disp_series(r.end_bar, col::date));
            r.j_streak = resume->at.j_streak;
        }
        r.down_bars = BarSet(listed(m.qp_down_bars, m.qp_down_count));
        r.up_bars = BarSet(listed(m.qp_up_bars, m.qp_up_count));
        const int tail = to - kTailBars + 1;
        for (r.i = first; r.i <= to; ++r.i) {
            if (r.i == tail && record != nullptr && checkpoint != nullptr) {
                record->barrier = record->steps.size();
                facts.put_held_kd();
                *checkpoint = {true, tail, record->steps.size(), r.j_streak, capture_cci_marks(m, from, to)};
            }
            work_bar(r, stages);
        }
    } catch (...) {
        if (record != nullptr) finish_cci_record(*record, win);
        throw;
    }
    if (record != nullptr) finish_cci_record(*record, win);
}

// What a pass of this drawing is worked from, with the marks it starts
// from (`before`, rows from..to of the codes).
CciKey cci_key(const CciWindow& win, const ChartDocument& doc, const OverlayFrame& f, int period, bool show_marks,
               const CciMarks& before) {
    const ChartSettings& cfg = win.cfg;
    const ChartView& v = win.view;
    CciKey key;
    CciSetKey& in = key.set;
    in.period = period;
    in.flags = {cfg.light_on,   cfg.light_by_pan5, cfg.light_mode, cfg.cci_mode_a, cfg.cci_mode_b,   cfg.cci_mode_c,
                cfg.cci_mode_d, cfg.cci_bali_on,   cfg.pan3_on,    cfg.f8_mode,    cfg.warn_lines_on};
    in.show_marks = show_marks;
    in.index_stock = win.shared.cur_stk.compare(0, 3, "000") == 0;
    in.geometry.value = {f.view.width,          f.view.height,       v.bar_width,       v.x_scale,
                         double(v.right_blank), double(v.first_bar), double(v.end_bar), double(v.last_bar),
                         double(v.period_mode), v.rev_gap,           v.main_scale,      v.main_base,
                         f.view.main_scale,     f.view.main_base};
    const Series& d = v.disp_series;
    in.rows = std::clamp(std::max(v.last_bar, v.end_bar) + 4, 0, d.rows());
    std::vector<float>& columns = key.columns.value;
    columns.reserve(static_cast<std::size_t>(in.rows) * (col::volume + 1));
    for (int c = 0; c <= col::volume; ++c) columns.insert(columns.end(), d.col(c), d.col(c) + in.rows);
    if (doc.today_range) in.today.value = {1, doc.today_range->low, doc.today_range->high};
    in.ana_date = win.shared.ana_date;
    if (cfg.cci_mode_d != 0) in.flow_levels = win.work.flow_level_hist;
    key.marks = cci_read_marks(before);
    return key;
}

}  // namespace

CciBaliSettings read_cci_bali_settings() {
    const auto path = data_file(kFile);
    std::vector<std::string> items(kDefaults.begin(), kDefaults.end());
    if (!common::file_exists(path.string())) {
        common::write_lines(path.string(), quoted(items));
    } else {
        const std::vector<std::string> read = read_settings_fields(kFile, 5, true);
        if (read.size() < 3) read_settings_fields(kFile, 5);  // throws: the file is short
        std::copy(read.begin(), read.end(), items.begin());
        if (read.size() == 3) common::write_lines(path.string(), quoted(items));
        else if (read.size() == 4) read_settings_fields(kFile, 5);
    }
    CciBaliSettings set;
    set.period = settings_int16(items[0], kFile);
    for (std::size_t k = 0; k < set.colours.size(); ++k) set.colours[k] = settings_colour(items[k + 1], kFile);
    return set;
}

CciBaliSeries cci_bali_series(const ind::BarColumns& bars, int work_start, int end_bar, int period) {
    CciBaliSeries out;
    out.first = work_start + period - 1;
    if (period < 1 || out.first > end_bar) return out;
    ind::CciSeries c = ind::cci(bars, out.first, end_bar, ind::CciParams{period, 0});
    out.first = c.first;
    out.cci = std::move(c.cci);
    return out;
}

CciBand cci_band(const CciBaliSeries& c, int bar) {
    float hi = -99999, lo = 99999;
    // The values of bars bar - 65 .. bar that the series holds, in bar order.
    const int from = std::max(bar - kBandValues + 1, c.first);
    const int to = std::min(bar, c.first + static_cast<int>(c.cci.size()) - 1);
    for (int k = from; k <= to; ++k) {
        const float v = c.cci[static_cast<std::size_t>(k - c.first)];
        hi = std::max(hi, v), lo = std::min(lo, v);
    }
    const float range = hi - lo;
    return {single(hi - 0.15 * range), single(lo + 0.15 * range)};
}

std::vector<CciBand> cci_bands(const CciBaliSeries& c, int from, int to) {
    std::vector<CciBand> out;
    out.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)));
    const int size = static_cast<int>(c.cci.size());
    const auto at = [](int k) { return static_cast<std::size_t>(k); };
    // The highest and lowest value of each block of kBandValues places from
    // its start up to a place (pre) and from a place to its end (suf): a
    // window of up to kBandValues places is a suffix of one block and a
    // prefix of the next. The earlier of equal values stays (a later one
    // is taken only when it is beyond), a value that is not a number fails
    // every comparison, and a block part without a number holds the
    // infinity nothing stays below (above).
    constexpr float kNone = std::numeric_limits<float>::infinity();
    std::vector<float> pre_hi(at(size)), pre_lo(at(size)), suf_hi(at(size)), suf_lo(at(size));
    float hi = -kNone, lo = kNone;
    for (int k = 0; k < size; ++k) {
        if (k % kBandValues == 0) hi = -kNone, lo = kNone;
        const float v = c.cci[at(k)];
        if (v > hi) hi = v;
        if (v < lo) lo = v;
        pre_hi[at(k)] = hi, pre_lo[at(k)] = lo;
    }
    for (int k = size - 1; k >= 0; --k) {
        if (k == size - 1 || k % kBandValues == kBandValues - 1) hi = -kNone, lo = kNone;
        const float v = c.cci[at(k)];
        if (v >= hi) hi = v;
        if (v <= lo) lo = v;
        suf_hi[at(k)] = hi, suf_lo[at(k)] = lo;
    }
    for (int bar = from; bar <= to; ++bar) {
        const int a = std::max(bar - kBandValues + 1, c.first) - c.first;
        const int b = std::min(bar, c.first + size - 1) - c.first;
        float top = -kNone, bottom = kNone;
        if (a <= b) {
            const int block = a - a % kBandValues, block_end = std::min(block + kBandValues - 1, size - 1);
            if (b > block_end) {
                top = pre_hi[at(b)] > suf_hi[at(a)] ? pre_hi[at(b)] : suf_hi[at(a)];
                bottom = pre_lo[at(b)] < suf_lo[at(a)] ? pre_lo[at(b)] : suf_lo[at(a)];
            } else if (a == block) {
                top = pre_hi[at(b)], bottom = pre_lo[at(b)];
            } else if (b == block_end) {
                top = suf_hi[at(a)], bottom = suf_lo[at(a)];
            } else {
                for (int k = a; k <= b; ++k) {
                    const float v = c.cci[at(k)];
                    if (v > top) top = v;
                    if (v < bottom) bottom = v;
                }
            }
        }
        float h = -99999, l = 99999;
        if (h < top) h = top;
        if (bottom < l) l = bottom;
        const float range = h - l;
        out.push_back({single(h - 0.15 * range), single(l + 0.15 * range)});
    }
    return out;
}

std::string cci_trend_state(const OverlayBars& b, int i, const std::vector<int>& down_bars,
                            const std::vector<int>& up_bars, float& slope, float& slope_next) {
    const auto avg = [&](int n, int bar) { return ind::calc_avg_close(b.view, n, bar); };
    return trend_state(b, i, avg, BarSet(down_bars), BarSet(up_bars), slope, slope_next);
}

int recode_div_code(int code, float slope, float slope_next) {
    int u = code % 10, t = code / 10;
    if (slope >= 0.2f && slope_next >= 0.2f) {
        if (u > 0) u += 2;
        if (t == 1) t = 0;
    } else if (slope <= -0.2f && slope_next <= -0.2f) {
        if (u == 1) u = 0;
        if (t > 0) t += 2;
    }
    return t * 10 + u;
}

void draw_cci_bali(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view, ChartWork& work,
                   ChartShared& shared, FrameMarks& marks, float& main_scale, float& main_base, int& show_marks) {
    const CciBaliSettings set = read_cci_bali_settings();
    const OverlayFrame f = overlay_frame(w.P_main_m, view, main_scale, main_base);
    const int work_start = std::max(f.first_bar - kLookBack, 1);
    if (f.end_bar - work_start > kCciMaxSpan) return;
    const CciWindow win{w, cfg, view, work, shared};
    const bool index_shown = common::trim(w.L_stkno.caption()) == "000";
    // The index's breadth marks read the document's index rows: the index
    // chart's pass is worked afresh at every drawing.
    if (index_shown) {
        run_cci_bali(win, doc, marks, f, set.period, show_marks != 0, true, nullptr);
        return;
    }
    const int from = work_start + kLookBack, to = f.last_worked();
    CciKey key = cci_key(win, doc, f, set.period, show_marks != 0, capture_cci_marks(marks, from, to));
    KeptCci& kept = work.kept_cci;
    for (int k = 0; k < static_cast<int>(kept.passes.size()); ++k) {
        const KeptCciPass& p = kept.passes[static_cast<std::size_t>(k)];
        if (!p.kept || !(p.key == key)) continue;
        if (check_kept()) {
            // Worked afresh, then held to the record and the marks kept.
            CciRecord afresh;
            run_cci_bali(win, doc, marks, f, set.period, show_marks != 0, false, &afresh);
            if (!same_cci_effects(afresh, p.record) || !same_cci_marks(capture_cci_marks(marks, from, to), p.after))
                kept_mismatch("the average-price pass's record");
        } else {
            replay_cci_record(p.record, win);
            restore_cci_marks(p.after, marks);
        }
        kept.last = k;
        kept.passes[static_cast<std::size_t>(k)].served = ++kept.drawings;
        return;
    }
    const auto keep = [&](KeptCciPass& p, int k) {
        p.key = std::move(key);
        p.after = capture_cci_marks(marks, from, to);
        p.kept = true;
        kept.last = k;
        p.served = ++kept.drawings;
    };
    // Only bars from three after a kept pass's checkpoint changed (the
    // newest bar of an online refresh): its steps before it are taken up.
    // The first bar worked has a CCI value: it writes the KD and CCI rows
    // and, with a display mode on, sets the slope from the 20-bar averages
    // of it and the bar before.
    const bool first_sets = set.period >= 1 && set.period <= kLookBack + 1;
    const bool modes_on = cfg.cci_mode_a != 0 || cfg.cci_mode_b != 0 || cfg.cci_mode_c != 0 || cfg.cci_mode_d != 0;
    const ind::ChartBarsView bars = overlay_bars(view).view;
    const bool slope_set = first_sets && modes_on && ind::calc_avg_close(bars, 20, from) > 0 &&
                           ind::calc_avg_close(bars, 20, from - 1) > 0;
    for (int k = 0; k < static_cast<int>(kept.passes.size()); ++k) {
        KeptCciPass& p = kept.passes[static_cast<std::size_t>(k)];
        if (!p.kept || !p.checkpoint.taken || !(p.key.set == key.set) ||
            !(first_sets && p.checkpoint.bar > from ? same_cci_marks_to_take_up(p.key.marks, key.marks, slope_set)
                                                    : p.key.marks == key.marks))
            continue;
        const int changed_row = first_changed_row(p.key, key);
        if (changed_row < p.checkpoint.bar + 3) continue;
        const CciRecord old_record = std::move(p.record);
        const CciCheckpoint old_checkpoint = std::move(p.checkpoint);
        p.kept = false;
        p.record = CciRecord{};
        p.checkpoint = CciCheckpoint{};
        const CciResume resume{old_record, old_checkpoint, changed_row};
        run_cci_bali(win, doc, marks, f, set.period, show_marks != 0, false, &p.record, &p.checkpoint, &resume);
        keep(p, k);
        return;
    }
    // A pass of the same flags and modes makes room (the view or the stock
    // moved on), else the one that served least recently (one never kept
    // first): a drawing in other modes (the traffic light's switched) keeps
    // the passes of the modes before.
    const auto room =
        std::min_element(kept.passes.begin(), kept.passes.end(), [&](const KeptCciPass& a, const KeptCciPass& b) {
            const auto rank = [&](const KeptCciPass& p) {
                const bool same =
                    p.kept && p.key.set.flags == key.set.flags && p.key.set.show_marks == key.set.show_marks;
                return std::tuple(!same, p.kept, p.served);
            };
            return rank(a) < rank(b);
        });
    const int k = static_cast<int>(room - kept.passes.begin());
    KeptCciPass& p = *room;
    p.kept = false;
    p.record = CciRecord{};
    p.checkpoint = CciCheckpoint{};
    run_cci_bali(win, doc, marks, f, set.period, show_marks != 0, false, &p.record, &p.checkpoint);
    keep(p, k);
}

}  // namespace chart
