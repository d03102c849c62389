#pragma once
// The average-price pass (cci_bali.h) kept from one drawing to the next.
//
// The pass paints straight onto P_main_m and writes the window's state as it
// goes: the exit walks' next-day prices (and the legend they refresh), the
// AI hand-over, the index commentary's signals. A pass run through a
// CciPane with a record takes each such step through the pane, which does
// it and writes it down in order; playing the record back does the same
// steps again, so that the pane's pixels, its pen and the state end exactly
// as the pass left them, from any state they start at.
//
// What the pass worked from is kept with its record (KeptCciPass) as its
// key (CciKey): the settings file's period, the display flags and modes it
// reads, the pane's size, the view's bars (every column it reads, every row
// up to three past the newer of last_bar and end_bar), its geometry and
// scale, today's range, the commentary's date, the work rows, the
// volume-price lists, the mark list, the per-bar codes of the bars it works,
// the divergence signs, the slope and the candidate flags it starts from,
// and the traffic light's levels (in display mode 5). A pass whose key
// equals a kept one's plays the record back and puts back the marks the
// kept pass left; one whose bars differ only in its last bars takes up the
// kept steps before them (CciCheckpoint); any other runs afresh. A pass that
// fails keeps nothing.
//
// A drawing runs the pass up to twice (the traffic light's pass before the
// bar loop with the light's modes, the overlay table's after it), and the
// traffic light's mode (F12) gates what either shows: the window keeps four
// (KeptCci). A pass worked afresh takes the place of the kept pass of the
// same flags and modes (a moved view, another stock), else of the one that
// served least recently, so that switching the light's mode back plays its
// passes of before back.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "chart/overlay/cci_series.h"
#include "chart/kept_check.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/work_series.h"
#include "indicators/chart_math.h"
#include "ui/canvas.h"
#include "ui/types.h"

namespace chart {

class f_pan;
struct ChartSettings;
struct OverlayBars;
struct TenBarVolume;
struct ChartShared;
struct ChartView;
struct ChartWork;

// One step of the pass on the pane or the window.
struct CciStep {
    enum class Kind : std::uint8_t {
        fore,        // the pen's colour c
        pset,        // a point at (x1, y1) in the pen's colour
        pset_in,     // a point at (x1, y1) in c
        print,       // text at the current point
        print_at,    // text at (x1, y1) in c
        circle,      // centre (x1, y1), radius x2, colour c
        line,        // (x1, y1) to (x2, y2) in c
        lines,       // segments first .. first + count - 1 of the record
        exit_price,  // add_exit_price(dir, price)
        legend,      // the main-chart legend refreshed
        ai_raise,    // raise_ai_signal(dir, price, price2, date)
        ai_values,   // the hand-over's prices and date without a signal, ai_trd 0
        ana_signal,  // the commentary's short (dir -1) or long signal set
        flow_zero,   // entry 0 of the traffic light's levels set to 0
        // An exit walk of bar `first` (date 0 the first stage's, 1 the second
        // stage's with its warning lines) that read the bars' rows up to
        // `last_row`: its `count` steps follow.
        exit_walk,
    };
    Kind kind = Kind::fore;
    ui::Color c = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const char* text = "";  // a glyph of the pass (a string literal)
    int first = 0, count = 0;
    int dir = 0, date = 0;
    float price = 0, price2 = 0;
    int last_row = 0;
    bool operator==(const CciStep&) const = default;
};

// The legend shows the exit list and what the other overlays left, none of
// which a step reads: a pass with a record refreshes it once, at its end
// (finish_cci_record), when any of its steps asked for it, and so does a
// record played back.
struct CciRecord {
    std::vector<CciStep> steps;
    std::vector<ui::Canvas::Segment> segments;
    std::size_t barrier = 0;  // no pen colour before it is taken back
    bool legend_due = false;  // a legend step taken since the last refresh
};

// The window parts a pass writes through its pane.
struct CciWindow {
    f_pan& w;
    const ChartSettings& cfg;
    const ChartView& view;
    ChartWork& work;
    ChartShared& shared;
};

// Does one step on the window (the segments of a `lines` step are those of
// `record`).
void do_cci_step(const CciStep& step, const CciRecord& record, const CciWindow& win);
// Every step of `record` in order, the legend refreshed at the end.
void replay_cci_record(const CciRecord& record, const CciWindow& win);
// The legend refresh the steps taken into `record` asked for.
void finish_cci_record(CciRecord& record, const CciWindow& win);

// Whether two records do the same steps: a pen colour followed by another
// counts as none, and a `lines` step by its segments.
bool same_cci_effects(const CciRecord& a, const CciRecord& b);

// The pane of a pass: each call does its step on P_main_m and, with a
// record, writes it down. Two pen colours in a row keep the second only.
class CciPane {
public:
    CciPane(const CciWindow& win, CciRecord* record);

