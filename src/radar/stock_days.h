#pragma once
// A stock's day rows for a whole screening run, read once from its day table
// and kept in memory, and the bar series of any evaluated day built from them:
// the daily series as a view into the rows (no copy), the weekly and monthly
// series by calendar week number and month, with the values of
// ind::key_change_bars_from_newest built once and carried from day to day
// (PeriodCarry).
//
// Columns of the daily series (place p, column c):
//    0 date number   1-4 open, high, low, close   5 volume   6 turnover value / 10,000
//    7-9 f_diff, t_diff, s_diff   10-12 f_baln, t_baln, s_baln   13, 14 in_qty, out_qty
//   15-17 ts_today_qty, ch_today_qty, ts_ch_baln   18 stk_brate
//   19 share turnover in percent (volume / (fd1 * 10,000 rounded) * 100; 0 without capital)
//   20, 21 f_total, f_rate   22 stk_ud as a number (0 when empty or not numeric)
//   23 b_buy - b_sale   24 stk_num (1 when empty)   25 m_diff
// Columns of the weekly and monthly series:
//    0 date number of the newest day   1-4 open, high, low, close   5-14 sums of the
//    daily columns 5-14   17 sum of ts_ch_baln   18 sum of b_buy - b_sale
//   19 sum of stk_num where present; 15 and 16 hold 0.
// Empty cells other than stk_num and stk_ud read as 0, and so does a value
// that is no finite single-precision number (inf, NaN, beyond 3.4E+38): a
// damaged row's value is missing data, and non_finite_cells() counts them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "indicators/key_change_bars_from_newest.h"
#include "radar/run_state.h"
#include "radar/terms.h"

namespace radar {

// Which series a run builds: the three places of dwm_flags ("d", "w", "m").
struct PeriodNeeds {
    bool day = false, week = false, month = false;
    static PeriodNeeds of_flags(const std::string& dwm_flags);
    bool any() const { return day || week || month; }
};

inline constexpr std::uint32_t kAllDayColumns = (std::uint32_t{1} << kDayColumns) - 1;

// How much of its day table a stock's rows need for a program: the rows
// older than the run's first day as far back as `older_rows` (at most
// kMaxBars), and the day columns whose bit is set in `columns` (the others
// hold their empty value). A program reads nothing outside them, so its
// values are those of a full read.
struct DayReads {
    int older_rows = kMaxBars;
    std::uint32_t columns = kAllDayColumns;
    bool net_sums = true;  // the running sums of f_diff and t_diff (RunState::NetSums)
    // What a program of that daily reach needs (terms.h; nothing: all of it).
    // One row more than the bars it reads back: the row of the first day may
    // itself be older than the first day (a stock not traded on it). Weekly
    // and monthly bars read every column.
    static DayReads of(const std::optional<DayReach>& reach, const PeriodNeeds& needs);
};

// Memory for the day rows of a run's stocks, cut from large blocks that the
// kernel may back with huge pages. A scan reads a few values of every stock
// in turn; with the rows of a whole market spread over ordinary pages, nearly
// every stock's read would miss the processor's cache of address
// translations. Threads may share it; what it hands out lives as long as it.
class DayArena {
public:
    DayArena() = default;
    ~DayArena();
    DayArena(const DayArena&) = delete;
    DayArena& operator=(const DayArena&) = delete;
    // `bytes` bytes aligned to 64; throws std::bad_alloc when no memory is left.
    void* take(std::size_t bytes);

private:
    struct Block {
        void* mapped = nullptr;
        std::size_t length = 0;
    };
    std::mutex m_;
    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// A stock's weekly or monthly bars, built once over its rows and carried from
// one evaluated day to the next, with the values that
// ind::key_change_bars_from_newest gives at each day. A run of rows with one
// key is one bar. The bars older than the one holding the evaluated row
// depend on it only through its open and the newest positive close met
// before them (the walk's fallbacks for prices of 0 or less), so they stay
// as they are until those change: a day within the same week rebuilds the
// newest bar alone, a new week one or two bars more.
//
// A scan reads every stock's newest bar day after day, so what one day reads
// of a stock lies together: the runs' first rows, what each bar was built
// from and the bars, in one piece (of the arena when given), and the rows'
// columns held as plain pointers; the newest bar is carried too, a day on
// adds its row to it.
class PeriodCarry {
public:
    PeriodCarry() = default;
    // `rows` (oldest first) must outlive the object, and so must `arena`
    // when given (the object's arrays are kept in it, else in memory of the
    // object's own).
    // `whole`: whole_columns(rows).
    PeriodCarry(const ind::KeyedDayRows& rows, std::uint32_t whole, DayArena* arena = nullptr);
    // Bit k: every value of rows.sums[k] is a whole number of at most 2^31.
    static std::uint32_t whole_columns(const ind::KeyedDayRows& rows);

    // The series of the bars up to row `end` (at least 0), as
    // key_change_bars_from_newest(rows, end, kMaxBars bars) gives them, in
    // the columns of the weekly series (stock_days.h). The view lasts until
    // the next call. Rows may be asked in any order; going forward is cheap.
    SeriesView bars_up_to(int end);

