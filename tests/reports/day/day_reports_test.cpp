// The daily lists and the rankings over days on the report frame: what each
// computation lists and how its cells look, and their windows and query
// dialogs over a small market.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "reports/day/limit_lists.h"
#include "reports/day/move_rankings.h"
#include "reports/day/two_day_rankings.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_rows.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using namespace palette;
using test::codes;
using test::texts;
using ui::test::cell;

// One stock's row of a day.
struct Quote {
    std::string code;
    std::string day;
    double close = 10, change = 0, high = 10, low = 10, lots = 100;
    std::string ud = "";
    double day_traded = 0;
};

class DayReports : public ui::test::WindowTest {
protected:
    DayReports() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        // The trading calendar: stock 2330 on four days.
        for (const char* day : {"B31217", "B31218", "B31219", "B31220"}) add({"2330", day});
        names({{"2330", "台積電", 1}});
    }
    ~DayReports() override { common::dialog_vars() = common::DialogVars{}; }

    void add(const Quote& q) {
        folder.insert_rows(
            db::Database::comb, "alldata",
            {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_h", "stk_l", "stk_qty", "stk_amt", "stk_ud", "ts_ch_baln"},
            {{q.code, q.day, q.close, q.change, q.high, q.low, q.lots, q.lots * q.close * 1000, q.ud, q.day_traded}});
    }
    void names(const std::vector<db::Params>& rows) {
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, rows);
    }
    std::vector<ReportRow> list(const ReportDef& def, const RepQuery& q, int list_no, int market) {
        auto c = db::open_db(db::Database::comb);
        return def.compute(c, q, {list_no, market});
    }
    ReportWindow& open(const std::string& name) { return static_cast<ReportWindow&>(ui::show_form(name)); }
    // The window's picture, written into the build tree as `file`.
    static QImage picture(ReportWindow& w, const std::string& file) {
        const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + file;
        EXPECT_TRUE(ui::test::save_png(w, path));
        return QImage(QString::fromStdString(path));
    }
    // The colour at a point of the picture, in twips.
    static ui::Color pixel(const QImage& img, double x, double y) {
        const QRgb p = img.pixel(ui::twips_to_pixels(x), ui::twips_to_pixels(y));
        return ui::RGB(qRed(p), qGreen(p), qBlue(p));
    }
    // The left edge of column `col` of grid `k` (clear of right-aligned text)
    // and the middle of grid row `row`, in twips.
    static double cell_x(const ReportWindow& w, int k, int col) {
        double x = (k == 0 ? 825 : 7635) + 30;
        for (int c = 0; c < col; ++c) x += w.MSF[0].col_width(c);
        return x;
    }
    static double row_y(int row) { return 930 + 300 * row + 150; }
    // 另查 answered by the dialog: `fill` sets its controls, then 查詢.
    void query(ReportWindow& w, const std::function<void(F_rep_query&)>& fill) {
        ui::test::on_modal(w.def().query_form, [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            fill(d);
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

const RepQuery kDay{"B31220", false, "B31220", 25, 3};

// ---- limit lists

TEST_F(DayReports, LimitListsTakeTheirCodesInCodeOrderByMarket) {
    names({{"1101", "台泥", 1}, {"1102", "亞泥", 1}, {"5101", "櫃一", 2}});
    add({"1102", "B31220", 11, 1, 11, 10.5, 100, "4"});
    add({"1101", "B31220", 22, 2, 22, 21, 100, "4"});
    add({"5101", "B31220", 33, 3, 33, 31, 100, "4"});
    add({"9999", "B31220", 44, 4, 44, 44, 100, "4"});  // no stkname row
    add({"1103", "B31220", 9, -1, 9.5, 9, 100, "5"});
    add({"1104", "B31220", 13.5, -1.5, 16, 13.5, 100, "1"});
    add({"1105", "B31220", 10, 10, 10, 10, 100, "4"});  // a first day: no previous close

    EXPECT_EQ(codes(list(kLimitList, kDay, 1, market_code::listed)), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(codes(list(kLimitList, kDay, 1, market_code::otc)), (std::vector<std::string>{"5101"}));
    const auto all = list(kLimitList, kDay, 1, market_code::any);
    EXPECT_EQ(codes(all), (std::vector<std::string>{"1101", "1102", "1105", "5101", "9999"}));
    EXPECT_EQ(all[4][1].text, "9999 ");
    EXPECT_EQ(all[2][4].text, "");  // no percentage without a previous close
    EXPECT_EQ(all[2][3].text, "△10.00");
    // A limit-up low between the previous close and the close stays black.
    EXPECT_EQ(std::tie(all[1][6].fore, all[1][6].back), std::tie(black, white));
    const auto down = list(kLimitList, kDay, 2, market_code::any);
    ASSERT_EQ(codes(down), (std::vector<std::string>{"1103"}));
    EXPECT_EQ(texts(down[0])[0], "1");
    EXPECT_EQ(std::tie(down[0][2].fore, down[0][2].back), std::tie(white, deep_green));
    // A limit-down high above the close but not above the previous close stays black.
    EXPECT_EQ(std::tie(down[0][5].fore, down[0][5].back), std::tie(black, white));

    // The limits opened: 13.50 from 15 is ▽1.50 and -10.00% in dark green, the
    // high above the previous close white on red where the limit up opened.
    const auto opened = list(kLimitsOpenedList, kDay, 1, market_code::any);
    ASSERT_EQ(codes(opened), (std::vector<std::string>{"1104"}));
    auto shown = texts(opened[0]);
    shown.pop_back();  // the value
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1104 ", "13.50", "▽1.50", "-10.00%", "16.00", "13.50", "100"}));
    EXPECT_EQ(opened[0][3].fore, green);
    EXPECT_EQ(std::tie(opened[0][5].fore, opened[0][5].back), std::tie(white, red));
    EXPECT_EQ(std::tie(opened[0][6].fore, opened[0][6].back), std::tie(green, white));
}

TEST_F(DayReports, TheLimitListPagesByItsLongerListAndIsPictured) {
    std::vector<db::Params> rows;
    for (int i = 1; i <= 30; ++i) {
        const std::string code = std::to_string(1100 + i);
        rows.push_back({code, "漲" + std::to_string(i), i % 2 ? 1 : 2});
        add({code, "B31220", 1135, 100, 1135, 1050, 1000.0 + i, "4"});
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string code = std::to_string(1200 + i);
        rows.push_back({code, "跌" + std::to_string(i), 1});
        add({code, "B31220", 9, -1, 9.8, 9, 50, "5"});
    }
    names(rows);
    ReportWindow& w = open("F_rep_8");
    EXPECT_EQ(w.caption(), "漲/跌停個股");
    EXPECT_EQ(w.L_title.caption(), "漲跌停個股 [1131220]");
    EXPECT_EQ(w.rep_market, 3);
    EXPECT_EQ(w.rep_rows, 30);
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 漲1");
    EXPECT_EQ(cell(w.MSF[0], 1, 2), "1135.00");
    EXPECT_EQ(cell(w.MSF[1], 4, 1), "1204 跌4");
    EXPECT_EQ(cell(w.MSF[1], 5, 1), "");
    EXPECT_TRUE(w.MSF[0].text_fits(2, "1135.00"));

    const QImage img = picture(w, "report_limit_list.png");
    ASSERT_FALSE(img.isNull());
    // Row 1 of each grid: the close cell on red in the limit-up list, on deep
    // green in the limit-down list.
    EXPECT_EQ(pixel(img, cell_x(w, 0, 2), row_y(1)), red);
    EXPECT_EQ(pixel(img, cell_x(w, 1, 2), row_y(1)), deep_green);
    EXPECT_EQ(pixel(img, cell_x(w, 0, 0), 930 + 30), header_back);

    // 上市 alone: half the limit-up rows; then a day without rows: no pages.
    query(w, [](F_rep_query& d) { ui::test::click(d.Option1); });
    EXPECT_EQ(w.rep_rows, 15);
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    query(w, [](F_rep_query& d) { d.C_date1.set_caption("1131219"); });
    EXPECT_EQ(w.rep_rows, 0);
    EXPECT_EQ(w.L_total_page.caption(), "0");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "");
}

TEST_F(DayReports, TheQueryDialogsShowTheControlsOfTheirFiles) {
    struct Case {
        const char* report;
        const char* caption;
        bool range_box, second_date, count;
        int options, selected;
        std::string file;
    };
    const Case cases[] = {
        {"F_rep_8", "漲/跌停個股", false, false, false, 3, 3, "\"B31220\"\r\n\"3\"\r\n"},
        {"F_rep_9", "漲/跌停打開個股", false, false, false, 3, 1, "\"B31220\"\r\n\"1\"\r\n"},
        {"F_rep_48", "漲/趺幅排行", false, false, true, 3, 1, "\"B31220\"\r\n\"10\"\r\n\"1\"\r\n"},
        {"F_rep_49", "震幅排行", false, false, true, 0, 0, "\"B31220\"\r\n\"10\"\r\n"},
        {"F_rep_53", "波段漲/跌幅排行", false, true, true, 3, 1, "\"B31218\"\r\n\"B31220\"\r\n\"10\"\r\n\"1\"\r\n"},
        {"F_rep_12", "上市股票當沖比排行榜", true, true, true, 0, 0, "\"B31220\"\r\n\"0\"\r\n\"B31220\"\r\n\"10\"\r\n"},
    };
    for (const Case& c : cases) {
        ReportWindow& w = open(c.report);
        ui::test::on_modal(w.def().query_form, [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            EXPECT_EQ(d.caption(), c.caption);
            EXPECT_EQ(d.Check1.visible(), c.range_box) << c.report;
            EXPECT_EQ(d.Label3.visible(), c.second_date && !c.range_box) << c.report;
            EXPECT_EQ(d.C_date2.visible(), c.second_date) << c.report;
            EXPECT_EQ(d.Combo1.visible(), c.count) << c.report;
            EXPECT_EQ(d.Frame1.visible(), c.options > 0) << c.report;
            if (c.options) {
                EXPECT_EQ(d.Option4.visible(), c.options == 4) << c.report;
                EXPECT_EQ(d.Option3.caption(), "合併") << c.report;
                ui::OptionButton* opts[] = {&d.Option1, &d.Option2, &d.Option3};
                EXPECT_TRUE(opts[c.selected - 1]->value()) << c.report;
            }
            EXPECT_GT(d.client_height(), d.C_ok.top() + d.C_ok.height()) << c.report;
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
        EXPECT_EQ(common::read_file_bytes(folder.file(param_file_name(w.def().number)).string()), c.file) << c.report;
        w.unload();
    }
}

// ---- rankings of a day

TEST_F(DayReports, RiseAndFallRankingLeavesOutLimitClosesIdleStocksAndAMissingPreviousClose) {
    names({{"1101", "甲", 1},
           {"1102", "乙", 1},
           {"1103", "丙", 1},
           {"1104", "丁", 1},
           {"1105", "戊", 1},
           {"1106", "己", 1},
           {"5101", "櫃", 2}});
    add({"1101", "B31220", 11, 1, 11.5, 10, 100, "1"});     // +10 %, touched the limit up
    add({"1102", "B31220", 10.5, 0.5, 10.5, 10, 100, ""});  // +5 %
    add({"1103", "B31220", 11, 1, 11, 11, 100, "4"});       // closed at the limit up
    add({"1104", "B31220", 12, 1, 12, 11, 0, ""});          // no trade
    add({"1105", "B31220", 5, 5, 5, 5, 100, ""});           // no previous close
    add({"1106", "B31220", 14, -0.5, 14.5, 13.5, 100, "2"});
    add({"5101", "B31220", 10.5, 0.5, 10.5, 10.5, 100, ""});  // +5 %, ties with 1102

    const RepQuery one{"B31220", false, "B31220", 1, 3};
    EXPECT_EQ(codes(list(kRiseFallRanking, one, 1, market_code::listed)), (std::vector<std::string>{"1101"}));
    const RepQuery two{"B31220", false, "B31220", 2, 3};
    EXPECT_EQ(codes(list(kRiseFallRanking, two, 1, market_code::any)),
              (std::vector<std::string>{"1101", "1102", "5101"}));  // the tie at the last place stays
    const auto rises = list(kRiseFallRanking, kDay, 1, market_code::listed);
    EXPECT_EQ(texts(rises[0]),
              (std::vector<std::string>{"1", "1101 甲", "11.00", "△1.00", "10.00%", "11.50", "10.00", "100"}));
    EXPECT_EQ(std::tie(rises[0][5].fore, rises[0][5].back), std::tie(white, red));
    const auto falls = list(kRiseFallRanking, kDay, 2, market_code::listed);
    ASSERT_EQ(codes(falls), (std::vector<std::string>{"1106"}));
    EXPECT_EQ(texts(falls[0])[3], "▽0.50");
    EXPECT_EQ(texts(falls[0])[4], "-3.45%");
    EXPECT_EQ(std::tie(falls[0][6].fore, falls[0][6].back), std::tie(white, deep_green));

    // The window: 100 places make four pages whatever the rows found.
    ReportWindow& w = open("F_rep_48");
    EXPECT_EQ(w.L_title.caption(), "漲/趺幅排行 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 0, 4), "漲幅");
    EXPECT_EQ(cell(w.MSF[1], 0, 4), "跌幅");
    query(w, [](F_rep_query& d) { d.Combo1.set_text("100"); });
    EXPECT_EQ(w.L_total_page.caption(), "4");
}

TEST_F(DayReports, RangeRankingFillsTheOtcListAfterTheListedListIsFull) {
    names({{"1100", "界", 1},
           {"1101", "甲", 1},
           {"1102", "乙", 1},
           {"1103", "丙", 0},
           {"5101", "櫃一", 2},
           {"5102", "櫃二", 2}});
    add({"1100", "B31220", 10, 0, 12, 8, 100, ""});       // "1100" itself is never ranked
    add({"1101", "B31220", 10, 0, 11, 9, 100, ""});       // 20 %
    add({"1102", "B31220", 10, 1, 10.9, 9.9, 100, "1"});  // 1.0 over 9: 11.11 %
    add({"1103", "B31220", 10, 0, 13, 7, 100, ""});       // market 0: no rank
    add({"5101", "B31220", 10, 0, 10.5, 9.5, 100, ""});   // 10 %
    add({"5102", "B31220", 10, 0, 10.2, 9.9, 100, ""});   // 3 %
    add({"5103", "B31220", 10, 0, 15, 5, 100, ""});       // no stkname row
    add({"5104", "B31220", 5, 5, 6, 4, 100, ""});         // no previous close

    const RepQuery one{"B31220", false, "B31220", 1, 1};
    EXPECT_EQ(codes(list(kRangeRanking, one, 1, 0)), (std::vector<std::string>{"1101"}));
    EXPECT_EQ(codes(list(kRangeRanking, kDay, 2, 0)), (std::vector<std::string>{"5101", "5102"}));
    const auto listed = list(kRangeRanking, kDay, 1, 0);
    ASSERT_EQ(codes(listed), (std::vector<std::string>{"1101", "1102", "2330"}));
    EXPECT_EQ(texts(listed[1]),
              (std::vector<std::string>{"2", "1102 乙", "10.00", "△1.00", "11.11%", "10.90", "9.90", "100", "11.11%"}));
    EXPECT_EQ(std::tie(listed[1][5].fore, listed[1][5].back), std::tie(white, red));

    ReportWindow& w = open("F_rep_49");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 4), "跌跌幅");
    EXPECT_EQ(cell(w.MSF[1], 2, 1), "5102 櫃二");
}

// ---- rankings over days

TEST_F(DayReports, SwingRankingNeedsBothClosesAndTwoDifferentDays) {
    names({{"1101", "甲", 1},
           {"1102", "乙", 1},
           {"1103", "丙", 1},
           {"0050", "五十", 1},
           {"1000", "千", 1},
           {"9999", "末", 1}});
    for (const Quote& q : std::vector<Quote>{{"1101", "B31218", 40},
                                             {"1101", "B31220", 44},
                                             {"1102", "B31218", 50},
                                             {"1102", "B31220", 45},
                                             {"1103", "B31220", 30},
                                             {"0050", "B31218", 10},
                                             {"0050", "B31220", 20},
                                             {"1000", "B31218", 10},
                                             {"1000", "B31220", 20},
                                             {"9999", "B31218", 10},
                                             {"9999", "B31220", 11}})
        add(q);
    ReportWindow& w = open("F_rep_53");
    EXPECT_EQ(w.L_title.caption(), "波段漲/跌幅排行 [1131218~1131220]");
    EXPECT_EQ(cell(w.MSF[0], 0, 5), "漲幅");
    EXPECT_EQ(cell(w.MSF[1], 0, 5), "跌幅");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 甲");  // 10 %, tied with 9999 and ahead of it by code
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "9999 末");
    EXPECT_EQ(cell(w.MSF[0], 3, 1), "");  // 1103 has one close only; 0050 and 1000 are out
    const std::vector<std::string> fall{"1", "1102 乙", "50.00", "45.00", "▽5.00", "-10.00%"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(w.MSF[1], 1, c), fall[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(w.MSF[1].cell_fore_color(1, 5), red);
    EXPECT_EQ(w.MSF[0].col_alignment(4), ui::CellAlign::right_center);

    // The same day twice is refused by the dialog and by 另查 reading a file.
    ui::test::on_modal("F_rep53_query", [&](ui::Form& f) {
        auto& d = static_cast<F_rep_query&>(f);
        d.C_date1.set_caption("B31220");
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(d.C_ok);
        EXPECT_EQ(ui::test::messages().back().text, kSameDaysMessage);
        EXPECT_TRUE(d.visible());
        write_rep_params(folder.file("rep53.txt").string(), {"B31219", "", "B31219", "25", "1"}, ParamKind::swing);
        common::dialog_vars().query_ok = true;
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_req);
    EXPECT_NE(ui::test::messages().back().text.find(kSameDaysMessage), std::string::npos);
    EXPECT_EQ(w.rep_date, "B31218");

    // A later first day is put first; a hundred places make four pages.
    query(w, [](F_rep_query& d) {
        d.C_date1.set_caption("1131220");
        d.C_date2.set_caption("B31217");
        d.Combo1.set_text("100");
    });
    EXPECT_EQ(w.rep_date, "B31217");
    EXPECT_EQ(w.rep_date2, "B31220");
    EXPECT_EQ(w.L_total_page.caption(), "4");
}

TEST_F(DayReports, DayTradeRankingOneListOverBothGridsAndEveryValueOfTheQueryCounts) {
    std::vector<db::Params> rows;
    for (int i = 1; i <= 120; ++i) {
        const std::string code = std::to_string(1100 + i);
        rows.push_back({code, "當" + std::to_string(i), i == 120 ? 2 : 1});
        for (const char* day : {"B31219", "B31220"})
            add({code, day, 20, 0.5, 21, 19, 1000, "", 10.0 * i});  // more day trades, higher code
    }
    names(rows);
    add({"1300", "B31219", 20, 1, 20, 19, 1000, "", 4567});  // ranked on the 19th; gone on the 20th
    names({{"1300", "缺", 1}});
    folder.exec(db::Database::comb, "update alldata set ts_ch_baln = 4567 where stk_no = '1101'");
    folder.exec(db::Database::comb, "update alldata set stk_ud = '4' where stk_no = '1101' and stk_date = 'B31220'");

    ReportWindow& w = open("F_rep_12");
    EXPECT_EQ(w.caption(), "上市股票當沖比排行");
    EXPECT_EQ(w.L_title.caption(), "上市股票當沖比排行 [1131220]");
    EXPECT_EQ(w.L_total_page.caption(), "1");
    const std::vector<std::string> first{"1",     "1101 當1", "20.00", "△0.50",  "21.00",
                                         "19.00", "1000",     "4567",  "456.70%"};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(cell(w.MSF[0], 1, c), first[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "1219 當119");  // 1220 is OTC
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "26");
    // The picture: rank 1's limit-up close on red at the top of the left grid,
    // and rank 26 continuing the list in blue-grey at the top of the right grid.
    const QImage img = picture(w, "report_day_trade_ranking.png");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(pixel(img, cell_x(w, 0, 2), row_y(1)), red);
    bool rank_text = false;
    for (double x = cell_x(w, 1, 0); x < cell_x(w, 1, 1) - 30; x += 15)
        for (double y = row_y(1) - 120; y < row_y(1) + 120; y += 15) {
            const ui::Color c = pixel(img, x, y);
            rank_text |= ui::blue_of(c) - ui::red_of(c) > 40;
        }
    EXPECT_TRUE(rank_text);

    // A hundred: page 2 holds ranks 51 to 75 left, 76 to 100 right.
    query(w, [](F_rep_query& d) { d.Combo1.set_text("100"); });
    EXPECT_EQ(w.L_total_page.caption(), "2");
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "51");
    EXPECT_EQ(cell(w.MSF[1], 25, 0), "100");

    // The same first day and count as a range: recomputed, and the stock
    // missing on the last day stays out of it.
    query(w, [](F_rep_query& d) {
        ui::test::click(d.Check1);
        d.C_date1.set_caption("B31219");
        d.Combo1.set_text("100");
    });
    EXPECT_EQ(w.L_title.caption(), "上市股票當沖比排行 [1131219~1131220]");
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "1219 當119");
    // The range back to one day with the same first day and count: recomputed too.
    query(w, [](F_rep_query& d) {
        d.C_date1.set_caption("B31219");
        d.Combo1.set_text("100");
    });
    EXPECT_EQ(w.L_title.caption(), "上市股票當沖比排行 [1131219]");
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "1300 缺");
    // A cancelled dialog after a range file was written keeps the shown title.
    write_rep_params(folder.file("rep12.txt").string(), {"B31219", "1", "B31220", "10", ""}, ParamKind::range_count);
    ui::test::on_modal("F_rep12_query", [](ui::Form& f) { ui::test::click(static_cast<F_rep_query&>(f).C_cancle); });
    ui::test::click(w.C_req);
    ui::test::click(w.C_next);
    EXPECT_EQ(w.L_title.caption(), "上市股票當沖比排行 [1131219]");

    // 反選 stores the whole stock text, as a click does.
    ui::test::click(w.C_inv);
    EXPECT_EQ(w.rep_sel[1][26], "1146 當46");  // rank 76 of the 19th
}

}  // namespace
}  // namespace reports
