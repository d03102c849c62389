#include "strategy/editor/strategy_program_editor.h"

#include <gtest/gtest.h>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "strategy/editor/editor_dialogs.h"
#include "strategy/program/syntax.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* S = "\u3000";

// The window's side for the editor: a fixed-pitch area 5,000 twips wide (a
// row is full at 4,000) that records what is printed where, and a palette
// that inserts the bare code.
struct FakeArea : EditorHost {
    ProgramEditor* editor = nullptr;
    std::vector<int> palette_codes;
    std::vector<std::string> printed;  // "row: text" of the last paint of each screen row
    int focus_calls = 0;
    int inverted = 0;

    double area_width() const override { return 5000; }
    double area_height() const override { return 10455; }
    double text_width(std::string_view text) const override {
        double w = 0;
        for (const std::string& c : common::split_chars(text)) w += c.size() == 1 ? 100 : 200;
        return w;
    }
    double text_height() const override { return 240; }
    void clear_area() override { printed.clear(); }
    void fill_band(double, double) override {}
    void print_text(double, double y, const std::string& text) override {
        printed.push_back(std::to_string(static_cast<int>((y + 80) / 250)) + ": " + text);
    }
    void invert_box(double, double, double, double) override { ++inverted; }
    void C_op_Click(int code) override {
        palette_codes.push_back(code);
        editor->insert_token(code_text(code));
    }
    void show_program_caption(const std::string&) override {}
    void show_hidden_label(bool) override {}
    void enable_save(bool) override {}
    void relayout_program() override { editor->relayout_program(); }
    void focus_program_area() override { ++focus_calls; }
};

class ProgramEditorTest : public t::WindowTest {
protected:
    ProgramEditorTest() {
        test::register_editor_dialogs();
        common::dialog_vars() = {};
        area.editor = &ed;
    }

    void open(const Lines& lines) {
        state.program = Program(lines);
        ed.relayout_program();
    }
    void key(int code) {
        int k = code;
        ed.P_prg_KeyDown(k);
    }
    // The copy command with the range dialog answering first ~ last.
    void copy(const std::string& first, const std::string& last, bool cut) {
        test::answer_copy_range(first, last, cut);
        ed.C_copy_Click();
    }
    const Lines& lines() const { return state.program.lines(); }
    std::string row0(int line) const { return ed.line_rows.at(line - 1)[0]; }

    ProgramState state;
    FakeArea area;
    ProgramEditor ed{state, area};
};

const Lines kFive{"017|100|009|0251|021", "101|008|0252", "102|008|0253", "103|008|0254", "020"};

}  // namespace

TEST_F(ProgramEditorTest, TokensGoInAfterTheCursorAndTheCursorKeysStayOnTheLine) {
    area.C_op_Click(17);
    area.C_op_Click(21);
    key(ui::keys::home);
    area.C_op_Click(26);  // before the If
    EXPECT_EQ(lines()[0], "026|017|021");
    EXPECT_EQ(ed.cur_tok, 1);

    key(ui::keys::left);
    key(ui::keys::left);  // at 0 it stays
    EXPECT_EQ(ed.cur_tok, 0);
    EXPECT_EQ(ed.cursor_x, 20 + 600);  // right after "  10　"
    key(ui::keys::end);
    key(ui::keys::right);  // at the end it stays
    EXPECT_EQ(ed.cur_tok, 3);

    key(ui::keys::del);  // nothing after the cursor
    EXPECT_EQ(lines()[0], "026|017|021");
    key(ui::keys::back);
    EXPECT_EQ(lines()[0], "026|017");
    EXPECT_EQ(ed.cur_tok, 2);
    key(ui::keys::home);
    key(ui::keys::back);  // nothing before the cursor
    key(ui::keys::del);
    EXPECT_EQ(lines()[0], "017");
    EXPECT_EQ(row0(1), std::string("  10") + S + "If" + S);
}

