#include "radar/editor/f_multi2.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "common/dialog_protocol.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "platform/paths.h"
#include "radar/editor/editor_fixture.h"
#include "support/data_folder.h"
#include "ui/timer.h"
#include "ui_support/harness.h"

using namespace radar;
namespace t = ui::test;

namespace {

class PickerStub : public ui::Form {
public:
    PickerStub() : ui::Form("F_monview") {}
};

class F_multi2Test : public t::WindowTest {
protected:
    F_multi2Test() {
        register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<PickerStub>("F_monview");
        test::install_test_catalogue();
        common::dialog_vars() = {};
    }

    // The window over a folder whose calendar stock ends on 4 March 2024.
    F_multi2& open() {
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"B30301", 10, 11, 9, 10, 100}, {"B30304", 10, 11, 9, 10.5, 100}});
        return shown();
    }
    F_multi2& shown() {
        auto& w = static_cast<F_multi2&>(ui::show_form("F_multi2"));
        w.Timer1.set_enabled(false);  // the test blinks the cursor itself
        ui::do_events();              // the window becomes active
        return w;
    }

    test_support::DataFolder folder;
};

// Pixels of a screen row's band (less its edges) between two x positions
// that are of colour c, or that are not white.
int band_count(const ui::Canvas& c, int s, double from, double to, std::function<bool(ui::Color)> which) {
    int n = 0;
    for (double y = band_top(s) + 30; y <= band_bottom(s) - 15; y += 15)
        for (double x = from; x < to; x += 15)
            if (which(t::pixel(c, x, y))) ++n;
    return n;
}
bool not_white(ui::Color p) { return p != ui::colors::white; }
// The text colour or a blend of it into white: no red, green and blue alike.
bool teal(ui::Color p) {
    return p != ui::colors::white && ui::green_of(p) == ui::blue_of(p) && ui::red_of(p) < ui::green_of(p);
}
bool reddish(ui::Color p) { return ui::red_of(p) > 200 && ui::green_of(p) < 160 && ui::green_of(p) == ui::blue_of(p); }

}  // namespace

TEST(DateCaption, KeysBecomeTheDatePickersForm) {
    EXPECT_EQ(date_caption_of_key("B30304"), "1130304");
    EXPECT_EQ(date_caption_of_key("A00104"), "1000104");
    EXPECT_EQ(date_caption_of_key("991231"), "991231");
    EXPECT_EQ(date_caption_of_key(" 991231"), "991231");
}

TEST_F(F_multi2Test, OpensReadableWithTheNewestDayAndOneEmptyLine) {
    F_multi2& w = open();
    EXPECT_EQ(w.caption(), "zadu");
    EXPECT_GE(w.client_width(), 19000);
    EXPECT_GE(w.client_height(), 10500);
    EXPECT_NEAR(w.P_prg.width(), 12075, 15);
    EXPECT_NEAR(w.P_prg.height(), 9795, 15);
    EXPECT_FALSE(w.P_tmp.visible());
    EXPECT_NEAR(w.P_tmp.width(), 8115, 15);
    EXPECT_EQ(w.C_date.caption(), "1130304");
    EXPECT_EQ(w.C_date2.caption(), "1130304");
    EXPECT_EQ(w.T_stk0.text(), "1101");
    EXPECT_EQ(w.T_stk1.text(), "9999");
    EXPECT_EQ(w.T_var[0]->text(), "Va");
    EXPECT_EQ(w.T_var[11]->text(), "Vl");
    EXPECT_EQ(w.C_refresh.caption(), "程  式  編  輯  區 - [未命名]");
    EXPECT_FALSE(w.L_hide.visible());
    EXPECT_EQ(w.editor.line_count, 1);
    EXPECT_EQ(w.editor.line_rows[1][0], "  10\u3000");
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(F_multi2Test, WithoutTheDatabaseTheDatesKeepTheirDesignCaptionAfterAMessage) {
    std::filesystem::remove(folder.data() / "user.fan");
    t::answer_next_message(ui::Button::ok);
    F_multi2& w = shown();
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].title, "錯誤");
    EXPECT_NE(t::messages()[0].text.find("931224"), std::string::npos);
    EXPECT_EQ(w.C_date.caption(), "931224");
    EXPECT_EQ(w.editor.line_count, 1);
}

