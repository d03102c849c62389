#include "strategy/platform/platform_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

using namespace strategy::platform;
namespace t = ui::test;

namespace {

class PlatformWindowTest : public t::WindowTest {
protected:
    test_support::DataFolder folder;
    PlatformWindowTest() { register_windows(); }

    Multi6Platform& open(std::optional<ui::Button> answer = std::nullopt) {
        if (answer) ui::test::answer_next_message(*answer);
        else Multi6Platform::request_quiet_start();
        auto& w = static_cast<Multi6Platform&>(ui::show_form("F_multi6"));
        w.Timer1.set_enabled(false);
        EXPECT_FALSE(w.C_exec.enabled());
        w.Timer3.tick();
        return w;
    }
};

TEST_F(PlatformWindowTest, QuietStartAsksNothingAndShowsTheRunRow) {
    Multi6Platform& w = open();
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(w.m6_open, -1);
    EXPECT_EQ(w.engine.universe.all_stocks_on, -1);
    EXPECT_EQ(w.engine.no_history, -1);
    EXPECT_TRUE(w.C_exec.enabled());
    // The run row stands under the program area, inside the window.
    EXPECT_GE(w.client_height(), w.C_exec.top() + w.C_exec.height());
    EXPECT_GE(w.C_exec.top(), w.C_del.top() + w.C_del.height());
    EXPECT_EQ(w.Cb_fc.list_count(), 7);
    EXPECT_EQ(w.Cb_fc2.list_count(), 36);
    EXPECT_EQ(w.Cb_fc.text(), "最高價");
    EXPECT_TRUE(t::save_png(w, (QCoreApplication::applicationDirPath() + "/strategy_platform.png").toStdString()));
}

TEST_F(PlatformWindowTest, TheHistoryQuestionChoosesTheUniverse) {
    struct Case {
        ui::Button answer;
        int all_stocks, no_history;
    };
    for (const Case& c : {Case{ui::Button::yes, -1, 0}, Case{ui::Button::no, 0, 0}, Case{ui::Button::cancel, -1, -1}}) {
        Multi6Platform& w = open(c.answer);
        ASSERT_FALSE(ui::test::messages().empty());
        EXPECT_EQ(ui::test::messages().back().title, "載入股票歷史K線");
        EXPECT_EQ(w.engine.universe.all_stocks_on, c.all_stocks);
        EXPECT_EQ(w.engine.no_history, c.no_history);
        ui::unload_form("F_multi6");
    }
}

TEST_F(PlatformWindowTest, OptionsAreSavedOnCloseAndRestoredButTheFloatingWindow) {
    {
        Multi6Platform& w = open();
        w.Chk_hide.set_value(1);
        w.Chk_float.set_value(1);
        w.T_sec.set_text("12");
        ASSERT_TRUE(ui::unload_form("F_multi6"));
        EXPECT_EQ(w.m6_open, 0);
    }
    const std::string file = folder.file("multi6.inf").string();
    const std::string text = common::read_text_file(file);
    EXPECT_EQ(text.substr(0, 7), "1\r\n12\r\n");

    Multi6Platform& w = open();
    EXPECT_TRUE(w.Chk_hide.checked());
    EXPECT_FALSE(w.Chk_float.checked());
    EXPECT_EQ(w.T_sec.text(), "12");
    EXPECT_EQ(w.List1.back_color(), ui::colors::black);
    ui::unload_form("F_multi6");

    // Without the two colour lines the defaults apply.
    std::string cut = text.substr(0, text.rfind("\r\n", text.size() - 3) + 2);
    cut = cut.substr(0, cut.rfind("\r\n", cut.size() - 3) + 2);
    common::write_text_file(file, cut);
    Multi6Platform& again = open();
    EXPECT_EQ(again.C_fore.back_color(), strategy::kDefaultPrgTextColor);
    EXPECT_EQ(again.P_prg.back_color(), strategy::kDefaultPrgBackColor);
}

TEST_F(PlatformWindowTest, ScanListFromTheNamedFile) {
    Multi6Platform& w = open();
    fill_list({"2330", "2317"}, ListKind::first, w.engine.universe);
    common::write_stock_list(folder.file("mine.sel").string(), {"2317 鴻海"});
    w.T_include.set_text("mine.sel");
    w.load_include_list();
    EXPECT_EQ(w.engine.universe.include_flags[1], 0);
    EXPECT_EQ(w.engine.universe.include_flags[2], -1);
    EXPECT_TRUE(w.C_exec.enabled());

    ui::test::answer_next_message(ui::Button::ok);
    w.T_include.set_text("gone.sel");
    w.load_include_list();
    EXPECT_EQ(ui::test::messages().back().text, "查無此檔案!!");
    EXPECT_EQ(w.engine.universe.include_flags[2], 0);
    EXPECT_EQ(w.L_msg.caption(), "");
}

}  // namespace
