// The big-order signal lists: the bounds of each list's conditions, the
// cells of their rows, and report 50's percentage from the dialog to the
// window (refused when it is no number, recomputed only when it changes).

#include <gtest/gtest.h>

#include <algorithm>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/investor_lists/big_order_lists.h"
#include "reports/investor_lists/signal_queries.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using test::codes;
using test::texts;
using Texts = std::vector<std::string>;

constexpr const char* kDay = "B31220";

class BigOrderListTest : public ::testing::Test {
protected:
    // A quote of kDay: close 20, up 1 unless `more` holds a change.
    void quote(const std::string& code, db::Fields more) {
        db::Fields f{{"stk_no", code}, {"stk_date", kDay}, {"stk_c", 20.0}};
        const bool change = std::any_of(more.begin(), more.end(), [](const auto& m) { return m.first == "stk_diff"; });
        if (!change) f.push_back({"stk_diff", 1.0});
        f.insert(f.end(), more.begin(), more.end());
        folder.insert(db::Database::comb, "alldata", f);
    }
    void last_trade(const std::string& code, double volume, db::Value last_one) {
        quote(code, {{"stk_qty", volume}});
        folder.insert(db::Database::comb, "wisescan",
                      {{"stk_no", code}, {"stk_date", kDay}, {"last_one", std::move(last_one)}});
    }
    std::vector<ReportRow> last_trade_list(float ratio, int n) {
        auto c = folder.open(db::Database::comb);
        return last_trade_big_order_list(c, kDay, ratio, n);
    }
    std::vector<ReportRow> big_orders(int n) {
        auto c = folder.open(db::Database::comb);
        return big_order_list(c, kDay, n);
    }
    std::vector<ReportRow> retail(int n) {
        auto c = folder.open(db::Database::comb);
        return big_order_retail_list(c, kDay, n);
    }
    test_support::DataFolder folder;
};

TEST_F(BigOrderListTest, LastTradeShareIncludesItsBoundsAndNeedsTheVolume) {
    folder.insert(db::Database::comb, "stkname", {{"stk_no", "1101"}, {"stk_name", " 台泥 "}});
    last_trade("1101", 3000, 210.0);  // exactly 7 percent
    last_trade("1102", 3000, 209.0);
    last_trade("1103", 3000, -210.0);
    last_trade("1104", 3000, -209.0);
    last_trade("1105", 2000, 1000.0);  // not above 2,000 lots
    last_trade("1106", 3000, db::Value());
    last_trade("1107", 2001, 0.0);
    last_trade("1108", 4000, 2000.0);
    EXPECT_EQ(codes(last_trade_list(0.07f, 1)), (Texts{"1101", "1108"}));
    EXPECT_EQ(codes(last_trade_list(0.07f, 2)), (Texts{"1103"}));
    EXPECT_EQ(codes(last_trade_list(0.075f, 1)), (Texts{"1108"}));
    // At 0 percent a last trade of 0 is in both lists.
    EXPECT_EQ(codes(last_trade_list(0, 1)), (Texts{"1101", "1102", "1107", "1108"}));
    EXPECT_EQ(codes(last_trade_list(0, 2)), (Texts{"1103", "1104", "1107"}));

    const auto bought = last_trade_list(0.07f, 1);
    EXPECT_EQ(texts(bought[0]), (Texts{"1", "1101 台泥", "20.00", "△1.00", "3000", "210"}));
    EXPECT_EQ(bought[0][5].fore, palette::red);
    EXPECT_TRUE(bought[0][5].bare);
    const auto sold = last_trade_list(0.07f, 2);
    EXPECT_EQ(texts(sold[0]), (Texts{"1", "1103 ", "20.00", "△1.00", "3000", "-210"}));
    EXPECT_EQ(sold[0][5].fore, palette::green);
}

TEST_F(BigOrderListTest, BigOrdersNeedATenthOfTheVolumeAndOneAndAHalfTimesTheOtherSide) {
    quote("2001", {{"stk_qty", 1000.0}, {"b_buy", 151.0}, {"b_sale", 100.0}});
    quote("2002", {{"stk_qty", 2510.0}, {"b_buy", 151.0}, {"b_sale", 100.0}});  // exactly a tenth
    quote("2003", {{"stk_qty", 1000.0}, {"b_buy", 150.0}, {"b_sale", 100.0}});  // exactly 1.5 times
    quote("2004", {{"stk_qty", 1000.0}, {"b_buy", 100.0}, {"b_sale", 150.5}});
    quote("2005", {{"stk_qty", 1000.0}, {"b_buy", db::Value()}, {"b_sale", 300.0}});
    quote("2006", {{"stk_qty", db::Value()}, {"b_buy", 300.0}, {"b_sale", 0.0}});
    quote("2007", {{"stk_qty", 1001.0}, {"b_buy", 40.0}, {"b_sale", 61.0}, {"stk_diff", -1.0}, {"stk_ud", "5"}});
    const auto bought = big_orders(1);
    EXPECT_EQ(codes(bought), (Texts{"2001"}));
    EXPECT_EQ(texts(bought[0]), (Texts{"1", "2001 ", "20.00", "△1.00", "1000", "151", "100", "51"}));
    EXPECT_EQ(bought[0][5].fore, palette::red);
    EXPECT_EQ(bought[0][6].fore, palette::green);
    EXPECT_EQ(bought[0][7].fore, palette::red);
    const auto sold = big_orders(2);
    EXPECT_EQ(codes(sold), (Texts{"2004", "2007"}));
    EXPECT_EQ(texts(sold[0])[7], "-50");  // -50.5 to the even neighbour
    EXPECT_EQ(sold[0][7].fore, palette::green);
    EXPECT_EQ(sold[1][2].back, palette::deep_green);
    EXPECT_EQ(texts(sold[1])[3], "▽1.00");
}

