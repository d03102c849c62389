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
#include <string>
#include <vector>

#include "strategy/program/variables.h"

namespace strategy::eval {

inline constexpr int kScalarSlots = 31;  // Va..Vz are 0..25
inline constexpr int kHistory = 251;     // entries of a value history, 0 the latest
inline constexpr int kArrays = 11;       // A1{}..A10{} are 1..10
inline constexpr int kArrayCells = 252;  // cell c belongs to bar position c
inline constexpr int kArrayResult = 352;
inline constexpr int kIndRecords = 252;  // positions 0..251 of the period window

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

    int eval_line = 0;  // program line being evaluated (1-based), for the debug log

    // The answers to 輸入方塊 by prompt: the user is asked once per run, not
    // once per stock.
    std::map<std::string, float> input_answers;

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
