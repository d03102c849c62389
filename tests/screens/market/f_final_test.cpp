// The closing-quotes window on a small day of the market: opening date,
// cells and colours, limit backgrounds, group jumps, the date pick, the
// quick view and the hand-off to the chart.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "screens/market/f_final.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::market;
using namespace std::chrono;
using ui::test::cell;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);

class FinalTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        folder.add_stock("1101", "台泥");
        folder.add_stock("2330", "台積電");
        folder.add_stock("4105", "東洋", 2);
        folder.add_stock("9901", "其他上市");
        folder.add_stock("9950", "其他上櫃", 2);
        folder.add_stock("000", "加權指數");
        // 2014-03-04 (the 7 % rule): 1101 closes at its limit-up price on a
        // previous close of 56 and touches the limit-down price.
        folder.add_alldata("1101",
                           {{"A30304",
                             57,
                             59.9,
                             52.1,
                             59.9,
                             1500,
                             3.9,
                             {{"ts_today_qty", 1150}, {"ts_last_qty", 1200}, {"f_total", 1234.7}, {"f_rate", 12.5}}}});
        folder.add_alldata("2330", {{"A30303", 99, 101, 98, 100, 900, 1}, {"A30304", 100, 101, 99.5, 100, 800, 0}});
        folder.add_alldata("2331", {{"A30304", 10, 10, 10, 10, 1, -0.3}});
        folder.add_alldata("4105", {{"A30304", 20, 20, 20, 20, 1, 0}});
        folder.add_alldata("9901", {{"A30304", 30, 30, 30, 30, 1, 0}});
        folder.add_alldata("9950", {{"A30304", 40, 40, 40, 40, 1, 0}});
        folder.add_alldata("000", {{"A30304", 8560, 8610, 8500, 8600, 0, 50}});
    }
    F_final& open() {
        auto& w = ui::form<F_final>();
        w.show();
        return w;
    }
    int row_of(F_final& w, const std::string& code) {
        for (int r = 1; r < w.MSF1.rows(); ++r)
            if (cell(w.MSF1, r, 0).substr(0, code.size() + 1) == code + " ") return r;
        return -1;
    }
};

TEST_F(FinalTest, OpensOnTheLatestDayWithColouredQuotesAndLimitBackgrounds) {
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 10125, 15);
    EXPECT_EQ(w.C_date.caption(), "1030304");
    EXPECT_EQ(w.query_key, "A30304");
    ASSERT_EQ(w.MSF1.rows(), 8) << "the header and seven rows in code order";
    EXPECT_EQ(cell(w.MSF1, 0, 0), "股票代號/名稱");
    EXPECT_EQ(cell(w.MSF1, 0, 27), "買賣超");
    EXPECT_EQ(cell(w.MSF1, 1, 0), "000 加權指數");
    EXPECT_EQ(cell(w.MSF1, 2, 0), "1101 台泥");
    EXPECT_EQ(cell(w.MSF1, 4, 0), "2331 ") << "a code without a name row";
    EXPECT_EQ(w.MSF1.cell_back_color(2, 0), ui::RGB(0, 0, 96));

    const int t = 2;  // 1101
    EXPECT_EQ(cell(w.MSF1, t, 4), "59.9");
    EXPECT_EQ(w.MSF1.cell_back_color(t, 4), kRed) << "the close at the limit-up price";
    EXPECT_EQ(w.MSF1.cell_fore_color(t, 4), ui::colors::white);
    EXPECT_EQ(w.MSF1.cell_back_color(t, 3), kGreen) << "the low at the limit-down price";
    EXPECT_EQ(w.MSF1.cell_fore_color(t, 1), kRed) << "an open above the previous close";
    EXPECT_EQ(w.MSF1.cell_back_color(t, 1), 0);
    EXPECT_EQ(cell(w.MSF1, t, 5), "▲3.90");
    EXPECT_EQ(cell(w.MSF1, t, 6), "6.96%");
    EXPECT_EQ(cell(w.MSF1, t, 12), "-50");
    EXPECT_EQ(w.MSF1.cell_fore_color(t, 12), kGreen);
    EXPECT_EQ(cell(w.MSF1, t, 19), "1234");
    EXPECT_EQ(cell(w.MSF1, t, 21), "12.5%");
    EXPECT_EQ(cell(w.MSF1, t, 20), "0");
    EXPECT_EQ(w.MSF1.cell_fore_color(t, 20), 0);

    EXPECT_EQ(w.MSF1.cell_back_color(1, 4), 0) << "an index row has no limit prices";
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 4), kRed);
    EXPECT_EQ(cell(w.MSF1, 3, 5), "0") << "no change: the stored value";
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 1), 0) << "an open equal to the previous close";
    EXPECT_EQ(cell(w.MSF1, 4, 5), "▼0.30");
    EXPECT_EQ(w.MSF1.cell_fore_color(4, 5), kGreen);
    EXPECT_EQ(cell(w.MSF1, 4, 6), "-2.91%");
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_final.png"));
}

