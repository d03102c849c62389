// The P/E ranking, the revenue new-high and new-low list and the list of
// prices below net value: what each takes, in which order, with which cells,
// and their windows over a small market.

#include <gtest/gtest.h>

#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/fundamental/fundamental_lists.h"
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

class FundamentalLists : public test::OneDayReportTest {
protected:
    void name(const std::string& code, int market) {
        folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", "股" + code}, {"market", market}});
    }
    void quote(db::Fields f) {
        f.insert(f.begin(), {{"stk_date", kDay}});
        folder.insert(db::Database::comb, "alldata", f);
    }
    void scan(db::Fields f) {
        f.insert(f.begin(), {{"stk_date", kDay}});
        folder.insert(db::Database::comb, "wisescan", f);
    }
    // A stock of the day with a close, a change and a P/E ratio.
    void pe(const std::string& code, int market, double ratio, double close = 20, double change = 0.5) {
        if (market) name(code, market);
        quote({{"stk_no", code},
               {"stk_c", close},
               {"stk_diff", change},
               {"stk_h", close},
               {"stk_l", close},
               {"stk_qty", 1000.0},
               {"stk_brate", ratio}});
    }
    static std::vector<ReportRow> list(const ReportDef& def, int list_no, int top = 25, int market = 0) {
        auto c = db::open_db(db::Database::comb);
        return def.compute(c, {kDay, false, kDay, top, 1}, {list_no, market});
    }
    ReportWindow& open(const char* form) { return static_cast<ReportWindow&>(ui::show_form(form)); }
};

TEST_F(FundamentalLists, PeRankingTakesPositiveRatiosHighestFirstByMarket) {
    quote({{"stk_no", "1101"},
           {"stk_c", 25.0},
           {"stk_diff", 2.0},
           {"stk_h", 25.0},
           {"stk_l", 24.0},
           {"stk_qty", 3000.0},
           {"stk_ud", "4"},
           {"stk_brate", 30.5}});
    name("1101", 1);
    quote({{"stk_no", "1102"},
           {"stk_c", 9.0},
           {"stk_diff", -1.0},
           {"stk_h", 9.5},
           {"stk_l", 9.0},
           {"stk_qty", 500.0},
           {"stk_ud", "5"},
           {"stk_brate", 12.5}});
    name("1102", 1);
    pe("1103", 1, 0);           // no ratio
    pe("1104", 1, -3);          // negative ratio
    pe("1105", 1, 40, 0, 0);    // no close
    pe("1106", 1, 15, 10, 10);  // previous close 0: blank percentage
    pe("5101", 2, 50);          // OTC
    pe("1107", 0, 60);          // no stkname row

    const auto listed = list(kPeRanking, 1, 10, market_code::listed);
    ASSERT_EQ(codes(listed), (Texts{"1101", "1106", "1102"}));
    EXPECT_EQ(texts(listed[0]),
              (Texts{"1", "1101 股1101", "25.00", "△2.00", "8.70%", "25.00", "24.00", "3000", "30.5"}));
    EXPECT_EQ(std::tie(listed[0][2].fore, listed[0][2].back), std::tie(white, red));
    EXPECT_EQ(std::tie(listed[0][5].fore, listed[0][5].back), std::tie(white, red));  // high at a limit up
    // A low between the base and the close of a limit up: black.
    EXPECT_EQ(std::tie(listed[0][6].fore, listed[0][6].back), std::tie(black, white));
    EXPECT_EQ(texts(listed[1])[4], "");
    EXPECT_EQ(texts(listed[2]), (Texts{"3", "1102 股1102", "9.00", "▽1.00", "-10.00%", "9.50", "9.00", "500", "12.5"}));
    EXPECT_EQ(std::tie(listed[2][5].fore, listed[2][5].back), std::tie(black, white));  // between close and base
    EXPECT_EQ(std::tie(listed[2][6].fore, listed[2][6].back), std::tie(white, deep_green));

    EXPECT_EQ(codes(list(kPeRanking, 1, 10, market_code::otc)), (Texts{"5101"}));
    EXPECT_EQ(codes(list(kPeRanking, 1, 2, market_code::any)), (Texts{"1107", "5101"}));
    EXPECT_EQ(list(kPeRanking, 1, 2, market_code::any)[0][1].text, "1107 ");
}

