// The broker list and group windows over a small fixture: what each opens
// on, its queries and messages, the hand-over from the ranking to the
// member quotes, and pictures of the windows with probes of their cells.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "reports/broker/broker_state.h"
#include "reports/broker/f_big_mio.h"
#include "reports/broker/f_cept_arg.h"
#include "reports/broker/f_cept_dtl.h"
#include "reports/broker/f_day_mio.h"
#include "reports/broker/f_mio10buy.h"
#include "reports/frame/report_window_probe.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::broker {
namespace {

using ui::test::cell;
constexpr const char* kDay = "B31220";
constexpr const char* kDayBefore = "B31219";

// The picture of a window in the test folder, its pixels by twips.
test::WindowPicture picture(ui::Form& w, const std::string& file) {
    const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + file;
    EXPECT_TRUE(ui::test::save_png(w, path));
    return test::WindowPicture(path);
}

// A point of a cell of a grid placed in its window, in twips: near its
// left edge (or its right edge, clear of a left-aligned text), half-way down.
std::pair<double, double> cell_point(const ui::Grid& g, int row, int col, bool right = false) {
    double x = g.left() + 15, y = g.top() + 15;
    for (int c = 0; c < col; ++c) x += g.col_width(c);
    for (int r = 0; r < row; ++r) y += g.row_height(r);
    return {right ? x + g.col_width(col) - 60 : x + 60, y + g.row_height(row) / 2};
}

bool reddish(ui::Color c) { return ui::red_of(c) > 180 && ui::green_of(c) < 90 && ui::blue_of(c) < 90; }

class BrokerWindowsTest : public ui::test::WindowTest {
protected:
    BrokerWindowsTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        broker_flow_state() = BrokerFlowState{};
        folder.add_stock("1101", "台泥", 1);
        folder.add_stock("1102", "亞泥", 1);
        folder.add_stock("6488", "環球晶", 2);
        for (auto [n, name] : {std::pair{1, "元大"}, {2, "凱基"}, {3, "富邦"}})
            folder.insert(db::Database::mio, "mname", {{"m_no", n}, {"m_name", name}});
        auto mdiff = [this](const char* day, const char* code, int m_no, double d1) {
            folder.insert(db::Database::mio, "mdiff",
                          {{"stk_date", day},
                           {"stk_no", code},
                           {"m_no", m_no},
                           {"diff_1", d1},
                           {"diff_3", d1 * 2},
                           {"ma10", 1000.0}});
        };
        mdiff(kDay, "1101", 1, 250);
        mdiff(kDay, "1101", 3, -120);
        mdiff(kDay, "1102", 2, 40);
        mdiff(kDay, "6488", 1, -30);
        mdiff(kDayBefore, "1102", 3, 77);
    }
    ~BrokerWindowsTest() override {
        common::dialog_vars() = common::DialogVars{};
        broker_flow_state() = BrokerFlowState{};
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(BrokerWindowsTest, MainBrokersOpensOnTheNewestDayAndIsPictured) {
    auto& w = static_cast<F_big_mio&>(ui::show_form("F_big_mio"));
    EXPECT_EQ(w.caption(), "主力券商積極買賣超");
    EXPECT_NEAR(w.client_width(), 14805, 15);
    EXPECT_NEAR(w.client_height(), 9660, 15);
    ASSERT_EQ(w.Cb_date.list_count(), 2);
    EXPECT_EQ(w.Cb_date.text(), kDay);
    EXPECT_EQ(w.L_sn.caption(), "113/12/20 主力券商積極買賣超");
    ASSERT_EQ(w.MSF1.rows(), 4);
    EXPECT_EQ(cell(w.MSF1, 0, 0), "上市股票");
    EXPECT_EQ(cell(w.MSF2, 0, 0), "上櫃股票");
    EXPECT_EQ(cell(w.MSF1, 1, 0), "1101 台泥");
    EXPECT_EQ(cell(w.MSF1, 2, 1), "富邦");
    EXPECT_EQ(cell(w.MSF1, 1, 3), "25%");
    EXPECT_EQ(cell(w.MSF2, 1, 2), "-30");
    EXPECT_EQ(w.MSF1.row_height(0), 270);
    EXPECT_EQ(w.MSF1.cell_alignment(1, 2), ui::CellAlign::right_center);
    EXPECT_TRUE(w.MSF1.text_fits(6, "10日均量"));

    const auto pic = picture(w, "broker_main_list.png");
    ASSERT_FALSE(pic.img.isNull());
    auto at = [&pic](const ui::Grid& g, int r, int c, bool right = false) {
        const auto [x, y] = cell_point(g, r, c, right);
        return pic.px(x, y);
    };
    EXPECT_EQ(at(w.MSF1, 0, 2), ui::RGB(255, 0, 255));      // 1日 header
    EXPECT_EQ(at(w.MSF2, 0, 6), ui::RGB(0, 0, 128));        // 10日均量 header
    EXPECT_EQ(at(w.MSF1, 1, 0, true), ui::RGB(255, 0, 0));  // head row of 1101: white on red
    EXPECT_EQ(at(w.MSF1, 2, 0, true), ui::colors::white);   // its second broker: red on white
    const auto [x, y] = cell_point(w.MSF1, 2, 0);
    EXPECT_TRUE(pic.has_ink(x - 45, y - 150, w.MSF1.col_width(0), reddish));
    EXPECT_EQ(pic.px(7400, 9600), ui::RGB(0, 0, 128));  // the navy window below the lists

    // Another date and the broker ordering apply at "查詢".
    ui::test::choose(w.Cb_date, 1);
    ui::test::click(w.Option2);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "1101 台泥");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_sn.caption(), "113/12/19 主力券商積極買賣超");
    EXPECT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "1102 亞泥");
    EXPECT_EQ(w.MSF2.rows(), 1);
    EXPECT_TRUE(w.C_start.enabled());
}