    ui::Canvas& canvas() const { return *canvas_; }
    double scale_width() const;
    double scale_height() const;
    ui::Color fore_color() const { return canvas_->fore_color(); }

    [[gnu::always_inline]] void set_fore_color(ui::Color c) {
        // The pen colour the pane holds, taken down last already: taking it
        // again changes neither the record nor the pane (the pass asks for
        // black some five times at each bar).
        if (record_ != nullptr && record_->steps.size() > record_->barrier) {
            const CciStep& last = record_->steps.back();
            if (last.kind == CciStep::Kind::fore && last.c == c && fore_color() == c) return;
        }
        take({.kind = CciStep::Kind::fore, .c = c});
    }
    void pset(double x, double y);
    void pset(double x, double y, ui::Color c);
    void print(const char* text);
    void print_at(double x, double y, const char* text, ui::Color c);
    void circle(double x, double y, double radius, ui::Color c);
    void line(double x1, double y1, double x2, double y2, ui::Color c);
    void lines(std::span<const ui::Canvas::Segment> segments);
    void add_exit_price(int dir, float price);
    void refresh_legend();
    void raise_ai_signal(int trd, float in_prc, float out_prc, int date);
    void set_ai_values(float in_prc, float out_prc, int date);
    void set_ana_signal(int dir);
    void zero_flow_level();

