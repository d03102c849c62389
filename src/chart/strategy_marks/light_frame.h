#pragma once
// The traffic-light engine's frame: the two passes over the bars, the state
// the rule groups share, the counters and stops kept per bar, and the bands
// and triangles it paints. The rule groups of the second pass plug in as
// steps; a step not given does nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/strategy_marks/light_state.h"
#include "chart/strategy_marks/work_series.h"
#include "indicators/chart_math.h"

namespace chart::strategy_marks {

// Geometry of the main pane in twips, y downwards.
struct LightGeometry {
    double width = 0, height = 0;
    double bar_width = 1.25;
    int right_blank = 0;
    int end_bar = 0;
    float main_scale = 1, main_base = 0;

    double x(int i) const { return width - 80 - (right_blank + end_bar - i + 1) * bar_width * 112; }
    double y(float p) const { return height - (static_cast<double>(p) - main_base) * main_scale; }
};

enum class Band { strong_bull, strong_bear, continued_bear, weak_bull, weak_bear };

// Band colours as RGB numbers (red + 256 green + 65536 blue).
int band_colour(Band b);

struct BandBox {
    long x1, y1, x2, y2;
    int colour;
    bool operator==(const BandBox&) const = default;
};
struct TriangleMark {
    long x, y;  // the point set in black before the glyph is printed
    std::string glyph;
    int colour = 0xFFFFFF;  // white triangles; the marks' stars and warnings are magenta
    bool operator==(const TriangleMark&) const = default;
};

// Whatever the frame paints, in order.
struct LightPaint {
    std::vector<BandBox> bands;
    std::vector<TriangleMark> triangles;
    bool operator==(const LightPaint&) const = default;
};

// Per-bar working values of pass 2 (the step functions read and write them).
struct LightBar {
    int i = 0;
    float q20 = 0, q60 = 0, e0 = 0, e1 = 0, ma = 0, map = 0, slope = 0, ush = 0, lsh = 0;
};

// The averages of the shown series both passes ask for again and again, by
// bar: each worked by its chart_math function the first time a run asks for
// it and read back after, so that it reads as that function does. A bar
// outside the kept bars (the whole series unless `keep` says) is worked each
// time (and fails as the function does). The series' values must not change
// while it is used.
class LightMeans {
public:
    explicit LightMeans(const ind::ChartBarsView& bars) : bars_(bars), last_(bars.close.rows - 1) {}
    const ind::ChartBarsView& bars() const { return bars_; }
    // Keeps bars from..to of the series only, dropping what it kept.
    void keep(int from, int to);

    // calc_avg_close(bars, 20, bar)
    float avg_close20(int bar) { return read(close20_, Mean::close20, bar); }
    // calc_avg_qty(bars, n, bar)
    float avg_qty(int n, int bar) {
        switch (n) {
        case 10: return read(qty10_, Mean::qty10, bar);
        case 20: return read(qty20_, Mean::qty20, bar);
        case 50: return read(qty50_, Mean::qty50, bar);
        case 60: return read(qty60_, Mean::qty60, bar);
        default: return ind::calc_avg_qty(bars_, n, bar);
        }
    }
    // calc_ema_close(bars, bar, 20)
    float ema_close20(int bar) { return read(ema20_, Mean::ema20, bar); }

private:
    enum class Mean { close20, qty10, qty20, qty50, qty60, ema20 };
    struct Memo {
        std::vector<float> value;  // of bar first_ + index
        std::vector<char> made;
    };
    float read(Memo& m, Mean kind, int bar) {
        const auto at = static_cast<std::size_t>(static_cast<unsigned>(bar - first_));
        if (at < m.made.size() && m.made[at]) return m.value[at];
        return fill(m, kind, bar);
    }
    float fill(Memo& m, Mean kind, int bar);
    float work(Mean kind, int bar) const;
    void volume_means(Memo& m, int n) const;

    const ind::ChartBarsView& bars_;
    int first_ = 0, last_ = 0;  // the kept bars
    Memo close20_, qty10_, qty20_, qty50_, qty60_, ema20_;
};

// find_turn_candidates on the series of `means`, its averages read there.
void find_turn_candidates(LightMeans& means, const std::vector<int>& candle_flags, int from, int end_bar,
                          LightRun& run);

// The working values of bar i (i >= 1).
LightBar light_bar(LightMeans& means, int i);
LightBar light_bar(const ind::ChartBarsView& bars, int i);

struct LightEngine;
using LightStep = std::function<void(LightEngine&, LightBar&)>;

struct LightSteps {
    LightStep persistence;  // stops, persistence and new signals
    LightStep entry_filters;
    LightStep context_review;
    LightStep bands;  // the lights painted and the triangles
    LightStep marks;  // the further marks of a visible bar
};

struct LightEngine {
    const ind::ChartBarsView& bars;
    LightGeometry geo;
    int first_bar = 0;
    int end_bar = 0;
    int light_band_on = 0;
    bool sensitive = false;  // the sensitivity combo reads "靈敏"
    LightRun run;
    SigRows& sig_rows;
    LightPaint paint;

    // Scalars of one run.
    float bull_ref = 0, bear_ref = 0;
    float bull_stop = -1, bear_stop = 99999;
    int pending_turn = 0;
    int mixed_bull_bar = 0, mixed_bear_bar = 0;
    int bull_ok = -1, bear_ok = -1;

    // Form variables left for the marks and the next run.
    int& last_mark_dir;
    std::vector<float>& vol20_list;  // 851 entries, index i - first_bar
    int& above_ma_count;
    int& below_ma_count;
    float& last_ma_slope;

    int period_mode = 1;  // 1 day, 2 week, 3 month bars

    // The KD rows of the bar under test, computed once per bar and period.
    WorkKdByPeriod work_kd{};
    // The 9-bar CCI of the bars of the run, made at the first call.
    std::optional<WorkCciSeries> cci9{};
    // The averages the rules read, by bar.
    LightMeans means{bars};
    // The work routine the rules ran last into `sig_rows`, none when other
    // code may have written there since: the same call again would leave the
    // rows as they are.
    enum class Routine { none, kd, cci, dif };
    struct WorkCall {
        Routine routine = Routine::none;
        int bar = -1, n = 0;
        bool operator==(const WorkCall&) const = default;
    };
    WorkCall last_work{};

    // Paints a band in bar i's column when bands are shown; the light cell
    // is the caller's.
    void draw_band(int i, Band b);
    // Prints a buy (sell) triangle under (over) bar i, whatever the band
    // setting.
    void draw_buy(int i);
    void draw_sell(int i);

    // draw_light: both passes over first_bar - 3 (- 2) .. end_bar.
    void run_light(const std::vector<int>& candle_flags, const LightSteps& steps);

private:
    void counters(const LightBar& b);
    void end_of_bar(int i);
};

}  // namespace chart::strategy_marks
