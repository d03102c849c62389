#include "radar/editor/radar_program_editor.h"

#include <gtest/gtest.h>

#include "common/dialog_protocol.h"
#include "radar/editor/editor_fixture.h"
#include "ui/form.h"
#include "ui_support/harness.h"

using namespace radar;
namespace t = ui::test;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* S = "\u3000";

class ChooserStub : public ui::Form {
public:
    ChooserStub() : ui::Form(kChooserDialog) {}
};

// The chooser's next showing picks `entry` ("" closes it without a pick).
void answer_chooser(const std::string& entry) {
    t::on_modal(kChooserDialog, [entry](ui::Form& f) {
        common::dialog_vars().dlg_pick = entry;
        f.unload();
    });
}

class ProgramEditorTest : public t::WindowTest {
protected:
    ProgramEditorTest() {
        test::install_test_catalogue();
        if (!ui::is_form_registered(kChooserDialog)) ui::register_form<ChooserStub>(kChooserDialog);
        common::dialog_vars() = {};
        area.editor = &ed;
        ed.reset();
    }

    void key(int k) { ed.P_prg_KeyDown(k); }
    void answer_ok(int n = 1) {
        for (int i = 0; i < n; ++i) t::answer_next_message(ui::Button::ok);
    }
    std::string last_message() const { return t::messages().empty() ? "" : t::messages().back().text; }

    test::FakeArea area;
    ProgramEditor ed{area};
};

// Two rows on the 5,000-twip area: "A = n + n + n" fills row 0, "+ 1" goes on.
const std::string kTwoRowLine = "100|008|0251234567|000|0251234567|000|0251234567|000|0251";
// Four wide numbers fill row 0, a narrow one goes on; without the first all fit on row 0.
const std::string kShrinkingLine = "0251234567|0251234567|0251234567|0251234567|0251";

}  // namespace

TEST_F(ProgramEditorTest, AfterTheLoadTheProgramIsOneEmptyLineShownAsTen) {
    EXPECT_EQ(ed.line_count, 1);
    EXPECT_EQ(ed.program_lines(), Lines{""});
    EXPECT_EQ(ed.line_rows[1][0], std::string("  10") + S);
    EXPECT_EQ(area.rows[1], std::string("  10") + S);
    EXPECT_EQ(ed.cur_tok, 0);
    EXPECT_EQ(ed.cur_line, 1);
}

TEST_F(ProgramEditorTest, LineNumbersAreFourCharactersWide) {
    Lines lines(100, "");
    ASSERT_EQ(ed.set_program(lines), std::nullopt);
    EXPECT_EQ(ed.line_rows[50][0], std::string(" 500") + S);
    EXPECT_EQ(ed.line_rows[100][0], std::string("1000") + S);
}

TEST_F(ProgramEditorTest, EnterInTheMiddleOfALineOpensAnEmptyLineBelowAndRenumbers) {
    ed.set_program({"100|008|0251", "101|008|0252", "102|008|0253"});
    key(ui::keys::right);
    key(ui::keys::enter);
    EXPECT_EQ(ed.program_lines(), (Lines{"100|008|0251", "", "101|008|0252", "102|008|0253"}));
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(ed.cur_tok, 0);
    EXPECT_EQ(ed.line_rows[3][0], std::string("  30") + S + "Vb" + S + "=" + S + "2" + S);
    EXPECT_EQ(area.rows[2], std::string("  20") + S);
    EXPECT_EQ(area.rows[4].substr(0, 4), "  40");
    EXPECT_TRUE(t::messages().empty());  // the line left passed its check
}

TEST_F(ProgramEditorTest, PageUpInsertsAnEmptyLineAndPageDownTakesItAwayAgain) {
    const Lines three{"100|008|0251", "101|008|0252", "102|008|0253"};
    ed.set_program(three);
    key(ui::keys::down);
    key(ui::keys::page_up);
    EXPECT_EQ(ed.program_lines(), (Lines{"100|008|0251", "", "101|008|0252", "102|008|0253"}));
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(area.rows[2], std::string("  20") + S);
    EXPECT_EQ(area.rows[3].substr(0, 4), "  30");

    t::answer_next_message(ui::Button::no);
    key(ui::keys::page_down);
    EXPECT_EQ(ed.line_count, 4);
    t::answer_next_message(ui::Button::yes);
    key(ui::keys::page_down);
    EXPECT_EQ(t::messages().back().text, "刪除此行程式?");
    EXPECT_EQ(t::messages().back().title, "注意");
    EXPECT_EQ(ed.program_lines(), three);
    EXPECT_EQ(ed.line_rows[2][0].substr(0, 4), "  20");
    EXPECT_EQ(area.rows[3].substr(0, 4), "  30");
    EXPECT_EQ(area.rows.count(4), 0u);  // the row the last line left is erased
}

