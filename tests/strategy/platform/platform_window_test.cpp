#include "strategy/platform/platform_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "strategy/program/token.h"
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

// Whether the picture holds a pixel of exactly that colour inside a control
// of the back-test area (twips of P_perm, 15 to a pixel at 96 dots an inch).
bool has_colour(const QImage& img, const Multi6Platform& w, const ui::Control& c, ui::Color colour) {
    const int x0 = static_cast<int>((w.P_perm.left() + c.left()) / 15), y0 = static_cast<int>((w.P_perm.top() + c.top()) / 15);
    const int x1 = x0 + static_cast<int>(c.width() / 15), y1 = y0 + static_cast<int>(c.height() / 15);
    const QColor want(ui::red_of(colour), ui::green_of(colour), ui::blue_of(colour));
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
            if (img.pixelColor(x, y) == want) return true;
    return false;
}

TEST_F(PlatformWindowTest, BackTestFillsTheGridFiguresAndMessageLine) {
    Multi6Platform& w = open();
    ui::test::click(w.C_perm);
    // Six day rows from 1070604, close 10 + r; long 2 on the second bar,
    // an exit of 3 refused on the fifth, the 2 sold on the sixth (+4 a share).
    fill_list({"2330"}, ListKind::first, w.engine.universe);
    const int dates[] = {1070604, 1070605, 1070606, 1070607, 1070608, 1070611};
    for (int r = 0; r < 6; ++r) {
        const float c = 10.0f + static_cast<float>(r);
        w.engine.store.rows[1].day.append({dates[r], 0, c, c + 1, c - 1, c, 0, 100});
    }
    const auto when = [](const char* va) { return std::vector<std::string>{"017", "100", "008", std::string("025") + va, "021"}; };
    const std::vector<std::vector<std::string>> lines = {
        {"100", "008", "100", "000", "0251"}, when("2"), {"2501.多單建倉/2/收盤價/進"}, {"020"},
        when("5"), {"2503.多單平倉/3/收盤價/"}, {"020"}, when("6"), {"2503.多單平倉/2/收盤價/出"}, {"020"}};
    std::vector<std::string> joined;
    for (const auto& l : lines) joined.push_back(strategy::join_line_tokens(l));
    w.state.program = strategy::Program(joined);
    w.C_dte1.set_caption("1070605");
    w.engine.run_bar_count = 0;
    w.engine.run_period = 8;
    w.scan_signal("2330");

    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(t::cell(w.MSF1, 0, 6), "獲利");
    EXPECT_EQ(t::cell(w.MSF1, 1, 0), "多單");
    EXPECT_EQ(t::cell(w.MSF1, 1, 1), "1070605");
    EXPECT_EQ(t::cell(w.MSF1, 1, 4), "1070611");
    EXPECT_EQ(t::cell(w.MSF1, 1, 6), "8000");
    EXPECT_EQ(w.L_con[0]->caption(), "8000");
    EXPECT_EQ(w.L_con[8]->caption(), "100.00%");
    EXPECT_TRUE(w.L_err.visible());
    EXPECT_EQ(w.L_err.caption(), "1070608 0多單平倉3口有誤，因部位僅有2口多單!!");
    EXPECT_TRUE(w.C_output.visible());

    const std::string path = (QCoreApplication::applicationDirPath() + "/strategy_back_test.png").toStdString();
    ASSERT_TRUE(t::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    EXPECT_TRUE(has_colour(img, w, *w.L_con[0], ui::RGB(255, 0, 0)));  // net profit in red
    EXPECT_TRUE(has_colour(img, w, *w.L_con[2], ui::RGB(0, 128, 0)));  // gross loss in green
    EXPECT_FALSE(has_colour(img, w, *w.L_con[2], ui::RGB(255, 0, 0)));
    EXPECT_TRUE(has_colour(img, w, w.L_err, ui::RGB(255, 0, 0)));

    // A second back-test clears the message line and the grid.
    w.state.program = strategy::Program(std::vector<std::string>{strategy::join_line_tokens({"100", "008", "0251"})});
    w.engine.run_bar_count = 0;
    w.scan_signal("2330");
    EXPECT_EQ(w.MSF1.rows(), 1);
    EXPECT_FALSE(w.L_err.visible());
    EXPECT_EQ(w.L_con[8]->caption(), "0.00%");

    // 開始回測 refuses a three-digit code and a reversed range.
    for (const auto& [code, start, message] : {std::tuple{"000", "1070101", "沒有輸入股票代號!"},
                                               std::tuple{"2330", "1070626", "回測範圍錯誤!"}}) {
        ui::test::answer_next_message(ui::Button::ok);
        w.T_stk.set_text(code);
        w.C_dte1.set_caption(start);
        ui::test::click(w.C_start);
        EXPECT_EQ(ui::test::messages().back().text, message);
    }
}

}  // namespace
