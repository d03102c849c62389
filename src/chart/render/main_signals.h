#pragma once
// The signal rules that run inside the bar loop of the main-chart drawer, as
// plain computations over the shown series: the in/out-flow signals of daily
// bars and the selected short signals. They decide what to mark; the drawer
// draws it. Every result below states the drawing it stands for, in the
// main pane's coordinates (twips, y downwards): x(i) the left edge of bar i,
// P the body width, y(p) the height of price p and H the pane's height, as
// MainView (chart/render/view.h) gives them.
//
// Also here: mon_marks, the drawer's list of signed bar indexes (+i up, -i
// down) that these rules and the index monitor lines (index_monitor.h) fill,
// and the readers of the two settings files the marks are coloured from.
//
// Use in one drawing of the main pane (day period), with the drawing's
// settings, view, shared values and FrameMarks:
//
//   const SignalColors sig = read_signal_colors(data_dir / "signal.inf", problems);
//   const PsSettings ps = read_ps_settings(data_dir / "ps.inf", problems);
//   SignalBars bars = signal_bars(view);
//   MonMarks mon_marks;                                  // cleared per bar loop
//   FlowSignalRun flow(marks.inout_vals, marks.inout_count,
//                      flow_options(set, ana_date_number(shared.ana_date)));
//   const bool flow_on = flow_rules_apply(set, view, marks.inout_count);
//   for (int i = view.end_bar; i >= 1; --i) {
//       ... flow_level_pos += 1 (hist entry 0), flow_marks[i] = flow_tradable[i] = 0, x(i) ...
//       if (short_signals_apply(set, view))
//           if (auto m = short_signal_bar(bars, i, test_put_signal(i) == -1, mon_marks)) ... draw "⊕" ...
//       ... ex-rights band, candle, date label ...
//       if (flow_on) {
//           FlowBarResult r = flow.bar(bars, i, view.end_bar, mon_marks);
//           ... draw r's bands, flow_marks[i] = r.flow_marks, flow_tradable[i] = r.flow_tradable,
//               publish r.level (flow_level_hist, chip_signal_level) ...
//       }
//   }

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/chart_math.h"