    const CciWindow& window() const { return win_; }

private:
    void take(const CciStep& step);
    CciWindow win_;
    CciRecord* record_;
    ui::Canvas* canvas_;  // P_main_m
};

// A glyph mark as draw_glyph (overlay_frame.h) draws it.
void draw_cci_glyph(CciPane& pane, double x, double y, const char* glyph, ui::Color c);

// The marks of the drawing a pass reads and writes (FrameMarks' fields of
// the pass), the codes those of rows code_from .. code_from + size - 1.
struct CciMarks {
    strategy_marks::SigRows sig_rows{};
    std::array<int, 201> qp_down_bars{}, qp_up_bars{};
    int qp_down_count = 0, qp_up_count = 0;
    std::array<int, 851> mark_list{};
    int mark_count = 0;
    std::array<int, 851> div_sign_by_pos{};
    std::array<int, 101> index_short_div{}, index_long_div{};
    float ma20_slope = 0, ma20_slope_next = 0;
    int long_cand = 0, short_cand = 0;
    std::string cci_end_date;
    int code_from = 0;
    std::vector<int> bar_div_code, bar_mark_code;
};

// What a pass is worked from besides the bars and its marks.
struct CciSetKey {
    int period = 0;
    std::array<int, 11> flags{};  // the display flags and modes the pass reads
    bool show_marks = false;
    bool index_stock = false;                     // the shown stock is the index: no exit walks
    KeptBits<std::array<double, 14>> geometry{};  // the pane, the view's scale and bars
    KeptBits<std::array<float, 3>> today{};       // has, low, high
    std::string ana_date;
    std::array<int, 101> flow_levels{};  // read in display mode 5 only
    int rows = 0;                        // the rows of each column of CciKey::columns
    bool operator==(const CciSetKey&) const = default;
};

// The marks of the drawing a pass reads: those of CciMarks but the index
// divergences and the end date, which it only writes.
struct CciReadMarks {
    KeptBits<strategy_marks::SigRows> sig_rows{};
    std::array<int, 201> qp_down_bars{}, qp_up_bars{};
    int qp_down_count = 0, qp_up_count = 0;
    std::array<int, 851> mark_list{};
    int mark_count = 0;
    std::array<int, 851> div_sign_by_pos{};
    KeptBits<float> ma20_slope{}, ma20_slope_next{};
    int long_cand = 0, short_cand = 0;
    int code_from = 0;
    std::vector<int> bar_div_code, bar_mark_code;
    bool operator==(const CciReadMarks&) const = default;
};
CciReadMarks cci_read_marks(const CciMarks& m);

// Everything a pass is worked from (cci_key): its settings, flags, frame
// and state, the view's bars (date .. volume, CciSetKey::rows each, one
// column after the other) and the marks it starts from. A pass whose key
// equals a kept one's plays it back; the take-up of a kept pass compares it
// part by part.
struct CciKey {
    CciSetKey set;
    KeptBits<std::vector<float>> columns;
    CciReadMarks marks;
    bool operator==(const CciKey&) const = default;
};

// Where a kept pass stood at the start of one of its last bars: the steps
// it had taken before it, its J streak and its marks. A pass whose inputs
// differ from the kept pass's only in bars from three after it on takes the
// kept steps of the bars before it (each exit walk among them that read a
// changed row walked again, the others' steps taken as they are) and works
// the bars from it afresh.
struct CciCheckpoint {
    bool taken = false;
    int bar = 0;
    std::size_t steps = 0;
    int j_streak = 0;
    CciMarks marks;
};

struct KeptCciPass {
    bool kept = false;
    std::uint64_t served = 0;  // KeptCci::drawings when it served last
    CciKey key;
    CciMarks after;
    CciRecord record;
    CciCheckpoint checkpoint;
};

// What the pass works out of the bars alone, by bar, kept from one drawing
// to the next while the rows it read stay: the 9-bar KD rows of a bar
// (calc_work_kd), its 9-bar CCI rows (calc_work_cci), the 20- and 60-bar
// volume averages, the 15- and 20-bar close averages, the 6-bar money flow,
// the ten-bar volume, the pull-back findings on the 20-bar average and the
// exit walks (with their warning tests by bar).
// None depends on the view, so a scroll or a changed newest bar works only
// those of the bars it changed, and the pass's other work (its marks, their
// places on the pane, what reads the view's start or end) is done as before.
class CciBarFacts {
public:
    // Takes the shown bars' rows 0..last_bar of the highs, lows, closes and
    // volumes, dropping every fact of a bar at or after the first row that
    // differs from the rows kept (or that the shown bars no longer hold).
    // The averages of the changed bars from `from` on are worked at once,
    // those of the bars before it when asked.
    void update(const ind::ChartBarsView& bars, int from = 0);
    // calc_work_kd(rows, cols, bar, 9) as `work` does it on the rows it is
    // given. The rows of a bar the columns hold from bar 18 on depend on
    // nothing but the bars (rows 0..bar): those of a bar the shown bars hold
    // are kept.
    template <class Work>
    void kd(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, Work&& work) {
        KdRows* k = kd_slot(cols, bar);
        if (k == nullptr) return work(rows);
        if (k->first < 0) {
            strategy_marks::SigRows out = unwritten_rows();
            work(out);
            if (!keep_kd(*k, out)) return work(rows);
        } else if (check_kept()) {
            strategy_marks::SigRows afresh = rows;
            work(afresh);
            put_kd(*k, rows);
            if (!(KeptBits<strategy_marks::SigRows>{afresh} == KeptBits<strategy_marks::SigRows>{rows}))
                kept_mismatch("the average-price pass's kept KD rows");
            return;
        }
        put_kd(*k, rows);
    }
    // kd for a pass over many bars into the same rows, none of which reads
    // the rows before row 100 the KD writes (K and D of the older bars), and
    // which reads its rows from row 100 on through kd_tail: the rows of a
    // kept bar are written only when a later call would not write them all
    // over, or at put_held_kd(), which the pass calls before anything else
    // reads them and at its end.
    template <class Work>
    void kd_for_pass(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, Work&& work) {
        KdRows* k = kd_slot(cols, bar);
        if (k == nullptr || checking_) {
            put_held_kd();
            kd(rows, cols, bar, std::forward<Work>(work));
            return;
        }
        if (k->first < 0) {
            strategy_marks::SigRows out = unwritten_rows();
            work(out);
            if (!keep_kd(*k, out)) {
                put_held_kd();
                work(rows);
                return;
            }
        }
        hold_kd(*k, rows);
    }
    // kd_for_pass for a pass that reads the KD's rows from row 100 on where
    // they lie in `rows`: those are written at once, and only the rows
    // before row 100 are held back.
    template <class Work>
    void kd_head_for_pass(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, Work&& work) {
        kd_for_pass(rows, cols, bar, std::forward<Work>(work));
        if (held_.kd != nullptr && held_.rows == &rows && !held_.tail_put) {
            put_kd_tail(*held_.kd, rows);
            held_.tail_put = true;
        }
    }
    // kd_for_pass of the rows `series` (of cols, period 9) writes: a bar's
    // rows kept straight from the series.
    void kd_series_for_pass(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar,
                            const strategy_marks::WorkKdSeries& series) {
        const auto work = [&](strategy_marks::SigRows& out) { series(out, bar); };
        KdRows* k = kd_slot(cols, bar);
        if (k == nullptr) return kd_for_pass(rows, cols, bar, work);
        if (k->first < 0) series.kd_rows(bar, *k);
        if (checking_) {
            // The check works them afresh.
            put_held_kd();
            return kd(rows, cols, bar, work);
        }
        hold_kd(*k, rows);
    }
    // The first row where the highs, lows or closes of `cols` differ from
    // the rows given to update, at most both's count: the kept KD rows of a
    // bar before it are those calc_work_kd(rows, cols, bar, 9) writes (they
    // read the rows up to their bar alone).
    int kd_rows_agree(const ind::BarColumns& cols) const;
    // The kept KD rows of `bar`, or none.
    const strategy_marks::KdRowsKept* kept_kd(int bar) const {
        if (bar < 0 || bar >= static_cast<int>(kd_.size())) return nullptr;
        const KdRows& k = kd_[static_cast<std::size_t>(bar)];
        return k.first < 0 ? nullptr : &k;
    }
    // The KD's rows 100..kKdRow ([row - 100]) as the last KD call into
    // `rows` left them, held back or not (the CCI's val3 of row 100 that a
    // later call wrote is read from `rows`).
    const strategy_marks::sig_row* kd_tail(const strategy_marks::SigRows& rows) const {
        return held_.kd != nullptr && held_.rows == &rows && !held_.tail_put ? held_.kd->tail.data()
                                                                             : rows.data() + 100;
    }
    // Writes the rows kd_for_pass held back.
    void put_held_kd() {
        if (held_.kd != nullptr) {
            put_kd_head(*held_.kd, *held_.rows);
            if (!held_.tail_put) put_held_tail();
        }
        held_ = {};
    }
    // calc_work_cci(rows, cols, bar, n) as `work` writes it (val3 of rows
    // 90..100). The rows of a bar the shown bars hold are kept when they do
    // not read the seed in row 0: worked with another seed, they come out
    // the same.
    template <class Work>
    void cci_rows(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, int n, Work&& work) {
        before_cci_rows(rows);
        CciRows* k = cci_slot(cols, bar);
        if (k == nullptr) return work(rows);
        const CciRowsKey key{n};
        if (!(k->key == key)) {
            work(rows);
            strategy_marks::SigRows other = rows;
            other[0].val3 = std::bit_cast<float>(std::bit_cast<std::uint32_t>(rows[0].val3) ^ 1u);
            work(other);
            if (take_cci_rows(rows, other, key, *k)) return;
            *k = CciRows{};
            return;
        }
        if (check_kept()) {
            strategy_marks::SigRows afresh = rows;
            work(afresh);
            put_cci_rows(*k, rows);
            if (!(KeptBits<strategy_marks::SigRows>{afresh} == KeptBits<strategy_marks::SigRows>{rows}))
                kept_mismatch("the average-price pass's kept CCI rows");
            return;
        }
        put_cci_rows(*k, rows);
    }
    // cci_rows(rows, cols, bar, 9, work) with `work` the 9-bar series
    // series() gives (made only for a bar whose rows are kept here but not
    // yet): rows that read no seed are kept straight from it. A bar past
    // the kept ones (the one after the newest) is worked on its own.
    template <class Series>
    void cci9_rows(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, Series&& series) {
        const auto work = [&](strategy_marks::SigRows& out) { series()(out, bar); };
        before_cci_rows(rows);
        CciRows* k = cci_slot(cols, bar);
        const CciRowsKey key{9};
        if (k == nullptr) return strategy_marks::calc_work_cci(rows, cols, bar, 9);
        if (k->key == key) {
            if (check_kept()) return cci_rows(rows, cols, bar, 9, work);
            return put_cci_rows(*k, rows);
        }
        static_assert(std::tuple_size_v<decltype(k->val3)> == 9 + 2);
        if (!series().seedless_rows(bar, k->val3.data())) return cci_rows(rows, cols, bar, 9, work);
        // Row 100 - back came in val3[back].
        std::reverse(k->val3.begin(), k->val3.end());
        k->key = key;
        // The check works them afresh.
        if (checking_) return cci_rows(rows, cols, bar, 9, work);
        put_cci_rows(*k, rows);
    }
    // The 20-bar average's pull-back findings of a bar (support, resistance)
    // as `work` finds them from the bars up to it and the J values of rows
    // 128..149 of `rows`: kept with those J values.
    template <class Work>
    std::pair<bool, bool> pull_back(const strategy_marks::SigRows& rows, int bar, Work&& work) {
        if (bar < 0 || bar >= static_cast<int>(pull_backs_.size())) return work();
        PullBackKey key{.kept = true};
        const strategy_marks::sig_row* j = kd_tail(rows);
        for (std::size_t r = 0; r < key.j.value.size(); ++r) key.j.value[r] = j[28 + r].val2;
        PullBack& k = pull_backs_[static_cast<std::size_t>(bar)];
        if (!(k.key == key)) {
            k = PullBack{key, work()};
            return k.found;
        }
        check_kept_hit("the average-price pass's kept pull-backs", k.found, work);
        return k.found;
    }
    // ten_bar_volume(b, bar) of the bars given to update.
    TenBarVolume ten_bar_volume(const OverlayBars& b, int bar);
    // strategy_marks::walk_exit(bars, in) of the bars given to update, kept
    // by entry bar with the rows it read: those up to the bar whose close
    // broke the line, or up to the view's end for a line still running at
    // it, which serves the same end only.
    strategy_marks::ExitWalk exit_walk(const ind::ChartBarsView& bars, const strategy_marks::ExitWalkInput& in);
    // ind::calc_avg_qty (n 20 or 60) and calc_avg_close (n 15 or 20) of the
    // bars given to update; any other n or bar worked each time.
    float avg_qty(const ind::ChartBarsView& bars, int n, int bar) {
        float v = 0;
        if ((n == 20 || n == 60) && taken(n == 20 ? 0 : 1, bar, v)) return v;
        return worked_avg_qty(bars, n, bar);
    }
    float avg_close(const ind::ChartBarsView& bars, int n, int bar) {
        float v = 0;
        if ((n == 15 || n == 20) && taken(n == 15 ? 2 : 3, bar, v)) return v;
        return worked_avg_close(bars, n, bar);
    }
    // strategy_marks::calc_money_flow(bars, bar, 6), and test_flow_pivot
    // from those: a bar's pivot kept with the end_bar it was worked for (it
    // reads the flows of the two bars on either side, and end_bar only
    // within the last three bars before it), so that the second pass of a
    // drawing takes the first's.
    float money_flow(const ind::ChartBarsView& bars, int bar) {
        float v = 0;
        if (taken(4, bar, v)) return v;
        return worked_money_flow(bars, bar);
    }
    int flow_pivot(const ind::ChartBarsView& bars, int bar, int end_bar);

