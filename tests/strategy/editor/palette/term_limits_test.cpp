// The indicator, rank and range terms take in each period only the lengths
// whose value that period's bars can give: 100 weeks and 62 months, less
// what the routine reads before its first true value (the days and minutes
// keep their dialogs' limits but for the averages, the ranges and the
// MACD's seed, which the run needs in every period). At
// the largest length the term is built; one more is refused with the
// dialog's own message naming the largest. The array load's MACD is held to
// its seed alone, as the load copies its lines whatever they read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class TermLimitsTest : public t::WindowTest {
protected:
    TermLimitsTest() {
        register_builder_dialogs();
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) {
        const BuildContext cx{program, names};
        if (code < 100) return build_lo_token(code, cx);
        if (code < 200) return build_mid_token(code, cx);
        return build_hi_token(code, cx);
    }

    Program program;
    VarNames names;
};

// A term with every length but one given; the one at index `varied` is
// taken at `largest` and at one more.
struct Limit {
    int code;
    const char* bars_back;
    const char* period;
    P lengths;  // "" at the varied length
    std::size_t varied;
    int largest;
    const char* refusal;  // for largest + 1
};

const Limit kLimits[] = {
    // Ranks and ranges read their n bars.
    {62, " ", "週", {""}, 0, 100, "K線數不可大於100!!"},
    {65, "前9", "月", {""}, 0, 53, "K線數不可大於53!!"},
    {157, " ", "週", {""}, 0, 100, "K線數不可大於100!!"},
    {188, " ", "月", {""}, 0, 62, "K線數不可大於62!!"},
    {152, " ", "月", {""}, 0, 62, "均線不可大於62!!"},
    // KD: 2n + k bars, and begun by its bar (a start of min(3n + k + 5, c)).
    {70, " ", "週", {""}, 0, 50, "KD不可大於50!!"},
    {247, "前2", "週", {""}, 0, 49, "KD不可大於49!!"},
    {252, " ", "月", {""}, 0, 31, "KD不可大於31!!"},
    // MACD: its start, both seeds and the slow line's r values in the bars.
    {73, " ", "週", {"6", "6", ""}, 2, 94, "參數不可大於94!!"},
    {74, " ", "月", {"6", "6", ""}, 2, 55, "參數不可大於55!!"},
    {75, " ", "週", {"6", "6", "9", ""}, 3, 100, "K線數不可大於100!!"},
    {73, " ", "週", {"6", "", "9"}, 1, 94, "參數不可大於94!!"},
    {73, " ", "月", {"6", "", "9"}, 1, 56, "參數不可大於56!!"},
    // In every period the fast average's closes end at the seed, 6r + k + 2q
    // + 5 bars in, so they must begin in the window, or no stock with the
    // period's bars could be worked.
    {73, " ", "日", {"6", "", "9"}, 1, 60, "參數不可大於60!!"},
    {72, "前3", "日", {"6", "", "9"}, 1, 63, "參數不可大於63!!"},
    {74, " ", "5分", {"1", "", "20"}, 1, 52, "參數不可大於52!!"},
    // Momentum: 2n + k bars, its average m more.
    {76, " ", "月", {"", "10"}, 0, 31, "參數不可大於31!!"},
    {77, " ", "週", {"15", ""}, 1, 85, "參數不可大於85!!"},
    {78, " ", "月", {"15", ""}, 1, 46, "參數不可大於46!!"},
    // The one-line oscillators.
    {80, " ", "月", {""}, 0, 31, "RSI不可大於31!!"},
    {81, " ", "週", {""}, 0, 15, "wRSI不可大於15!!"},
    {82, " ", "週", {""}, 0, 50, "BIAS不可大於50!!"},
    {83, "前1", "月", {""}, 0, 30, "PSY不可大於30!!"},
    {89, " ", "週", {""}, 0, 50, "CCI不可大於50!!"},
    {185, " ", "月", {""}, 0, 31, "W%R不可大於31!!"},
    // Their ranks: the routine w bars further back.
    {90, " ", "週", {"9", ""}, 1, 82, "K線數不可大於82!!"},
    {95, " ", "月", {"9", ""}, 1, 44, "K線數不可大於44!!"},
    // The price divergences: more than 2n bars, the prices from 3n + k back.
    {176, " ", "週", {""}, 0, 49, "參數不可大於49!!"},
    // The days and the minutes keep their dialogs' own limits for the
    // oscillators; their ranges still read their n bars.
    {80, " ", "日", {""}, 0, 180, "RSI不可大於180!!"},
    {89, " ", "5分", {""}, 0, 180, "CCI不可大於180!!"},
    {65, "前9", "日", {""}, 0, 240, "K線數不可大於240!!"},
};

P answers(const Limit& l, int value) {
    P p = l.lengths;
    p[l.varied] = std::to_string(value);
    p.resize(5);
    return p;
}

}  // namespace