TEST_F(F_multi2Test, TheProgramAreaShowsTheLinesTheShowMarkerInItsColourAndABlinkingCursor) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"017|100|009|0251|021", "024U◎255", "020"}), std::nullopt);
    t::press_key(w.P_prg, ui::keys::end);

    const std::string png = (QCoreApplication::applicationDirPath() + "/radar_f_multi2.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));

    // Rows 1 to 3 carry text in the text colour at the left; row 4 and the right are white.
    for (int s = 1; s <= 3; ++s) EXPECT_GT(band_count(w.P_prg, s, 0, 1500, teal), 10) << s;
    EXPECT_EQ(band_count(w.P_prg, 4, 0, 12000, not_white), 0);
    EXPECT_EQ(band_count(w.P_prg, 1, 6000, 12000, not_white), 0);
    // The marker of the Show line is red, nothing else is.
    const double marker_x = 20 + w.P_prg.text_width("  10\u3000Show [ K線上方 , ");
    EXPECT_GT(band_count(w.P_prg, 2, marker_x, marker_x + 200, reddish), 5);
    EXPECT_EQ(band_count(w.P_prg, 2, 0, marker_x - 30, reddish), 0);
    EXPECT_EQ(band_count(w.P_prg, 1, 0, 12000, reddish), 0);

    // The cursor behind "Then" blinks: dark, then white again.
    const double cx = w.editor.cursor_x - 90, cy = w.editor.cursor_y + 75;
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::white);
    w.Timer1.tick();
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::black);
    w.Timer1.tick();
    EXPECT_EQ(t::pixel(w.P_prg, cx, cy), ui::colors::white);

    // 插入列 in front of line 1 moves the lines down a row.
    t::click(w.C_insln);
    EXPECT_EQ(w.editor.program_lines().size(), 4u);
    EXPECT_GT(band_count(w.P_prg, 4, 0, 1500, teal), 10);
    EXPECT_TRUE(w.P_prg.has_focus());
}

TEST_F(F_multi2Test, VariableNamesAreCheckedWhenTheirBoxIsLeft) {
    F_multi2& w = open();
    w.editor.set_program({"100|008|0251"});

    w.T_var[0]->set_text("Gap");
    t::answer_next_message(ui::Button::no);
    w.T_var_LostFocus(0);
    EXPECT_EQ(t::messages().back().text, "是否重新整理程式?");
    EXPECT_EQ(t::messages().back().title, "注意");
    EXPECT_EQ(w.editor.names.name(0), "Gap");
    EXPECT_EQ(w.editor.line_rows[1][0], "  10\u3000Va\u3000=\u30001\u3000");  // until the next refresh
    t::answer_next_message(ui::Button::yes);
    w.T_var_LostFocus(0);
    EXPECT_EQ(w.editor.line_rows[1][0], "  10\u3000Gap\u3000=\u30001\u3000");
    EXPECT_TRUE(w.P_prg.has_focus());

    w.T_var[1]->set_text("");
    t::answer_next_message(ui::Button::ok);
    w.T_var_LostFocus(1);
    EXPECT_EQ(t::messages().back().text, "變數名稱不可空白");
    EXPECT_EQ(t::messages().back().title, "錯誤");
    EXPECT_EQ(w.T_var[1]->text(), "Vb");
    EXPECT_EQ(w.editor.names.name(1), "Vb");

    // A refused name keeps the focus in its box and the old name in the listing.
    w.T_var[0]->set_text("a b");
    t::answer_next_message(ui::Button::ok);
    w.T_var_LostFocus(0);
    EXPECT_EQ(t::messages().back().text, "變數名稱請勿使用 [ ] 字元");
    EXPECT_EQ(w.editor.names.name(0), "Gap");
    EXPECT_TRUE(w.T_var[0]->has_focus());
    // Leaving the box with a sound name checks it again.
    w.T_var[0]->set_text("Gap2");
    t::answer_next_message(ui::Button::no);
    w.P_prg.set_focus();
    EXPECT_EQ(w.editor.names.name(0), "Gap2");
}