TEST_F(BrokerWindowsTest, BrokerDealingsNeedsAKnownBroker) {
    auto mio = folder.open(db::Database::mio);
    db::create_code_table(mio, db::CodeTable::broker_day, "sn2");
    folder.insert(db::Database::mio, "sn2",
                  {{"stk_date", kDay}, {"stk_no", "1101"}, {"m_buy", 50.0}, {"m_sale", 20.0}, {"m_diff", 30.0}});
    folder.insert(db::Database::mio, "sn2",
                  {{"stk_date", kDay}, {"stk_no", "6488"}, {"m_buy", 0.0}, {"m_sale", 20.0}, {"m_diff", -20.0}});
    auto& w = static_cast<F_day_mio&>(ui::show_form("F_day_mio"));
    EXPECT_NEAR(w.client_width(), 9495, 15);
    EXPECT_EQ(w.MSF1.rows(), 39);
    EXPECT_EQ(w.Cb_sn.list_count(), 3);
    EXPECT_EQ(w.Cb_sn.list_index(), -1);
    EXPECT_EQ(cell(w.MSF2, 0, 3), "賣超");

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "券商名稱錯誤");
    EXPECT_EQ(ui::test::messages()[0].title, "錯誤訊息");
    EXPECT_TRUE(w.C_start.enabled());

    ui::test::choose(w.Cb_sn, 1);
    ui::test::choose(w.Cb_date, 0);
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_sn.caption(), "B31220 凱基");
    EXPECT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(cell(w.MSF1, 1, 3), "30");
    EXPECT_EQ(cell(w.MSF2, 1, 0), "6488 環球晶");
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 3), ui::RGB(0, 128, 0));
    const auto pic = picture(w, "broker_day_list.png");
    EXPECT_EQ(pic.px(cell_point(w.MSF2, 0, 1).first, cell_point(w.MSF2, 0, 1).second), ui::RGB(0, 128, 0));
}

TEST_F(BrokerWindowsTest, TenDayListRequeriesOnEachOrdering) {
    for (auto [code, m_no, gain] : {std::tuple{"1101", 1, 5.0}, {"1102", 2, -2.0}}) {
        folder.insert(db::Database::mio, "mio10buy",
                      {{"stk_date", kDay},
                       {"stk_no", code},
                       {"m_no", m_no},
                       {"k_buy", 10.0},
                       {"avg_buy", 45.5},
                       {"buy_rate", 1.0},
                       {"gain_rate", gain}});
    }
    auto& w = static_cast<F_mio10buy&>(ui::show_form("F_mio10buy"));
    EXPECT_NEAR(w.client_width(), 8775, 15);
    EXPECT_EQ(w.L_sn.caption(), "113/12/20");
    EXPECT_EQ(cell(w.MSF1, 1, 0), "1101 台泥");
    EXPECT_EQ(cell(w.MSF1, 1, 3), "45.50");
    ui::test::click(w.Option4);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "1102 亞泥");
    EXPECT_EQ(cell(w.MSF1, 1, 7), "-2%");
    const auto pic = picture(w, "broker_ten_day_list.png");
    EXPECT_EQ(pic.px(cell_point(w.MSF1, 1, 0, true).first, cell_point(w.MSF1, 1, 0).second), ui::RGB(255, 0, 0));
}

TEST_F(BrokerWindowsTest, AMissingBrokerDatabaseIsReportedAndLeavesEmptyLists) {
    db::close_connections_to(folder.file("mio.fan"));
    std::filesystem::remove(folder.file("mio.fan"));
    ui::test::answer_next_message(ui::Button::ok);  // the load
    ui::test::answer_next_message(ui::Button::ok);  // the first query
    auto& w = static_cast<F_big_mio&>(ui::show_form("F_big_mio"));
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[1].title, "錯誤訊息");
    EXPECT_EQ(w.Cb_date.list_count(), 0);
    EXPECT_EQ(w.MSF1.rows(), 1);
    EXPECT_EQ(cell(w.MSF1, 0, 0), "上市股票");
    EXPECT_TRUE(w.MSF1.visible());
    EXPECT_TRUE(w.C_start.enabled());
}

