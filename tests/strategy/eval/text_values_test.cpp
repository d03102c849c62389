// Text functions, variable histories, cross type and the values without an
// evaluation.

#include <gtest/gtest.h>

#include <string>

#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"

using namespace strategy::eval;

namespace {

struct TextRun : eval_test::Run {
    // The value and the text an expression of the one token gives.
    std::string text_of(const std::string& token) {
        expr({token});
        return text();
    }
};

TEST(TextValues, FunctionsOverTextVariables) {
    TextRun r;
    r.st.str_vals[0] = "ABCDEF";
    r.st.str_vals[1] = "CD";
    r.st.str_vals[2] = "台積";
    r.st.str_vals[9] = "EF";
    r.st.str_vals[4] = "  x y ";
    r.st.scalar_vals[2] = 2.5f;  // Vc
    struct Case {
        const char* token;
        const char* text;
    } texts[] = {
        {"225300/2", "AB"},      {"226300/2", "EF"},  {"227300/2/3", "BCD"}, {"227300/7/3", ""},
        {"225300/10", "ABCDEF"}, {"225300/Vc", "AB"}, {"226302/1", "積"},    {"229104", "x y"},
        {"230  3", "   "},       {"230Vc", "  "},     {"231Vc", "2.5"},      {"231ab c", "ab c"},
    };
    for (const Case& c : texts) EXPECT_EQ(r.text_of(c.token), c.text) << c.token;
    struct Num {
        const char* token;
        float value;
    } numbers[] = {
        {"224100", 6},        {"224102", 2},         {"228300/1/CD", 3}, {"228300/4/CD", 0},
        {"228300/1/&S2$", 3}, {"228300/1/&S10$", 5}, {"228300/1/cd", 0}, {"228302/1/積", 2},
        {"2327", 7},          {"232S3$", 0},         {"232abc", 0},      {"232Vc", 0},
    };
    for (const Num& c : numbers) EXPECT_EQ(r.value(c.token), c.value) << c.token;
    r.st.str_vals[2] = "12.5";
    EXPECT_EQ(r.value("232S3$"), 12.5f);
    r.st.custom.assign("n", 1.5f);
    EXPECT_EQ(r.value("232n#"), 1.5f);
    EXPECT_EQ(r.text_of("231n#"), "1.5");
}

TEST(TextValues, BadParametersEndTheEvaluation) {
    TextRun r;
    r.st.str_vals[0] = "ABC";
    struct Case {
        const char* token;
        EvalError::Kind kind;
    } cases[] = {
        {"224110", EvalError::subscript},        {"225310/1", EvalError::subscript},
        {"225300/-1", EvalError::invalid_call},  {"227300/0/1", EvalError::invalid_call},
        {"228300/0/A", EvalError::invalid_call}, {"225300/x", EvalError::type_mismatch},
        {"230-2", EvalError::invalid_call},      {"225300/V!", EvalError::subscript},
    };
    for (const Case& c : cases) EXPECT_EQ(r.failure(c.token), c.kind) << c.token;
}

TEST(TextValues, HistoryReadsStepsBackOfEachKindOfVariable) {
    TextRun r;
    r.st.scalar_hist[2][2] = 42;  // Vc two steps back
    r.st.text_hist[9][1] = "舊值";
    r.st.text_hist[0][3] = "s1";
    r.st.custom.assign("k", 3);
    r.st.custom.assign("abc", 0);
    r.st.custom_hist.resize(2);
    r.st.custom_hist[1][3] = 7;
    r.st.scalar_vals[1] = 2;  // Vb
    EXPECT_EQ(r.value("260前2Vc"), 42);
    EXPECT_EQ(r.value("260VbVc"), 42);
    EXPECT_EQ(r.value("260_k#abc#"), 7);
    EXPECT_EQ(r.value("260前3nothere#"), 0);
    EXPECT_EQ(r.text_of("260前1S10$"), "舊值");
    EXPECT_EQ(r.text_of("260_k#S1$"), "s1");
    EXPECT_EQ(r.failure("260前xVc"), EvalError::type_mismatch);
    r.st.custom.assign("k", 251);
    EXPECT_EQ(r.failure("260_k#Vc"), EvalError::subscript);
}

TEST(TextValues, CrossTypeAndUnsupportedValues) {
    TextRun r;
    r.load(eval_test::day_rows({10, 10, 9, 8, 12}));
    r.value("0610L  1  2");  // the close crossing above its two-day average
    EXPECT_EQ(r.value("177"), 1);
    r.value("0611L  1  2");
    EXPECT_EQ(r.value("177"), 0);
    for (const char* token : {"206", "238", "239", "240/x/1", "240"}) EXPECT_EQ(r.value(token), 0) << token;
    ASSERT_EQ(r.log.lines.size(), 4u);  // once per code
    EXPECT_NE(r.log.lines[3].find("[240]"), std::string::npos) << r.log.lines[3];
}

}  // namespace