TEST_F(TermLimitsTest, EachPeriodTakesTheLongestTermItsBarsGive) {
    for (const Limit& l : kLimits) {
        SCOPED_TRACE(std::to_string(l.code) + " " + l.period + " " + l.bars_back);
        const std::size_t shown = t::messages().size();
        answer(kIndicatorDialog, {l.bars_back, l.period, answers(l, l.largest)});
        const BuilderResult r = build(l.code);
        EXPECT_EQ(r.cancel, 0);
        EXPECT_FALSE(r.token.empty());
        ASSERT_EQ(t::messages().size(), shown);

        answer(kIndicatorDialog, {l.bars_back, l.period, answers(l, l.largest + 1)});
        t::answer_next_message(ui::Button::ok);
        EXPECT_EQ(build(l.code).cancel, -1);
        ASSERT_EQ(t::messages().size(), shown + 1);
        EXPECT_EQ(t::messages().back().text, l.refusal);
    }
}

// The weighted RSI and the DMI start 70 bars after the others: 62 months
// give them no value at any length.
TEST_F(TermLimitsTest, TermsNoLengthOfWhichTheMonthsGiveAreRefused) {
    const Refusal cases[] = {
        {81, kIndicatorDialog, {" ", "月", P{"1"}}, "wRSI不可大於0!!"},
        {86, kIndicatorDialog, {" ", "月", P{"14"}}, "DMI不可大於0!!"},
        {88, kIndicatorDialog, {" ", "月", P{"14", "1"}}, "參數不可大於0!!"},
    };
    expect_refusals(cases, [this](int code) { return build(code); });
}

namespace {

// A MACD of the array load: its lengths (MACD, fast, slow) with one varied.
struct LoadLimit {
    const char* type;  // the dialog's K-line type code
    P lengths;         // "" at the varied length
    std::size_t varied;
    int largest;
};

// The load works the MACD at the newest bar, its averages seeded 6r + 2q + 5
// bars into the window, or q - 1 bars after the period's first bar where
// that is later; each period takes the fast length whose closes begin in
// the window and the slow length whose seed stays in it.
const LoadLimit kLoadLimits[] = {
    {"4", {"6", "", "9"}, 1, 60},   {"5", {"6", "", "9"}, 1, 60},   {"6", {"6", "", "9"}, 1, 60},
    {"7", {"6", "", "9"}, 1, 60},   {"8", {"6", "", "9"}, 1, 60},   {"9", {"6", "", "9"}, 1, 60},
    {"10", {"6", "", "9"}, 1, 60},  {"11", {"6", "", "9"}, 1, 60},  {"12", {"6", "", "9"}, 1, 60},
    {"13", {"6", "", "9"}, 1, 160}, {"14", {"6", "", "9"}, 1, 198}, {"4", {"6", "9", ""}, 2, 104},
    {"12", {"6", "9", ""}, 2, 104}, {"13", {"6", "9", ""}, 2, 100}, {"14", {"6", "9", ""}, 2, 62},
};

std::string macd_source(const P& lengths) {
    std::string s = "23";
    for (const std::string& n : lengths) s += std::string(3 - n.size(), '0') + n;
    return s + "MACD";
}

std::string macd_source(const LoadLimit& l, int value) {
    P p = l.lengths;
    p[l.varied] = std::to_string(value);
    return macd_source(p);
}

}  // namespace

TEST_F(TermLimitsTest, TheArrayLoadTakesTheLongestMacdItsRunCanSeed) {
    register_stub_dialog(kLoadArrayDialog);
    for (const LoadLimit& l : kLoadLimits) {
        SCOPED_TRACE(std::string(l.type) + " " + std::to_string(l.varied));
        const std::size_t shown = t::messages().size();
        answer(kLoadArrayDialog, {l.type, macd_source(l, l.largest), {}, "0102"});
        const BuilderResult r = build(190);
        EXPECT_EQ(r.cancel, 0);
        EXPECT_NE(r.token.find(macd_source(l, l.largest)), std::string::npos);
        ASSERT_EQ(t::messages().size(), shown);

        answer(kLoadArrayDialog, {l.type, macd_source(l, l.largest + 1), {}, "0102"});
        t::answer_next_message(ui::Button::ok);
        EXPECT_EQ(build(190).cancel, -1);
        ASSERT_EQ(t::messages().size(), shown + 1);
        EXPECT_EQ(t::messages().back().text, "參數不可大於" + std::to_string(l.largest) + "!!");
    }
    // The load works no MACD with a length below 5 or no line stored, and
    // takes such lengths as they are.
    const std::size_t shown = t::messages().size();
    for (const auto& [lengths, outputs] : {std::pair{P{"4", "200", "9"}, "0102"}, std::pair{P{"6", "61", "9"}, "0000"},
                                           std::pair{P{"6", "200", "4"}, "0100"}}) {
        SCOPED_TRACE(macd_source(lengths) + outputs);
        answer(kLoadArrayDialog, {"12", macd_source(lengths), {}, outputs});
        EXPECT_EQ(build(190).cancel, 0);
    }
    EXPECT_EQ(t::messages().size(), shown);
}