TEST_F(BigOrderListTest, BigOrdersAgainstRetailNeedEachNetAboveATwentieth) {
    quote("3001", {{"stk_qty", 2000.0}, {"b_buy", 200.0}, {"b_sale", 100.0}, {"n_buy", 0.0}, {"n_sale", 200.0}});
    quote("3002", {{"stk_qty", 2000.0}, {"b_buy", 201.0}, {"b_sale", 100.0}, {"n_buy", 0.0}, {"n_sale", 200.0}});
    quote("3003", {{"stk_qty", 0.0}, {"b_buy", 1.0}, {"b_sale", 0.0}, {"n_buy", 0.0}, {"n_sale", 1.0}});
    quote("3004", {{"stk_qty", 0.0}, {"b_buy", 0.0}, {"b_sale", 5.0}, {"n_buy", 7.0}, {"n_sale", 0.0}});
    quote("3005", {{"stk_qty", 0.0}, {"b_buy", 0.0}, {"b_sale", 5.0}, {"n_buy", db::Value()}, {"n_sale", 0.0}});
    const auto first = retail(1);
    EXPECT_EQ(codes(first), (Texts{"3002", "3003"}));
    EXPECT_EQ(texts(first[0]), (Texts{"1", "3002 ", "20.00", "△1.00", "2000", "101", "200", "大單買散戶賣"}));
    EXPECT_EQ(first[0][5].fore, palette::red);
    EXPECT_EQ(first[0][6].fore, palette::green);
    EXPECT_EQ(first[0][7].fore, palette::red);
    EXPECT_FALSE(first[0][7].bare);
    const auto second = retail(2);
    EXPECT_EQ(texts(second[0]), (Texts{"1", "3004 ", "20.00", "△1.00", "0", "5", "7", "大單賣散戶買"}));
    EXPECT_EQ(second[0][5].fore, palette::green);
    EXPECT_EQ(second[0][6].fore, palette::red);
    EXPECT_EQ(second[0][7].fore, palette::green);
    EXPECT_EQ(second.size(), 1u);
}

TEST(SharePercentTest, ReadsNumbersOnly) {
    EXPECT_EQ(parse_share_percent("7"), 0.07f);
    EXPECT_EQ(parse_share_percent(" 7.5 "), 0.075f);
    EXPECT_EQ(parse_share_percent("0"), 0.0f);
    for (const char* bad : {"", "7a", "a", "1e99"}) EXPECT_FALSE(parse_share_percent(bad)) << bad;
}

// Stocks 1101 (3,000 lots, last trade 210) and 1102 (3,000 lots, last trade
// 240) on B31220, which stock 2330 makes the latest day.
class LastTradeWindowTest : public ui::test::WindowTest {
protected:
    LastTradeWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        for (const auto& [code, last] : {std::pair{"1101", 210.0}, std::pair{"1102", 240.0}}) {
            folder.insert(
                db::Database::comb, "alldata",
                {{"stk_no", code}, {"stk_date", kDay}, {"stk_c", 20.0}, {"stk_diff", 1.0}, {"stk_qty", 3000.0}});
            folder.insert(db::Database::comb, "wisescan", {{"stk_no", code}, {"stk_date", kDay}, {"last_one", last}});
        }
        folder.insert(db::Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~LastTradeWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    // 另查 answered with the percentage typed into the box.
    void query(ReportWindow& w, const std::string& percent) {
        ui::test::on_modal("F_rep50_query", [percent](ui::Form& f) {
            auto& d = static_cast<F_rep50_query&>(f);
            d.Text1.set_text(percent);
            ui::test::click(d.C_ok);
            if (!common::dialog_vars().query_ok) ui::test::click(d.C_cancle);  // refused: still open
        });
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(LastTradeWindowTest, PercentageFromTheDialogToTheLists) {
    auto& w = static_cast<ReportWindow&>(ui::show_form("F_rep_50"));
    const std::string file = folder.file("rep50.txt").string();
    EXPECT_EQ(w.caption(), "最後一盤大單買/賣");
    EXPECT_EQ(w.L_title.caption(), "最後一盤大單買/賣 [1131220]");
    EXPECT_EQ(w.rep_ratio, 0.07f);
    EXPECT_EQ(w.rep_rows, 2);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 0, 5), "大單買");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 0, 5), "大單賣");
    ui::test::click_cell(w.MSF[0], 1, 0);
    ASSERT_FALSE(w.rep_sel[0][1].empty());

    // Not a number: warned while typing and refused by 查詢; nothing written.
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    query(w, "7x");
    EXPECT_EQ(ui::test::messages().back().text, "必須為數字!!");
    EXPECT_FALSE(common::file_exists(file));

    // An empty box is 7 percent: the query shown, nothing recomputed.
    query(w, "");
    EXPECT_EQ(common::read_file_bytes(file), "\"B31220\"\r\n\"7\"\r\n");
    EXPECT_FALSE(w.rep_sel[0][1].empty());

    query(w, "7.5");
    EXPECT_EQ(w.rep_ratio, 0.075f);
    EXPECT_EQ(w.rep_rows, 1);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "1102 ");
    EXPECT_TRUE(w.rep_sel[0][1].empty());

    // A percentage written into the file by hand that is no number is
    // refused with a message; the window keeps its lists.
    ui::test::on_modal("F_rep50_query", [&](ui::Form& f) {
        common::dialog_vars().query_ok = true;
        f.unload();
    });
    common::write_file_bytes(file, "\"B31220\"\r\n\"abc\"\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_req);
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    EXPECT_EQ(w.rep_ratio, 0.075f);
    EXPECT_EQ(w.rep_rows, 1);
}

}  // namespace
}  // namespace reports