TEST_F(F_multi2Test, DateButtonsTakeThePickedDateButNotDuringARun) {
    F_multi2& w = open();
    w.editor.run_flag = -1;
    t::click(w.C_date);
    EXPECT_TRUE(t::modal_windows().empty());
    EXPECT_TRUE(w.P_prg.has_focus());
    w.editor.run_flag = 0;

    w.T_stk0.set_focus();
    t::press_key(w.T_stk0, ui::keys::enter);
    EXPECT_TRUE(w.P_prg.has_focus());
    EXPECT_EQ(w.T_stk0.text(), "1101");

    t::on_modal("F_monview", [](ui::Form& f) {
        EXPECT_EQ(common::dialog_vars().picker_start, "1130304");  // the picker opens at the button's day
        common::dialog_vars().picked_date = "1130301";
        f.unload();
    });
    t::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1130301");
    t::on_modal("F_monview", [](ui::Form& f) { f.unload(); });  // cancelled
    t::click(w.C_date2);
    EXPECT_EQ(w.C_date2.caption(), "1130304");
    EXPECT_EQ(t::modal_windows().size(), 2u);
}

TEST_F(F_multi2Test, TheRunChecksEveryLineAndListsTheHits) {
    F_multi2& w = open();
    folder.add_stock("1101", "台泥");
    folder.add_day_bars("1101", {{"B30301", 10, 11, 9, 10, 100}, {"B30304", 10, 11, 9, 10.5, 100}});
    // Line 1 is faulty (two "=" outside If) and is reported; the run goes on.
    w.editor.set_program({"100|008|0251|008|0252", "024U◎255"});
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exec);
    EXPECT_EQ(t::messages().back().text, "行號10 程式錯誤!!");
    ASSERT_EQ(w.List1.list_count(), 3);
    EXPECT_EQ(w.List1.list(0), "[1130304] 1101 台泥");
    EXPECT_EQ(w.List1.list(1), "[1130304] 2330 台積電");
    EXPECT_EQ(w.List1.list(2), kEndRow);
    EXPECT_EQ(w.editor.run_flag, 0);
    EXPECT_TRUE(w.C_exec.enabled());
}

// The window lets its events run at a bounded rate during a run, not for
// every stock: the first stock's caption is shown when they first run, and a
// stop pressed then ends the scan after that stock.
TEST_F(F_multi2Test, TheRunShowsItsProgressAndCanBeStoppedFromTheWindow) {
    F_multi2& w = open();
    for (const char* code : {"1101", "1102", "1103"}) {
        folder.add_stock(code, "股" + std::string(code));
        folder.add_day_bars(code, {{"B30301", 10, 11, 9, 10, 100}, {"B30304", 10, 11, 9, 10.5, 100}});
    }
    w.C_date.set_caption("1130304");
    w.editor.set_program({"024U◎255"});
    std::string seen;
    ui::run_later([&] {
        seen = w.L_stk.caption();
        t::click(w.C_stop);
    });
    t::click(w.C_exec);
    EXPECT_EQ(seen, "掃描股票  113/03/04  1101");
    ASSERT_EQ(w.List1.list_count(), 2);
    EXPECT_EQ(w.List1.list(0), "[1130304] 1101 股1101");
    EXPECT_EQ(w.List1.list(1), kEndRow);
    EXPECT_EQ(w.L_stk.caption(), "");
    EXPECT_TRUE(w.C_exec.enabled());

    // The next run scans every stock again.
    t::click(w.C_exec);
    ASSERT_EQ(w.List1.list_count(), 5);
    EXPECT_EQ(w.List1.list(3), "[1130304] 2330 台積電");
}

