#pragma once
// The strategy engines' shared work array and its three routines: KD, CCI
// and the fast-minus-slow difference of the close, each computed for the
// short stretch of bars that ends at the bar under test and right-aligned
// into fixed rows of `sig_rows`. The indicators themselves come from the
// indicator library; these routines only place them where the engines read
// them.
//
// Result rows after a call:
//   calc_work_kd        rows 100..150: val1 K, val2 J = 3K - 2D, val3 D
//                       (row 150 is `bar`, row 150 - t is bar - t)
//   calc_work_cci       rows 99 - n..100: val3 CCI (row 100 - t is bar - t)
//   calc_work_ma_diff   rows 200..250: val1 DIF, val2 signal, val3 DIF - signal
// A later call may overwrite rows of an earlier one (the KD writes val3 of
// row 100, the newest CCI): read what you need before the next call. The
// array is never cleared.
//
// No routine reads a bar before bar 0 or past the end of the columns; rows
// that cannot be computed from existing bars hold the routine's too-few-bars
// value (-1 for the KD, 999 for the CCI) or are left as they were (MACD).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/bars.h"

namespace chart::strategy_marks {

struct sig_row {
    float val1 = 0;
    float val2 = 0;
    float val3 = 0;
};

inline constexpr int kSigRows = 252;
using SigRows = std::array<sig_row, kSigRows>;

inline constexpr int kKdRow = 150;
inline constexpr int kCciRow = 100;
inline constexpr int kMaDiffRow = 250;

// The rows a KD call writes, kept apart from the array: val1 (K) and val2
// (D) of rows first..99, where first is the row before its first computed
// row or row 100 (the call leaves val3 of those rows as it was), and rows
// 100..kKdRow whole (K, J, D).
struct KdRowsKept {
    int first = -1;  // -1: none kept
    std::vector<float> k, d;
    std::array<sig_row, kKdRow - 99> tail{};
};

// K, J and D of period n for the bars ending at `bar`. bar < 2n (or n < 1):
// rows 140..150 hold -1 in all three values. Otherwise K and D are seeded at
// 50 in the row before the first computed row; the first row is the bar
// 3n + 5 rows before row 150, or the first bar whose window starts at bar 0
// when the series is shorter; rows 100..150 that no bar reaches hold -1.
void calc_work_kd(SigRows& rows, const ind::BarColumns& bars, int bar, int n);

// calc_work_kd of one period for a pass over many bars: the raw stochastic
// value of every bar is read once when it is made, and each call then only
// runs K and D from the seed, leaving the rows exactly as calc_work_kd(rows,
// bars, bar, n) would. A call runs the seven bars after its bar alongside
// (when they start from the same row) and keeps their K and D for the calls
// that ask for them, so that one object serves one thread at a time. The
// columns' values must not change while it is used.
class WorkKdSeries {
public:
    WorkKdSeries(const ind::BarColumns& bars, int n);
    void operator()(SigRows& rows, int bar) const;
    // The rows operator()(rows, bar) writes, for a bar whose KD has its
    // bars (bar >= 2n inside the columns).
    void kd_rows(int bar, KdRowsKept& out) const;
    // Takes these columns (of any length) in place of those it was made of,
    // or last took, whose rows before `from` hold the same values: the raw
    // values of bars from `from` on are worked again, and each is the value
    // a series made of these columns holds (a bar's value reads its own
    // window only).
    void update(const ind::BarColumns& bars, int from);
    // Whether it was made of these columns and this period.
    bool serves(const ind::BarColumns& bars, int n) const {
        return n == n_ && bars.close.data() == bars_.close.data() && bars.size() == bars_.size();
    }

    // J of rows kKdRow - t (t = 0..kJTail - 1) as operator()(rows, bar) would
    // leave them, for bars first..last ([bar - first]); empty for a bar
    // whose rows there are not all computed from the seed (use operator()).
    // Neighbouring bars are run side by side.
    static constexpr int kJTail = 13;
    using JTail = std::array<float, kJTail>;
    std::vector<std::optional<JTail>> j_tails(int first, int last) const;
    // What j_tails gives for `bar` from the rows kd_rows(bar, kept) wrote.
    std::optional<JTail> j_tail(const KdRowsKept& kept, int bar) const;

private:
    // The K and D of bars bar..bar + kLanes - 1, all first computed at
    // first_row, after each row t from there ([t * kLanes + j]), run side by
    // side from the seed until every lane holds the kept run's K and D at its
    // bar (when the kept run covers their bars): the rows run. Lane j's rows
    // t after them are the kept run's of bar bar + j - kKdRow + first_row + t.
    struct LaneSteps {
        std::array<float, 8 * (kKdRow + 1)> k, d;
    };
    template <int kLanes>
    int walk(int bar, int first_row, LaneSteps& steps) const;
    // The J tails of bars bar..bar + kLanes - 1, all first computed at
    // first_row (the kept run covering their bars, or not).
    template <int kLanes>
    void run_lanes(int bar, int first_row, JTail* out) const;
    // The kept run made to cover bars lo..hi (those of the columns).
    void reach(int lo, int hi) const;
    // The raw values of bars from..size - 1 (those before kept): worked at
    // once when the bars before are worked, else when a run reads them.
    void work_from(int from);
    // The raw values of the bars from lo on, worked where they are not.
    void work_to_reach(int lo) const;
    // The raw values of bars lo..hi - 1.
    void work_range(int lo, int hi) const;
    // The K and D rows of `bar`, and of the next bars with the same first
    // row when there are kBatch in all, run side by side: a pass over bars
    // one after another runs its calls a batch at a time.
    void work_batch(int bar, int first_row) const;
    template <int kLanes>
    void run_rows(int bar, int first_row) const;

