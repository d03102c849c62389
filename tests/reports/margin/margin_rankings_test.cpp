// The margin and short-sale rankings: what each list takes over a day or a
// range, its cells, the scratch table it uses, and the windows with their
// query dialogs, titles, pages and pictures.

#include <gtest/gtest.h>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/margin/margin_rankings.h"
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

class MarginRankings : public ui::test::WindowTest {
protected:
    MarginRankings() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        for (const char* day : {"B31218", "B31219", "B31220"}) add("2330", day, {{"stk_c", 500.0}});
    }
    ~MarginRankings() override { common::dialog_vars() = common::DialogVars{}; }

    // One stock's alldata row of a day.
    void add(const std::string& code, const char* day, db::Fields f) {
        f.insert(f.begin(), {{"stk_no", code}, {"stk_date", day}});
        folder.insert(db::Database::comb, "alldata", f);
    }
    void name(const std::string& code, const std::string& stk_name, int market = 1) {
        folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", stk_name}, {"market", market}});
    }
    static std::vector<ReportRow> list(const ReportDef& def, const RepQuery& q, int list_no, int market) {
        auto c = db::open_db(db::Database::comb);
        return def.compute(c, q, {list_no, market});
    }
    static ReportWindow& open(const std::string& name) { return static_cast<ReportWindow&>(ui::show_form(name)); }
    // 另查 answered by the dialog: `fill` sets its controls, then 查詢.
    static void query(ReportWindow& w, const std::function<void(F_rep_query&)>& fill) {
        ui::test::on_modal(w.def().query_form, [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            fill(d);
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
    }
    std::string file(const std::string& name) const { return common::read_file_bytes(folder.file(name).string()); }
    // The left edge of column `col` of grid `k`, in twips.
    static double cell_x(const ReportWindow& w, int k, int col) {
        return test::cell_left(w.MSF[static_cast<std::size_t>(k)], col);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

// Margin balance changes of three days (ts_today_qty - ts_last_qty each day).
void margin_day(db::Fields& f, double buy, double sale, double today, double last) {
    f.insert(f.end(), {{"ts_buy", buy}, {"ts_sale", sale}, {"ts_today_qty", today}, {"ts_last_qty", last}});
}

TEST_F(MarginRankings, ChangeRankingsSumTheDailyBalanceChangesAndShowTheLastDay) {
    name("1101", "台泥");
    name("1102", "亞泥");
    name("1103", "嘉泥");
    name("1104", "環泥");
    name("1105", "幸福");
    name("5101", "櫃一", 2);
    auto day = [&](const std::string& code, const char* d, double close, double change, const char* ud, double buy,
                   double sale, double today, double last, double ch_today = 0, double ch_last = 0) {
        db::Fields f{{"stk_c", close}, {"stk_diff", change}, {"stk_ud", ud}};
        margin_day(f, buy, sale, today, last);
        f.insert(f.end(), {{"ch_buy", 7.0}, {"ch_sale", 3.0}, {"ch_today_qty", ch_today}, {"ch_last_qty", ch_last}});
        add(code, d, f);
    };
    // 1101: +100, +50, -30 = +120; up 1.5 over the range, limit up on the last day.
    day("1101", "B31218", 10, 0.5, "", 300, 200, 1100, 1000);
    day("1101", "B31219", 10.5, 0.5, "", 100, 50, 1150, 1100);
    day("1101", "B31220", 11, 0.5, "4", 20, 50, 1120, 1150, 400, 500);  // short balance fell
    // 1102: +50 then -50: in neither list.
    day("1102", "B31219", 10, 0, "", 0, 0, 550, 500);
    day("1102", "B31220", 10, 0, "", 0, 0, 500, 550);
    // 1103: -200 over the range, limit down on the last day.
    day("1103", "B31219", 20, -1, "", 0, 100, 900, 1000);
    day("1103", "B31220", 19, -1, "5", 0, 100, 800, 900);
    // 1104: the largest rise, but no row on the last day: left out.
    day("1104", "B31219", 10, 0, "", 900, 0, 1900, 1000);
    // 1105: +120 as well: tied with 1101.
    day("1105", "B31220", 30, 0, "", 120, 0, 620, 500);
    day("5101", "B31220", 50, 0, "", 60, 0, 560, 500);  // OTC
    day("9999", "B31220", 50, 0, "", 0, 0, 400, 500);   // no stkname row
    add("1106", "B31220", {{"stk_c", 10.0}});           // no margin figures at all

    const RepQuery range{"B31218", true, "B31220", 25, 1};
    const auto rises = list(kMarginChangeRanking, range, 1, market_code::listed);
    ASSERT_EQ(codes(rises), (Texts{"1101", "1105"}));
    EXPECT_EQ(texts(rises[0]), (Texts{"1", "1101 台泥", "11.00", "△1.50", "420", "300", "120"}));
    EXPECT_EQ(std::tie(rises[0][2].fore, rises[0][2].back), std::tie(white, red));
    const std::vector<Rgb> fores{blue_grey, blue_grey, white, red, red, green, red};
    for (std::size_t c = 0; c < fores.size(); ++c) EXPECT_EQ(rises[0][c].fore, fores[c]) << c;
    EXPECT_TRUE(rises[0][4].bare && rises[0][5].bare && rises[0][6].bare);
    // A single day: that day's change alone.
    EXPECT_EQ(texts(list(kMarginChangeRanking, {"B31220", false, "B31220", 25, 1}, 2, market_code::listed)[0]),
              (Texts{"1", "1103 嘉泥", "19.00", "▽1.00", "0", "100", "-100"}));

    const auto falls = list(kMarginChangeRanking, range, 2, market_code::listed);
    ASSERT_EQ(codes(falls), (Texts{"1103"}));
    EXPECT_EQ(texts(falls[0])[6], "-200");
    EXPECT_EQ(texts(falls[0])[3], "▽2.00");
    EXPECT_EQ(std::tie(falls[0][2].fore, falls[0][2].back, falls[0][6].fore), std::tie(white, deep_green, green));

    // Top 2: 1104 first, left out; 1101 and 1105 share the second place.
    EXPECT_EQ(codes(list(kMarginChangeRanking, {"B31218", true, "B31220", 2, 1}, 1, market_code::listed)),
              (Texts{"1101", "1105"}));
    // The merged market takes the stock without a name.
    EXPECT_EQ(codes(list(kMarginChangeRanking, range, 1, market_code::otc)), (Texts{"5101"}));
    const auto merged_falls = list(kMarginChangeRanking, range, 2, market_code::any);
    ASSERT_EQ(codes(merged_falls), (Texts{"1103", "9999"}));
    EXPECT_EQ(merged_falls[1][1].text, "9999 ");

    // The short sales rank their own balance: over the range 1101's margin
    // rose (list 1 above) while its short balance fell by 100.
    const auto short_falls = list(kShortChangeRanking, range, 2, market_code::listed);
    ASSERT_EQ(codes(short_falls), (Texts{"1101"}));
    EXPECT_EQ(texts(short_falls[0]), (Texts{"1", "1101 台泥", "11.00", "△1.50", "21", "9", "-100"}));
    EXPECT_TRUE(list(kShortChangeRanking, range, 1, market_code::listed).empty());
}

TEST_F(MarginRankings, TheSumsGoThroughAScratchTableOfTheConnectionAlone) {
    name("1101", "台泥");
    db::Fields f{{"stk_c", 10.0}, {"stk_diff", 0.0}};
    margin_day(f, 10, 0, 110, 100);
    add("1101", "B31220", f);
    folder.insert(db::Database::comb, "temp", {{"key1", "other"}, {"num3", 1.0}});
    ASSERT_EQ(codes(list(kMarginChangeRanking, {"B31220", false, "B31220", 25, 1}, 1, market_code::listed)),
              (Texts{"1101"}));
    // comb.fan's shared temp keeps its rows, and another connection sees no scratch rows.
    auto other = db::Connection::open_file(folder.file("comb.fan"));
    auto r = other.query("select key1 from temp");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("key1"), "other");
    EXPECT_FALSE(r.next());
    EXPECT_THROW(other.query("select * from local_temp").next(), db::Error);
}

TEST_F(MarginRankings, TheChangeWindowQueriesRangesWithTheirTitlesAndSaveNamesAndIsPictured) {
    for (int i = 1; i <= 30; ++i) {
        const std::string code = std::to_string(1100 + i);
        name(code, "增" + std::to_string(i));
        db::Fields f{{"stk_c", 1135.0}, {"stk_diff", i == 1 ? 100.0 : 5.0}, {"stk_ud", i == 1 ? "4" : ""}};
        margin_day(f, 90000 - i, 100, 60000 - i, 10000);
        add(code, "B31220", f);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string code = std::to_string(1200 + i);
        name(code, "減" + std::to_string(i));
        db::Fields f{{"stk_c", 9.0}, {"stk_diff", -1.0}, {"stk_ud", "5"}};
        margin_day(f, 10, 99000, 1000 + i, 51000);
        add(code, "B31220", f);
    }
    ReportWindow& w = open("F_rep_23");
    EXPECT_EQ(w.caption(), "融資增/減排行");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "融資增/減排行 [1131220]");
    EXPECT_EQ(std::tie(w.rep_top, w.rep_market), std::make_tuple(25, 1));
    EXPECT_EQ(w.L_total_page.caption(), "1");
    for (const ui::Grid& g : w.MSF) {
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.col_alignment(1), ui::CellAlign::left_center);
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
        for (int c : {2, 3, 4, 6}) EXPECT_TRUE(g.text_fits(c, cell(w.MSF[0], 1, c))) << c;
    }
    std::vector<std::string> heads;
    for (int c = 0; c < 7; ++c) heads.push_back(cell(w.MSF[0], 0, c));
    EXPECT_EQ(heads, (Texts{"No.", "上市股票", "成交價", "漲跌", "融資買進", "融資賣出", "增加張數"}));
    EXPECT_EQ(cell(w.MSF[1], 0, 6), "減少張數");
    EXPECT_EQ(cell(w.MSF[0], 1, 6), "49999");
    EXPECT_EQ(cell(w.MSF[0], 25, 0), "25");
    EXPECT_EQ(cell(w.MSF[1], 1, 6), "-49999");

    const test::WindowPicture pic(test::save_picture(w, "report_margin_change.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = 930 + 300 + 150;
    EXPECT_EQ(pic.px(cell_x(w, 0, 0), 930 + 30), header_back);
    EXPECT_EQ(pic.px(cell_x(w, 0, 2), row1), red);              // the limit-up close of rank 1
    EXPECT_EQ(pic.px(cell_x(w, 1, 2), row1), deep_green);       // the limit-down close of the first fall
    EXPECT_EQ(pic.px(cell_x(w, 1, 2), row1 + 3 * 300), white);  // below the three falls
    EXPECT_TRUE(pic.has_ink(cell_x(w, 0, 6), row1 - 150, w.MSF[0].col_width(6),
                            [](ui::Color c) { return c == red; }));  // the rise in red
    EXPECT_TRUE(pic.has_ink(cell_x(w, 1, 6), row1 - 150, w.MSF[0].col_width(6),
                            [](ui::Color c) { return c == green; }));  // the fall in dark green

    // A range asked in reverse order: the earlier date first, in the title and the save name.
    for (const char* day : {"B31218", "B31219"}) {
        db::Fields f{{"stk_c", 9.0}, {"stk_diff", 0.0}};
        margin_day(f, 0, 0, 100, 0);
        add("1201", day, f);
    }
    query(w, [](F_rep_query& d) {
        ui::test::click(d.Check1);
        d.C_date2.set_caption("B31218");
        d.Combo1.set_text("50");
    });
    EXPECT_EQ(file("rep23.txt"), "\"B31218\"\r\n\"1\"\r\n\"B31220\"\r\n\"50\"\r\n\"1\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "融資增/減排行 [1131218~1131220]");
    EXPECT_EQ(w.L_total_page.caption(), "2");  // the count, not the rows found
    ui::test::click(w.C_all);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1218~1220融資增減排行");

    // A single day again; then a cancelled query over a parameter file that
    // holds a range: the title and the save name keep the ranking shown.
    query(w, [](F_rep_query& d) { d.Combo1.set_text("50"); });
    EXPECT_EQ(w.L_title.caption(), "融資增/減排行 [1131220]");
    folder.write_file("rep23.txt", "\"B31218\"\r\n\"1\"\r\n\"B31220\"\r\n\"50\"\r\n\"1\"\r\n");
    ui::test::on_modal("F_rep23_query", [](ui::Form& f) { ui::test::click(static_cast<F_rep_query&>(f).C_cancle); });
    ui::test::click(w.C_req);
    EXPECT_EQ(w.L_title.caption(), "融資增/減排行 [1131220]");
    ui::test::click(w.C_all);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220融資增減排行");
}

TEST_F(MarginRankings, UsageRanksOneDayHighestAndLowestAboveZeroShownAsPercentages) {
    struct Stock {
        const char* code;
        db::Value m_diff;
    };
    for (const Stock& s : {Stock{"1101", 45.2}, Stock{"1102", 100.0}, Stock{"1103", 0.456}, Stock{"1104", 150.5},
                           Stock{"1105", 0.0}, Stock{"1106", -3.0}, Stock{"1107", db::Value()}}) {
        name(s.code, std::string("用") + s.code);
        add(s.code, "B31220",
            {{"stk_c", 10.0}, {"stk_diff", 0.0}, {"ts_buy", 5.0}, {"ts_sale", 2.0}, {"m_diff", s.m_diff}});
    }
    add("1101", "B31219", {{"stk_c", 10.0}, {"m_diff", 99.0}});  // another day
    ReportWindow& w = open("F_rep_62");
    EXPECT_EQ(w.L_title.caption(), "融資使用率排行 [1131220]");
    auto column = [&](int k, int col) {
        Texts out;
        for (int r = 1; r <= 5; ++r) out.push_back(cell(w.MSF[static_cast<std::size_t>(k)], r, col));
        return out;
    };
    // Fewer than the count: both lists hold the same stocks, from either end.
    EXPECT_EQ(column(0, 6), (Texts{"150.50%", "100.00%", "45.20%", "0.46%", ""}));
    EXPECT_EQ(column(1, 6), (Texts{"0.46%", "45.20%", "100.00%", "150.50%", ""}));
    EXPECT_EQ(cell(w.MSF[0], 0, 6), "使用率");
    EXPECT_EQ(cell(w.MSF[1], 0, 6), "使用率");
    EXPECT_EQ(w.MSF[1].cell_fore_color(1, 6), green);
    // The cache keeps the plain number.
    EXPECT_NE(file("rep62-1.txt").find("150.5\r\n"), std::string::npos);

    // The dialog hides the range; a day after the latest trading day gives that day.
    ui::test::on_modal("F_rep62_query", [](ui::Form& f) {
        auto& d = static_cast<F_rep_query&>(f);
        EXPECT_FALSE(d.Check1.visible());
        EXPECT_FALSE(d.C_date2.visible());
        EXPECT_EQ(d.C_date2.caption(), "1131220");
        d.C_date1.set_caption("1131231");
        d.Combo1.set_text("25");
        ui::test::click(d.C_ok);
    });
    ui::test::click(w.C_req);
    EXPECT_EQ(file("rep62.txt"), "\"B31220\"\r\n\"0\"\r\n\"B31231\"\r\n\"25\"\r\n\"1\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "融資使用率排行 [1131220]");
    query(w, [](F_rep_query& d) { d.C_date1.set_caption("1131219"); });
    EXPECT_EQ(w.L_title.caption(), "融資使用率排行 [1131219]");
    EXPECT_EQ(cell(w.MSF[0], 1, 6), "99.00%");
    EXPECT_EQ(cell(w.MSF[0], 2, 6), "");
}

TEST_F(MarginRankings, TheRatioRankingRunsOneListOverBothGridsAndIsPictured) {
    for (int i = 1; i <= 60; ++i) {
        const std::string code = std::to_string(1100 + i);
        name(code, "比" + std::to_string(i));
        // ch / ts: 60 / 100 for rank 1 down to 1 / 100 for rank 60.
        add(code, "B31220",
            {{"stk_c", 20.0},
             {"stk_diff", i == 1 ? 1.0 : -0.5},
             {"stk_ud", i == 1 ? "4" : ""},
             {"stk_qty", 5000.0},
             {"ts_today_qty", 100.0},
             {"ch_today_qty", 61.0 - i}});
    }
    add("1200", "B31220", {{"stk_c", 20.0}, {"ts_today_qty", 0.0}, {"ch_today_qty", 50.0}});  // no margin: never ranked
    name("1300", "無漲跌");
    add("1300", "B31219", {{"stk_c", 0.0}, {"stk_diff", 0.0}, {"ts_today_qty", 10.0}, {"ch_today_qty", 5.0}});

    ReportWindow& w = open("F_rep_13");
    EXPECT_EQ(w.L_title.caption(), "券資比排行 [1131220]");
    EXPECT_EQ(w.rep_top, 50);
    EXPECT_EQ(w.L_total_page.caption(), "1");
    Texts row1;
    for (int c = 0; c < 9; ++c) row1.push_back(cell(w.MSF[0], 1, c));
    EXPECT_EQ(row1, (Texts{"1", "1101 比1", "20.00", "△1.00", "5.26%", "5000", "100", "60", "60.00%"}));
    EXPECT_EQ(cell(w.MSF[0], 25, 0), "25");
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "26");
    EXPECT_EQ(cell(w.MSF[1], 25, 1), "1150 比50");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 8), "券資比");
    EXPECT_EQ(w.MSF[0].cell_fore_color(2, 4), green);  // a fall's percentage
    EXPECT_EQ(cell(w.MSF[0], 2, 4), "-2.44%");

    const test::WindowPicture pic(test::save_picture(w, "report_short_margin_ratio.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1y = 930 + 300 + 150;
    EXPECT_EQ(pic.px(cell_x(w, 1, 8), 930 + 30), header_back);  // the last header cell of the right grid
    EXPECT_EQ(pic.px(cell_x(w, 0, 2), row1y), red);             // rank 1's limit-up close
    EXPECT_EQ(pic.px(cell_x(w, 1, 2), row1y), white);           // rank 26: an ordinary close
    // Rank 50 in the right grid's last row: blue-grey ink (smoothed at its edges).
    EXPECT_TRUE(pic.has_ink(cell_x(w, 1, 0), row1y + 24 * 300 - 150, w.MSF[0].col_width(0), [](ui::Color c) {
        const int r = c & 0xff, b = (c >> 16) & 0xff;
        return r < 150 && b > r + 40;
    }));

    // 100 places: two pages; the dialog writes date, market, count.
    query(w, [](F_rep_query& d) {
        EXPECT_EQ(d.Combo1.text(), "10");
        EXPECT_FALSE(d.Check1.visible());
        d.Combo1.set_text("100");
        ui::test::click(d.Option3);
    });
    EXPECT_EQ(file("rep13.txt"), "\"B31220\"\r\n\"3\"\r\n\"100\"\r\n");
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "51");
    EXPECT_EQ(cell(w.MSF[0], 10, 0), "60");
    EXPECT_EQ(cell(w.MSF[0], 11, 0), "");
    // A previous close of 0 leaves the percentage blank.
    query(w, [](F_rep_query& d) { d.C_date1.set_caption("1131219"); });
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1300 無漲跌");
    EXPECT_EQ(cell(w.MSF[0], 1, 4), "");
    EXPECT_EQ(cell(w.MSF[0], 1, 8), "50.00%");
}

}  // namespace
}  // namespace reports
