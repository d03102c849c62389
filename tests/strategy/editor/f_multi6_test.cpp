#include "strategy/editor/f_multi6.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "strategy/editor/editor_dialogs.h"
#include "strategy/program/syntax.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;

namespace {

class F_multi6Test : public t::WindowTest {
protected:
    F_multi6Test() { register_windows(); }

    F_multi6& open() {
        auto& w = static_cast<F_multi6&>(ui::show_form("F_multi6"));
        w.Timer1.set_enabled(false);  // the test blinks the cursor itself
        w.Timer3.tick();
        return w;
    }
};

// The pixels of a screen row's band: how many are lit, and whether all of
// them are of the text colour (teal, possibly blended into the black).
struct BandPixels {
    int lit = 0;
    bool all_teal = true;
};
BandPixels band_pixels(const ui::Canvas& c, int s, double right) {
    BandPixels out;
    // The band less its edges, where the rows next to it may reach.
    for (double y = band_top(s) + 30; y <= band_bottom(s) - 15; y += 15)
        for (double x = 0; x < right; x += 15) {
            const ui::Color p = t::pixel(c, x, y);
            if (p == ui::colors::black) continue;
            ++out.lit;
            if (ui::red_of(p) != 0 || ui::green_of(p) != ui::blue_of(p)) out.all_teal = false;
        }
    return out;
}

}  // namespace

TEST_F(F_multi6Test, OpensAtItsDesignSizeWithTheProgramAreaAndTheWorkAreas) {
    F_multi6& w = open();
    EXPECT_EQ(w.caption(), "股票即時篩選");
    EXPECT_GE(w.client_width(), 19000);
    EXPECT_GE(w.client_height(), 11100);
    EXPECT_NEAR(w.P_prg.width(), 13635, 15);
    EXPECT_NEAR(w.P_prg.height(), 10455, 15);
    EXPECT_EQ(w.C_refresh.caption(), "程  式  編  輯  區 - [未命名]");
    EXPECT_FALSE(w.L_hide.visible());

    // The palette's area shows first; each tab shows its area and marks itself.
    EXPECT_EQ(w.C_func.back_color(), kChosenTabColor);
    EXPECT_FALSE(w.List1.visible());
    EXPECT_FALSE(w.P_perm.visible());
    t::click(w.C_ans);
    EXPECT_TRUE(w.List1.visible());
    EXPECT_TRUE(w.Pic_1.visible());
    EXPECT_TRUE(w.C_cls.visible());
    EXPECT_EQ(w.C_ans.back_color(), kChosenTabColor);
    EXPECT_EQ(w.C_func.back_color(), ui::colors::button_face);
    t::click(w.C_perm);
    EXPECT_FALSE(w.List1.visible());
    EXPECT_TRUE(w.P_perm.visible());
    EXPECT_EQ(w.C_perm.back_color(), kChosenTabColor);
    EXPECT_TRUE(w.P_prg.has_focus());  // keys act on the program at once
}

TEST_F(F_multi6Test, TheProgramAreaShowsTheLinesTheKeysBuild) {
    F_multi6& w = open();
    // Line 1: "If ( Va", typed through the palette; Enter; line 2: "End If".
    w.C_op_Click(17);
    w.C_op_Click(6);
    w.C_op_Click(290);                       // a code without a statement inserts nothing
    t::answer_next_message(ui::Button::ok);  // line 1 leaves with an open bracket
    t::press_key(w.P_prg, ui::keys::enter);
    EXPECT_EQ(t::messages().back().text, "行號10 左括弧數不等於右括弧數!!");
    w.C_op_Click(20);
    EXPECT_EQ(w.state.program.lines(), (std::vector<std::string>{"017|006", "020"}));
    EXPECT_EQ(w.editor.cur_line, 2);

    const std::string png = (QCoreApplication::applicationDirPath() + "/strategy_f_multi6.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));

    // Rows 1 and 2 carry teal text on black; row 3 and the far right are empty.
    const BandPixels row1 = band_pixels(w.P_prg, 1, 3000), row2 = band_pixels(w.P_prg, 2, 3000);
    EXPECT_GT(row1.lit, 20);
    EXPECT_TRUE(row1.all_teal);
    EXPECT_GT(row2.lit, 20);
    EXPECT_TRUE(row2.all_teal);
    EXPECT_EQ(band_pixels(w.P_prg, 3, 3000).lit, 0);
    EXPECT_EQ(t::pixel(w.P_prg, 13000, 5000), ui::colors::black);
    // The label stands at the left: nothing lit right of the "End If" row's text.
    EXPECT_GT(band_pixels(w.P_prg, 2, 700).lit, 0);

    // The cursor mark after "End If" blinks: white, then black again.
    const double cx = w.editor.cursor_x - 90, cy = w.editor.cursor_y + 75;
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::black);
    w.Timer1.tick();
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::white);
    w.Timer1.tick();
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::black);

    // Page Up then Delete-line questions: line 2 goes, the cursor stays on a real line.
    t::answer_next_message(ui::Button::yes);
    t::press_key(w.P_prg, ui::keys::page_down);
    EXPECT_EQ(w.state.program.lines(), std::vector<std::string>{"017|006"});
    EXPECT_EQ(w.editor.cur_line, 1);
    EXPECT_EQ(band_pixels(w.P_prg, 2, 3000).lit, 0);
}

TEST_F(F_multi6Test, NewProgramFromTheChartWindowClearsTheArea) {
    F_multi6& w = open();
    w.C_op_Click(17);
    w.state.oda_path = "a.oda";
    w.C_refresh.set_caption(program_area_caption("a.oda"));
    w.new_oda();
    EXPECT_EQ(w.state.program.lines(), std::vector<std::string>{""});
    EXPECT_EQ(w.C_refresh.caption(), "程  式  編  輯  區 - [未命名]");
    EXPECT_GT(band_pixels(w.P_prg, 1, 3000).lit, 0);  // the label of line 1
    EXPECT_EQ(band_pixels(w.P_prg, 1, 3000).lit, band_pixels(w.P_prg, 1, 700).lit);
}