TEST_F(ProgramEditorTest, KeysStandForPaletteCodesAndChoosers) {
    auto& d = common::dialog_vars();
    int k = ui::keys::multiply;
    ed.P_prg_KeyDown(k);
    EXPECT_EQ(k, 0);  // the keypad * inserts "*" only
    key(ui::keys::numpad0 + 7);
    EXPECT_EQ(d.dlg_spec, "7");  // the number dialog opens with 7 typed
    key('7');                    // the main-row 7 does nothing
    key('9');
    key(189);
    EXPECT_EQ(area.palette_codes, (std::vector<int>{2, 25, 6, 1}));

    t::on_modal(kChooserDialog, [&](ui::Form& f) {
        EXPECT_EQ(d.dlg_list_key, "E");
        d.dlg_pick = "End Sub";
        f.unload();
    });
    key('E');
    t::on_modal(kChooserDialog, [](ui::Form& f) { f.unload(); });  // Esc: nothing picked
    key('T');
    EXPECT_EQ(area.palette_codes.back(), 116);
    EXPECT_EQ(area.palette_codes.size(), 5u);
    EXPECT_EQ(chooser_items('V')[12].code, 312);
    EXPECT_EQ(chooser_items('A')[3].text, "陣列1");
    EXPECT_TRUE(chooser_items('Q').empty());

    // During a run and while a hidden program is loaded every key is ignored.
    state.interp_busy = -1;
    key('9');
    key(ui::keys::enter);
    state.interp_busy = 0;
    state.prg_hidden = -1;
    key(ui::keys::page_up);
    EXPECT_EQ(area.palette_codes.size(), 5u);
    EXPECT_EQ(ed.line_count(), 1);
}

TEST_F(ProgramEditorTest, EnterAddsALineBelowWithoutSplittingAndRenumbers) {
    ASSERT_FALSE(check_line({"020"}, 3));
    open({"006|100", "020"});  // "( Va": its brackets do not balance
    key(ui::keys::right);
    t::answer_next_message(ui::Button::ok);
    key(ui::keys::enter);  // in the middle of line 1
    EXPECT_EQ(lines(), (Lines{"006|100", "", "020"}));
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(ed.cur_tok, 0);
    EXPECT_EQ(row0(3), std::string("  30") + S + "End If" + S);
    // Line 1 was checked when the cursor left it.
    EXPECT_EQ(t::messages().back().text, "行號10 左括弧數不等於右括弧數!!");
    EXPECT_EQ(t::messages().back().title, "錯誤");

    key(ui::keys::up);
    EXPECT_EQ(ed.cur_line, 1);
    t::answer_next_message(ui::Button::ok);
    key(ui::keys::down);
    key(ui::keys::down);
    EXPECT_EQ(ed.cur_line, 3);
    key(ui::keys::down);  // the last line: the cursor stays on it
    EXPECT_EQ(ed.cur_line, 3);
}

TEST_F(ProgramEditorTest, UpAndDownKeepTheColumnAcrossRowsOfALine) {
    // Va = n1 + n2 + n3 + n4: n2 fills row 0, row 1 holds "+ n3 + n4".
    const Lines program{"100|008|0251111111111|000|0252222222222|000|0253333333333|000|0254444444444", "100|008|0252"};
    ASSERT_FALSE(check_line(split_line_tokens(program[0]), 1));
    open(program);
    ASSERT_EQ(ed.line_rows[0][1], std::string("\u3000\u3000 +") + S + "3333333333" + S + "+" + S + "4444444444" + S);
    key(ui::keys::end);
    EXPECT_EQ(ed.cur_row, 2);
    key(ui::keys::up);  // the last item of row 0 ending at most 100 right of the old column
    EXPECT_EQ(ed.cur_row, 1);
    EXPECT_EQ(ed.cur_tok, 4);
    key(ui::keys::down);  // row 1 again, by the same rule
    EXPECT_EQ(ed.cur_row, 2);
    EXPECT_EQ(ed.cur_tok, 8);
    key(ui::keys::down);  // the next line, on its first row
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(ed.line_row, 3);
    EXPECT_EQ(ed.cur_tok, 3);
}

