// The margin and short-sale level lists: which marked stocks each list
// takes and with which cells, and the window over a small market.

#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "data/db/databases.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/margin/level_lists.h"
#include "reports/one_day_report_test.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using namespace palette;
using test::codes;
using test::texts;
using Texts = std::vector<std::string>;
using test::kDay;
using ui::test::cell;

class LevelLists : public test::OneDayReportTest {
protected:
    // A stock of the day: its marks in wisescan and its quote in alldata
    // (none when `quote` is empty); a stkname row unless market is 0.
    void stock(const std::string& code, int market, db::Fields marks, db::Fields quote, const char* day = kDay) {
        if (market) {
            folder.insert(db::Database::comb, "stkname",
                          {{"stk_no", code}, {"stk_name", "股" + code}, {"market", market}});
        }
        marks.insert(marks.begin(), {{"stk_no", code}, {"stk_date", day}});
        folder.insert(db::Database::comb, "wisescan", marks);
        if (quote.empty()) return;
        quote.insert(quote.begin(), {{"stk_no", code}, {"stk_date", day}});
        folder.insert(db::Database::comb, "alldata", quote);
    }
    static std::vector<ReportRow> list(const ReportDef& def, int list_no) {
        auto c = db::open_db(db::Database::comb);
        return def.compute(c, {kDay, false, kDay, 25, 1}, {list_no, market_code::any});
    }
};

TEST_F(LevelLists, EachListTakesItsMarkAboveItsBoundByMarketInCodeOrder) {
    auto quote = [](double margin, double short_sales, double close = 10, double change = 0, const char* ud = "") {
        return db::Fields{{"stk_c", close},    {"stk_diff", change},     {"stk_ud", ud},
                          {"stk_qty", 1234.0}, {"ts_today_qty", margin}, {"ch_today_qty", short_sales}};
    };
    stock("1105", 1, {{"ts", "H"}, {"ch", "H"}}, quote(3001, 2001, 20, 1, "4"));    // in 25 and 27
    stock("1102", 1, {{"ts", "H"}}, quote(3000, 9000));                             // at the bound: out
    stock("1103", 1, {{"ts", "H"}}, quote(5000, 9000, 10, 0, "4"));                 // flat at a limit mark
    stock("1104", 1, {{"ts", "L"}, {"ch", "H"}}, quote(4000, 2000, 9, -1.5, "5"));  // 26; 27 at the bound
    stock("1106", 0, {{"ts", "H"}}, quote(9000, 0));                                // no stkname row: dropped
    stock("1107", 3, {{"ts", "H"}}, quote(9000, 0));                                // neither market: dropped
    stock("1108", 1, {{"ts", "H"}}, {});                                            // no quote of the day
    stock("1109", 1, {{"ts", "H"}}, quote(9000, 0), "B31219");                      // another day
    stock("5101", 2, {{"ts", "H"}, {"ch", "H"}}, quote(3500, 2500, 30, -0.35));     // OTC

    const auto high = list(kMarginHighList, 1);
    ASSERT_EQ(codes(high), (Texts{"1103", "1105"}));
    EXPECT_EQ(texts(high[1]), (Texts{"2", "1105 股1105", "20.00", "△1.00", "1234", "3001"}));
    EXPECT_EQ(std::tie(high[1][2].fore, high[1][2].back), std::tie(white, red));
    EXPECT_EQ(std::tie(high[0][2].fore, high[0][2].back), std::tie(black, red));  // flat: black on red
    EXPECT_EQ(std::tie(high[0][3].text, high[0][3].fore), std::tie("　0.00", black));
    const std::vector<Rgb> fores{blue_grey, blue_grey, white, red, blue_grey, red};
    for (std::size_t c = 0; c < fores.size(); ++c) EXPECT_EQ(high[1][c].fore, fores[c]) << c;
    EXPECT_TRUE(high[1][4].bare && high[1][5].bare);
    const auto otc = list(kMarginHighList, 2);
    ASSERT_EQ(codes(otc), (Texts{"5101"}));
    EXPECT_EQ(texts(otc[0]), (Texts{"1", "5101 股5101", "30.00", "▽0.35", "1234", "3500"}));

    const auto low = list(kMarginLowList, 1);
    ASSERT_EQ(codes(low), (Texts{"1104"}));
    EXPECT_EQ(std::tie(low[0][2].fore, low[0][2].back), std::tie(white, deep_green));
    EXPECT_EQ(low[0][3].text, "▽1.50");

    EXPECT_EQ(codes(list(kShortHighList, 1)), (Texts{"1105"}));
    EXPECT_EQ(texts(list(kShortHighList, 2)[0])[5], "2500");
}

