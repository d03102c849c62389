#include <gtest/gtest.h>

#include <QCoreApplication>

#include <set>

#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_input52.h"
#include "strategy/editor/dialogs/f_inputa18.h"
#include "strategy/editor/dialogs/f_inputa23.h"
#include "strategy/editor/dialogs/f_inputa10.h"
#include "strategy/editor/dialogs/f_inputa4.h"
#include "strategy/editor/dialogs/f_inputa7.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/editor/f_multi6.h"
#include "script/code_table.h"
#include "strategy/editor/palette/builder_dialogs.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class PaletteTest : public t::WindowTest {
protected:
    PaletteTest() {
        register_windows();
        register_builder_dialogs();
        common::dialog_vars() = {};
    }

    F_multi6& open() {
        auto& w = static_cast<F_multi6&>(ui::show_form("F_multi6"));
        w.Timer1.set_enabled(false);
        w.Timer3.tick();
        return w;
    }
    static void key(F_multi6& w, int code) {
        int k = code;
        w.editor.P_prg_KeyDown(k);
    }
    static const std::string& line1(F_multi6& w) { return w.state.program.line(1); }
    static void load(F_multi6& w, const std::string& line, int cursor) {
        w.state.program = Program(std::vector<std::string>{line});
        w.editor.relayout_program();
        w.editor.cur_tok = cursor;
    }

    // What asking for a token showed and left on an empty program: every
    // registered numbered dialog closes at once with empty answers, every
    // message and input box is answered.
    struct Seen {
        std::vector<std::string> dialogs;
        std::string line;
        std::vector<std::string> lists;
        std::vector<std::string> prompts;
        bool operator==(const Seen&) const = default;
        bool nothing() const { return dialogs.empty() && lists.empty() && prompts.empty(); }
    };
    static std::vector<std::string> registered_dialogs() {
        std::vector<std::string> names;
        for (int n = 1; n < 100; ++n)
            for (const char* stem : {"F_input", "F_inputA", "F_inputB"})
                if (const std::string name = stem + std::to_string(n); ui::is_form_registered(name))
                    names.push_back(name);
        if (ui::is_form_registered(kStockListDialog)) names.push_back(kStockListDialog);  // when a test put one
        return names;
    }
    static Seen ask(F_multi6& w, const std::vector<std::string>& dialog_names, const std::function<void()>& act) {
        t::reset(false);
        w.state.program = Program();
        w.editor.relayout_program();
        Seen seen;
        w.builders.load_include_list = [&](const std::string& name) { seen.lists.push_back(name); };
        for (const std::string& name : dialog_names)
            t::on_modal(name, [](ui::Form& f) {
                common::dialog_vars() = {};
                common::dialog_vars().dlg_extra[0] = "X";
                f.unload();
            });
        for (int k = 0; k < 3; ++k) {
            t::answer_next_message(ui::Button::ok);
            t::answer_next_input("");
        }
        act();
        seen.dialogs = t::modal_windows();
        for (const t::Input& in : t::inputs()) seen.prompts.push_back(in.prompt);
        seen.line = line1(w);
        t::reset(false);
        return seen;
    }
};

std::string codes_text(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

}  // namespace

