#pragma once
// The state of one screening radar: the program split into tokens, the stock
// and day being evaluated, the program's variables and arrays, the indicator
// work rows and the bar series. One object holds all of it; the run, the
// statement executor, the expression evaluator and the terms take it by
// reference and share nothing else.
//
// Lifetimes, as the user sees them: the variables A to L (`scalar_vals`) and
// the arrays keep their values from stock to stock, day to day and run to run
// (they live as long as the window); the indicator work rows are cleared
// before each stock's program; the bar series show only the evaluated stock's
// bars up to the evaluated day.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "radar/series.h"

namespace radar {

// What the run shows and asks of its window: the result list List1, the
// progress label L_stk, message boxes titled "錯誤", the message pump, and the
// editor's syntax check. The default does nothing (a run without a window).
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual void list_clear() {}
    virtual void list_add(const std::string& row) { (void)row; }
    virtual void set_progress(const std::string& caption) { (void)caption; }
    // Lets pending window events run; C_stop_Click may set stop_scan meanwhile.
    virtual void do_events() {}
    virtual void error_box(const std::string& text) { (void)text; }
    // A stock skipped or a program ended by a guard, for the run's log.
    virtual void log(const std::string& line) { (void)line; }
    // The editor's check of one program line (line_no from 1); it shows its own
    // message and reports nothing back.
    virtual void check_prg_syntax(int line_no, const std::vector<std::string>& toks) {
        (void)line_no;
        (void)toks;
    }
    // C_exec on or off while a run holds the window.
    virtual void set_exec_enabled(bool on) { (void)on; }
};

// A host that shows nothing (a run without a window, the tests).
RunHost& no_host();

// The value of a computation that failed (a division by 0, a token that is no
// operand, a variable code out of range). It compares false with everything,
// so a condition built on it is false.
inline constexpr float kErrorValue = std::numeric_limits<float>::quiet_NaN();
inline bool is_error(float v) { return std::isnan(v); }

inline constexpr int kVariables = 12;     // A to L
inline constexpr int kArrays = 10;        // 陣列1 to 陣列10
inline constexpr int kArrayPlaces = 252;  // places 0..251
inline constexpr int kResultPlaces = 352;
inline constexpr int kMaxIfDepth = 20;  // if_done has places 0..20

// The program's expressions decoded from tok_matrix (radar/expressions.cpp).
struct PreparedExpressions;

// A period's date, open, high, low, close and volume columns by place, copied
// once in an evaluation for the indicator routines (library.h PeriodBars).
struct PeriodColumns {
    using Places = std::array<std::array<float, kPlaces>, 6>;
    std::uint64_t evaluation = 0;  // the evaluation they were copied in
    Places places;
};
// The columns of each period number; a copy of the state starts without any.
struct KeptPeriodColumns {
    KeptPeriodColumns() = default;
    KeptPeriodColumns(const KeptPeriodColumns&) {}
    KeptPeriodColumns& operator=(const KeptPeriodColumns&) { return *this; }
    std::array<std::unique_ptr<PeriodColumns>, 12> by_period;
};

// One row of the indicator work rows: the routine's outputs for one bar.
struct SeriesRow {
    float first = 0, second = 0, third = 0;
};

struct RunState {
    // The program, built once per run.
    std::vector<std::vector<std::string>> tok_matrix;  // [line - 1][token - 1]
    std::vector<int> tok_counts;                       // [line - 1]
    std::vector<int> line_codes;                       // [line - 1]: the code of the first token, -1 for none
    int line_count = 0;
    // Decoded as the lines are first valued; build_tok_matrix drops them.
    std::shared_ptr<PreparedExpressions> prepared_expressions;

    // The pair being evaluated.
    std::string scan_stk;         // code naming the stock's tables
    std::string scan_stk_name;    // at most ten characters
    std::string scan_date;        // date_key of the evaluated day
    std::string scan_date_shown;  // the same in screen form (seven digits from ROC 100)

    int run_flag = 0;   // -1 while a run goes on
    int stop_scan = 0;  // -1 once C_stop was pressed
    int hit_count = 0;