TEST_F(F_multi6Test, TheLineButtonsInsertCutPasteAndDeleteLines) {
    test::register_editor_dialogs();
    F_multi6& w = open();
    const auto copy = test::answer_copy_range;
    const auto lines = [&] { return w.state.program.lines(); };
    using Lines = std::vector<std::string>;

    w.C_op_Click(17);
    t::click(w.C_insln);  // an empty line 10 before the If
    w.C_op_Click(19);
    EXPECT_EQ(lines(), (Lines{"019", "017"}));
    copy("10", "10", true);
    t::click(w.C_copy);
    EXPECT_EQ(lines(), Lines{"017"});
    t::click(w.C_paste);
    t::click(w.C_paste);
    EXPECT_EQ(lines(), (Lines{"019", "019", "017"}));
    copy("30", "10", true);  // an empty range cuts nothing
    t::click(w.C_copy);
    EXPECT_EQ(lines().size(), 3u);
    const auto down = [&] {  // the line check on the way is answered
        if (check_line(w.editor.cur_toks, w.editor.cur_line)) t::answer_next_message(ui::Button::ok);
        t::press_key(w.P_prg, ui::keys::down);
    };
    down();
    down();
    ASSERT_EQ(w.editor.cur_line, 3);
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_delln);  // the last line: the cursor moves to the new last line
    EXPECT_EQ(lines(), (Lines{"019", "019"}));
    EXPECT_EQ(w.editor.cur_line, 2);

    // At 2,000 lines a new line is refused.
    w.state.program = Program(Lines(kMaxLines, "019"));
    w.editor.relayout_program();
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_insln);
    EXPECT_EQ(w.state.program.line_count(), kMaxLines);
    EXPECT_EQ(t::messages().back().text, too_many_lines_message());
}

TEST_F(F_multi6Test, TheNameBoxesNameTheVariablesOnTheirButtons) {
    F_multi6& w = open();
    ASSERT_EQ(w.palette.tabs.tab_caption(w.palette.tabs.tab_count() - 1), kVarNamesPage);
    for (int i = 0; i < kScalarCount; ++i) {
        const ui::TextBox& box = *w.T_var[static_cast<std::size_t>(i)];
        EXPECT_EQ(box.text(), default_var_name(i)) << i;
        EXPECT_EQ(w.L_var[static_cast<std::size_t>(i)]->caption(), default_var_name(i) + " :");
    }
    w.palette.tabs.set_tab(w.palette.tabs.tab_count() - 1);
    EXPECT_TRUE(w.T_var[25]->visible());
    EXPECT_TRUE(t::save_png(w, (QCoreApplication::applicationDirPath() + "/strategy_var_names.png").toStdString()));

    // Vc becomes Price1 on button 102, Vq becomes Lot on button 316 only.
    const auto rename = [&](int i, const std::string& name, ui::Button refresh) {
        ui::TextBox& box = *w.T_var[static_cast<std::size_t>(i)];
        box.set_text(name);
        t::answer_next_message(refresh);
        box.on_lost_focus();
    };
    rename(2, "Price1", ui::Button::no);
    EXPECT_EQ(t::messages().back().text, "是否重新整理程式?");
    EXPECT_EQ(w.palette.C_op(102)->caption(), "Price1");
    rename(16, "Lot", ui::Button::yes);
    EXPECT_EQ(w.palette.C_op(316)->caption(), "Lot");
    EXPECT_EQ(w.palette.C_op(317)->caption(), "Vr");
    EXPECT_EQ(w.state.names.scalar[16], "Lot");

    // A refused name keeps the old caption; a new program brings the defaults back.
    rename(3, "MA-5", ui::Button::ok);
    EXPECT_EQ(t::messages().back().text, "變數名稱請勿使用 [-] 字元");
    EXPECT_EQ(w.palette.C_op(103)->caption(), "Vd");
    rename(3, "9", ui::Button::ok);
    EXPECT_EQ(t::messages().back().text, taken_name_message("9"));
    EXPECT_EQ(w.palette.C_op(103)->caption(), "Vd");
    EXPECT_TRUE(w.T_var[3]->has_focus());
    w.T_var[3]->set_text("Vd");
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_new);
    EXPECT_EQ(w.palette.C_op(102)->caption(), "Vc");
    EXPECT_EQ(w.T_var[16]->text(), "Vq");
}

TEST_F(F_multi6Test, ARowRedrawnAfterBackspaceKeepsNoPixelOfTheRemovedText) {
    F_multi6& w = open();
    // Line 1: "If ( And Or Not )"; Backspace takes the last four away again.
    for (int code : {17, 6, 14, 15, 16, 7}) w.C_op_Click(code);
    for (int i = 0; i < 4; ++i) t::press_key(w.P_prg, ui::keys::back);
    EXPECT_EQ(w.state.program.lines(), std::vector<std::string>{"017|006"});
    const std::string png = (QCoreApplication::applicationDirPath() + "/strategy_backspace.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));

    const double left = kRowStartX + w.P_prg.text_width(w.editor.line_rows[0][0]) + 30;
    int stray = 0;
    for (double y = row_text_y(1) - 60; y < row_text_y(3); y += 15)
        for (double x = left; x < 6000; x += 15)
            if (t::pixel(w.P_prg, x, y) != ui::colors::black) ++stray;
    EXPECT_EQ(stray, 0);
    EXPECT_GT(band_pixels(w.P_prg, 1, 3000).lit, 20);
}