TEST_F(ProgramEditorTest, LineButtonsDeleteAndInsertLinesAndKeepOneLine) {
    ed.set_program({"100|008|0251", "022300"});
    key(ui::keys::down);
    t::answer_next_message(ui::Button::yes);
    ed.C_delln_Click();  // the last line: the cursor moves to the new last line
    EXPECT_EQ(ed.program_lines(), Lines{"100|008|0251"});
    EXPECT_EQ(ed.cur_line, 1);
    t::answer_next_message(ui::Button::yes);
    ed.C_delln_Click();  // the only line: it is emptied
    EXPECT_EQ(ed.program_lines(), Lines{""});
    EXPECT_EQ(ed.line_count, 1);

    ed.set_program({"100|008|0251", "022300"});
    ed.C_insln_Click();
    EXPECT_EQ(ed.program_lines(), (Lines{"", "100|008|0251", "022300"}));  // Goto keeps its target
    EXPECT_EQ(ed.line_rows[2][0].substr(0, 4), "  20");
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(area.focus_calls, 3);
}

TEST_F(ProgramEditorTest, DeleteAndBackspaceRemoveOneTokenAndNeverJoinLines) {
    ed.set_program({"100|008|0251", "101"});
    ed.C_del_Click();  // in front of the first token
    EXPECT_EQ(ed.program_lines()[0], "008|0251");
    EXPECT_EQ(ed.cur_tok, 0);
    key(ui::keys::end);
    ed.C_del_Click();  // behind the last: nothing
    key(ui::keys::back);
    EXPECT_EQ(ed.program_lines()[0], "008");
    EXPECT_EQ(ed.cur_tok, 1);
    key(ui::keys::home);
    key(ui::keys::back);  // at the start: no join
    EXPECT_EQ(ed.program_lines(), (Lines{"008", "101"}));
}

TEST_F(ProgramEditorTest, ADeleteThatShortensALineDrawsTheLinesBelowOneRowHigher) {
    ed.set_program({kShrinkingLine, "101|008|0252"});
    ASSERT_FALSE(ed.line_rows[1][1].empty());
    ASSERT_EQ(area.rows[3].substr(0, 4), "  20");
    key(ui::keys::del);
    EXPECT_TRUE(ed.line_rows[1][1].empty());
    EXPECT_EQ(area.rows[2].substr(0, 4), "  20");
    EXPECT_EQ(area.rows.count(3), 0u);
}

TEST_F(ProgramEditorTest, UpAndDownMoveWithinALineThenBetweenLinesCheckingTheLineLeft) {
    ed.set_program({kTwoRowLine, "017", "100|008|0251"});
    key(ui::keys::end);
    EXPECT_EQ(ed.cur_row, 2);
    key(ui::keys::up);  // to row 0, the last token ending near the column
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.cur_row, 1);
    EXPECT_EQ(ed.cur_tok, 1);
    key(ui::keys::down);  // back to row 1
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.cur_row, 2);
    key(ui::keys::down);  // to line 2
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(ed.line_row, 3);
    EXPECT_TRUE(t::messages().empty());
    answer_ok();
    key(ui::keys::down);  // leaving the lone If reports it
    EXPECT_EQ(last_message(), "行號20 程式錯誤!!");
    EXPECT_EQ(t::messages().back().title, "錯誤");
    EXPECT_EQ(ed.cur_line, 3);
    key(ui::keys::down);  // no line below: stays, checks its own line (sound)
    EXPECT_EQ(ed.cur_line, 3);
    EXPECT_EQ(t::messages().size(), 1u);
    key(ui::keys::up);
    answer_ok();
    key(ui::keys::up);  // onto the last row of line 1
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.line_row, 1);
    EXPECT_EQ(ed.cur_row, 2);
    EXPECT_EQ(t::messages().size(), 2u);
}