TEST_F(FinalTest, GroupButtonsJumpToTheirFirstRowAndForgetGroupsOfAnEarlierDay) {
    for (int code = 1300; code < 1350; ++code) folder.add_alldata(std::to_string(code), {{"A30304", 1, 1, 1, 1, 1}});
    auto& w = open();
    EXPECT_EQ(w.C_fast[12]->caption(), "電子");
    EXPECT_EQ(w.sector_jumps[2].first_row, 3);
    EXPECT_EQ(w.sector_jumps[12].first_row, row_of(w, "2330"));
    EXPECT_EQ(w.sector_jumps[18].first_row, row_of(w, "9901"));
    EXPECT_EQ(w.sector_jumps[37].first_row, row_of(w, "9950")) << "OTC others have their own button";
    EXPECT_EQ(w.sector_jumps[19].first_row, row_of(w, "4105"));

    w.MSF1.set_top_row(1);
    ui::test::click(*w.C_fast[2]);
    EXPECT_EQ(w.MSF1.top_row(), 3);

    ui::test::on_modal(
        "F_monview", [](ui::Form& f) { static_cast<app::F_monview&>(f).MV1.click_day(year_month_day{2014y / 3 / 3}); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1030303");
    EXPECT_EQ(w.query_key, "A30303");
    EXPECT_EQ(w.MSF1.rows(), 58) << "the grid waits for 查詢";
    ui::test::click(w.C_start);
    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "2330 台積電");
    EXPECT_EQ(w.sector_jumps[2].first_row, 0) << "no stock of the group on this day";
    EXPECT_EQ(w.sector_jumps[19].first_row, 0);
    ui::test::click(*w.C_fast[2]);
    EXPECT_EQ(w.MSF1.top_row(), 1);

    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.query_key, "A30303") << "a picker closed without a day changes nothing";
}

TEST_F(FinalTest, ClickOpensTheQuickViewOfSharesAndDoubleClickHandsTheRowToTheChart) {
    auto& w = open();
    common::DialogVars& dv = common::dialog_vars();
    dv.quick_view_stk.clear();
    dv.quick_view_on = false;
    ui::test::click_cell(w.MSF1, 3, 2);
    EXPECT_EQ(dv.quick_view_stk, "") << "quick view off";

    dv.quick_view_on = true;
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_EQ(dv.quick_view_stk, "") << "an index code has three characters";
    ui::test::click_cell(w.MSF1, 3, 2);
    EXPECT_EQ(dv.quick_view_stk, "2330 台積電");
    EXPECT_EQ(dv.quick_view_date, "A30304");
    EXPECT_EQ(w.MSF1.col(), 0);
    dv.quick_view_on = false;

    ui::test::double_click_cell(w.MSF1, 2, 5);
    EXPECT_EQ(common::stock_list().stk_list[0], "1101 台泥");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
    app::shell().pan_command.clear();
}

}  // namespace