class GroupWindowsTest : public BrokerWindowsTest {
protected:
    GroupWindowsTest() {
        folder.add_day_bars("2330", {{kDayBefore, 500, 500, 500, 500, 1, 0}, {kDay, 500, 500, 500, 505, 1, 5}});
        auto group = [this](const char* day, const char* name, const char* kind, double avg) {
            folder.insert(db::Database::user, "cept_arg",
                          {{"stk_date", day},
                           {"cept_name", name},
                           {"kind", kind},
                           {"ttl", 3.0},
                           {"up", 2.0},
                           {"even", 0.0},
                           {"down", 1.0},
                           {"g_avg", avg}});
        };
        group(kDay, "水泥類", "S", 2.5);
        group(kDay, "台塑集團", "G", -1.5);
        group(kDayBefore, "鋼鐵類", "S", 1.0);
        folder.add_day_bars("1101", {{kDay, 10, 11, 9.5, 11, 500, 1}, {kDayBefore, 9, 10, 9, 10, 400, 0.5}});
        folder.add_day_bars("1102", {{kDay, 20, 20, 19.5, 19.6, 300, -0.4}});
    }
};

TEST_F(GroupWindowsTest, RankingOpensOnTheLatestDayAndHandsTheShownDay) {
    auto& w = static_cast<F_cept_arg&>(ui::show_form("F_cept_arg"));
    EXPECT_NEAR(w.client_width(), 14160, 15);
    EXPECT_EQ(w.C_date.caption(), "1131220");
    EXPECT_EQ(w.L_date.caption(), "113/12/20");
    EXPECT_EQ(w.Cb1.text(), "1");
    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(cell(w.MSF1, 1, 1), "水泥類");
    EXPECT_EQ(cell(w.MSF1, 1, 6), "2.50%");
    EXPECT_EQ(cell(w.MSF2, 0, 6), "跌幅");
    EXPECT_EQ(cell(w.MSF2, 1, 1), "台塑集團");

    // No kind ticked: the message alone.
    for (auto& c : w.Chk_include) c.set_value(0);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "無資料範圍!!");
    EXPECT_EQ(w.MSF1.rows(), 2);
    for (auto& c : w.Chk_include) c.set_value(1);

    // A day picked but not queried: the row click hands the day shown.
    ui::test::on_modal("F_monview", [](ui::Form& m) {
        common::dialog_vars().picked_date = "1131219";
        m.unload();
    });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1131219");
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_EQ(broker_flow_state().cept_group, "水泥類");
    EXPECT_EQ(broker_flow_state().cept_date, "1131220");
    auto* dtl = static_cast<F_cept_dtl*>(ui::find_form("F_cept_dtl"));
    ASSERT_NE(dtl, nullptr);
    EXPECT_EQ(dtl->L_title.caption(), "113/12/20\u3000水泥類");
    ASSERT_EQ(dtl->MSF1.rows(), 3);
    EXPECT_EQ(cell(dtl->MSF1, 1, 0), "1101\u3000台泥");
    EXPECT_EQ(cell(dtl->MSF1, 1, 6), "△ 1.00");
    EXPECT_EQ(cell(dtl->MSF1, 2, 7), "-2.00%");

    const auto pic = picture(*dtl, "broker_member_quotes.png");
    ASSERT_FALSE(pic.img.isNull());
    auto at = [&pic, dtl](int r, int c) {
        const auto [x, y] = cell_point(dtl->MSF1, r, c);
        return pic.px(x, y);
    };
    EXPECT_EQ(at(0, 7), ui::RGB(255, 0, 0));          // 漲跌幅 header
    EXPECT_EQ(at(1, 2), ui::RGB(255, 0, 0));          // 1101's high 11 at the limit up 11.00: white on red
    EXPECT_EQ(at(1, 3), ui::colors::white);           // its low 9.5, below 10: green text on white
    EXPECT_EQ(pic.px(100, 200), ui::RGB(0, 0, 128));  // navy behind the title

    // The pop-up closes when another window becomes active.
    w.activate();
    EXPECT_EQ(ui::find_form("F_cept_dtl"), nullptr);

    // "查詢" takes the picked day.
    ui::test::click(w.C_ok);
    EXPECT_EQ(w.L_date.caption(), "113/12/19");
    EXPECT_EQ(cell(w.MSF1, 1, 1), "鋼鐵類");
    EXPECT_EQ(w.MSF2.rows(), 1);
    const auto rank = picture(w, "broker_group_ranking.png");
    const auto [x, y] = cell_point(w.MSF1, 0, 5);
    EXPECT_EQ(rank.px(x, y), ui::RGB(0, 128, 0));  // 下跌 header
}

}  // namespace
}  // namespace reports::broker