TEST_F(FundamentalLists, PeWindowSpreadsOneListOverBothGridsAndTakesCountsUpTo3000) {
    for (int i = 1; i <= 80; ++i) pe(std::to_string(1100 + i), 1, 100 - i);
    for (int i = 1; i <= 60; ++i) pe(std::to_string(5100 + i), 2, 100 - i);
    ReportWindow& w = open("F_rep_15");
    EXPECT_EQ(w.L_title.caption(), "本益比排行 [1131220]");
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(50, 1));
    EXPECT_EQ((Texts{cell(w.MSF[0], 0, 1), cell(w.MSF[1], 0, 8)}), (Texts{"上市股票", "本益比"}));
    EXPECT_EQ((Texts{cell(w.MSF[0], 25, 0), cell(w.MSF[1], 1, 0), cell(w.MSF[1], 25, 0)}), (Texts{"25", "26", "50"}));

    auto ask = [&](const char* count, int option, bool refused = false) {
        ui::test::on_modal("F_rep15_query", [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            EXPECT_EQ(d.caption(), "本益比排行");
            EXPECT_EQ(d.Option1.caption(), "上市");
            d.Combo1.set_text(count);
            ui::test::click(option == 2 ? d.Option2 : option == 3 ? d.Option3 : d.Option1);
            if (refused) ui::test::answer_next_message(ui::Button::ok);
            ui::test::click(d.C_ok);
            if (refused) ui::test::click(d.C_cancle);
        });
        ui::test::click(w.C_req);
    };
    ask("100", 2);  // 60 OTC stocks
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(60, 2));
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上櫃股票");
    ui::test::click(w.C_last);
    EXPECT_EQ((Texts{cell(w.MSF[0], 10, 0), cell(w.MSF[0], 11, 0), cell(w.MSF[1], 1, 0)}), (Texts{"60", "", ""}));

    ask("3000", 3);  // both markets merged
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_top), std::make_tuple(140, 3000));
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    ask("3001", 1, true);  // refused: the ranking stays
    EXPECT_EQ(ui::test::messages().back().text, "排行家數必須是 1 到 3000 的整數!!");
    EXPECT_EQ(w.rep_top, 3000);

    ui::test::click(w.C_all);
    EXPECT_EQ((Texts{w.rep_sel[0][1], w.rep_sel[1][25]}), (Texts{cell(w.MSF[0], 1, 1), cell(w.MSF[1], 25, 1)}));
    int selected = 0;
    for (const auto& side : w.rep_sel)
        for (const std::string& e : side) selected += !e.empty();
    EXPECT_EQ(selected, 140);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220本益比排行");

    const test::WindowPicture pic(test::save_picture(w, "report_pe_ranking.png"));
    ASSERT_FALSE(pic.img.isNull());
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[1], 2), 930 + 30), header_back);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[1], 0) + 15, 930 + 300 + 150), selection);
}

