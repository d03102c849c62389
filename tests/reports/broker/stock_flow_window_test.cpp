// The stock broker-flow window over a small fixture: the query, the broker
// list, the panes (probed by pixel and pictured into the build tree), the
// base-day buttons, the mouse read-out and a rejected entry.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/windows.h"
#include "chart/chart_state.h"
#include "reports/broker/f_mio_sn.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::broker {
namespace {

class StockFlowWindowTest : public ui::test::WindowTest {
protected:
    StockFlowWindowTest() {
        app::register_windows();
        register_windows();
        chart::chart_state().detail_stk.clear();
        folder.add_stock("1101", "台泥");
        folder.add_stock("1102", "亞泥");
        for (auto [n, name] : {std::pair{1, "元大"}, {2, "凱基"}})
            folder.insert(db::Database::mio, "mname", {{"m_no", n}, {"m_name", name}});
        folder.create_code_table(db::CodeTable::stk_broker, "2330");
        folder.create_code_table(db::CodeTable::stk_broker, "1101");
        std::vector<test_support::day_bar> bars;
        for (int i = 0; i < 5; ++i) {
            folder.insert(db::Database::mio, "2330", {{"stk_date", days[i]}, {"m_no", 1}});
            // Rising red candles, the newest 10 -> 12 with high 13 and low 9.
            bars.push_back({days[i], 10, 13, 9, i == 2 ? 10.0 : 12.0, 100.0 * (i + 1), 0.5});
            net(days[i], 1, 100, 0);
            net(days[i], 2, 0, 30);
            net(days[i], 5, 10, 0);  // a broker without a name
        }
        folder.add_day_bars("1101", bars);
        folder.add_day_bars("1102", {{days[4], 20, 21, 19, 20, 50}});
    }
    ~StockFlowWindowTest() override { chart::chart_state().detail_stk.clear(); }

