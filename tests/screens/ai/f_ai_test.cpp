// The AI pick lists over a real picks server.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/shell_state.h"
#include "common/stock_list.h"
#include "screens/ai/f_ai.h"
#include "screens/remote_fixture.h"
#include "screens/windows.h"
#include "ui/dialogs.h"

namespace {

using screens::ai::F_ai;
using screens::ai::F_ai2;

class AiListTest : public screens_test::RemotePicksTest {
protected:
    void SetUp() override {
        RemotePicksTest::SetUp();
        screens::register_windows();
        platform.clock.set(2024, 3, 4, 10);
        folder.add_stock("2330", "台積電");
        folder.add_stock("2603", "長榮");
    }
};

TEST_F(AiListTest, OpensAtItsSizeWithBothSidesAndThePicturePlacesTheBandsAndLines) {
    add_pick("dbo.ai", "20240304", "2330", 1, 583.5, 560);
    add_pick("dbo.ai", "20240301", "1101", 1, 40.5, 39);
    add_pick("dbo.ai", "20240304", "2603", -1, 200, 210);
    add_pick("dbo.ai", "20240304", "2454", -1, 1200, 1250, "Y");
    add_pick("dbo.ai2", "20240304", "3008", 1, 2000, 1900);
    auto& w = ui::form<F_ai>();
    w.show();
    EXPECT_EQ(w.caption(), "AI智慧選股一覽表 (快按兩下個股可顯示K線圖)");
    EXPECT_NEAR(w.client_width(), 11070, 15);
    EXPECT_NEAR(w.client_height(), 3255, 15);
    ASSERT_EQ(w.List1.list_count(), 2);
    EXPECT_EQ(w.List1.list(0), "20240304  2330  台積電   583.5     560       ");
    EXPECT_EQ(w.List1.list(1), "20240301  1101      40.5      39       ");
    ASSERT_EQ(w.List2.list_count(), 1) << "a closed pick is not listed";

    const std::string path = (QCoreApplication::applicationDirPath() + "/screens_f_ai.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto px = [](double twips) { return ui::twips_to_pixels(twips); };
    // The dark-red band over the left half, the green one over the right.
    EXPECT_EQ(img.pixelColor(px(4800), px(40)), QColor(192, 0, 0));
    EXPECT_EQ(img.pixelColor(px(10600), px(40)), QColor(0, 128, 0));
    // The lists' text stands in their top rows, not below the second line.
    const auto has_dark = [&](double x0, double x1, double y0, double y1) {
        for (int x = px(x0); x < px(x1); ++x)
            for (int y = px(y0); y < px(y1); ++y)
                if (img.pixelColor(x, y).lightness() < 100) return true;
        return false;
    };
    EXPECT_TRUE(has_dark(60, 3000, 620, 1100)) << "long lines";
    EXPECT_TRUE(has_dark(5600, 8000, 620, 900)) << "the short line";
    EXPECT_FALSE(has_dark(5600, 10900, 1300, 2900)) << "nothing below the one short line";

    auto& weekly = ui::form<F_ai2>();
    weekly.show();
    ASSERT_EQ(weekly.List1.list_count(), 1);
    EXPECT_EQ(weekly.List1.list(0).substr(0, 14), "20240304  3008");
}

TEST_F(AiListTest, ARefreshMarksANewPickOfTheDayAndSoundsOnceThenHandsAndExportsTheListedStocks) {
    add_pick("dbo.ai", "20240304", "2330", 1, 583.5, 560);
    add_pick("dbo.ai", "20240301", "1101", 1, 40.5, 39);
    add_pick("dbo.ai", "20240305", "9999", 1, 10, 9);
    auto& w = ui::form<F_ai>();
    w.show();
    ASSERT_EQ(w.List1.list_count(), 3);
    ui::test::click(w.Chk_alm);
    ui::test::click(w.Chk_renew);
    EXPECT_EQ(w.Timer1.interval(), 30000);
    EXPECT_EQ(w.List1.list_count(), 3) << "ticking does not load at once";

    add_pick("dbo.ai", "20240304", "2603", 1, 200, 190);
    w.Timer1.tick();
    ASSERT_EQ(w.List1.list_count(), 3) << "the day's two, then the kept older one; the later-dated pick is gone";
    EXPECT_TRUE(w.List1.list(0).ends_with("2330  台積電   583.5     560       "));
    EXPECT_TRUE(w.List1.list(1).ends_with("       *****"));
    EXPECT_EQ(w.List1.list(2).substr(0, 14), "20240301  1101");
    ASSERT_EQ(platform.desktop.played.size(), 1u);
    EXPECT_EQ(platform.desktop.played[0].filename(), "CHARGE.WAV");
    w.Timer1.tick();
    EXPECT_FALSE(w.List1.list(1).ends_with("*****"));
    EXPECT_EQ(platform.desktop.played.size(), 1u);

    // A double-click on the older pick below the day's hands exactly that one.
    ui::test::choose(w.List1, 2);
    w.List1.on_dbl_click();
    EXPECT_EQ(common::stock_list().stk_list[0], "1101  ");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    common::stock_list().stk_list[1401] = "keep";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_exp[0]);
    const auto& list = common::stock_list().stk_list;
    EXPECT_EQ(list[1], "2330 台積電");
    EXPECT_EQ(list[2], "2603 長榮");
    EXPECT_EQ(list[3], "1101 ");
    EXPECT_EQ(list[0], list[1]);
    EXPECT_TRUE(list[4].empty());
    EXPECT_EQ(list[1401], "keep");
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_exp[1]);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    EXPECT_EQ(list[1], "2330 台積電") << "an empty side exports nothing";
}

TEST_F(AiListTest, AnExportWritesAtMostTwoHundredStocks) {
    for (int i = 0; i < 250; ++i) add_pick("dbo.ai", "20240301", std::to_string(4000 + i).c_str(), -1, 10, 11);
    auto& w = ui::form<F_ai>();
    w.show();
    ASSERT_EQ(w.List2.list_count(), 250);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_exp[1]);
    const auto& list = common::stock_list().stk_list;
    EXPECT_EQ(list[200], "4199 ");
    for (int i = 201; i <= 1400; ++i) ASSERT_TRUE(list[static_cast<std::size_t>(i)].empty()) << i;
}

TEST_F(AiListTest, AnUnreachableServerIsShownInTheCaptionAndTheWindowStaysUsable) {
    remote::ServerSettings s = pg().settings(remote::Server::picks);
    s.port = 1;
    remote::save_server_settings(folder.file(remote::settings_file_name), {s});
    auto& w = ui::form<F_ai>();
    w.show();
    EXPECT_NE(w.caption().find("選股主機傳輸異常"), std::string::npos) << w.caption();
    EXPECT_EQ(w.List1.list_count(), 0);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_exp[0]);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
}

}  // namespace
