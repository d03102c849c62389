#pragma once
// The next-day recommendation of the index commentary: from the index's
// monitor lines, long/short and chip signals, the day's counts of long and
// short selection signals, and the speculation index and closes of the last
// trading days, one of 62 rules (numbered 1..72 with gaps) and its text.
// Pure logic, no window; the commentary run (index_comment.h) fills the
// inputs and shows the result.
//
// Rows: row n is the n-th newest trading day up to the commentary date,
// row 1 the date itself or the last trading day before it. Closes and
// speculation values are compared in single precision.

#include <array>
#include <optional>

namespace chart {

struct CommentInputs {
    // ana_close and ana_sugest: rows 1..100 (element 0 unused). Rows the
    // index table does not have keep what an earlier run left.
    std::array<float, 101> close{};
    std::array<float, 101> sugest{};
    // The speculation index of rows 1..3; s2 and s3 are absent when the table
    // has no such row (never at or above a threshold, 0 in a difference).
    float s1 = 0;
    std::optional<float> s2, s3;
    int u = 0, d = 0;      // h1_u and h1_d of the row dated exactly the commentary date
    int long_signal = 0;   // ana_long_signal: -1 a long signal on the date
    int short_signal = 0;  // ana_short_signal
    int chip = 0;          // chip_signal_level, -3..3
    int bull_line = 0;     // bull_line_flag: -1 the bull monitor line is present
    int bear_line = 0;     // bear_line_flag
};

// The turning force of the day's signal counts: 1, -1 or 0.
int turning_force(int u, int d);

// The surge test of row k (1..95): 0 without a jump of 8 or more in the
// speculation index from row k + 1; -1 for a jump at a high level (none of
// the five closes before fell 120 or more to row k); 1 for a jump at a low
// level. Throws std::out_of_range for k outside 1..95.
int test_comment_rule(const CommentInputs& in, int k);

// The fall test of row 1: a close of rows 2..6 lies 120 or more above c1.
bool comment_fall_test(const CommentInputs& in);

// The scary-rise pattern: at least five of rows 2..14 with a speculation
// index of 25 or more followed by a higher close, and c1 at or above the
// highest of those following closes.
bool scary_rise(const CommentInputs& in);

struct CommentRule {
    int number = 0;
    const char* text = "";
};

// The rule of the inputs, by the monitor-line case.
CommentRule choose_comment_rule(const CommentInputs& in);

// The text of a rule number; "" for a number no rule has.
const char* comment_rule_text(int number);

}  // namespace chart