TEST_F(PaletteTest, EveryButtonStandsReadableOnItsPage) {
    F_multi6& w = open();
    EXPECT_TRUE(w.palette_area.visible());
    // The palette has a button for each code the code table says has one,
    // and for no other.
    std::set<int> codes;
    for (const PaletteButton& b : palette_buttons()) codes.insert(b.code);
    for (const PaletteButton& b : scan_list_buttons()) codes.insert(b.code);
    std::set<int> want;
    for (int c = 0; c <= script::code::last_code; ++c)
        if (script::code_row(c).strategy_button) want.insert(c);
    EXPECT_EQ(codes, want);
    EXPECT_EQ(codes.size(), palette_buttons().size() + scan_list_buttons().size());  // each code once

    // The pages hold their buttons inside the area, whole, each in its page's range.
    const auto groups = palette_groups();
    ASSERT_EQ(w.palette.tabs.tab_count(), static_cast<int>(groups.size()) + 1);
    for (std::size_t p = 0; p < groups.size(); ++p) {
        w.palette.tabs.set_tab(static_cast<int>(p));
        EXPECT_EQ(w.palette.tabs.tab_caption(static_cast<int>(p)), groups[p].caption);
        double bottom = 0;
        for (const PaletteButton& b : groups[p].buttons) {
            SCOPED_TRACE(b.code);
            EXPECT_EQ(static_cast<std::size_t>(b.code / 100 > 2 ? 2 : b.code / 100), p);
            const ui::CommandButton* c = w.palette.C_op(b.code);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->caption(), b.caption);
            EXPECT_TRUE(c->visible());
            EXPECT_GE(c->left(), 0);
            EXPECT_LE(c->left() + c->width(), w.palette_area.width());
            // The caption fits its button on one line.
            EXPECT_LE(w.P_prg.text_width(b.caption), c->width() - 120);
            bottom = std::max(bottom, c->top() + c->height());
        }
        EXPECT_LE(bottom, w.palette_area.height() - 450);  // below the tabs, inside the area
        const std::string png =
            (QCoreApplication::applicationDirPath() + "/strategy_palette_" + QString::number(p) + ".png").toStdString();
        EXPECT_TRUE(t::save_png(w, png));
    }
    // The scan-list buttons stand above the program area, whatever tab is chosen.
    t::click(w.C_ans);
    for (const PaletteButton& b : scan_list_buttons()) {
        const ui::CommandButton* c = w.palette.C_op(b.code);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->caption(), b.caption);
        EXPECT_TRUE(c->visible());
        EXPECT_LE(c->top() + c->height(), w.P_prg.top());
        EXPECT_GE(c->left(), w.C_refresh.left() + w.C_refresh.width());
        EXPECT_LE(c->left() + c->width(), w.P_prg.left() + w.P_prg.width());
    }
}

// Clicking each button reaches the builder of its code: it does what asking
// for the code does (the same dialog, or the same token of that code), and
// every button does something.
TEST_F(PaletteTest, EveryButtonReachesTheBuilderOfItsCode) {
    dialogs::register_parameter_dialogs();
    F_multi6& w = open();
    const std::vector<std::string> dialog_names = registered_dialogs();
    ASSERT_FALSE(dialog_names.empty());
    std::vector<PaletteButton> all(palette_buttons().begin(), palette_buttons().end());
    all.insert(all.end(), scan_list_buttons().begin(), scan_list_buttons().end());
    for (const PaletteButton& b : all) {
        SCOPED_TRACE(b.code);
        const Seen clicked = ask(w, dialog_names, [&] { t::click(*w.palette.C_op(b.code)); });
        const Seen asked = ask(w, dialog_names, [&] { w.builders.build(b.code); });
        EXPECT_EQ(clicked, asked);
        if (b.code == 112) continue;  // its list dialog belongs to the main window
        if (clicked.nothing()) {
            // Without a dialog the button inserts its own code.
            ASSERT_GE(clicked.line.size(), 3u);
            EXPECT_EQ(token_code(clicked.line), b.code);
        }
    }
}

// Every code the language knows has a builder: a palette button asks for it,
// and so does the re-edit command for the codes the code table gives no
// button (the coverage test holds every button to a code the language
// knows). Asked for, the code shows its dialog, which the dialog index
// registers, or an input box, or inserts its own token. A builder case left
// out, or a dialog row missing from the index, leaves the code doing nothing.
TEST_F(PaletteTest, EveryCodeOfTheLanguageHasABuilderAndItsDialogsAreIndexed) {
    dialogs::register_parameter_dialogs();
    F_multi6& w = open();
    std::set<std::string> indexed;
    for (const dialogs::DialogEntry& e : dialogs::parameter_dialogs()) indexed.insert(e.name);
    const std::vector<std::string> dialog_names = registered_dialogs();
    std::vector<int> idle;
    std::vector<std::string> unindexed;
    for (int code = 0; code <= script::code::last_code; ++code) {
        if (script::syntax_class(code, script::Language::strategy) == script::line_end) continue;
        const Seen seen = ask(w, dialog_names, [&] { w.builders.build(code); });
        if (seen.nothing() && token_code(seen.line) != code) idle.push_back(code);
        for (const std::string& d : seen.dialogs)
            if (!indexed.count(d)) unindexed.push_back(std::to_string(code) + " " + d);
    }
    EXPECT_EQ(codes_text(idle), "") << "codes that, asked for, do nothing";
    EXPECT_EQ(unindexed, std::vector<std::string>{}) << "dialogs shown that the index does not hold";
}