namespace chart {

struct ChartSettings;
struct ChartView;

// ---------------------------------------------------------------- mon_marks

// The drawer's list of signed bar indexes: +i marks bar i upwards, -i
// downwards. It holds at most 850 entries; an entry beyond that is dropped
// (the list stays full and the drawing goes on).
inline constexpr int kMonMarksMax = 850;

class MonMarks {
public:
    // Appends the entry; false (and nothing appended) when the list is full.
    bool add(int signed_bar);
    void clear() { v_.clear(); }
    int count() const { return static_cast<int>(v_.size()); }
    bool full() const { return count() >= kMonMarksMax; }
    // Entries in the order added (entry 1 of the list is entries()[0]).
    const std::vector<int>& entries() const { return v_; }

private:
    std::vector<int> v_;
};

// ---------------------------------------------------------------- bars

// The columns of the shown series the rules read: open, high, low, close,
// volume (with last_bar) and the date number.
struct SignalBars {
    ind::ChartBarsView bars;
    ind::SeriesColumn date;
};

// The columns of disp_series.
SignalBars signal_bars(const ChartView& s);

// The commentary date (ana_date, a ROC date "1130315" or "0" for none) as a
// bar date number; 0 (matching no bar) when it is not a number.
float ana_date_number(std::string_view ana_date);

// ---------------------------------------------------------------- settings files

using SettingsProblems = std::vector<std::string>;

// signal.inf: the six colours of the in/out-flow bands, by signal kind (see
// FlowColor). A missing file gives the default colours silently; a file that
// cannot be read, or whose values are too few or not numbers, keeps the
// defaults for what it lacks and adds a line to `problems`.
inline constexpr std::array<std::int32_t, 6> kDefaultSigColor{128, 16384, 8388608, 128, 16384, 16384};
std::array<std::int32_t, 6> read_signal_colors(const std::filesystem::path& file, SettingsProblems& problems);

// ps.inf: five pairs (weight threshold ps_level(k), colour ps_color(k)) of the
// holding bars, then the seven colours hold_color(0..6) of the holding columns.
// Missing, unreadable and short files as for signal.inf.
struct PsSettings {
    std::array<float, 5> ps_level{0.75f, 1.2f, 2.0f, 3.0f, 10.0f};
    std::array<std::int32_t, 5> ps_color{16777215, 65535, 8438015, 16776960, 16744576};
    std::array<std::int32_t, 7> hold_color{16777215, 65535, 8438015, 16711935, 65280, 16777088, 16744576};
};
PsSettings read_ps_settings(const std::filesystem::path& file, SettingsProblems& problems);

// ---------------------------------------------------------------- in/out-flow signals

// The six kinds of band; each is also the index of its colour in signal.inf.
enum FlowColor : int {
    kSmallBuy = 0,
    kSmallSell = 1,
    kStrongSell = 2,
    kContinuedBuy = 3,
    kContinuedSell = 4,
    kStrongBuy = 5,
};

// The rule that fired: B1 continued buying, B2..B6 small buying, S1 strong
// selling, S2 and S3 small selling, S4 continued selling, G strong buying.
enum class FlowRule { B1, B2, B3, B4, B5, B6, S1, S2, S3, S4, G };

// The drawing switches of one drawing.
struct FlowOptions {
    bool draw_bands = false;   // signal_on -1, and not light_on -1 with light_mode 0
    bool small_bands = false;  // signal_mode -1: bands of colours 0 and 1 are drawn too
    bool confirm = false;      // f8_mode -1: bands 2..5 wait for the next bar's confirmation
    float ana_date = 0;        // date number of the commentary date; 0 matches no bar
    // By value: the rules read ana_date only by == and != (0 and -0 alike,
    // a NaN matches no bar), so two options that compare equal draw alike.
    bool operator==(const FlowOptions&) const = default;
};
FlowOptions flow_options(const ChartSettings& s, float ana_date);

// Whether the drawer runs the in/out-flow rules in this drawing: signal_on -1
// or pan3_on -1, the day period, and at least 20 flow values loaded.
bool flow_rules_apply(const ChartSettings& set, const ChartView& view, int inout_count);

// One rule that fired on the bar.
struct FlowFire {
    FlowRule rule = FlowRule::B1;
    int color = 0;       // FlowColor: index into sig_color
    bool drawn = false;  // its band is drawn (options and confirmation allow it)
    bool operator==(const FlowFire&) const = default;
};

// What the rules decided for one bar.
//
// Drawing: each fire with `drawn` set is a filled box from (x(i) + 0.2 P,
// y(low) + 50) to (x(i) + 0.8 P, H) in sig_color(color), in the order of
// `fires` (a later band covers an earlier one), where low is `low` below.
struct FlowBarResult {
    int bar = 0;
    float low = 0;                  // the bar's low: the band's top is y(low) + 50
    std::array<FlowFire, 2> fires;  // rules fired, in order; count in fire_count
    int fire_count = 0;
    int flow_marks = 0;     // 1 or 2 per buying rule, 10 or 20 per selling rule
    int flow_tradable = 0;  // 1 from B1 and G, 10 from S1 and S4 (unless the bar closed at its extreme after a 6% move)
    // The level the bar published last (buying 1..3, selling -1..-3), none when
    // no rule set one. The drawer writes it to flow_level_hist(flow_level_pos)
    // while flow_level_pos <= 100, and to chip_signal_level when on_ana_date.
    std::optional<int> level;
    bool on_ana_date = false;  // the bar's date is the commentary date
    // The bar's mon_marks entry (already added): +bar when a buying band was
    // drawn, else -bar when a selling band was drawn, else 0.
    int mon_entry = 0;
    bool operator==(const FlowBarResult&) const = default;
};

// The in/out-flow rules over one drawing. inout_vals holds the flow values
// 0..inout_count (entry inout_count belongs to end_bar, one entry per bar
// before it); the ranking work list starts at zero and carries from bar to
// bar, so call bar() for the drawn bars in the drawer's order, end_bar first.
class FlowSignalRun {
public:
    FlowSignalRun(std::span<const float> inout_vals, int inout_count, const FlowOptions& options);