    // Ask the processor to fetch what bars_up_to(row) reads and writes when
    // `row` lies in the bar asked for last or the one after it.
    void prefetch(int row) const;

private:
    // What the bar before (newer) tells an older bar: its open and the
    // newest positive close of the rows after the older bar.
    struct Inputs {
        float newer_open = 0, positive_close = 0;
        bool operator==(const Inputs&) const = default;
    };
    // The bar of run `run` over rows `newest` down to its first row; `older`
    // tells it as an older bar, nothing as the bar holding the evaluated row.
    // Returns what it tells the run before it.
    Inputs build(int run, int newest, const std::optional<Inputs>& older);
    // The same for the bar holding the evaluated row `end`, from the newest
    // bar built before when it is of the same run and not newer: the rows
    // after it are added to what it holds.
    Inputs build_newest(int run, int end);
    // What the newest bar was built from: its run and newest row, and the
    // walk's values over its rows. A sum is carried only for the columns
    // whose values are all whole numbers (`whole_`): their sums are exact in
    // any order, where the others are summed again in the walk's order.
    struct Newest {
        int run = -1, end = -1;
        float start_open = 0, positive_close = 0;
        double high = 0, low = 0;
        std::array<double, ind::kMaxSummedColumns> sums{};
    };
    void put_bar(int run, int newest, double open, double high, double low, double close,
                 const std::array<double, ind::kMaxSummedColumns>& sums);

    std::uint32_t whole_ = 0;  // whole_columns()
    int rows_ = 0, runs_ = 0;
    int newest_run_ = -1;  // the run whose bar was built as the newest
    int nsums_ = 0;
    const int32_t* date_ = nullptr;
    const float *open_ = nullptr, *high_ = nullptr, *low_ = nullptr, *close_ = nullptr;
    std::array<const double*, ind::kMaxSummedColumns> sums_{};
    Newest* newest_ = nullptr;  // in the piece below, before the first rows
    int32_t* start_ = nullptr;  // [run] its first row; one more: the row count
    float* bars_ = nullptr;     // [run * kPeriodColumns + column]
    // [run] what the run's bar was built from as an older bar; nothing when
    // it is not built as one, or holds the newest bar.
    std::optional<Inputs>* built_from_ = nullptr;
    std::unique_ptr<std::byte[]> own_;  // the arrays without an arena
};

class StockDays {
public:
    // Reads the rows of table `code` (a valid, checked code) in `user` dated
    // from "800000" to `last_key`. Rows older than `first_key` are read only as
    // far as the series need them for the first day: `reads.older_rows` days
    // for the daily series, 251 week changes for the weekly one, the whole
    // history for the monthly one. `capital` is the stock's fd1 (nothing
    // without a profile row). Rows whose date is not a valid key are passed
    // over. Throws db::Error when the table cannot be read. The rows are kept
    // in `arena` when given (it must outlive the object), else in memory of
    // the object's own.
    StockDays(db::Connection& user, const std::string& code, const std::string& first_key, const std::string& last_key,
              const PeriodNeeds& needs, std::optional<double> capital, const DayReads& reads = {},
              DayArena* arena = nullptr);

    StockDays(const StockDays&) = delete;
    StockDays& operator=(const StockDays&) = delete;

    int rows() const { return rows_; }
    // Values read as 0 because they were no finite single-precision number.
    int non_finite_cells() const { return non_finite_; }
    // Index of the newest row dated on or before `date_number`; -1 when none.
    int index_up_to(int32_t date_number) const;
    // The same, looked for first at `hint` and the row after it (a scan
    // going forward day by day).
    int index_up_to(int32_t date_number, int hint) const;
    // Ask the processor to fetch ahead of use what evaluating the stock on
    // one day reads: a scan evaluates the stocks of a day one after another,
    // and each stock's rows lie far in memory from the one evaluated before.
    // prefetch_self: this object (call it a stock earlier than prefetch_row,
    // which reads it). prefetch_row: row `row` of each column whose bit is
    // set in `columns` and the row 16 places before it (the older end of a
    // window of days); fetching every column would fill the caches with
    // columns the program never reads. The running sums of f_diff and t_diff
    // are fetched at the row and `sums_back` rows before it (the sum over
    // that many days reads both), and the weekly and monthly bars at the row
    // with what building them reads (PeriodCarry::prefetch).
    void prefetch_self() const;
    void prefetch_row(int row, std::uint32_t columns, int sums_back = kMaxBars) const;

    // Points the series of `state` at the day ending at row `end` (-1: no
    // rows): the requested ones hold their bars, the others none. `needs` are
    // those the rows were read for (the weekly and monthly sums are kept only
    // when one of those two was asked for). With `note_columns` the daily
    // series notes the columns read through it in state.day_columns_read.
    // The weekly and monthly series stay valid until the next call; one
    // thread at a time may call it.
    void set_series(RunState& state, int end, const PeriodNeeds& needs, bool note_columns = false);

    // The rows the weekly (else the monthly) bars are built from, oldest
    // first; empty unless the rows were read for weekly or monthly bars.
    const ind::KeyedDayRows& period_rows(bool week) const { return week ? week_rows_ : month_rows_; }

private:
    // Room for n values of T, in the arena or in memory of the object's own.
    template <class T>
    T* room(DayArena* arena, std::size_t n);
    void fill_net_sums(int column, int which, DayArena* arena);
    ind::KeyedDayRows keyed_rows(const std::vector<int32_t>& key) const;

    int rows_ = 0;
    int non_finite_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> own_;  // the memory of the arrays below without an arena
    int32_t* date_ = nullptr;                        // [row]
    float* day_ = nullptr;                           // [column * rows + row], oldest row first
    double* sums_ = nullptr;                         // [summed column * rows + row], the weekly and monthly sums
    // Running sums of f_diff and t_diff (RunState::NetSums), when every
    // value of the column is a whole number; else nullptr.
    double* net_sums_[2] = {nullptr, nullptr};
    PeriodCarry week_carry_, month_carry_;
    std::vector<int32_t> week_key_, month_key_;
    ind::KeyedDayRows week_rows_, month_rows_;
};

}  // namespace radar
