// The alert radar day list driven headless on the fixture.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "screens/alert_radar/alert_radar_fixture.h"
#include "screens/alert_radar/f_day_sugest.h"
#include "screens/alert_radar/f_sugest.h"

namespace {

using namespace screens::alert_radar;
using alert_radar_test::AlertRadarTest;

class DaySugestTest : public AlertRadarTest {
protected:
    F_day_sugest& open() {
        auto& w = ui::form<F_day_sugest>();
        w.show();
        return w;
    }
    static std::string history_stock() {
        auto* h = ui::find_form<F_sugest>();
        return h ? h->L_stk.caption() : "(closed)";
    }
};

TEST_F(DaySugestTest, ListsTheLatestDaysAlertsInCodeOrderOverThirtyRows) {
    add_alert("2330", keys[99], 3, "突破.觀察");
    add_alert("9999", keys[99], 1, "無名");
    add_alert("1101", keys[99], 0, "整理");
    add_alert("2317", keys[98], 2, "前一日");
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 10335, 15);
    EXPECT_NEAR(w.MSF1.width(), 9855, 15);
    EXPECT_EQ(w.list_date, "A70521");
    EXPECT_EQ(w.C_date.caption(), "1070521");
    EXPECT_EQ(w.L_date.caption(), "107/05/21 個股雷達預警");

    EXPECT_EQ(w.caption(), "個股預警雷達");

    const ui::Grid& g = w.MSF1;
    EXPECT_EQ(g.left_col(), 0);  // the stock column is in view
    ASSERT_EQ(g.rows(), 31);
    EXPECT_EQ(g.text_matrix(0, 0), "股　　票");
    EXPECT_EQ(g.text_matrix(0, 2), "操　作　建　議");
    EXPECT_EQ(g.cell_back_color(0, 1), ui::RGB(80, 80, 150));
    const char* expected[][3] = {
        {"1101 台泥", "", "整理"}, {"2330 台積電", "☆☆☆", "突破.觀察"}, {"9999 ", "☆", "無名"}};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g.text_matrix(r, c), expected[r - 1][c]) << r << "," << c;
        EXPECT_NEAR(g.row_height(r), 300, 15);
    }
    EXPECT_EQ(g.cell_back_color(2, 0), ui::RGB(128, 128, 255));
    EXPECT_EQ(g.cell_fore_color(2, 0), ui::colors::white);
    EXPECT_EQ(g.cell_fore_color(2, 1), ui::RGB(224, 0, 0));
    EXPECT_EQ(g.cell_fore_color(2, 2), ui::RGB(0, 64, 128));
    EXPECT_NEAR(g.row_height(4), 310, 15);
    EXPECT_NEAR(g.row_height(30), 310, 15);
    EXPECT_EQ(g.text_matrix(4, 0), "");
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_day_sugest.png"));
}

TEST_F(DaySugestTest, TheDateButtonChangesTheDayOnlyWhenADayIsPicked) {
    for (int i = 0; i < 45; ++i) add_alert(std::to_string(1000 + i), keys[98], 1, "x");
    auto& w = open();
    EXPECT_EQ(w.MSF1.rows(), 31);  // no alert on the latest day: 30 empty rows

    pick_date("1070518");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.list_date, "A70518");
    EXPECT_EQ(w.shown_date, "1070518");
    EXPECT_EQ(w.MSF1.rows(), 46);
    EXPECT_EQ(w.MSF1.text_matrix(45, 0), "1044 ");
    EXPECT_NEAR(w.MSF1.row_height(45), 300, 15);

    pick_date("");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.list_date, "A70518");
    EXPECT_EQ(w.MSF1.rows(), 46);

    pick_date("930527");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.list_date, "930527");
    EXPECT_EQ(w.C_date.caption(), "930527");
    EXPECT_EQ(w.L_date.caption(), "93/05/27 個股雷達預警");
    EXPECT_EQ(w.MSF1.rows(), 31);
}

TEST_F(DaySugestTest, ARowOrATypedCodeOpensTheHistoryAnewOnTheListsDay) {
    add_alert("1101", keys[50], 1, "a");
    add_alert("2330", keys[50], 2, "b");
    add_alert("9999", keys[50], 1, "c");
    auto& w = open();
    pick_date("1070313");
    ui::test::click(w.C_date);

    ui::test::click_cell(w.MSF1, 2, 2);
    EXPECT_EQ(history_stock(), "2330 台積電");
    EXPECT_EQ(app::shell().sugest_date, keys[50]);
    EXPECT_EQ(ui::find_form<F_sugest>()->L_date.caption(), "107/03/13");
    ui::test::click_cell(w.MSF1, 1, 1);
    EXPECT_EQ(history_stock(), "1101 台泥");

    // A filler row does nothing; a code that stkname does not list is refused.
    ui::unload_form("F_sugest");
    ui::test::click_cell(w.MSF1, 10, 0);
    EXPECT_EQ(history_stock(), "(closed)");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click_cell(w.MSF1, 3, 0);
    EXPECT_EQ(ui::test::messages().back().text, "股票代號錯誤!!");
    EXPECT_EQ(history_stock(), "(closed)");

    for (const char* bad : {"9999", "2330;", ""}) {
        ui::test::answer_next_message(ui::Button::ok);
        w.T_stkno.set_text(bad);
        ui::test::click(w.C_start);
        EXPECT_EQ(ui::test::messages().back().title, "注意") << bad;
        EXPECT_TRUE(w.C_start.enabled());
        EXPECT_EQ(history_stock(), "(closed)");
    }
    pick_stock("2330  台積電");
    ui::test::click(w.C_find);
    EXPECT_EQ(w.T_stkno.text(), "2330");
    ui::test::type(w.T_stkno, "\r");
    EXPECT_EQ(history_stock(), "2330 台積電");
    EXPECT_EQ(app::shell().sugest_date, keys[50]);
}

}  // namespace