    // What a pass's CCI series and bands are worked from besides the rows
    // given to update.
    struct CciRunKey {
        int period = 0, work_start = 0, end_bar = 0, last_bar = 0;
        int bands_from = 0, bands_to = 0;
    };
    // cci_bali_series(cols, work_start, end_bar, period) and its cci_bands of
    // bars bands_from..bands_to (cci_bali.h): those kept of a pass over the
    // same bars that started no later (the traffic light's pass of the
    // drawing, before the overlay's), when the value of the series' first
    // bar is the one a series from there starts with. A value is that of its
    // own window, or the value before it when its window is flat, so every
    // later value is the same too; and the band of a bar is that of its
    // window's values alone.
    void cci_run(const ind::BarColumns& cols, const CciRunKey& key, CciBaliSeries& cci, std::vector<CciBand>& bands);

private:
    using KdRows = strategy_marks::KdRowsKept;
    KdRows* kd_slot(const ind::BarColumns& cols, int bar) {
        if (bar < 18 || bar >= cols.size() || bar >= static_cast<int>(kd_.size())) return nullptr;
        return &kd_[static_cast<std::size_t>(bar)];
    }
    // A kept average is taken without a call (the pass asks for some twenty
    // of them at each bar), but while the check is on.
    bool taken(std::size_t average, int bar, float& v) const {
        const std::vector<float>& kept = averages_[average];
        if (bar < 0 || bar >= static_cast<int>(kept.size()) || checking_) return false;
        v = kept[static_cast<std::size_t>(bar)];
        return !std::isnan(v);
    }
    float worked_avg_qty(const ind::ChartBarsView& bars, int n, int bar);
    float worked_avg_close(const ind::ChartBarsView& bars, int n, int bar);
    float worked_money_flow(const ind::ChartBarsView& bars, int bar);
    static const strategy_marks::SigRows& unwritten_rows();
    static bool keep_kd(KdRows& k, const strategy_marks::SigRows& out);
    static void put_kd(const KdRows& k, strategy_marks::SigRows& rows);
    // put_kd of the rows before row 100 (from row 100 on).
    static void put_kd_head(const KdRows& k, strategy_marks::SigRows& rows);
    static void put_kd_tail(const KdRows& k, strategy_marks::SigRows& rows);
    void hold_kd(const KdRows& k, strategy_marks::SigRows& rows);
    // The kept KD rows kd_for_pass has not written into `rows` yet; the
    // CCI's val3 of row 100 may have been written since (cci_over). With
    // tail_put, the rows from row 100 on were written at once.
    struct HeldKd {
        const KdRows* kd = nullptr;
        strategy_marks::SigRows* rows = nullptr;
        bool cci_over = false;
        bool tail_put = false;
    };
    HeldKd held_;
    // The held rows from row 100 on, but val3 of row 100 once the CCI's.
    void put_held_tail();
    // A CCI call writes val3 of rows 90..100 (the newest over the KD's D):
    // the held KD's D goes there first.
    void before_cci_rows(strategy_marks::SigRows& rows) {
        if (held_.kd == nullptr || held_.rows != &rows || held_.tail_put) return;
        rows[100].val3 = held_.kd->tail[0].val3;
        held_.cci_over = true;
    }

