// The codes whose period letter the program editor's shift moves, and the
// codes whose periods a strategy run builds, come from the code table: the
// codes whose layout holds a period letter, with the exceptions the table
// names. Both lists must stay exactly as the window and the run use them.

#include <gtest/gtest.h>

#include <string>

#include "script/code_table.h"

namespace {

std::string listed(bool (*in)(int)) {
    std::string out;
    for (int c = 0; c <= script::code::last_code; ++c) {
        if (!in(c)) continue;
        int last = c;
        while (last < script::code::last_code && in(last + 1)) ++last;
        out += (out.empty() ? "" : " ") + std::to_string(c) + (last > c ? "-" + std::to_string(last) : "");
        c = last;
    }
    return out;
}

TEST(PeriodLetters, TheShiftAndTheRunTakeTheTableCodesWithTheirExceptions) {
    // The period shift (K↑ K↓).
    EXPECT_EQ(listed(script::shifts_period),
              "31-95 150-161 164 169-176 178-188 190 202 205-209 217-218 235-237 246-249 251-253 256-257 262 327");
    // The periods a run builds: the same and 201.
    EXPECT_EQ(listed(script::loads_period),
              "31-95 150-161 164 169-176 178-188 190 201-202 205-209 217-218 235-237 246-249 251-253 256-257 262 "
              "327");
    // The layouts with a period letter: 054 has none; the codes neither list
    // takes (their values read no bar series) have one.
    EXPECT_EQ(listed(script::carries_period),
              "31-53 55-95 150-190 201-210 217-218 235-237 246-249 251-253 256-257 262 327");
}

}  // namespace
