// Each language registers its value handlers by code in its own files; the
// code table says which codes each language values as an operand. The two
// must name the same codes, so that a code added to the table without its
// handler (or a handler without its row) fails here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radar/terms.h"
#include "script/code_table.h"
#include "strategy/eval/value_table.h"

namespace {

std::string codes_text(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

TEST(HandlerRegistration, StrategyValueHandlersAreTheCodesTheTableMarks) {
    const strategy::eval::ValueTable& table = strategy::eval::value_table();
    std::vector<int> unhandled, unmarked;
    for (int c = 0; c <= strategy::eval::kMaxCode; ++c) {
        const script::CodeRow& row = script::code_row(c);
        const bool marked = row.strategy_value || row.text_function;
        const bool handled = table.find(c) != nullptr;
        if (marked && !handled) unhandled.push_back(c);
        if (handled && !marked) unmarked.push_back(c);
    }
    EXPECT_EQ(codes_text(unhandled), "") << "marked strategy values without a handler";
    EXPECT_EQ(codes_text(unmarked), "") << "handlers of codes the table does not mark";
}

TEST(HandlerRegistration, RadarTermHandlersAreTheCodesTheTableMarks) {
    std::vector<int> unhandled, unmarked;
    for (int c = -1; c <= script::code::last_code + 1; ++c) {
        const bool marked = script::code_row(c).radar_term;
        const bool handled = radar::has_term(c);
        if (marked && !handled) unhandled.push_back(c);
        if (handled && !marked) unmarked.push_back(c);
    }
    EXPECT_EQ(codes_text(unhandled), "") << "marked radar terms without a handler";
    EXPECT_EQ(codes_text(unmarked), "") << "handlers of codes the table does not mark";
}

}  // namespace