    // What a bar's kept CCI rows were worked for: n 0 none kept.
    struct CciRowsKey {
        int n = 0;
        bool operator==(const CciRowsKey&) const = default;
    };
    struct CciRows {
        CciRowsKey key;
        std::array<float, 11> val3{};  // rows 90..100
    };
    CciRows* cci_slot(const ind::BarColumns& cols, int bar) {
        if (bar < 0 || bar >= cols.size() || bar >= static_cast<int>(cci_.size())) return nullptr;
        return &cci_[static_cast<std::size_t>(bar)];
    }
    static bool take_cci_rows(const strategy_marks::SigRows& rows, const strategy_marks::SigRows& other,
                              const CciRowsKey& key, CciRows& k);
    static void put_cci_rows(const CciRows& k, strategy_marks::SigRows& rows) {
        for (std::size_t r = 0; r < k.val3.size(); ++r) rows[90 + r].val3 = k.val3[r];
    }

    struct PullBackKey {
        bool kept = false;
        KeptBits<std::array<float, 22>> j{};  // J of rows 128..149
        bool operator==(const PullBackKey&) const = default;
    };
    struct PullBack {
        PullBackKey key;
        std::pair<bool, bool> found;
    };
    struct TenBarKey {
        bool kept = false;
        bool operator==(const TenBarKey&) const = default;
    };
    // A TenBarVolume compared bit for bit.
    struct TenBar {
        TenBarKey key;
        KeptBits<double> mean, calm;
        bool has_calm = false;
        bool operator==(const TenBar&) const = default;
    };