TEST_F(ProgramEditorTest, QJumpsToALineNumberOrSaysWhyNot) {
    open(Lines(30, "100|008|0251"));
    struct Case {
        const char* answer;
        const char* message;  // "" when the jump is made
        int line;
    };
    const Case cases[] = {
        {"35", "", 3},
        {"300", "", 30},
        {"5", "5行號超出範圍!", 30},
        {"310", "310行號超出範圍!", 30},
        {"abc", "必須是數字!", 30},
        {"", "必須是數字!", 30},
        {"99999", "99999行號超出範圍!", 30},
    };
    for (const Case& c : cases) {
        t::answer_next_input(c.answer);
        if (*c.message) t::answer_next_message(ui::Button::ok);
        const std::size_t shown = t::messages().size();
        key('Q');
        EXPECT_EQ(ed.cur_line, c.line) << c.answer;
        if (*c.message) {
            ASSERT_EQ(t::messages().size(), shown + 1) << c.answer;
            EXPECT_EQ(t::messages().back().text, c.message);
        }
        EXPECT_EQ(t::inputs().back().prompt, "跳至行號");
    }
    // The jump shows the line at the top of the area.
    EXPECT_EQ(ed.top_row, 30);
    EXPECT_EQ(ed.cur_row, 1);
}

TEST_F(ProgramEditorTest, DeleteLineMovesTheRestUpAndNeverLeavesAPhantomLine) {
    open({"100|008|0251", "101|008|0252", "102|008|0253"});
    key(ui::keys::down);
    t::answer_next_message(ui::Button::no);
    key(ui::keys::page_down);
    EXPECT_EQ(ed.line_count(), 3);
    t::answer_next_message(ui::Button::yes);
    ed.C_delln_Click();
    EXPECT_EQ(lines(), (Lines{"100|008|0251", "102|008|0253"}));
    EXPECT_EQ(row0(2), std::string("  20") + S + "Vc" + S + "=" + S + "3" + S);
    EXPECT_EQ(ed.cur_line, 2);
    EXPECT_EQ(ed.cur_tok, 0);
    EXPECT_EQ(t::messages().back().title, "注意");

    // The last line: the cursor goes to the new last line.
    t::answer_next_message(ui::Button::yes);
    ed.C_delln_Click();
    EXPECT_EQ(lines(), Lines{"100|008|0251"});
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(ed.cur_toks, (Lines{"100", "008", "0251"}));

    // The only line: one empty line stays.
    t::answer_next_message(ui::Button::yes);
    ed.C_delln_Click();
    EXPECT_EQ(lines(), Lines{""});
    EXPECT_EQ(row0(1), std::string("  10") + S);
}

TEST_F(ProgramEditorTest, InsertLinePutsAnEmptyLineBeforeTheCurrentOne) {
    open({"017", "020"});
    key(ui::keys::page_up);
    EXPECT_EQ(lines(), (Lines{"", "017", "020"}));
    EXPECT_EQ(row0(2), std::string("  20") + S + "If" + S);
    EXPECT_EQ(ed.cur_line, 1);
}

TEST_F(ProgramEditorTest, CutAndPasteRestoreTheOrderAndTheRangeIsKeptInsideTheProgram) {
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(check_line(split_line_tokens(kFive[i]), i + 1)) << i;
    open(kFive);
    copy("20", "40", true);
    EXPECT_EQ(lines(), (Lines{kFive[0], kFive[4]}));
    EXPECT_EQ(ed.clip_lines, (Lines{kFive[1], kFive[2], kFive[3]}));
    EXPECT_EQ(row0(2), std::string("  20") + S + "End If" + S);
    key(ui::keys::down);
    ASSERT_EQ(ed.cur_line, 2);
    key(ui::keys::f9);
    EXPECT_EQ(lines(), kFive);
    ed.C_paste_Click();  // the clipboard keeps its lines
    EXPECT_EQ(ed.line_count(), 8);

    struct Case {
        const char* name;
        const char* first;
        const char* last;
        bool cut;
        Lines program;
        Lines clip;
    };
    const Case cases[] = {
        {"end past the program", "20", "9990", false, kFive, {kFive[1], kFive[2], kFive[3], kFive[4]}},
        {"empty range copies nothing", "50", "30", false, kFive, {}},
        {"empty range cuts nothing", "50", "30", true, kFive, {}},
        {"start below line 1", "5", "10", true, {kFive[1], kFive[2], kFive[3], kFive[4]}, {kFive[0]}},
        {"negative start", "-300", "20", false, kFive, {kFive[0], kFive[1]}},
        {"not a multiple of 10", "35", "35", false, kFive, {kFive[2]}},
        {"cut of every line leaves one", "10", "50", true, {""}, kFive},
    };
    for (const Case& c : cases) {
        open(kFive);
        copy(c.first, c.last, c.cut);
        EXPECT_EQ(lines(), c.program) << c.name;
        EXPECT_EQ(ed.clip_lines, c.clip) << c.name;
        EXPECT_GE(ed.cur_line, 1) << c.name;
        EXPECT_LE(ed.cur_line, ed.line_count()) << c.name;
    }

    t::on_modal(kCopyRangeDialog, [](ui::Form& f) { f.unload(); });  // cancelled
    ed.C_copy_Click();
    EXPECT_EQ(lines(), (Lines{""}));
    EXPECT_EQ(common::dialog_vars().dlg_spec, "10");
}