TEST_F(PaletteTest, AButtonBuildsItsTokenAfterTheCursor) {
    F_multi6& w = open();
    t::click(*w.palette.C_op(17));  // If
    t::click(*w.palette.C_op(21));  // Then
    key(w, ui::keys::home);
    answer(kDataItemDialog, {" ", "日"});
    t::click(*w.palette.C_op(34));
    EXPECT_EQ(line1(w), "0340L|017|021");
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(w.editor.cur_tok_texts[1], "日_收盤價");

    key(w, ui::keys::right);  // between If and Then
    answer(kIndicatorDialog, {"前2", "週", P{"Vc", "10"}});
    t::click(*w.palette.C_op(76));
    EXPECT_EQ(line1(w), "0340L|017|0762MVc 010|021");
    EXPECT_EQ(w.editor.cur_tok, 3);
    EXPECT_EQ(w.editor.cur_tok_texts[3], "前2_週_MTM_mtm( Vc , 10 )");
    EXPECT_EQ(w.builders.building_flag, 0);
}

TEST_F(PaletteTest, ACancelOrARefusalLeavesTheLineAsItWas) {
    F_multi6& w = open();
    w.C_op_Click(17);
    w.C_op_Click(6);
    key(w, ui::keys::left);
    const std::string before = line1(w);
    const LineRows rows = w.editor.line_rows[0];

    answer(kIndicatorDialog, {});  // cancelled
    w.C_op_Click(59);
    answer(kIndicatorDialog, {" ", "日", P{"181"}});
    t::answer_next_message(ui::Button::ok);
    w.C_op_Click(59);

    EXPECT_EQ(line1(w), before);
    EXPECT_EQ(w.editor.line_rows[0], rows);
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(t::messages().back().text, "K線數不可大於180!!");
}

TEST_F(PaletteTest, NothingIsBuiltDuringARunOrForAHiddenProgram) {
    F_multi6& w = open();
    w.state.interp_busy = -1;
    t::click(*w.palette.C_op(0));
    t::click(*w.palette.C_op(34));  // no dialog is shown either
    EXPECT_EQ(line1(w), "");
    EXPECT_TRUE(w.P_prg.has_focus());

    w.state.interp_busy = 0;
    w.state.prg_hidden = -1;
    t::click(*w.palette.C_op(0));
    w.C_op_Click(22);
    EXPECT_EQ(line1(w), "");
    EXPECT_TRUE(t::modal_windows().empty());
}

TEST_F(PaletteTest, ReEditingRebuildsTheTokenAndACancelKeepsTheOldOne) {
    F_multi6& w = open();
    answer(kIndicatorDialog, {" ", "日", P{"9"}});
    w.C_op_Click(80);
    w.C_op_Click(9);
    key(w, ui::keys::home);

    answer(kIndicatorDialog, {"前1", "週", P{"14"}});
    t::click(w.C_edit);
    EXPECT_EQ(line1(w), "0801M14|009");
    EXPECT_EQ(w.editor.cur_tok_texts[1], "前1_週_RSI( 14 )");

    key(w, ui::keys::home);
    answer(kIndicatorDialog, {});
    t::click(w.C_edit);
    EXPECT_EQ(line1(w), "0801M14|009");
}

TEST_F(PaletteTest, AFullLineIsRefusedBeforeAnyDialog) {
    F_multi6& w = open();
    w.state.program = Program({join_line_tokens(std::vector<std::string>(kMaxLineTokens, "000"))});
    w.editor.relayout_program();
    t::answer_next_message(ui::Button::ok);
    w.C_op_Click(34);
    EXPECT_EQ(t::messages().back().text, too_many_tokens_message());
    t::answer_next_message(ui::Button::ok);
    w.C_op_Click(301);  // a variable button as well
    EXPECT_EQ(t::messages().size(), 2u);
    EXPECT_TRUE(t::modal_windows().empty());
    EXPECT_EQ(w.state.program.line_tokens(1).size(), static_cast<std::size_t>(kMaxLineTokens));
}