TEST_F(FundamentalLists, RevenueListsTakeTheFirstThreeRanksOfEachSide) {
    for (auto [code, rank] : std::initializer_list<std::pair<const char*, int>>{{"1100", 1},
                                                                                {"1101", 1},
                                                                                {"1102", 2},
                                                                                {"1103", -1},
                                                                                {"1104", -2},
                                                                                {"1105", -3},
                                                                                {"1106", 0},
                                                                                {"1107", 4},
                                                                                {"1108", -4},
                                                                                {"1109", 3}}) {
        name(code, 1);
        scan({{"stk_no", code}, {"mon_self_arg", rank}});
        if (std::string(code) != "1109")
            quote({{"stk_no", code}, {"stk_c", 25.5}, {"stk_diff", -0.5}, {"stk_qty", 700.0}, {"stk_ud", ""}});
    }
    const auto highs = list(kRevenueHighLowList, 1);
    ASSERT_EQ(codes(highs), (Texts{"1100", "1101", "1102", "1109"}));
    EXPECT_EQ(texts(highs[2]), (Texts{"3", "1102 股1102", "25.50", "▽0.50", "700", "　創第2高"}));
    EXPECT_EQ(std::tie(highs[2][2].fore, highs[2][3].fore, highs[2][5].fore), std::tie(green, green, red));
    // No day row: the figures stay blank and the revenue rank shows.
    EXPECT_EQ(texts(highs[3]), (Texts{"4", "1109 股1109", "", "", "", "　創第3高"}));
    const auto lows = list(kRevenueHighLowList, 2);
    ASSERT_EQ(codes(lows), (Texts{"1103", "1104", "1105"}));
    EXPECT_EQ(std::tie(lows[0][5].text, lows[0][5].fore), std::tie("　創第1低", green));

    ReportWindow& w = open("F_income_hl");
    EXPECT_EQ(w.caption(), "營收創新高/低個股");
    EXPECT_EQ(w.L_title.caption(), "營收創新高/低個股 [1131220]");
    EXPECT_EQ((Texts{cell(w.MSF[1], 0, 1), cell(w.MSF[1], 0, 5), cell(w.MSF[0], 4, 5)}),
              (Texts{"股　　票", "營收狀況", "　創第3高"}));
    ui::test::click(w.C_page);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220營收創新高低個股");
}

TEST_F(FundamentalLists, NetValueListTakesClosesBelowTheNetValueByMarket) {
    auto stock = [&](const char* code, int market, std::optional<double> value, double close, bool quoted = true) {
        if (market >= 0) name(code, market);
        db::Fields s{{"stk_no", code}};
        if (value) s.push_back({"stk_val", *value});
        scan(s);
        if (quoted) quote({{"stk_no", code}, {"stk_c", close}, {"stk_diff", 0.2}, {"stk_qty", 900.0}, {"stk_ud", ""}});
    };
    stock("5101", 2, 15.3, 15.29);         // OTC, just below
    stock("1101", 1, 15.3, 15.3);          // equal: out
    stock("1102", 1, 20.0, 12.0);          // listed
    stock("1103", 1, std::nullopt, 12.0);  // no net value: out
    stock("1104", 1, 20.0, 0, false);      // no day row: out
    stock("1105", 0, 20.0, 12.0);          // market 0: neither, no gap in the numbers
    stock("1106", -1, 20.0, 12.0);         // no stkname row: neither
    stock("1107", 1, 9.75, 9.0);

    const auto listed = list(kNetValueList, 1);
    ASSERT_EQ(codes(listed), (Texts{"1102", "1107"}));
    EXPECT_EQ(texts(listed[1]), (Texts{"2", "1107 股1107", "9.00", "△0.20", "900", "9.75"}));
    EXPECT_EQ(std::tie(listed[1][5].fore, listed[1][5].back), std::tie(red, white));
    const auto otc = list(kNetValueList, 2);
    ASSERT_EQ(codes(otc), (Texts{"5101"}));
    EXPECT_EQ(texts(otc[0])[5], "15.3");

    ReportWindow& w = open("F_rep_59");
    EXPECT_EQ(w.L_title.caption(), "股價低於淨值個股 [1131220]");
    EXPECT_EQ((Texts{cell(w.MSF[0], 0, 1), cell(w.MSF[1], 0, 1), cell(w.MSF[0], 0, 5)}),
              (Texts{"上市股票", "上櫃股票", "每股淨值"}));
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(2, 1));
    ui::test::click(w.C_all);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220股價低於淨值個股");
}

}  // namespace
}  // namespace reports