    void net(const std::string& d, int m_no, double buy, double sale) {
        folder.insert(db::Database::mio, "1101",
                      {{"stk_date", d}, {"m_no", m_no}, {"m_buy", buy}, {"m_sale", sale}, {"m_diff", buy - sale}});
    }
    F_mio_sn& query(const std::string& entry) {
        auto& w = static_cast<F_mio_sn&>(ui::show_form("F_mio_sn"));
        w.T_stkno.set_text(entry);
        ui::test::click(w.C_start);
        return w;
    }
    // x in the pane of day slot k's candle middle.
    static double slot_x(int k) { return std::round((k - 1) * 236.625 + 50) + 80; }
    // x of day slot k's wick.
    static double wick_x(int k) { return std::round((k - 1) * 236.625 + 50) + 0.35 * 236.625; }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> days = test_support::weekday_keys({2024, 12, 2}, 5);
};

TEST_F(StockFlowWindowTest, QueryDrawsTheStockAndItsBrokers) {
    auto& w = query("1101");
    EXPECT_EQ(w.caption(), "股票別券商進出");
    EXPECT_NEAR(w.client_width(), 11970, 15);
    EXPECT_NEAR(w.client_height(), 10155, 15);
    EXPECT_EQ(w.L_stkno.caption(), "1101 台泥");
    ASSERT_EQ(w.List1.list_count(), 3);
    EXPECT_EQ(w.List1.list(0), "元大");
    EXPECT_EQ(w.List1.list(2), "5");  // listed by its number, not ending the list
    EXPECT_EQ(w.List1.list_index(), 0);
    EXPECT_EQ(w.L_mname.caption(), "元大");
    EXPECT_EQ(w.L_stk_date.caption(), "日　期: 113/12/06");
    EXPECT_EQ(w.L_stk_c.caption(), "收盤價: 12.00");
    EXPECT_EQ(w.L_stk_diff.caption(), "差　異: +0.50");
    EXPECT_EQ(w.L_stk_qty.caption(), "成交量: 500");
    // Base day 30 lies before the data: the running net of day 40 is 500.
    EXPECT_EQ(w.L_total.caption(), "參考量: 500");
    EXPECT_EQ(w.L_sqty.caption(), "差　異: +100");
    EXPECT_EQ(w.C_z[30]->back_color(), ui::RGB(255, 0, 0));

    // The newest candle red on black, the flat one light yellow, volume bars.
    const double y11 = 3375 - (11 - 8.7) * 3375 / (4 * 1.15);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, slot_x(40), y11), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::test::pixel(w.P_main_m, wick_x(38), 3375 - (10 - 8.7) * 3375 / 4.6 + 60), ui::RGB(255, 255, 192));
    EXPECT_EQ(ui::test::pixel(w.P_main_m, slot_x(35), y11 + 60), ui::colors::black);
    EXPECT_EQ(ui::test::pixel(w.P_qty_m, slot_x(40), 855 - 100), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::test::pixel(w.P_qty_m, slot_x(38), 855 - 100), ui::RGB(128, 128, 128));
    // The broker pane: an orange bought bar on day 40 above the blue zero line.
    const double zero = static_cast<double>(w.sn_scale_.zero_y);
    EXPECT_EQ(ui::test::pixel(w.P_sn_m, 237 * 40 - 100, zero - 60), ui::RGB(250, 180, 60));
    EXPECT_EQ(ui::test::pixel(w.P_sn_m, 60, zero), ui::RGB(0, 0, 255));

    const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + "broker_stock_flow.png";
    EXPECT_TRUE(ui::test::save_png(w, path));

    // The selling broker: a green bar below the zero line.
    ui::test::choose(w.List1, 1);
    EXPECT_EQ(w.L_mname.caption(), "凱基");
    EXPECT_EQ(w.L_sqty.caption(), "差　異: -30");
    EXPECT_EQ(ui::test::pixel(w.P_sn_m, 237 * 40 - 100, zero + 100), ui::RGB(0, 128, 0));

    // Re-based on day 40 every line ends on the zero line; the texts stay.
    ui::test::click(*w.C_z[40]);
    EXPECT_EQ(w.C_z[30]->back_color(), ui::RGB(255, 255, 0));
    EXPECT_EQ(w.sn_base_day, 40);
    EXPECT_EQ(w.sn_net[1][40], 0);
    EXPECT_EQ(w.sn_net[1][39], -100);
    EXPECT_EQ(w.L_sqty.caption(), "差　異: -30");

    // The mouse over day slot 39 reads that day out; slot 1 empties L_sqty.
    ui::test::mouse_move(w.P_qty_m, 50 + 38 * 236 + 10, 100);
    EXPECT_EQ(w.sn_cursor_x, 38 * 236 + 168);
    EXPECT_EQ(w.L_stk_date.caption(), "日　期: 113/12/05");
    EXPECT_EQ(w.L_total.caption(), "參考量: 30");
    ui::test::mouse_move(w.P_sn_m, 60, 100);
    EXPECT_EQ(w.L_sqty.caption(), "");
}

TEST_F(StockFlowWindowTest, ANewStockClearsTheOldCandlesAndBrokers) {
    auto& w = query("1101");
    w.T_stkno.set_text("亞");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "股票代號錯誤!!");
    EXPECT_EQ(ui::test::messages()[0].title, "錯誤訊息");
    EXPECT_EQ(w.L_stkno.caption(), "1101 台泥");
    EXPECT_TRUE(w.C_start.enabled());

    w.T_stkno.set_text("亞泥");  // a stock without broker rows and with one day
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_stkno.caption(), "1102 亞泥");
    EXPECT_EQ(w.List1.list_count(), 0);
    EXPECT_TRUE(w.sn_days[39].date.empty());
    EXPECT_EQ(ui::test::pixel(w.P_main_m, slot_x(39), 3375 / 2), ui::colors::black);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, wick_x(40), 3375 / 2 + 200), ui::RGB(255, 255, 192));
    EXPECT_EQ(w.L_mname.caption(), "");
    ui::test::mouse_move(w.P_sn_m, 5000, 100);  // no broker: the line moves, nothing else
    EXPECT_EQ(w.L_total.caption(), "");
}

TEST_F(StockFlowWindowTest, OpensOnTheHandedStockAndKeepsAChosenBaseDay) {
    chart::chart_state().detail_stk = "1101";
    auto& w = static_cast<F_mio_sn&>(ui::show_form("F_mio_sn"));
    EXPECT_TRUE(w.sn_loaded);
    EXPECT_EQ(w.T_stkno.text(), "1101");
    EXPECT_EQ(w.List1.list_count(), 3);
    ui::test::click(*w.C_z[1]);
    EXPECT_EQ(w.sn_net[1][1], 0);
    EXPECT_EQ(w.sn_net[1][40], 500);
}

}  // namespace
}  // namespace reports::broker