TEST_F(LevelLists, TheWindowPagesByTheLongerListAndSelectsBeyondFifteenHundredRows) {
    for (int i = 1; i <= 30; ++i)
        stock(std::to_string(1100 + i), 1, {{"ts", "H"}},
              {{"stk_c", 50.0},
               {"stk_diff", i == 1 ? 4.5 : 0.5},
               {"stk_ud", i == 1 ? "4" : ""},
               {"stk_qty", 8000.0},
               {"ts_today_qty", 4000.0 + i}});
    for (int i = 1; i <= 3; ++i)
        stock(std::to_string(5100 + i), 2, {{"ts", "H"}},
              {{"stk_c", 9.0}, {"stk_diff", -1.0}, {"stk_ud", "5"}, {"ts_today_qty", 3500.0}});
    ReportWindow& w = static_cast<ReportWindow&>(ui::show_form("F_rep_25"));
    EXPECT_EQ(w.caption(), "融資高檔股票");
    EXPECT_EQ(w.L_title.caption(), "融資高檔股票 [1131220]");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_EQ(w.rep_rows, 30);
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 5), "融資張數");
    EXPECT_EQ(cell(w.MSF[1], 3, 1), "5103 股5103");
    for (const ui::Grid& g : w.MSF) {
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.col_alignment(1), ui::CellAlign::left_center);
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
    }

    const test::WindowPicture pic(test::save_picture(w, "report_margin_high.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = 930 + 300 + 150, left = test::cell_left(w.MSF[0], 2), right = test::cell_left(w.MSF[1], 2);
    EXPECT_EQ(pic.px(left, 930 + 30), header_back);
    EXPECT_EQ(pic.px(left, row1), red);               // 1101's limit-up close
    EXPECT_EQ(pic.px(right, row1), deep_green);       // 5101's limit-down close
    EXPECT_EQ(pic.px(right, row1 + 3 * 300), white);  // below the three OTC rows

    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "26");
    EXPECT_EQ(cell(w.MSF[0], 5, 0), "30");
    EXPECT_EQ(cell(w.MSF[0], 6, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "");
    ui::test::click(w.C_page);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220融資高檔");

    // 1,501 marked stocks: the list shows and selects every one of them.
    std::vector<db::Params> names, marks, quotes;
    for (int i = 0; i < 1501; ++i) {
        const std::string code = std::to_string(6000 + i);
        names.push_back({code, "多", 1});
        marks.push_back({code, "B31219", "H"});
        quotes.push_back({code, "B31219", 10.0, 5000.0});
    }
    folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    folder.insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "ts"}, marks);
    folder.insert_rows(db::Database::comb, "alldata", {"stk_no", "stk_date", "stk_c", "ts_today_qty"}, quotes);
    test::answer_date_query("F_rep25_query", "1131219");
    ui::test::click(w.C_req);
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(1501, 61));
    ui::test::click(w.C_last);
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "7500 多");
    ui::test::click(w.C_all);
    EXPECT_EQ(w.rep_sel[0][1501], "7500 多");
    ui::test::click(w.C_none);
    ui::test::click_cell(w.MSF[0], 1, 2);
    EXPECT_EQ(w.rep_sel[0][1501], "7500 多");
}