TEST_F(ProgramEditorTest, LimitsOfLinesAndClipboardRefuseWithAMessage) {
    open(Lines(600, "017"));
    t::answer_next_message(ui::Button::ok);
    copy("10", "6000", false);  // 600 lines do not fit the clipboard
    EXPECT_TRUE(ed.clip_lines.empty());
    EXPECT_EQ(t::messages().back().text, "一次最多複製 500 列!!");

    copy("10", "5000", false);
    EXPECT_EQ(ed.clip_lines.size(), 500u);
    ed.C_paste_Click();
    ed.C_paste_Click();
    copy("10", "4000", false);
    ed.C_paste_Click();
    EXPECT_EQ(ed.line_count(), 2000);
    t::answer_next_message(ui::Button::ok);
    ed.C_paste_Click();
    EXPECT_EQ(ed.line_count(), 2000);
    EXPECT_EQ(t::messages().back().text, too_many_lines_message());
    t::answer_next_message(ui::Button::ok);
    key(ui::keys::enter);
    t::answer_next_message(ui::Button::ok);
    key(ui::keys::page_up);
    EXPECT_EQ(ed.line_count(), 2000);
    EXPECT_EQ(t::messages().back().text, too_many_lines_message());
    EXPECT_EQ(row0(2000), std::string("20000") + S + "If" + S);

    // A paste that would give the program a 256th custom variable.
    Lines names;
    for (int i = 0; i < kMaxNames; ++i) names.push_back("270n" + std::to_string(i));
    open(names);
    ed.clip_lines = {"270other"};
    t::answer_next_message(ui::Button::ok);
    ed.C_paste_Click();
    EXPECT_EQ(lines(), names);
    EXPECT_EQ(t::messages().back().text, too_many_custom_names_message());
}

TEST_F(ProgramEditorTest, ALineNeverLosesTokensToItsTenRows) {
    // Two numbers fill a row: nineteen fit, a twentieth would fill the tenth row.
    const std::string wide = "025" + std::string(20, '7');
    Lines line(19, wide);
    open({join_line_tokens(line)});
    t::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(ed.insert_token(wide));
    EXPECT_EQ(t::messages().back().text, "單行程式不可超過10列!!");
    EXPECT_EQ(ed.cur_tok_count, 19);
    EXPECT_EQ(state.program.line_tokens(1).size(), 19u);

    // A line read from a file that needs more rows is shown cut, with the
    // message, but an edit keeps every token.
    line.push_back(wide);
    line.push_back("017");
    t::answer_next_message(ui::Button::ok);
    open({join_line_tokens(line)});
    EXPECT_EQ(ed.cur_tok_count, 21);
    t::answer_next_message(ui::Button::ok);
    key(ui::keys::home);
    key(ui::keys::del);
    EXPECT_EQ(state.program.line_tokens(1).size(), 20u);
    EXPECT_EQ(state.program.line_tokens(1).back(), "017");

    // A line of 200 tokens takes no more.
    t::answer_next_message(ui::Button::ok);
    open({join_line_tokens(Lines(kMaxLineTokens, "002"))});
    t::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(ed.insert_token("002"));
    EXPECT_EQ(t::messages().back().text, too_many_tokens_message());
    EXPECT_EQ(state.program.line_tokens(1).size(), 200u);
}

TEST_F(ProgramEditorTest, ReEditReplacesTheTokenAfterTheCursor) {
    open({"0251|002|0252"});
    ed.C_edit_Click();  // the number dialog's builder inserts the new token
    EXPECT_EQ(area.palette_codes, std::vector<int>{25});
    EXPECT_EQ(lines()[0], "025|002|0252");
    EXPECT_EQ(ed.cur_tok, 1);
    key(ui::keys::end);
    ed.C_edit_Click();  // nothing after the cursor
    EXPECT_EQ(area.palette_codes.size(), 1u);
}