    ind::BarColumns bars_;
    int n_;
    // The raw values of the bars from worked_from_ on.
    mutable std::vector<float> rsv_;  // of each bar whose window has a range
    mutable std::vector<char> flat_;  // the window's highest equals its lowest
    mutable int worked_from_ = 0;
    // The K and D of rows first_row..kKdRow of bars batch_bar_ ..
    // batch_bar_ + batch_count_ - 1 ([i * rows + row - first_row]).
    static constexpr int kBatch = 8;
    mutable int batch_bar_ = 0, batch_count_ = 0;
    mutable std::vector<float> batch_k_, batch_d_;
    // A run of K and D over bars ref_lo_ on ([bar - ref_lo_]), seeded at 50
    // before its first bar: a bar's run from its own seed that holds the
    // same K and D as this one at some bar makes the same steps from there.
    mutable int ref_lo_ = 0;
    mutable std::vector<float> ref_k_, ref_d_;
    mutable std::vector<sig_row> ref_kjd_;  // K, J and D as a KD's rows hold them
    // Counts the times the kept run's values were dropped. The rows of the
    // batch's bars from first_row + batch_run_ on are those of the kept run
    // as it stood at batch_gen_.
    mutable std::uint64_t ref_gen_ = 0, batch_gen_ = 0;
    mutable int batch_run_ = 0;
};

// calc_work_kd for a bar-by-bar pass that asks for the same bar's KD more
// than once: a call with the bar, period and columns of the call before puts
// back the rows that call wrote (other routines may have written over some
// of them since, as the CCI over row 100) instead of computing them again.
// The rows then read exactly as a new calc_work_kd call would leave them. The
// columns' values must not change between the calls.
class WorkKd {
public:
    void operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n);
    // A new bar of the columns and period `series` serves is worked through
    // it (the same rows); it must outlive the calls, and null ends its use.
    void use(const WorkKdSeries* series) { series_ = series; }

private:
    const WorkKdSeries* series_ = nullptr;
    const float* close_ = nullptr;
    int size_ = 0, bar_ = -1, n_ = 0;
    int first_ = kKdRow;  // the oldest row whose K and D the call wrote
    std::array<sig_row, kKdRow + 1> kept_{};
};

// WorkKd for a pass whose rules ask for the KD of a few periods in turn at
// each bar (9, 10, 9, ...): one WorkKd per period, so that each bar's KD of
// each period is computed once, each working its bars through a
// WorkKdSeries of the columns and period, made at the period's first call
// (and again for other columns). The columns' values must not change while
// it is used.
class WorkKdByPeriod {
public:
    void operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n);

private:
    struct Slot {
        int period = 0;
        WorkKd kd;
        std::optional<WorkKdSeries> series;
    };
    static constexpr int kSlots = 4;
    std::array<Slot, kSlots> slots_{};
    int used_ = 0, next_ = 0;  // slots in use; the one a new period takes when all are
};

// CCI of period n for the bars ending at `bar`, for bar - n - 1..bar. A window
// of equal typical prices repeats the previous window's value (the first
// window takes val3 of row 0). bar < 2n or n < 1: val3 of rows 90..100 = 999.
void calc_work_cci(SigRows& rows, const ind::BarColumns& bars, int bar, int n);

// calc_work_cci of one period for a pass over the bars from..to: every
// bar's window there is worked once when it is made, and `at` then gives
// what calc_work_cci would leave in a row. The columns' values must not
// change while it is used.
class WorkCciSeries {
public:
    WorkCciSeries(const ind::BarColumns& bars, int n, int from, int to);
    // val3 of row kCciRow - back (back = 0..n + 1) after calc_work_cci(rows,
    // bars, bar, n) with `seed` in val3 of row 0; computed on its own when
    // the call's run (from bar - n - 1) is not inside from..to.
    float at(int bar, int back, float seed) const;
    // Writes the rows calc_work_cci(rows, bars, bar, n) writes, as it would.
    void operator()(SigRows& rows, int bar) const;
    // val3 of rows kCciRow - back (back = 0..n + 1) as operator() writes
    // them into out[back], when no seed would change any of them: false
    // when one takes the seed, or when the bar's run lies outside from..to
    // or has too few bars (out then as it was).
    bool seedless_rows(int bar, float* out) const;

private:
    ind::BarColumns bars_;
    int n_;
    int from_ = 0;
    std::vector<float> value_;  // of each bar from from_ on
    std::vector<int> source_;   // the newest bar up to it whose window has a deviation, or -1
};

// DIF (fast r, slow s), its signal line (q) and their difference for the
// bars ending at `bar`, started at most s + q + 101 bars back (never before
// bar 1). Rows whose bar has no value are left as they were.
void calc_work_ma_diff(SigRows& rows, const ind::BarColumns& bars, int bar, int q, int r, int s);

// The oscillator direction test of bar k: the 9-bar minus 18-bar difference
// of the close (calc_work_ma_diff with signal 9, bar k + 1 at row 250) over
// bars k - 1, k and k + 1, judged by ind::test_osc_dir for direction d.
int test_osc_dir(SigRows& rows, const ind::BarColumns& bars, int k, int d);

}  // namespace chart::strategy_marks