TEST_F(F_multi2Test, WhatTheRunSkippedIsListedCountedAndWrittenToTheLog) {
    F_multi2& w = open();
    folder.add_stock("1101", "台泥");
    folder.add_day_bars("1101", {{"B30301", 10, 11, 9, 10, 100}, {"B30304", 10, 11, 9, 10.5, 100}});
    const std::filesystem::path log_file = RunFolders::standard().work / kRunLogFile;
    EXPECT_EQ(log_file, folder.data() / kRunWorkFolder / kRunLogFile);  // the data folder's own
    const std::string log_name = platform::shown_path(log_file);        // as the user knows it: "C:\\tovek\\..."
    EXPECT_EQ(log_name.find('/'), std::string::npos) << log_name;
    auto check_told = [&](const std::vector<std::string>& lines) {
        EXPECT_EQ(w.run_log(), lines);
        const auto& m = t::messages().back();
        EXPECT_EQ(m.title, "注意");
        EXPECT_EQ(m.text.find("本次執行略過 " + std::to_string(lines.size()) + " 筆"), 0u) << m.text;
        for (const auto& l : lines) EXPECT_NE(m.text.find(l), std::string::npos) << l;
        EXPECT_NE(m.text.find("完整記錄：" + log_name), std::string::npos);
        EXPECT_EQ(w.L_stk.caption(), "略過 " + std::to_string(lines.size()) + " 筆，詳見記錄檔 " + log_name);
        EXPECT_EQ(common::read_lines(log_file.string()), lines);
    };

    // A list in drive form with two codes that name no stock: both are told,
    // the rest is scanned.
    common::write_stock_list((folder.data() / "mine.sel").string(),
                             {"1101 台泥", "12345 長", "8888 未列", "2330 台積電"});
    w.T_include.set_text("C:\\tovek\\mine.sel");
    w.C_date.set_caption("1130304");
    w.editor.set_program({"024U◎255"});
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exec);
    ASSERT_EQ(w.List1.list_count(), 3);
    EXPECT_EQ(w.List1.list(0), "[1130304] 1101 台泥");
    EXPECT_EQ(w.List1.list(1), "[1130304] 2330 台積電");
    check_told({"12345 不是股票代號，略過", "8888 不在股票名稱表中，略過"});

    // A program caught in a Goto loop is told for each stock, not taken for a stock without a hit.
    w.run.state().max_program_steps = 300;
    w.T_include.set_text("");
    w.editor.set_program({"100|008|0251", "02210"});
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exec);
    EXPECT_EQ(w.List1.list_count(), 1);
    check_told({"[1130304] 1101 程式執行超過 300 行，此股略過", "[1130304] 2330 程式執行超過 300 行，此股略過"});

    // A clean run tells nothing.
    const std::size_t shown = t::messages().size();
    w.editor.set_program({"024U◎255"});
    t::click(w.C_exec);
    EXPECT_EQ(t::messages().size(), shown);
    EXPECT_TRUE(w.run_log().empty());
    EXPECT_EQ(w.L_stk.caption(), "");
}

TEST_F(F_multi2Test, ARowRedrawnAfterBackspaceKeepsNoPixelOfTheRemovedText) {
    F_multi2& w = open();
    // Line 1: "Va = 1 + 2 + 3"; Backspace takes the tokens back to "Va = 1".
    ASSERT_EQ(w.editor.set_program({"100|008|0251|000|0252|000|0253", "100|008|0254"}), std::nullopt);
    t::press_key(w.P_prg, ui::keys::end);
    for (int i = 0; i < 4; ++i) t::press_key(w.P_prg, ui::keys::back);
    EXPECT_EQ(w.editor.program_lines()[0], "100|008|0251");
    const std::string png = (QCoreApplication::applicationDirPath() + "/radar_backspace.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));

    // From the end of what is left, over the whole pitch of row 1 down to the
    // text of row 2, every pixel is white; row 2 still shows its text.
    const double left = 20 + w.P_prg.text_width(w.editor.line_rows[1][0]) + 30;
    int stray = 0;
    for (double y = row_text_y(1) - 60; y < row_text_y(2); y += 15)
        for (double x = left; x < 6000; x += 15)
            if (t::pixel(w.P_prg, x, y) != ui::colors::white) ++stray;
    EXPECT_EQ(stray, 0);
    EXPECT_GT(band_count(w.P_prg, 2, 0, 1500, teal), 10);
    // The band covers the font's full height.
    EXPECT_GE(band_bottom(1, w.P_prg.text_height()) - band_top(1), w.P_prg.text_height());
}

TEST_F(F_multi2Test, TheCursorAtTheLineStartLeavesTheFirstTokenUncovered) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"100|008|0251"}), std::nullopt);
    t::press_key(w.P_prg, ui::keys::home);
    EXPECT_EQ(w.editor.cur_tok, 0);
    const double first = w.editor.cursor_x;  // where "Va" starts
    auto token_pixels = [&] {
        std::vector<ui::Color> px;
        for (double y = row_text_y(1); y < row_text_y(1) + 240; y += 15)
            for (double x = first; x < first + 300; x += 15) px.push_back(t::pixel(w.P_prg, x, y));
        return px;
    };
    const auto before = token_pixels();
    w.Timer1.tick();  // the cursor shows
    EXPECT_EQ(t::pixel(w.P_prg, w.editor.cursor_x - 90, w.editor.cursor_y + 75), ui::colors::black);
    EXPECT_EQ(token_pixels(), before);
}
