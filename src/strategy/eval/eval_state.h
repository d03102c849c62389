#pragma once
// The state of one run of a strategy program: its variables, custom
// variables, value histories, script arrays, indicator buffer, the
// direction of the last cross test and the side results that later values
// read. One object per run; nothing is shared between runs.
//
// clear_for_stock() is what the interpreters do before a stock's lines run:
// variables, custom variables and arrays to 0; the indicator buffer and
// cross direction too, so nothing of the previous stock is read.

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "indicators/bars.h"
#include "strategy/program/variables.h"

namespace strategy::eval {

inline constexpr int kScalarSlots = 31;  // Va..Vz are 0..25
inline constexpr int kHistory = 251;     // entries of a value history, 0 the latest
inline constexpr int kArrays = 11;       // A1{}..A10{} are 1..10
inline constexpr int kArrayCells = 252;  // cell c belongs to bar position c
inline constexpr int kArrayResult = 352;
inline constexpr int kIndRecords = 252;   // positions 0..251 of the period window
inline constexpr int kBookEntries = 101;  // position book entries 0..100, 1..position_count in use
inline constexpr int kMaxRowNumber = 2000;

// Columns of a position book entry.
namespace book {
inline constexpr int date = 0, time = 1, bar = 2, side = 3, price = 4, lots = 5, columns = 6;
}

// One position of the indicator buffer.
struct IndRec {
    float line1 = 0, line2 = 0, line3 = 0, line4 = 0;
};

struct EvalState {
    std::array<float, kScalarSlots> scalar_vals{};
    std::array<std::string, 10> str_vals;  // S1$..S10$
    CustomSlots custom;

    // Value histories the interpreters record after each step: one row per
    // numeric variable, custom variable slot and text variable.
    std::vector<std::array<float, kHistory>> scalar_hist = std::vector<std::array<float, kHistory>>(kScalarSlots);
    std::vector<std::array<float, kHistory>> custom_hist;
    std::vector<std::array<std::string, kHistory>> text_hist = std::vector<std::array<std::string, kHistory>>(10);

    std::array<std::array<float, kArrayCells>, kArrays> arr_cells{};
    std::array<float, kArrayResult> arr_result{};
    std::array<int, kArrayResult> arr_index{};

    std::array<IndRec, kIndRecords> ind_buf{};
    int cross_dir = 0;  // 1 the first line crossed above the second, -1 below, 0 none

    // Side results of the range, rank, flow, wave and divergence scans.
    std::string range_top_date = "0", range_second_date = "0", rank_hi_date = "0", rank_lo_date = "0";
    float range_second_val = 0, range_max_qty = 0, range_min_qty = 0, range_max_daytrade = 0;

    // The stock being evaluated, set by the interpreters.
    std::string scan_stk_no, scan_stk_name;
    int scan_stk_idx = 0;
    std::string scan_date;  // date_key of the evaluated bar

    // The position book of a single-stock run: entries 1..position_count,
    // columns book::date..book::lots; side +1 long, -1 short.
    std::array<std::array<float, book::columns>, kBookEntries> position_book{};
    int position_count = 0;
    // The stock's day rows of that run (row r is element r - 1; row 0 holds
    // nothing) and the current row; the rows must outlive the evaluations.
    const ind::Bars* stk_day_rows = nullptr;
    int stk_day_count = 0;
    // Current and previous trade size in lots, by scan-list index.
    std::vector<std::array<float, 2>> stk_trade_lots;

    int eval_line = 0;  // program line being evaluated (1-based), for the debug log

    // The answers to 輸入方塊 by prompt: the user is asked once per run, not
    // once per stock.
    std::map<std::string, float> input_answers;
    // The codes without an evaluation already named in the debug window.
    std::set<int> unsupported_told;

    // Text results of the last evaluation.
    std::string eval_text, expr_text, value_text;

    // Zeroes what one stock's run must not inherit from the previous one.
    void clear_for_stock() {
        scalar_vals.fill(0);
        for (std::string& s : str_vals) s.clear();
        custom.clear();
        for (auto& a : arr_cells) a.fill(0);
        ind_buf.fill(IndRec{});
        cross_dir = 0;
    }

    // Empties the indicator buffer before a routine writes it, so no read
    // past the routine's range meets another indicator's values.
    void clear_ind_buf() { ind_buf.fill(IndRec{}); }
};

}  // namespace strategy::eval
