#include "strategy/program/line_layout.h"

#include <gtest/gtest.h>

#include "common/strings.h"

using namespace strategy;

namespace {

constexpr const char* S = "\u3000";  // the separator and one level of indentation
constexpr const char* P = "\u3000\u3000 ";

// Widths as a fixed-pitch font gives them: 100 twips an ASCII character, 200 any other.
double fixed_width(std::string_view text) {
    double w = 0;
    for (const std::string& c : common::split_chars(text)) w += c.size() == 1 ? 100 : 200;
    return w;
}

LineLayout lay_out(const std::vector<std::string>& items, double width = 5000) {
    return lay_out_line(items, width, fixed_width);
}

// The stored rows of one line of the given items.
LineRows rows_of(int line, std::vector<std::string> texts, double width = 5000) {
    texts.insert(texts.begin(), line_label(line));
    return lay_out(texts, width).rows;
}

}  // namespace

TEST(LineLayout, RowsFillUpToTheMarginAndTheCursorFollowsEachItem) {
    // An empty line: its label and one separator.
    const LineLayout empty = lay_out({"  10"});
    EXPECT_EQ(empty.rows[0], std::string("  10") + S);
    EXPECT_EQ(display_row_count(empty.rows), 1);
    ASSERT_EQ(empty.places.size(), 1u);
    EXPECT_EQ(empty.places[0].x, 20 + 600);

    // In 5,000 twips a row is full at 4,000: "  10　" ends at 620, each "xxxxxxxxx　" adds 1,100.
    const std::string item(9, 'x');
    const LineLayout l = lay_out({"  10", item, item, item, item, item});
    EXPECT_EQ(l.rows[0], std::string("  10") + S + item + S + item + S + item + S + item + S);
    EXPECT_EQ(l.rows[1], P + item + S);
    EXPECT_EQ(l.rows[2], "");
    EXPECT_EQ(l.places[3].row, 0);
    EXPECT_EQ(l.places[3].x, 3920);
    // The item that filled row 0 puts the cursor at the start of row 1.
    EXPECT_EQ(l.places[4].row, 1);
    EXPECT_EQ(l.places[4].x, kContinuationX);
    EXPECT_EQ(l.places[5].row, 1);
    EXPECT_EQ(l.places[5].x, kContinuationX + 1100);
    EXPECT_FALSE(l.overflow);

    // An item wider than the whole area still takes one row of its own.
    const LineLayout wide = lay_out({"  10", std::string(80, 'w'), "y"});
    EXPECT_EQ(wide.rows[0], std::string("  10") + S + std::string(80, 'w') + S);
    EXPECT_EQ(wide.rows[1], std::string(P) + "y" + S);
}

TEST(LineLayout, TheTenthFullRowEndsTheLine) {
    std::vector<std::string> items{"  10"};
    for (int i = 0; i < 12; ++i) items.push_back(std::string(40, 'w'));  // each fills a row
    const LineLayout l = lay_out(items);
    EXPECT_TRUE(l.overflow);
    EXPECT_EQ(display_row_count(l.rows), 10);
    EXPECT_EQ(last_used_row(l.rows), 9);
    EXPECT_LT(l.places.size(), items.size());

    items.resize(9);  // eight such items fill eight rows; the ninth holds only the prefix
    EXPECT_FALSE(lay_out(items).overflow);
}

TEST(LineLayout, LabelsAndRelabellingAcrossTheFiveDigitNumbers) {
    EXPECT_EQ(line_label(1), "  10");
    EXPECT_EQ(line_label(10), " 100");
    EXPECT_EQ(line_label(100), "1000");
    EXPECT_EQ(line_label(1000), "10000");
    const std::string tail = std::string(S) + "If" + S;
    EXPECT_EQ(relabel_row("10000" + tail, 1000, 999), "9990" + tail);
    EXPECT_EQ(relabel_row("9990" + tail, 999, 1000), "10000" + tail);
    EXPECT_EQ(relabel_row("  30" + tail, 3, 2), "  20" + tail);
    EXPECT_EQ(relabel_row("", 3, 2), "");
}