TEST_F(ProgramEditorTest, UpOnLineOneChecksItAsLineTen) {
    ed.set_program({"001|0251"});
    answer_ok();
    key(ui::keys::up);
    EXPECT_EQ(last_message(), "行號10 程式錯誤!!");
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.cur_tok, 0);
}

TEST_F(ProgramEditorTest, TokenKeysActLikeTheirPaletteButtons) {
    const std::vector<std::pair<int, int>> keys{{'9', 6},
                                                {'0', 7},
                                                {ui::keys::add, 0},
                                                {189, 1},
                                                {ui::keys::subtract, 1},
                                                {ui::keys::multiply, 2},
                                                {191, 3},
                                                {220, 4},
                                                {'6', 120},
                                                {187, 8},
                                                {186, 13},
                                                {'X', 121},
                                                {'O', 15},
                                                {'T', 21},
                                                {'S', 24},
                                                {'G', 22},
                                                {ui::keys::space, 25},
                                                {'Y', 26},
                                                {'R', 29},
                                                {'P', 30}};
    for (const auto& [k, index] : keys) {
        area.palette.clear();
        key(k);
        EXPECT_EQ(area.palette, std::vector<int>{index}) << k;
    }
    area.palette.clear();
    key('Z');  // no meaning
    key(ui::keys::f1);
    EXPECT_TRUE(area.palette.empty());
}

TEST_F(ProgramEditorTest, ChooserKeysInsertTheChosenEntryOnly) {
    const std::vector<std::tuple<int, std::string, std::vector<int>>> cases{
        {'A', "And", {14}}, {'A', "Abs", {}},   {'A', "陣列3", {142}}, {'M', "Min", {97}}, {188, "<=", {12}},
        {190, ">", {9}},    {'N', "Next", {}},  {'N', "否", {27}},     {'I', "Int", {28}}, {'E', "End If", {20}},
        {'E', "Exp", {}},   {'V', "Vc", {102}}, {'V', "", {}}};
    for (const auto& [k, entry, indexes] : cases) {
        area.palette.clear();
        answer_chooser(entry);
        key(k);
        EXPECT_EQ(area.palette, indexes) << entry;
    }
    EXPECT_EQ(common::dialog_vars().dlg_list_key, "V");
    // The V list keeps the default names after a rename.
    ed.names.set_name(2, "Gap");
    area.palette.clear();
    answer_chooser("Vc");
    key('V');
    EXPECT_EQ(area.palette, std::vector<int>{102});
}

TEST_F(ProgramEditorTest, NothingActsWhileARunHoldsTheWindowOrAHiddenProgramIsLoaded) {
    ed.set_program({"100|008|0251", "101"});
    for (int* flag : {&ed.run_flag, &ed.hidden_flag}) {
        *flag = -1;
        for (int k : {int(ui::keys::enter), int(ui::keys::page_up), int(ui::keys::del), int(ui::keys::down), int('9')})
            key(k);
        ed.C_del_Click();
        ed.C_delln_Click();
        ed.C_insln_Click();
        ed.C_refresh_Click();
        *flag = 0;
    }
    EXPECT_EQ(ed.program_lines(), (Lines{"100|008|0251", "101"}));
    EXPECT_TRUE(area.palette.empty());
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(area.focus_calls, 8);
    ed.hidden_flag = -1;
    ed.Timer1_Timer();
    EXPECT_EQ(area.inverted, 0);  // no blinking over a hidden program
    ed.hidden_flag = 0;
    ed.Timer1_Timer();
    EXPECT_EQ(area.inverted, 1);
}

TEST_F(ProgramEditorTest, LimitsOfLinesTokensAndRowsAreRefusedWithAMessage) {
    EXPECT_EQ(ed.set_program(Lines(501, "")), too_many_lines_message());
    ASSERT_EQ(ed.set_program(Lines(500, "")), std::nullopt);
    for (int k : {int(ui::keys::enter), int(ui::keys::page_up)}) {
        answer_ok();
        key(k);
        EXPECT_EQ(last_message(), "程式不可超過500列!!");
    }
    answer_ok();
    ed.C_insln_Click();
    EXPECT_EQ(ed.line_count, 500);

    // 200 tokens on one row of a wide area: the 201st is refused.
    area.width = 100000;
    std::string full = "0251";
    for (int i = 1; i < kMaxLineTokens; ++i) full += "|000";
    ASSERT_EQ(ed.set_program({full}), std::nullopt);
    key(ui::keys::end);
    answer_ok();
    EXPECT_FALSE(ed.insert_token("000"));
    EXPECT_EQ(last_message(), "單行程式不可超過200個函數!!");
    EXPECT_EQ(ed.edit_count, kMaxLineTokens);
}

