// Reading the day's divergence marks: the letter of divergence strengths,
// the order of the placement groups, the cells of a row with their score,
// confirmations and counts, and the change percent.

#include <gtest/gtest.h>

#include "reports/divergence/bali_marks.h"

namespace reports::divergence {
namespace {

// A mark text of 18 positions; every position not given reads "A".
struct Marks {
    std::string qp = "A", pt = "A", av = "A", bias = "A", baln = "A", bol = "A", ma = "A", buy = "A", inout = "A",
                h2 = "A";
    std::string text() const { return "AAAA" + qp + pt + av + "AAAA" + bias + baln + bol + ma + buy + inout + h2; }
};

TEST(BaliMarks, LettersGiveHighAndLowStrengths) {
    const struct {
        const char* letter;
        int high, low;
    } cases[] = {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 2}, {"K", 1, 0}, {"U", 2, 0}, {"L", 1, 1},
                 {"M", 1, 2}, {"V", 2, 1}, {"W", 2, 2}, {"D", 0, 0}, {"N", 1, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        const Levels lv = decode_mark_letter(c.letter);
        EXPECT_EQ(lv.high, c.high) << c.letter;
        EXPECT_EQ(lv.low, c.low) << c.letter;
    }
}

TEST(BaliMarks, PlacementTriesTheGroupsInOrder) {
    const auto m = [](auto change) {
        Marks x;
        change(x);
        return x.text();
    };
    const struct {
        const char* what;
        std::string marks;
        bool high, low;
    } cases[] = {
        {"L both", m([](Marks& x) { x.qp = "L"; }), true, true},
        {"M strength 1 side only", m([](Marks& x) { x.qp = "M"; }), true, false},
        {"V strength 1 side only", m([](Marks& x) { x.qp = "V"; }), false, true},
        {"W both", m([](Marks& x) { x.qp = "W"; }), true, true},
        {"nothing", Marks{}.text(), false, false},
        {"D is no level, av B high", m([](Marks& x) { x.qp = "D", x.av = "B"; }), true, false},
        {"av L low, before pt", m([](Marks& x) { x.av = "L", x.pt = "C"; }), false, true},
        {"pt C high", m([](Marks& x) { x.pt = "C"; }), true, false},
        {"pt D shows only", m([](Marks& x) { x.pt = "D"; }), false, false},
        {"baln B high", m([](Marks& x) { x.baln = "B", x.buy = "Y"; }), true, false},
        {"buy Y low", m([](Marks& x) { x.buy = "Y"; }), false, true},
        {"in/out T low", m([](Marks& x) { x.inout = "T"; }), false, true},
        {"bias H high", m([](Marks& x) { x.bias = "H"; }), true, false},
        {"bias L low", m([](Marks& x) { x.bias = "L"; }), false, true},
        {"a Null column shortens the text", "AAAAAAAAAAAAAAAA", false, true},
        {"no position 5 counts as A", "AAAA", false, true},
    };
    for (const auto& c : cases) {
        const Placement p = place(c.marks);
        EXPECT_EQ(p.high, c.high) << c.what;
        EXPECT_EQ(p.low, c.low) << c.what;
    }
}

TEST(BaliMarks, HighRowScoresAndConfirmsBearishUnderTheChangeLimit) {
    Marks x;
    x.qp = "U", x.bias = "H", x.ma = "D";
    for (const auto& [change, confirmed] : {std::pair{6.25f, false}, std::pair{6.24f, true}}) {
        const RenderedRow r = render_row(Side::high, "1101 台泥", x.text(), {30, change, 2000}, false);
        EXPECT_EQ(r.cells[7].text, "▼☆");
        EXPECT_DOUBLE_EQ(r.score, -2.5);
        EXPECT_EQ(r.cells[4].text, "↓");
        EXPECT_EQ(r.cells[0].back, confirmed ? kBearStock : kStockBack) << change;
        EXPECT_EQ(r.bear, confirmed ? 1 : 0) << change;
    }
}

TEST(BaliMarks, LowRowNeedsAPointOfScoreForItsBullishConfirmation) {
    Marks star;
    star.bias = "X", star.ma = "U";
    const RenderedRow one = render_row(Side::low, "1101 台泥", star.text(), {30, 0, 2000}, false);
    EXPECT_EQ(one.cells[7].text, "☆");
    EXPECT_EQ(one.cells[0].back, kBullStock);
    EXPECT_EQ(one.bull, 1);

    Marks zero = star;
    zero.av = "H";  // -1: score 0
    const RenderedRow none = render_row(Side::low, "1101 台泥", zero.text(), {30, 0, 2000}, false);
    EXPECT_DOUBLE_EQ(none.score, 0);
    EXPECT_EQ(none.cells[0].back, kStockBack);
    EXPECT_EQ(none.bull, 0);
}

TEST(BaliMarks, CellsShowFiguresSignalsAndThePriceMakingColour) {
    Marks x;
    x.baln = "B", x.bol = "H", x.inout = "R", x.ma = "U", x.av = "L", x.buy = "Y";
    const RenderedRow r = render_row(Side::high, "2330 台積電股份", x.text(), {230.5f, -1.5f, 12345.7f}, true);
    EXPECT_EQ(r.cells[0].text, "2330*台積電股");
    EXPECT_EQ(r.cells[1].text, "230.5");
    EXPECT_EQ(r.cells[2].text, "-1.5%");
    EXPECT_EQ(r.cells[2].fore, ui::RGB(0, 96, 0));
    EXPECT_EQ(r.cells[3].text, "12345");
    EXPECT_EQ(r.cells[5].text, "●");
    EXPECT_EQ(r.cells[6].text, "多訊");
    EXPECT_EQ(r.cells[9].text, "↑");
    EXPECT_EQ(r.cells[10].text, "※");
    EXPECT_EQ(r.cells[10].fore, ui::RGB(128, 0, 128)) << "large cap";
    EXPECT_EQ(r.cells[11].text, "╦");
    // A signal and a confirmation both count; a bullish row's mark is red.
    EXPECT_EQ(r.bull, 2);
    EXPECT_EQ(r.cells[0].back, kBullStock);
    EXPECT_EQ(r.cells[10].back, ui::RGB(255, 0, 0));

    x.h2 = "D";  // bearish channel too: the mark keeps its plain look
    const RenderedRow both = render_row(Side::high, "2330 台積電", x.text(), {230, 0, 1}, false);
    EXPECT_EQ(both.cells[0].text, "2330 台積電");
    EXPECT_EQ(both.cells[11].back, kBearChannel);
    EXPECT_EQ(both.cells[10].fore, ui::RGB(128, 0, 0));
    EXPECT_FALSE(both.cells[10].back.has_value());
}

TEST(BaliMarks, ChangePercentRoundsDownInHundredths) {
    EXPECT_FLOAT_EQ(change_percent(103.456, 3.456), 3.45f);
    EXPECT_FLOAT_EQ(change_percent(96.544, -3.456), -3.46f);
    EXPECT_FLOAT_EQ(change_percent(0, -3), 0.f);
    EXPECT_FLOAT_EQ(change_percent(5, 5), 0.f) << "previous close of 0";
}

}  // namespace
}  // namespace reports::divergence