    // Statement execution.
    int cur_line = 0;
    int if_depth = 0;
    std::array<int, kMaxIfDepth + 1> if_done{};

    // Values of the program.
    std::array<float, kVariables> scalar_vals{};
    // Of the variables (bit k for scalar_vals[k]): those the program gave a
    // value, and those it read before giving them one, since both were last
    // cleared. Only the second carry a value from one evaluation to the next.
    std::uint16_t variables_set = 0;
    mutable std::uint16_t variables_read_first = 0;
    std::vector<float> arr_cells =
        std::vector<float>(kArrayPlaces * (kArrays + 1));  // (place, array) at place * 11 + array
    std::vector<float> arr_result = std::vector<float>(kResultPlaces);
    std::vector<int> arr_pos = std::vector<int>(kResultPlaces);
    std::array<SeriesRow, kArrayPlaces> series_rows{};
    int cross_dir = 0;  // 1 golden cross, -1 death cross, 0 none (the last cross test)

    // What the range, level, swing and divergence terms leave for later terms
    // (符合條件日, 區間第二, 區間第二日, 位階最大日, 位階最小日 and the volume
    // and day-trade extremes). Dates are a bar's date number as text, "0" when
    // unset. They live as long as the window.
    std::string range_hit_date = "0";
    float range_second = 0;
    std::string range_second_date = "0";
    std::string level_max_date = "0", level_min_date = "0";
    float range_max_daytrade = 0;
    float range_max_volume = 0, range_min_volume = 0;

    // Bar series of the evaluated stock and day (the daily, weekly and
    // monthly ones point into the stock's rows and bars), and the buffer
    // behind the minute ones.
    SeriesView day_bars, week_bars, month_bars;
    // The columns of day_bars the run's program read (bit c for column c) in
    // each stock's first evaluation: the scan fetches only these of the next
    // stock ahead. (Noting every read would cost more than it saves.)
    std::uint32_t day_columns_read = 0;
    // Running sums of day_bars' f_diff (sum[0]) and t_diff (sum[1]) columns:
    // sum[k][r + 1] is the sum of rows 0 to r, the row of place p being
    // p + shift. A column's sums are there only where every value of it is a
    // whole number (and not too large), so that they are exact; else nullptr.
    struct NetSums {
        const double* sum[2] = {nullptr, nullptr};
        int shift = 0;
    };
    NetSums day_net_sums;
    std::array<SeriesView, kMinPeriods> min_bars{};
    std::vector<float> min_buffer = std::vector<float>(kMinPeriods * kMinColumns * kPlaces);

    // Counts the evaluations of the state's runs, from 1; 0 outside a run,
    // where nothing is kept from one term to the next.
    std::uint64_t evaluation = 0;
    mutable KeptPeriodColumns period_columns;

    // The hit rows of the run, in the order shown (the rows of rda_ans.dat).
    std::vector<std::string> hit_rows;

    RunHost* host = &no_host();
    // Guards of one stock's program: a Goto loop ends after this many executed
    // lines, and the stop request is read every `stop_check_lines` lines.
    long max_program_steps = 2'000'000;
    int stop_check_lines = 4096;

    float& array_cell(int place, int array) { return arr_cells[place * (kArrays + 1) + array]; }

    // Variable k (0 for A) as the program reads it, and as it gives it a value.
    float variable(int k) const {
        const auto bit = static_cast<std::uint16_t>(1u << k);
        if ((variables_set & bit) == 0) variables_read_first |= bit;
        return scalar_vals[static_cast<std::size_t>(k)];
    }
    void set_variable(int k, float v) {
        scalar_vals[static_cast<std::size_t>(k)] = v;
        variables_set |= static_cast<std::uint16_t>(1u << k);
    }

    // The series of a period number: 1 day, 2 week, 3 month, 4..11 the minute
    // periods; nothing (an empty view) for any other.
    const SeriesView& series_of(int period) const;

    // Clears what one stock's terms leave behind for the next (the work rows and
    // the last cross direction).
    void start_stock();
};

}  // namespace radar