TEST_F(ProgramEditorTest, AnInsertionThatWouldNeedAnEleventhRowIsRefusedAndLongStoredLinesKeepTheirTokens) {
    // Wide numbers (900 twips each): four a row, so 39 tokens leave room for one on the tenth row.
    std::string line = "0251234567";
    for (int i = 1; i < 39; ++i) line += "|0251234567";
    ASSERT_EQ(ed.set_program({line}), std::nullopt);  // laid out on the narrow box: cut at ten rows
    EXPECT_FALSE(ed.line_rows[1][9].empty());
    key(ui::keys::end);
    answer_ok();
    EXPECT_FALSE(ed.insert_token("0251234567"));
    EXPECT_EQ(last_message(), kTooManyRows);
    EXPECT_EQ(ed.program_lines()[0], line);

    // A longer line (from a file) keeps every token through an edit.
    std::string longer = line;
    for (int i = 0; i < 10; ++i) longer += "|0251234567";
    answer_ok(2);
    ASSERT_EQ(ed.set_program({longer}), std::nullopt);
    key(ui::keys::home);
    EXPECT_EQ(ed.edit_count, 49);
    EXPECT_EQ(ed.program_lines()[0], longer);
}

TEST_F(ProgramEditorTest, AShowLineKeepsItsColourInTheStoredRowAndDrawsTheMarkerInIt) {
    ed.set_program({"024U◎255"});
    EXPECT_EQ(ed.line_rows[1][0], std::string("  10") + S + "Show [ K線上方 , ◎ ]" + S + "00000255");
    area.pieces.clear();
    ed.redraw_listing();
    ASSERT_EQ(area.pieces.size(), 3u);
    EXPECT_EQ(area.pieces[0], std::make_pair(std::string("  10") + S + "Show [ K線上方 , ", kTextColor));
    EXPECT_EQ(area.pieces[1], std::make_pair(std::string("◎ "), ui::RGB(255, 0, 0)));
    EXPECT_EQ(area.pieces[2], std::make_pair(std::string("]") + S, kTextColor));

    // An old short Show is repaired to the standard form when it is loaded.
    ed.set_program({"024"});
    EXPECT_EQ(ed.edit_toks[1], "024U◎0");
    EXPECT_EQ(ed.line_rows[1][0].substr(ed.line_rows[1][0].size() - 8), "00000000");
}

TEST_F(ProgramEditorTest, RefreshLaysEveryLineOutOnTheNarrowBoxAndRenamesVariables) {
    // 620 + 400 + 300 + 900 + 300 + 900 = 3,420: one row on the area, two on the 3,000-twip box.
    ed.set_program({"100|008|0251", "101|008|0251234567|000|0251234567"});
    EXPECT_FALSE(ed.line_rows[2][1].empty());
    key(ui::keys::down);
    EXPECT_TRUE(ed.line_rows[2][1].empty());  // edited: laid out on the area again
    ed.names.set_name(0, "Gap");
    ed.C_refresh_Click();
    EXPECT_FALSE(ed.line_rows[2][1].empty());
    EXPECT_EQ(ed.line_rows[1][0].substr(0, 10), std::string("  10") + S + "Gap");
    EXPECT_EQ(ed.cur_line, 1);
}

TEST_F(ProgramEditorTest, TheListingScrollsOneRowWhenTheCursorLeavesTheArea) {
    ASSERT_EQ(ed.set_program(Lines(39, "100")), std::nullopt);
    for (int i = 1; i < 38; ++i) key(ui::keys::down);
    EXPECT_EQ(ed.top_row, 1);
    EXPECT_EQ(ed.cur_row, 38);
    key(ui::keys::down);  // onto the 39th row
    EXPECT_EQ(ed.top_row, 2);
    EXPECT_EQ(ed.cur_line, 39);
    EXPECT_EQ(ed.cur_row, 38);
    EXPECT_EQ(area.rows[1].substr(0, 4), "  20");
    for (int i = 0; i < 38; ++i) key(ui::keys::up);
    EXPECT_EQ(ed.top_row, 1);
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.cur_row, 1);
}