TEST(Listing, BlocksIndentEveryRowOnceAndTheTextEndsEachRowWithCrLf) {
    const std::string body(35, 'b'), tail(10, 't');
    std::vector<LineRows> rows{
        rows_of(1, {"If", "Va", ">", "1", "Then"}),
        rows_of(2, {"For", "Vb"}),
        rows_of(3, {body, tail}),  // two rows: the loop body, nested twice
        rows_of(4, {"Next"}),
        rows_of(5, {"Else"}),
        rows_of(6, {"Va"}),
        rows_of(7, {"End If"}),
        rows_of(8, {"End If"}),  // no If left: the level goes below 0
        rows_of(9, {"If"}),
        rows_of(10, {"Vc"}),  // inside an If at level -1 + 1 = 0: not indented
    };
    ASSERT_EQ(display_row_count(rows[2]), 2);
    indent_listing_rows(rows);
    const std::string once = listing_text(rows);
    indent_listing_rows(rows);
    EXPECT_EQ(listing_text(rows), once);  // running it again changes nothing

    const std::string SS = std::string(S) + S;
    EXPECT_EQ(rows[0][0], std::string("  10") + S + "If" + S + "Va" + S + ">" + S + "1" + S + "Then" + S);
    EXPECT_EQ(rows[1][0], std::string("  20") + S + S + "For" + S + "Vb" + S);
    EXPECT_EQ(rows[2][0], "  30" + SS + S + body + S);
    EXPECT_EQ(rows[2][1], P + SS + tail + S);
    EXPECT_EQ(rows[3][0], std::string("  40") + S + S + "Next" + S);
    EXPECT_EQ(rows[4][0], std::string("  50") + S + "Else" + S);
    EXPECT_EQ(rows[5][0], std::string("  60") + S + S + "Va" + S);
    EXPECT_EQ(rows[6][0], std::string("  70") + S + "End If" + S);
    EXPECT_EQ(rows[8][0], std::string("  90") + S + "If" + S);
    EXPECT_EQ(rows[9][0], std::string(" 100") + S + "Vc" + S);
    EXPECT_TRUE(
        once.starts_with(rows[0][0] + "\r\n" + rows[1][0] + "\r\n" + rows[2][0] + "\r\n" + rows[2][1] + "\r\n"));
    EXPECT_TRUE(once.ends_with(rows[9][0] + "\r\n"));
}

TEST(Listing, FiveDigitLabelsStayWholeBeforeTheIndentation) {
    std::vector<LineRows> rows(1001);
    for (int i = 1; i <= 1001; ++i) rows[i - 1] = rows_of(i, {"Va"});
    rows[998] = rows_of(999, {"If"});
    indent_listing_rows(rows);
    EXPECT_EQ(rows[999][0], std::string("10000") + S + S + "Va" + S);
    EXPECT_EQ(rows[1000][0], std::string("10010") + S + S + "Va" + S);
    EXPECT_EQ(listing_text({rows_of(1, {})}), std::string("  10") + S + "\r\n");
}

TEST(PeriodShift, LettersMoveOneStepWithinDToN) {
    struct Case {
        const char* token;
        int step;
        const char* shifted;
    };
    const Case cases[] = {
        {"0340L", +1, "0340M"},      // 日 -> 週
        {"0340M", +1, "0340N"},      // 週 -> 月
        {"0340N", +1, "0340N"},      // 月 stays
        {"0340L", -1, "0340K"},      // 日 -> 135分
        {"0340K", +1, "0340L"},      // 135分 -> 日
        {"0340D", -1, "0340D"},      // 5分 stays
        {"0340A", +1, "0340B"},      // older letters move by character code
        {"0340C", +1, "0340D"},      //
        {"0340B", -1, "0340D"},      //
        {"2560AL5", +1, "2560AM5"},  // 256 carries its letter at character 6
        {"3270L0510", -1, "3270K0510"},
        {"025123", +1, "025123"},  // a number is no period token
        {"118100", +1, "118100"},  // nor a keyword
        {"034", +1, "034"},        // too short to carry a letter
    };
    for (const Case& c : cases) EXPECT_EQ(shift_token_period(c.token, c.step), c.shifted) << c.token << " " << c.step;

    // The whole tail after the letter is kept, however long.
    const std::string tail(150, '9');
    EXPECT_EQ(shift_token_period("0760L" + tail, +1), "0760M" + tail);

    Program p({"0340L|002|0350L", "", "017"});
    shift_program_periods(p, +1);
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"0340M|002|0350M", "", "017"}));
}
