// The margin and short-sale level lists: which marked stocks each list
// takes and with which cells, and the window over a small market.

#include <gtest/gtest.h>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "data/db/databases.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/margin/level_lists.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using namespace palette;
using test::codes;
using test::texts;
using Texts = std::vector<std::string>;
using ui::test::cell;

constexpr const char* kDay = "B31220";

class LevelLists : public ui::test::WindowTest {
protected:
    LevelLists() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.insert(db::Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~LevelLists() override { common::dialog_vars() = common::DialogVars{}; }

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

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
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

TEST_F(LevelLists, TheWindowPagesByTheLongerListAndCapsItAtTheSelectionStore) {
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

    // 1,501 marked stocks: the list shows and selects its first 1,500.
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
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(1500, 60));
    ui::test::click(w.C_last);
    EXPECT_EQ(cell(w.MSF[0], 25, 1), "7499 多");
    ui::test::click(w.C_all);
    EXPECT_EQ(w.rep_sel[0][1500], "7499 多");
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

}  // namespace
}  // namespace reports
