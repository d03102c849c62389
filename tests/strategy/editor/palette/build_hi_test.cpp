#include <gtest/gtest.h>

#include <functional>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/f_inputa10.h"
#include "strategy/editor/dialogs/f_inputa4.h"
#include "strategy/editor/dialogs/f_inputa7.h"
#include "strategy/editor/f_multi6.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;
using Lines = std::vector<std::string>;

namespace {

// The platform window with its real parameter dialogs.
class BuildHiTest : public t::WindowTest {
protected:
    BuildHiTest() {
        register_windows();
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
    static void load(F_multi6& w, const std::string& line, int cursor) {
        w.state.program = Program(Lines{line});
        w.editor.relayout_program();
        w.editor.cur_tok = cursor;
    }
    template <class D>
    static void drive(const char* name, std::function<void(D&)> script) {
        t::on_modal(name, [script = std::move(script)](ui::Form& f) { script(static_cast<D&>(f)); });
    }
    static void pick(ui::ComboBox& c, const std::string& text) {
        for (int i = 0; i < c.list_count(); ++i)
            if (c.list(i) == text) return t::choose(c, i);
        ADD_FAILURE() << "no entry " << text;
    }
};

}  // namespace

TEST_F(BuildHiTest, VariableButtonsInsertTheirCodeAtTheCursor) {
    F_multi6& w = open();
    w.C_op_Click(300);
    EXPECT_EQ(w.state.program.line(1), "300");
    EXPECT_EQ(w.editor.cur_tok_count, 1);
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(w.editor.cur_tok_texts[1], "S1$");

    // In the middle of five tokens: the new one is the third, the cursor after it.
    load(w, "017|0340L|009|0250|021", 2);
    w.state.names.scalar[25] = "量比";
    w.C_op_Click(325);
    EXPECT_EQ(w.state.program.line(1), "017|0340L|325|009|0250|021");
    EXPECT_EQ(w.editor.cur_tok_count, 6);
    EXPECT_EQ(w.editor.cur_tok, 3);
    EXPECT_EQ(w.editor.cur_tok_texts[3], "量比");
    EXPECT_EQ(w.builders.building_flag, 0);
}

TEST_F(BuildHiTest, CodesWithoutAStatementAndTheScratchListInsertNothing) {
    F_multi6& w = open();
    std::vector<std::string> loaded;
    w.builders.load_include_list = [&](const std::string& name) { loaded.push_back(name); };
    load(w, "017|021", 1);
    for (int code : {250, 281, 299, 310, 311, 326, 327, 328, 400}) w.C_op_Click(code);
    EXPECT_EQ(w.state.program.line(1), "017|021");
    EXPECT_EQ(w.editor.cur_tok, 1);
    EXPECT_EQ(loaded, Lines{"股票暫存區"});
    EXPECT_TRUE(t::messages().empty());
    EXPECT_EQ(w.builders.building_flag, 0);

    // A hidden program still takes the scratch list, and nothing else.
    w.state.prg_hidden = -1;
    w.C_op_Click(326);
    w.C_op_Click(300);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(w.state.program.line(1), "017|021");
}

TEST_F(BuildHiTest, AFullLineIsRefusedBeforeAnything) {
    F_multi6& w = open();
    load(w, join_line_tokens(Lines(kMaxLineTokens, "300")), 0);
    t::answer_next_message(ui::Button::ok);
    w.C_op_Click(301);
    EXPECT_EQ(t::messages().back().title, "錯誤");
    EXPECT_EQ(split_line_tokens(w.state.program.line(1)).size(), static_cast<std::size_t>(kMaxLineTokens));
}

// The builders read what the real dialogs answer.
TEST_F(BuildHiTest, BuildersTakeTheRealDialogsAnswers) {
    F_multi6& w = open();
    drive<dialogs::F_inputA4>("F_inputA4", [](dialogs::F_inputA4& f) {
        EXPECT_EQ(f.L_title.caption(), "收盤價");
        pick(f.Cb1, "前2");
        pick(f.Cb2, "週");
        t::click(f.C_ok);
    });
    t::click(*w.palette.C_op(34));
    EXPECT_EQ(w.state.program.line(1), "0342M");
    EXPECT_EQ(w.editor.cur_tok_texts[1], "前2_週_收盤價");

    drive<dialogs::F_inputA7>("F_inputA7", [](dialogs::F_inputA7& f) {
        EXPECT_TRUE(f.Chk1.visible());
        f.Cb_par(0).set_text("12");
        t::click(f.Chk1);
        t::press_key(f.Cb2, ui::keys::enter);
    });
    t::click(*w.palette.C_op(60));
    EXPECT_EQ(w.state.program.line(1), "0342M|0600L0121");
    EXPECT_EQ(w.editor.cur_tok_texts[2], "日_EMA( 12 )");

    // A cancelled dialog leaves the line as it was.
    drive<dialogs::F_inputA7>("F_inputA7", [](dialogs::F_inputA7& f) { t::press_key(f.Cb2, ui::keys::escape); });
    t::click(*w.palette.C_op(61));
    EXPECT_EQ(w.state.program.line(1), "0342M|0600L0121");

    // The editor's "Z" key chooses a string variable through the chooser.
    drive<dialogs::F_inputA10>("F_inputA10", [](dialogs::F_inputA10& f) {
        t::choose(f.List1, 2);
        t::press_key(f.List1, ui::keys::enter);
    });
    key(w, 'Z');
    EXPECT_EQ(w.state.program.line(1), "0342M|0600L0121|302");
    EXPECT_EQ(w.editor.cur_tok_texts[3], "S3$");
}