TEST_F(ProgramEditorTest, PeriodShiftMovesEveryDataToken) {
    open({"0340L|002|0350L", "", "025120"});
    ed.C_kup_Click();
    EXPECT_EQ(lines(), (Lines{"0340M|002|0350M", "", "025120"}));
    ed.C_kdown_Click();
    ed.C_kdown_Click();
    EXPECT_EQ(lines()[0], "0340K|002|0350K");
    state.interp_busy = -1;
    ed.C_kup_Click();
    EXPECT_EQ(lines()[0], "0340K|002|0350K");
}

TEST_F(ProgramEditorTest, RefreshIndentsTheBlocksInView) {
    open({"017|100|009|0251|021", "100|008|0251", "019", "100|008|0252", "020"});
    const std::string SS = std::string(S) + S;
    // The first line shown becomes current and is drawn unindented.
    EXPECT_EQ(ed.cur_line, 1);
    EXPECT_EQ(row0(2), "  20" + SS + "Va" + S + "=" + S + "1" + S);
    EXPECT_EQ(row0(3), std::string("  30") + S + "Else" + S);
    EXPECT_EQ(row0(4), "  40" + SS + "Va" + S + "=" + S + "2" + S);
    EXPECT_EQ(row0(5), std::string("  50") + S + "End If" + S);
    EXPECT_EQ(area.printed[1], "2: " + row0(2));
}

TEST_F(ProgramEditorTest, NewProgramKeepsTheClipboardAndTheCursorBlinks) {
    open(kFive);
    state.oda_path = "x.oda";
    copy("10", "10", false);
    t::answer_next_message(ui::Button::no);
    ed.C_new_Click();
    EXPECT_EQ(lines(), kFive);
    t::answer_next_message(ui::Button::yes);
    ed.C_new_Click();
    EXPECT_EQ(lines(), Lines{""});
    EXPECT_EQ(state.oda_path, "");
    EXPECT_EQ(ed.clip_lines, Lines{kFive[0]});
    EXPECT_EQ(ed.cur_line, 1);

    ed.Timer1_Timer();
    EXPECT_EQ(area.inverted, 1);
    state.prg_hidden = -1;
    ed.Timer1_Timer();
    EXPECT_EQ(area.inverted, 1);
}

TEST_F(ProgramEditorTest, TheListingIsWrittenIndentedInCodePage950) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "list.txt").string();
    open({"017", "100|008|0251", "020", ""});
    const auto save_to = [&](const std::string& p) {
        t::on_modal(kTextFileDialog, [p](ui::Form& f) {
            common::dialog_vars().prg_dlg_path = p;
            f.unload();
        });
    };
    save_to(path);
    t::answer_next_message(ui::Button::ok);
    ed.C_txt_Click();
    EXPECT_EQ(t::messages().back().text, "存檔完畢!!");
    const std::string expected =
        "  10\xA1\x40If\xA1\x40\r\n"
        "  20\xA1\x40\xA1\x40Va\xA1\x40=\xA1\x40"
        "1\xA1\x40\r\n"
        "  30\xA1\x40"
        "End If\xA1\x40\r\n"
        "  40\xA1\x40\r\n";
    EXPECT_EQ(common::read_file_bytes(path), expected);
    save_to(path);
    t::answer_next_message(ui::Button::ok);
    ed.C_txt_Click();  // twice gives the same file
    EXPECT_EQ(common::read_file_bytes(path), expected);

    // A folder that does not exist: the failure is told.
    save_to((dir.path() / "no" / "list.txt").string());
    t::answer_next_message(ui::Button::ok);
    ed.C_txt_Click();
    EXPECT_TRUE(t::messages().back().text.starts_with("存檔失敗!!"));

    t::on_modal(kTextFileDialog, [](ui::Form& f) { f.unload(); });  // cancelled: no message
    const std::size_t shown = t::messages().size();
    ed.C_txt_Click();
    EXPECT_EQ(t::messages().size(), shown);

    // The dialog names the file in drive form: it lands in the data folder.
    test_support::DataFolder folder;
    save_to("C:\\tovek\\list.txt");
    t::answer_next_message(ui::Button::ok);
    ed.C_txt_Click();
    EXPECT_EQ(t::messages().back().text, "存檔完畢!!");
    EXPECT_EQ(common::read_file_bytes(folder.file("list.txt").string()), expected);
}