    // What a walk is worked for besides its entry bar and the view's end.
    struct WalkKey {
        bool kept = false;
        strategy_marks::ExitMember member{};
        int dir = 0;
        KeptBits<float> level{};
        bool long_periods = false;
        bool operator==(const WalkKey&) const = default;
    };
    struct KeptWalk {
        WalkKey key;
        int end_bar = 0;  // of the view it was worked for
        strategy_marks::ExitWalk walk;
    };

    std::vector<float> open_, high_, low_, close_, volume_;
    // The walks' warning tests by bar (long, short): -1 not kept.
    bool warned(const ind::ChartBarsView& bars, bool up, int a);
    std::array<std::vector<std::int8_t>, 2> warnings_;

    std::vector<KeptWalk> walks_;  // by entry bar
    std::vector<KdRows> kd_;
    std::vector<CciRows> cci_;
    std::vector<PullBack> pull_backs_;
    std::vector<TenBar> ten_bars_;
    std::array<std::vector<float>, 5> averages_;  // volume 20, 60, close 15, 20, money flow
    struct FlowPivot {
        int end_bar = -1;  // -1: none kept
        int flag = 0;
    };
    std::vector<FlowPivot> pivots_;  // by bar
    // The series and bands of the pass before, kept while the rows stay
    // (the bars past last_bar read as 0 up to the columns' size).
    struct CciRun {
        bool kept = false;
        CciRunKey key;
        int size = 0;  // the columns'
        CciBaliSeries cci;
        std::vector<CciBand> bands;
    };
    CciRun cci_run_;
    bool checking_ = false;  // check_kept() at the last update
};

// WorkKdSeries::j_tails of a 9-bar series of `cols` for a pass of another
// overlay in the same drawing: the tails of the bars whose KD rows the
// facts keep for these columns (those the average-price passes worked)
// read from them, the others worked by the series.
class KeptKdTails {
public:
    using JTail = strategy_marks::WorkKdSeries::JTail;
    KeptKdTails() = default;
    // No facts: every tail worked.
    KeptKdTails(const CciBarFacts* facts, const ind::BarColumns& cols)
        : facts_(facts), agree_(facts != nullptr ? facts->kd_rows_agree(cols) : 0) {}
    std::vector<std::optional<JTail>> operator()(const strategy_marks::WorkKdSeries& series, int first, int last) const;

private:
    const strategy_marks::KdRowsKept* kept(int bar) const { return bar < agree_ ? facts_->kept_kd(bar) : nullptr; }
    const CciBarFacts* facts_ = nullptr;
    int agree_ = 0;  // the bars before it read their kept rows
};

struct KeptCci {
    std::array<KeptCciPass, 4> passes;
    int last = 0;  // the pass that served last
    std::uint64_t drawings = 0;
    CciBarFacts facts;
};

struct FrameMarks;
// The pass's fields of `m`, with the codes of rows code_from .. code_to.
CciMarks capture_cci_marks(const FrameMarks& m, int code_from, int code_to);
// Puts them back.
void restore_cci_marks(const CciMarks& k, FrameMarks& m);

// The marks a pass that takes up a kept one may start from: the rows its
// first bar rewrites before it reads them (the KD rows 100..150 and the CCI
// values of rows 90..99) may differ, and so may the 20-bar average's slope
// when its first bar sets it before anything reads it (slope_set).
bool same_cci_marks_to_take_up(const CciReadMarks& kept, const CciReadMarks& now, bool slope_set);

// The first row where the columns of two keys of the same rows differ (the
// rows, none).
int first_changed_row(const CciKey& a, const CciKey& b);
// The marks' read fields equal (cci_read_marks).
bool same_cci_marks(const CciMarks& a, const CciMarks& b);

}  // namespace chart