    // Tests bar i (flow value j = inout_count - (end_bar - i)); adds the bar's
    // entry to mon_marks. Nothing fires with fewer than 20 flow values or j < 0.
    FlowBarResult bar(const SignalBars& s, int i, int end_bar, MonMarks& mon_marks);

    // The ranking work list T(0..20) as the bars tested so far left it (entry
    // 0 unused), which the next bar's ranking starts from.
    using Ranks = std::array<float, 21>;
    const Ranks& ranks() const { return t_; }
    void set_ranks(const Ranks& t) { t_ = t; }

private:
    float flow(int k) const;
    void rank(int j, bool positive);

    std::span<const float> vals_;
    int count_ = 0;
    FlowOptions opt_;
    std::array<float, 21> t_{};  // T(1..20)
    // The values a ranking takes from the flow values, of each side
    // (negative, positive): those of entries scanned..j - 1 that enter it,
    // sorted, every one there when fewer than 20, else the nearest 20. The
    // ranking of a bar before j takes up the window of j.
    struct RankWindow {
        bool held = false;
        int j = 0, scanned = 0, n = 0;
        std::array<float, 20> sorted{};
    };
    void take_window(RankWindow& w, int j, bool positive) const;
    std::array<RankWindow, 2> windows_{};
};

// ---------------------------------------------------------------- selected short signals

// Whether the drawer asks the selected-short test in this drawing: day period
// with put_on -1.
bool short_signals_apply(const ChartSettings& set, const ChartView& view);

enum class ShortRule { R1, R3, R4, R5 };

// Colours of the short marks.
inline constexpr std::int32_t kShortR1Color = 16711935;  // RGB(255, 0, 255)
inline constexpr std::int32_t kShortR3Color = 16777215;  // RGB(255, 255, 255)
inline constexpr std::int32_t kShortR4Color = 65535;     // RGB(255, 255, 0)
inline constexpr std::int32_t kShortR5Color = 65280;     // RGB(0, 255, 0)

// Drawing: "⊕" printed with the current point at (x(i) + P/2 - 80,
// y(high) - 240) in fore colour `color`.
struct ShortMark {
    int bar = 0;
    float high = 0;
    ShortRule rule = ShortRule::R1;
    std::int32_t color = 0;
};

// Bar i of the daily series; `accepted` is the selected-short test's answer
// for it (test_put_signal(i) == -1). An accepted bar enters mon_marks twice,
// as +i and -i, and is graded by the shape rules; the result is its mark, if
// any rule gave one (at most one per bar).
std::optional<ShortMark> short_signal_bar(const SignalBars& s, int i, bool accepted, MonMarks& mon_marks);

// ---------------------------------------------------------------- candle signals

// The candle pass's judgement of bar i: a bar of heavy volume (at least twice
// the 20-bar mean) or a long shadow (1.5 % of the previous close) is
// highlighted (drawn in the trend colours while trd_on); of those, a top
// signal is a bar of volume (1.25 times the mean when it rose, else twice)
// or a long upper shadow in a local top (test_top_zone -1) whose next bar
// closes within 2.5 % of its low (drawn as a green "⊕" over the high); a
// bottom signal the mirror at a local bottom with the next close near the
// next high (a magenta "⊕" under the low). The last visible bar (end_bar)
// and a bar with a zero close give no signal.
struct CandleSignals {
    bool highlight = false;
    bool top = false;
    bool bottom = false;
    // The traffic light's per-bar flags: tens digit top signals, units digit
    // bottom signals.
    int flags() const { return (top ? 10 : 0) + (bottom ? 1 : 0); }
    bool operator==(const CandleSignals&) const = default;
};

CandleSignals candle_signals(const ind::ChartBarsView& b, int i, int end_bar);
// The same with the 20-bar mean volume of bar i given
// (ind::mean_fixed_divisor(b.volume, 20, i)).
CandleSignals candle_signals(const ind::ChartBarsView& b, int i, int end_bar, float avg);

// ---------------------------------------------------------------- kept judgements

// What candle_signals and FlowSignalRun::bar gave for each bar at the
// drawings before, kept by bar with what they read: the open, high, low,
// close, volume and date columns of the shown bars (rows 0..last_bar and two
// past end_bar), last_bar, each bar's flow value (the value of its place in
// the flow values, 0 for a bar outside them) and the drawing switches. A
// bar's candle judgement reads the rows from 19 before it to two past it
// and how near it stands to end_bar (at it or past it, one before, earlier);
// its flow judgement the rows from 50 before it to one past it, the flow
// values of the 80 bars before it and its own, whether it is end_bar or
// later, its place in the flow values (up to the 81st, where the ranking
// window is no longer cut short), whether 20 flow values are loaded and the
// ranking work list the bar tested before it left. So a scrolled or zoomed
// view, whose flow values stand by the same bars, works again only the
// bars near its ends. Rows that change from row d on (the newest bar's
// quote) drop the judgements that read them, another last_bar drops them
// all, and a switch all flow judgements; a flow judgement is taken only
// when the work list it starts from is the one kept with it. Held by the
// window's work values; an empty one holds nothing.
struct KeptBarSignals {
    struct Flow {
        bool kept = false;
        int place = 0;  // the bar's place in the flow values, -1 (none) to 81 (or later)
        bool at_end = false;
        FlowSignalRun::Ranks before{}, after{};
        FlowBarResult result;
    };
    struct Candle {
        bool kept = false;
        int to_end = 0;  // end_bar - bar, 0 (at or past end_bar) to 2 (or earlier)
        CandleSignals judged;
    };
    bool keyed = false;
    int last_bar = 0, rows = 0;
    bool flows_loaded = false;  // 20 flow values or more
    FlowOptions options;
    std::vector<float> columns;       // the six columns of rows 0..rows - 1, one after the other
    std::vector<float> flows;         // each bar's flow value, rows 0..rows - 1
    int flow_from = 0, flow_to = -1;  // the bars whose flow value may be other than 0
    std::vector<Candle> candles;      // by bar
    std::vector<Flow> flow_bars;      // by bar
};

// One drawing's bar loop judgements, taken from `kept` where their inputs
// are those kept and worked (and kept) where not: candle(i) is
// candle_signals(s.bars, i, end_bar) and flow(i, mon_marks) is the
// FlowSignalRun over the flow values, called in the drawer's order.
class BarSignalsRun {
public:
    BarSignalsRun(KeptBarSignals& kept, const SignalBars& s, std::span<const float> inout_vals, int inout_count,
                  const FlowOptions& options, int end_bar);

    CandleSignals candle(int i);
    FlowBarResult flow(int i, MonMarks& mon_marks);

private:
    // The 20-bar mean volume of bar i, none past the rows of the volumes or
    // the shown bars: the means of a block of neighbouring bars are worked
    // side by side when one of them is first asked for.
    std::optional<float> volume_mean(int i);
    static constexpr int kMeanBlock = 32;

    KeptBarSignals& kept_;
    const SignalBars& s_;
    FlowSignalRun run_;
    int inout_count_ = 0;
    int end_bar_ = 0;
    std::vector<float> means_;
    std::vector<char> means_worked_;  // by block
};

}  // namespace chart