TEST_F(LevelLists, TheShortHighListHasItsOwnHeaderAndSaveName) {
    stock("1101", 1, {{"ch", "H"}}, {{"stk_c", 10.0}, {"ch_today_qty", 2500.0}});
    ReportWindow& w = static_cast<ReportWindow&>(ui::show_form("F_rep_27"));
    EXPECT_EQ(w.L_title.caption(), "融券高檔股票 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 0, 5), "融券張數");
    EXPECT_EQ(cell(w.MSF[0], 1, 5), "2500");
    ui::test::click(w.C_all);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220融券高檔股票");
}

TEST_F(LevelLists, ShortLowAndCombinationListsTakeBothMarksAndTheShortBound) {
    auto quote = [](double margin, double short_sales) {
        return db::Fields{{"stk_c", 20.0},    {"stk_diff", -1.5},       {"stk_ud", ""},
                          {"stk_qty", 500.0}, {"ts_today_qty", margin}, {"ch_today_qty", short_sales}};
    };
    stock("1101", 1, {{"ts", "H"}, {"ch", "L"}}, quote(100, 2001));  // 28 and 30
    stock("1102", 1, {{"ts", "H"}, {"ch", "L"}}, quote(100, 2000));  // 30 only: 28 needs above 2000
    stock("1103", 1, {{"ts", "H"}, {"ch", "L"}}, quote(100, 1000));  // at the combination bound: out
    stock("1104", 0, {{"ts", "H"}, {"ch", "L"}}, quote(100, 5000));  // no stkname row: dropped, uses no number
    stock("1105", 3, {{"ts", "H"}, {"ch", "L"}}, quote(100, 5000));  // neither market: dropped
    stock("1106", 1, {{"ts", "L"}, {"ch", "H"}}, quote(100, 1001));  // 31
    stock("1107", 1, {{"ts", "H"}, {"ch", "H"}}, {{"ch_today_qty", 1500.0}});  // 29 with no quote figures
    stock("5101", 2, {{"ts", "L"}, {"ch", "L"}}, quote(7, 3000));              // 32 and 28, OTC only

    const auto low = list(kShortLowList, 1);
    ASSERT_EQ(codes(low), (Texts{"1101"}));
    EXPECT_EQ(texts(low[0]), (Texts{"1", "1101 股1101", "20.00", "▽1.50", "500", "2001"}));
    EXPECT_EQ(std::tie(low[0][2].fore, low[0][3].fore, low[0][5].fore), std::tie(green, green, red));
    EXPECT_EQ(texts(list(kShortLowList, 2)[0])[0], "1");  // the OTC list counts from 1 on its own

    const auto high_low = list(kHighLowList, 1);
    ASSERT_EQ(codes(high_low), (Texts{"1101", "1102"}));
    EXPECT_EQ(texts(high_low[1]), (Texts{"2", "1102 股1102", "20.00", "▽1.50", "500", "100", "2000"}));
    EXPECT_EQ(std::tie(high_low[1][5].fore, high_low[1][6].fore), std::tie(red, green));
    EXPECT_TRUE(list(kHighLowList, 2).empty());
    EXPECT_EQ(codes(list(kLowHighList, 1)), (Texts{"1106"}));
    EXPECT_EQ(codes(list(kLowLowList, 2)), (Texts{"5101"}));
    // A hit without its close, change, volume or margin figures shows blanks.
    const auto high_high = list(kHighHighList, 1);
    ASSERT_EQ(codes(high_high), (Texts{"1107"}));
    EXPECT_EQ(texts(high_high[0]), (Texts{"1", "1107 股1107", "", "", "", "", "1500"}));
}

TEST_F(LevelLists, SuddenChangeListsKeepBothMarketsAndShowTheSignedChange) {
    auto quote = [](double last, double today) {
        return db::Fields{{"stk_c", 10.0},         {"stk_diff", 0.3},       {"stk_ud", ""},
                          {"stk_qty", 800.0},      {"ch_last_qty", last},   {"ch_today_qty", today},
                          {"ts_last_qty", 9000.0}, {"ts_today_qty", 9500.0}};
    };
    stock("5101", 2, {{"ch_big", "U"}, {"ts_big", "U"}}, quote(1000, 2001));  // OTC, among the listed ones
    stock("1101", 1, {{"ch_big", "U"}}, quote(1000, 3000));
    stock("1102", 1, {{"ch_big", "U"}}, quote(1000, 2000));  // at the bound: out
    stock("1103", 0, {{"ch_big", "D"}}, quote(2800, 2480));  // no stkname row: listed by its code
    stock("1104", 1, {{"ch_big", "D"}, {"ts_big", "U"}}, {{"stk_c", 10.0}, {"ch_today_qty", 2500.0}});
    stock("1105", 1, {{"ch_big", ""}}, quote(1000, 9000));  // no mark

    const auto rises = list(kShortSuddenList, 1);
    ASSERT_EQ(codes(rises), (Texts{"1101", "5101"}));
    EXPECT_EQ(texts(rises[0]), (Texts{"1", "1101 股1101", "10.00", "△0.30", "800", "1000", "3000", "2000"}));
    EXPECT_EQ(rises[0][7].fore, red);
    const auto falls = list(kShortSuddenList, 2);
    ASSERT_EQ(codes(falls), (Texts{"1103", "1104"}));
    EXPECT_EQ(texts(falls[0]), (Texts{"1", "1103 ", "10.00", "△0.30", "800", "2800", "2480", "-320"}));
    EXPECT_EQ(falls[0][7].fore, green);
    EXPECT_EQ(texts(falls[1]), (Texts{"2", "1104 股1104", "", "", "", "", "2500", ""}));
    // The margin member reads its own mark and balances (1104 has no margin balance).
    const auto margin = list(kMarginSuddenList, 1);
    ASSERT_EQ(codes(margin), (Texts{"5101"}));
    EXPECT_EQ(texts(margin[0]), (Texts{"1", "5101 股5101", "10.00", "△0.30", "800", "9000", "9500", "500"}));
}

TEST_F(LevelLists, TheSuddenChangeWindowShowsEightColumnsAndTheCombinationsTheirNames) {
    for (int i = 1; i <= 12; ++i)
        stock(std::to_string(1100 + i), i % 2 + 1, {{"ts_big", "U"}},
              {{"stk_c", 50.0},
               {"stk_diff", i == 1 ? 4.5 : 0.5},
               {"stk_ud", i == 1 ? "4" : ""},
               {"ts_last_qty", 2000.0},
               {"ts_today_qty", 2500.0 + i}});
    for (int i = 1; i <= 5; ++i)
        stock(std::to_string(2100 + i), 1, {{"ts_big", "D"}},
              {{"stk_c", 9.0}, {"stk_diff", -1.0}, {"stk_ud", "5"}, {"ts_last_qty", 4000.0}, {"ts_today_qty", 3680.0}});
    ReportWindow& w = static_cast<ReportWindow&>(ui::show_form("F_rep_55"));
    EXPECT_EQ(w.L_title.caption(), "融資暴增/減 [1131220]");
    EXPECT_EQ(w.rep_rows, 12);
    EXPECT_EQ(w.MSF[0].cols(), 8);
    EXPECT_EQ((Texts{cell(w.MSF[0], 0, 1), cell(w.MSF[0], 0, 5), cell(w.MSF[0], 0, 7), cell(w.MSF[1], 0, 7)}),
              (Texts{"股　　票", "昨日融資", "增加張數", "減少張數"}));
    EXPECT_EQ(cell(w.MSF[1], 1, 7), "-320");
    EXPECT_EQ(cell(w.MSF[0], 12, 0), "12");

    const test::WindowPicture pic(test::save_picture(w, "report_margin_sudden.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = 930 + 300 + 150, left = test::cell_left(w.MSF[0], 2), right = test::cell_left(w.MSF[1], 2);
    EXPECT_EQ(pic.px(left, 930 + 30), header_back);
    EXPECT_EQ(pic.px(left, row1), red);               // 1101's limit-up close
    EXPECT_EQ(pic.px(right, row1), deep_green);       // 2101's limit-down close
    EXPECT_EQ(pic.px(right, row1 + 5 * 300), white);  // below the five falls
    // A row below the falls: nothing painted, nothing stored, nothing handed to the chart.
    app::shell().pan_command.clear();
    ui::test::click_cell(w.MSF[1], 7, 2);
    EXPECT_EQ(w.MSF[1].cell_back_color(7, 0), 0);
    EXPECT_EQ(w.rep_sel[1][7], "");
    ui::test::double_click_cell(w.MSF[1], 7, 1);
    EXPECT_EQ(app::shell().pan_command, "");
    ui::test::double_click_cell(w.MSF[1], 1, 1);
    EXPECT_EQ(common::stock_list().stk_list[0], "2101 股2101");
    app::shell() = app::ShellState{};
    ui::test::click(w.C_all);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220融資暴增減");

    stock("1201", 1, {{"ts", "H"}, {"ch", "L"}}, {{"stk_c", 10.0}, {"ch_today_qty", 1500.0}});
    ReportWindow& high_low = static_cast<ReportWindow&>(ui::show_form("F_rep_30"));
    EXPECT_EQ(high_low.L_title.caption(), "融資高/融券低 [1131220]");
    EXPECT_EQ(high_low.MSF[0].cols(), 7);
    EXPECT_EQ(cell(high_low.MSF[0], 0, 6), "融券張數");
    ui::test::click(high_low.C_all);
    EXPECT_EQ(test::proposed_save_name(high_low.C_tmp), "1220融資高融券低");
}

}  // namespace
}  // namespace reports