TEST_F(PaletteTest, VariableButtonsInsertTheirCodeAtTheCursor) {
    F_multi6& w = open();
    w.C_op_Click(300);
    EXPECT_EQ(line1(w), "300");
    EXPECT_EQ(w.editor.cur_tok_count, 1);
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(w.editor.cur_tok_texts[1], "S1$");

    // In the middle of five tokens: the new one is the third, the cursor after it.
    load(w, "017|0340L|009|0250|021", 2);
    w.state.names.scalar[25] = "量比";
    w.C_op_Click(325);
    EXPECT_EQ(line1(w), "017|0340L|325|009|0250|021");
    EXPECT_EQ(w.editor.cur_tok_count, 6);
    EXPECT_EQ(w.editor.cur_tok, 3);
    EXPECT_EQ(w.editor.cur_tok_texts[3], "量比");
    EXPECT_EQ(w.builders.building_flag, 0);
}

TEST_F(PaletteTest, CodesWithoutAStatementAndTheScratchListInsertNothing) {
    F_multi6& w = open();
    P loaded;
    w.builders.load_include_list = [&](const std::string& name) { loaded.push_back(name); };
    load(w, "017|021", 1);
    for (int code : {281, 299, 310, 311, 326, 328, 400}) w.C_op_Click(code);
    EXPECT_EQ(line1(w), "017|021");
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(loaded, P{"股票暫存區"});
    EXPECT_TRUE(t::messages().empty());
    EXPECT_EQ(w.builders.building_flag, 0);

    // A hidden program still takes the scratch list, and nothing else.
    w.state.prg_hidden = -1;
    w.C_op_Click(326);
    w.C_op_Click(300);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(line1(w), "017|021");
}

// The builders read what the real dialogs answer.
TEST_F(PaletteTest, BuildersTakeTheRealDialogsAnswers) {
    dialogs::register_parameter_dialogs();
    F_multi6& w = open();
    on_dialog<dialogs::F_inputA4>("F_inputA4", [](dialogs::F_inputA4& f) {
        EXPECT_EQ(f.L_title.caption(), "收盤價");
        pick(f.Cb1, "前2");
        pick(f.Cb2, "週");
        t::click(f.C_ok);
    });
    t::click(*w.palette.C_op(34));
    EXPECT_EQ(line1(w), "0342M");
    EXPECT_EQ(w.editor.cur_tok_texts[1], "前2_週_收盤價");

    on_dialog<dialogs::F_inputA7>("F_inputA7", [](dialogs::F_inputA7& f) {
        EXPECT_TRUE(f.Chk1.visible());
        f.Cb_par(0).set_text("12");
        t::click(f.Chk1);
        t::press_key(f.Cb2, ui::keys::enter);
    });
    t::click(*w.palette.C_op(60));
    EXPECT_EQ(line1(w), "0342M|0600L0121");
    EXPECT_EQ(w.editor.cur_tok_texts[2], "日_EMA( 12 )");

    // A cancelled dialog leaves the line as it was.
    on_dialog<dialogs::F_inputA7>("F_inputA7", [](dialogs::F_inputA7& f) { t::press_key(f.Cb2, ui::keys::escape); });
    t::click(*w.palette.C_op(61));
    EXPECT_EQ(line1(w), "0342M|0600L0121");

    // The editor's "Z" key chooses a string variable through the chooser.
    on_dialog<dialogs::F_inputA10>("F_inputA10", [](dialogs::F_inputA10& f) {
        t::choose(f.List1, 2);
        t::press_key(f.List1, ui::keys::enter);
    });
    key(w, 'Z');
    EXPECT_EQ(line1(w), "0342M|0600L0121|302");
    EXPECT_EQ(w.editor.cur_tok_texts[3], "S3$");

    // The array buttons of both ranges go through their dialogs.
    on_dialog<dialogs::F_inputA18>("F_inputA18", [](dialogs::F_inputA18& f) { t::press_key(f.Cb0, ui::keys::enter); });
    t::click(*w.palette.C_op(195));
    on_dialog<dialogs::F_inputA23>("F_inputA23", [](dialogs::F_inputA23& f) { t::press_key(f.Cb0, ui::keys::escape); });
    t::click(*w.palette.C_op(200));
    on_dialog<dialogs::F_input52>("F_input52", [](dialogs::F_input52& f) {
        f.Cb1.set_text("5");
        t::click(f.C_ok);
    });
    t::click(*w.palette.C_op(241));
    EXPECT_EQ(line1(w), "0342M|0600L0121|302|19501R0010|241010050000");
    EXPECT_EQ(w.editor.cur_tok_texts[5], "陣列單格填值( 陣列1 , #5 , 填入 0 )");
}
