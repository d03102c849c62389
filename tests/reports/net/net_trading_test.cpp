// The institutional net-trading rankings: what the computations list and
// how their cells look, and the windows, headings and query dialogs over a
// small market.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/mdi_form1.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "app/shell_state.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_rows.h"
#include "reports/net/net_trading.h"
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

// One stock's row of a day: close, change, limit code and the three
// groups' buying, selling and net (the foreign group with its holding).
struct Day {
    std::string code;
    std::string day;
    double close = 10, change = 0;
    std::string ud = "";
    double f_buy = 0, f_sale = 0, f_diff = 0;
    double t_diff = 0, s_diff = 0;
    double f_total = 0, f_rate = 0;
};

class NetTrading : public ui::test::WindowTest {
protected:
    NetTrading() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        for (const char* day : {"B31218", "B31219", "B31220"}) add({"2330", day, 500});
        names({{"2330", "台積電", 1}});
    }
    ~NetTrading() override { common::dialog_vars() = common::DialogVars{}; }

    void add(const Day& d) {
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_ud", "f_buy", "f_sale", "f_diff", "t_buy",
                            "t_sale", "t_diff", "s_buy", "s_sale", "s_diff", "f_total", "f_rate"},
                           {{d.code, d.day, d.close, d.change, d.ud, d.f_buy, d.f_sale, d.f_diff, 7, 3, d.t_diff, 5, 1,
                             d.s_diff, d.f_total, d.f_rate}});
    }
    void names(const std::vector<db::Params>& rows) {
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, rows);
    }
    static std::vector<ReportRow> list(const ReportDef& def, const RepQuery& q, int list_no, int market) {
        auto c = db::open_db(db::Database::comb);
        return def.compute(c, q, {list_no, market});
    }
    static std::vector<std::string> row_texts(const ui::Grid& g, int row) {
        std::vector<std::string> out;
        for (int c = 0; c < g.cols(); ++c) out.push_back(cell(g, row, c));
        return out;
    }
    ReportWindow& open(const std::string& name) { return static_cast<ReportWindow&>(ui::show_form(name)); }
    // 另查 answered by the dialog: `fill` sets its controls, then 查詢.
    void query(ReportWindow& w, const std::function<void(F_rep_query&)>& fill) {
        ui::test::on_modal(w.def().query_form, [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            fill(d);
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
    }
    // 存檔 answered by the list-file dialog with `name` in the data folder;
    // the name the window proposed.
    std::string save(ReportWindow& w, const std::string& name) {
        std::string proposed;
        ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
            proposed = common::dialog_vars().file_dlg_path;
            common::dialog_vars().file_dlg_path = "C:\\tovek\\" + name;
            f.unload();
        });
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_tmp);
        EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");
        return proposed;
    }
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
    // The left edge of column `col` of grid `k`, in twips.
    static double cell_x(const ReportWindow& w, int k, int col) {
        double x = (k == 0 ? 825 : 7635) + 30;
        for (int c = 0; c < col; ++c) x += w.MSF[0].col_width(c);
        return x;
    }
    std::string cache(int report, int list_no) {
        return common::read_file_bytes(folder.file(cache_file_name(report, list_no)).string());
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

const RepQuery kDay{"B31220", false, "B31220", 25, 3};

TEST_F(NetTrading, DayRankingListsNetBuyersAndSellersWithTheirCells) {
    names({{"1101", "台泥", 1}, {"1102", "亞泥", 1}, {"1103", "嘉泥", 1}, {"1104", "環泥", 1}, {"5101", "櫃一", 2}});
    add({"1101", "B31220", 11, 1, "4", 5000, 1000, 4000, 0, 0, 123456, 12.5});  // limit up
    add({"1102", "B31220", 9, -1, "5", 100, 2100, -2000});                      // limit down
    add({"1103", "B31220", 10, 0, "", 300, 300, 0});                            // net 0: in neither list
    add({"1104", "B31220", 10, 0, "", 900, 100, 800});                          // unchanged close
    add({"5101", "B31220", 20, 1.5, "", 7000, 0, 7000});                        // OTC
    add({"9999", "B31220", 30, -2, "", 0, 500, -500});                          // no stkname row
    add({"1105", "B31219", 10, 0, "", 9000, 0, 9000});                          // another day

    const auto buyers = list(kForeignNetRanking, kDay, 1, market_code::listed);
    ASSERT_EQ(codes(buyers), (std::vector<std::string>{"1101", "1104"}));
    EXPECT_EQ(texts(buyers[0]), (std::vector<std::string>{"1", "1101 台泥", "11.00", "△1.00", "5000", "1000", "4000",
                                                          "123456", "12.50%"}));
    EXPECT_EQ(std::tie(buyers[0][2].fore, buyers[0][2].back), std::tie(white, red));
    const std::vector<Rgb> fores{blue_grey, blue_grey, white, red, red, green, red, blue_grey, blue_grey};
    for (std::size_t c = 0; c < fores.size(); ++c) EXPECT_EQ(buyers[0][c].fore, fores[c]) << c;
    EXPECT_TRUE(buyers[0][4].bare && buyers[0][5].bare && buyers[0][6].bare);
    EXPECT_FALSE(buyers[0][7].bare);
    // An unchanged close: black price, an ideographic space before 0.00.
    EXPECT_EQ(texts(buyers[1])[3], "　0.00");
    EXPECT_EQ(std::tie(buyers[1][2].fore, buyers[1][3].fore), std::tie(black, black));

    const auto sellers = list(kForeignNetRanking, kDay, 2, market_code::listed);
    ASSERT_EQ(codes(sellers), (std::vector<std::string>{"1102"}));
    EXPECT_EQ(texts(sellers[0])[3], "▽1.00");
    EXPECT_EQ(texts(sellers[0])[6], "-2000");
    EXPECT_EQ(std::tie(sellers[0][2].fore, sellers[0][2].back), std::tie(white, deep_green));
    EXPECT_EQ(std::tie(sellers[0][4].fore, sellers[0][5].fore, sellers[0][6].fore), std::tie(red, green, green));

    // Markets: OTC alone; merged takes a stock without a stkname row too.
    EXPECT_EQ(codes(list(kForeignNetRanking, kDay, 1, market_code::otc)), (std::vector<std::string>{"5101"}));
    const auto all_sellers = list(kForeignNetRanking, kDay, 2, market_code::any);
    ASSERT_EQ(codes(all_sellers), (std::vector<std::string>{"1102", "9999"}));
    EXPECT_EQ(all_sellers[1][1].text, "9999 ");
    // The first place alone, and a day without data.
    const RepQuery one{"B31220", false, "B31220", 1, 3};
    EXPECT_EQ(codes(list(kForeignNetRanking, one, 1, market_code::any)), (std::vector<std::string>{"5101"}));
    EXPECT_TRUE(list(kForeignNetRanking, {"B31217", false, "B31217", 25, 3}, 1, market_code::any).empty());
}

TEST_F(NetTrading, TrustAndDealerRankingsRankTheirOwnNetAndStopAtTheNetColumn) {
    names({{"1101", "甲", 1}, {"1102", "乙", 1}});
    add({"1101", "B31220", 10, 0, "", 0, 0, 0, 50, -30});
    add({"1102", "B31220", 10, 0, "", 0, 0, 0, 80, 20});
    const auto trust = list(kTrustNetRanking, kDay, 1, market_code::any);
    EXPECT_EQ(codes(trust), (std::vector<std::string>{"1102", "1101"}));
    EXPECT_EQ(texts(trust[0]), (std::vector<std::string>{"1", "1102 乙", "10.00", "　0.00", "7", "3", "80"}));
    EXPECT_EQ(codes(list(kDealerNetRanking, kDay, 1, market_code::any)), (std::vector<std::string>{"1102"}));
    EXPECT_EQ(codes(list(kDealerNetRanking, kDay, 2, market_code::any)), (std::vector<std::string>{"1101"}));
}

TEST_F(NetTrading, TheForeignWindowOpensOnTheLatestDayWithItsHeadingsAndIsPictured) {
    std::vector<db::Params> rows;
    for (int i = 1; i <= 30; ++i) {
        const std::string code = std::to_string(1100 + i);
        rows.push_back({code, "買" + std::to_string(i), 1});
        add({code, "B31220", 1135, i == 1 ? 100.0 : 5.0, i == 1 ? "4" : "", 90000.0 - i, 100, 89900.0 - i, 0, 0,
             12345678, 45.67});
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string code = std::to_string(1200 + i);
        rows.push_back({code, "賣" + std::to_string(i), 1});
        add({code, "B31220", 9, -1, "5", 10, 99000, -98990.0 + i});
    }
    names(rows);
    ReportWindow& w = open("F_rep_3");
    EXPECT_EQ(w.caption(), "外資買賣超");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "外資買賣超 [1131220]");
    EXPECT_EQ(w.rep_top, 25);
    EXPECT_EQ(w.rep_market, 1);
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_EQ(w.L_total_page.caption(), "1");
    for (const ui::Grid& g : w.MSF) {
        EXPECT_EQ(g.cols(), 9);
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.col_alignment(1), ui::CellAlign::left_center);
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(g.cell_fore_color(0, c), white) << c;
            EXPECT_EQ(g.cell_back_color(0, c), header_back) << c;
        }
        for (int c : {2, 4, 5, 7}) EXPECT_TRUE(g.text_fits(c, cell(w.MSF[0], 1, c))) << c;
    }
    EXPECT_EQ(row_texts(w.MSF[0], 0), (std::vector<std::string>{"No.", "上市股票", "成交價", "漲跌", "買進", "賣出",
                                                                "買超", "外資持股", "持股比率"}));
    EXPECT_EQ(cell(w.MSF[1], 0, 6), "賣超");
    EXPECT_EQ(row_texts(w.MSF[0], 1), (std::vector<std::string>{"1", "1101 買1", "1135.00", "△100.00", "89999", "100",
                                                                "89899", "12345678", "45.67%"}));
    EXPECT_EQ(cell(w.MSF[0], 25, 0), "25");  // 25 of the 30 buyers
    EXPECT_EQ(cell(w.MSF[1], 1, 6), "-98989");
    EXPECT_EQ(cell(w.MSF[1], 4, 1), "");
    EXPECT_TRUE(w.MSF[1].text_fits(6, "-98989"));

    const QImage img = picture(w, "report_net_trading.png");
    ASSERT_FALSE(img.isNull());
    const double row1 = 930 + 300 + 150;
    EXPECT_EQ(pixel(img, cell_x(w, 0, 0), 930 + 30), header_back);
    EXPECT_EQ(pixel(img, cell_x(w, 1, 8), 930 + 30), header_back);  // the last header cell of the right grid
    EXPECT_EQ(pixel(img, cell_x(w, 0, 2), row1), red);              // the limit-up close of rank 1
    EXPECT_EQ(pixel(img, cell_x(w, 1, 2), row1), deep_green);       // the limit-down close of the first seller
    EXPECT_EQ(pixel(img, cell_x(w, 1, 2), row1 + 3 * 300), white);  // below the three sellers
    EXPECT_EQ(pixel(img, 10000, 9200), ui::RGB(128, 128, 128));     // the shadow below the right grid
}

TEST_F(NetTrading, OtherWindowsHaveSevenColumnsAndOpenWholeFromTheMenu) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    struct Case {
        const char* item;
        const char* title;
        int cols;
    };
    for (const Case c : {Case{"m41", "外資買賣超 [1131220]", 9}, Case{"m42", "投信買賣超 [1131220]", 7},
                         Case{"m43", "自營商買賣超 [1131220]", 7}}) {
        frame.menu(c.item).click();
        ui::do_events();
        auto* w = dynamic_cast<ReportWindow*>(frame.active_document());
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->L_title.caption(), c.title);
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized) << c.item;
        EXPECT_EQ(w->mdi_window()->size(), frame.mdi_area()->viewport()->size()) << c.item;
        for (const ui::Grid& g : w->MSF) {
            EXPECT_EQ(g.cols(), c.cols) << c.item;
            EXPECT_EQ(g.visible_rows(), 25) << c.item;
            EXPECT_TRUE(g.text_fits(2, kWidestPrice)) << c.item;
            EXPECT_TRUE(g.text_fits(3, kWidestChange)) << c.item;
        }
        if (c.cols == 7) {
            EXPECT_EQ(cell(w->MSF[0], 0, 4), "買進張數");
            EXPECT_EQ(cell(w->MSF[0], 0, 6), "買超張數");
            EXPECT_EQ(cell(w->MSF[1], 0, 6), "賣超張數");
            EXPECT_NEAR(w->MSF[0].col_width(1) / w->MSF[0].col_width(2), 0.20 / 0.15, 0.05);
        }
    }
}

TEST_F(NetTrading, TheQueryDialogWritesItsFiveLinesAndSwapsOnlyARange) {
    ReportWindow& w = open("F_rep_4");
    struct Case {
        const char* name;
        std::function<void(F_rep_query&)> fill;
        std::string file;
    };
    const Case cases[] = {
        {"untouched", [](F_rep_query&) {}, "\"B31220\"\r\n\"0\"\r\n\"B31220\"\r\n\"10\"\r\n\"1\"\r\n"},
        {"picked dates in a range, later first",
         [](F_rep_query& d) {
             ui::test::click(d.Check1);
             d.C_date1.set_caption("1131220");
             d.C_date2.set_caption("930112");
             ui::test::click(d.Option3);
         },
         "\"930112\"\r\n\"1\"\r\n\"B31220\"\r\n\"10\"\r\n\"3\"\r\n"},
        {"a single day later than the second date stays the day asked",
         [](F_rep_query& d) {
             d.C_date1.set_caption("1131220");
             d.C_date2.set_caption("B31218");
             d.Combo1.set_text("30");
             ui::test::click(d.Option2);
         },
         "\"B31220\"\r\n\"0\"\r\n\"B31218\"\r\n\"30\"\r\n\"2\"\r\n"},
        {"an empty second date never swaps",
         [](F_rep_query& d) {
             ui::test::click(d.Check1);
             d.C_date2.set_caption("");
         },
         "\"B31220\"\r\n\"1\"\r\n\"\"\r\n\"10\"\r\n\"1\"\r\n"},
    };
    for (const Case& c : cases) {
        ui::test::on_modal("F_rep4_query", [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            EXPECT_EQ(d.caption(), "投信買賣超");
            EXPECT_FALSE(d.Check1.checked());
            EXPECT_FALSE(d.C_date2.enabled());
            EXPECT_TRUE(d.C_date2.visible());
            EXPECT_EQ(d.Combo1.text(), "10");
            EXPECT_EQ(d.Combo1.list_count(), 4);
            EXPECT_TRUE(d.Option1.value());
            EXPECT_FALSE(d.Option4.visible());
            c.fill(d);
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
        EXPECT_EQ(common::read_file_bytes(folder.file("rep4.txt").string()), c.file) << c.name;
    }
    // Counts outside 1 to 1,500 are refused and the dialog stays open.
    for (const char* typed : {"0", "1501", "-5", "abc", "40000"}) {
        ui::test::on_modal("F_rep4_query", [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            d.Combo1.set_text(typed);
            ui::test::answer_next_message(ui::Button::ok);
            ui::test::click(d.C_ok);
            EXPECT_EQ(ui::test::messages().back().text, kRepTopMessage) << typed;
            EXPECT_TRUE(d.visible()) << typed;
            ui::test::click(d.C_cancle);
        });
        ui::test::click(w.C_req);
    }
}

TEST_F(NetTrading, AQueryRecomputesOnlyWhenItDiffersFromTheRankingShown) {
    names({{"1101", "甲", 1}, {"5101", "櫃", 2}});
    for (const char* day : {"B31218", "B31219", "B31220"}) {
        add({"1101", day, 10, 0, "", 0, 0, 0, 40});
        add({"5101", day, 10, 0, "", 0, 0, 0, 60});
    }
    ReportWindow& w = open("F_rep_4");
    ui::test::click(w.C_page);  // select the shown page
    ASSERT_EQ(w.rep_sel[0][1], "1101 甲");
    const std::string before = cache(4, 1);
    // The database changes; a query asking for what is shown recomputes nothing.
    folder.exec(db::Database::comb, "update alldata set t_diff = 30 where stk_no = '1101'");
    query(w, [](F_rep_query& d) { d.Combo1.set_text("25"); });
    EXPECT_EQ(cache(4, 1), before);
    EXPECT_EQ(w.rep_sel[0][1], "1101 甲");
    // Only the second date changed while the single-day switch is off: the same.
    query(w, [](F_rep_query& d) {
        d.C_date2.set_caption("B31218");
        d.Combo1.set_text("25");
    });
    EXPECT_EQ(cache(4, 1), before);
    // Another market: recomputed, the selection emptied, column 1 follows the market.
    query(w, [](F_rep_query& d) {
        d.Combo1.set_text("25");
        ui::test::click(d.Option3);
    });
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "5101 櫃");
    EXPECT_EQ(w.rep_sel[0][1], "");
    query(w, [](F_rep_query& d) { ui::test::click(d.Option2); });
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上櫃股票");
    EXPECT_EQ(w.rep_top, 10);
    // A range: the title shows both dates.
    query(w, [](F_rep_query& d) {
        ui::test::click(d.Check1);
        d.C_date1.set_caption("B31218");
    });
    EXPECT_EQ(w.L_title.caption(), "投信買賣超 [1131218~1131220]");
    // A hundred places: four pages whatever the rows found, the later ones empty.
    query(w, [](F_rep_query& d) { d.Combo1.set_text("100"); });
    EXPECT_EQ(w.L_title.caption(), "投信買賣超 [1131220]");
    EXPECT_EQ(w.L_total_page.caption(), "4");
    ui::test::click(w.C_last);
    EXPECT_EQ(w.T_page.text(), "4");
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "");
    EXPECT_EQ(cell(w.MSF[0], 0, 0), "No.");
}

TEST_F(NetTrading, TwoListsPageTogetherAndAnEmptyPageBoxIsIgnored) {
    // 26 net buyers and 40 net sellers.
    std::vector<db::Params> rows;
    for (int i = 1; i <= 26; ++i) {
        const std::string code = std::to_string(1100 + i);
        rows.push_back({code, "買" + std::to_string(i), 1});
        add({code, "B31220", 10, 0, "", 0, 0, 0, 0, 100.0 - i});
    }
    for (int i = 1; i <= 40; ++i) {
        const std::string code = std::to_string(1200 + i);
        rows.push_back({code, "賣" + std::to_string(i), 1});
        add({code, "B31220", 10, 0, "", 0, 0, 0, 0, -(200.0 - i)});
    }
    names(rows);
    ReportWindow& w = open("F_rep_5");
    query(w, [](F_rep_query& d) { d.Combo1.set_text("50"); });
    EXPECT_EQ(w.L_total_page.caption(), "2");
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "26");
    EXPECT_EQ(cell(w.MSF[0], 2, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 15, 0), "40");
    EXPECT_EQ(cell(w.MSF[1], 16, 0), "");
    // Enter in an empty page box: no message, the page stays.
    const auto said = ui::test::messages().size();
    w.T_page.set_text("");
    int enter = ui::keys::enter;
    w.T_page_KeyPress(enter);
    EXPECT_EQ(ui::test::messages().size(), said);
    EXPECT_EQ(w.rep_page, 2);
    EXPECT_EQ(cell(w.MSF[1], 15, 0), "40");
}

TEST_F(NetTrading, AStockNameWithAQuoteOrALineBreakKeepsEveryLaterCellInPlace) {
    names({{"1101", "甲\"乙\r\n丙", 1}, {"1102", "丁", 1}});
    add({"1101", "B31220", 10, 0, "", 500, 0, 500, 0, 0, 777, 1.5});
    add({"1102", "B31220", 10, 0, "", 400, 0, 400, 0, 0, 888, 2.5});
    ReportWindow& w = open("F_rep_3");
    EXPECT_EQ(row_texts(w.MSF[0], 1),
              (std::vector<std::string>{"1", "1101 甲'乙  丙", "10.00", "　0.00", "500", "0", "500", "777", "1.50%"}));
    EXPECT_EQ(row_texts(w.MSF[0], 2),
              (std::vector<std::string>{"2", "1102 丁", "10.00", "　0.00", "400", "0", "400", "888", "2.50%"}));
    // The cache file: three lines a cell, nine cells a row.
    const std::string file = cache(3, 1);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 * 9 * 3);
}

TEST_F(NetTrading, WithoutATradingCalendarTheTitleHoldsAnEmptyDate) {
    folder.exec(db::Database::comb, "delete from alldata");
    ReportWindow& w = open("F_rep_3");
    EXPECT_EQ(w.L_title.caption(), "外資買賣超 []");
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "");
}

// ---- ranges and the three together

TEST_F(NetTrading, RangeRankingSumsTheDaysAndShowsTheLastDay) {
    names({{"1101", "甲", 1}, {"1102", "乙", 1}, {"1103", "丙", 1}, {"1104", "丁", 1}, {"5101", "櫃", 2}});
    // 1101: +300 over two days, closes at the limit up on the last day.
    add({"1101", "B31219", 10, 0.5, "", 200, 100, 100});
    add({"1101", "B31220", 11, 1, "4", 300, 100, 200, 0, 0, 5000, 3.25});
    // 1102: ranked first but has no row on the last day: left out.
    add({"1102", "B31219", 10, 0, "", 900, 0, 900});
    // 1103: +50 then -50: in neither list.
    add({"1103", "B31219", 10, 0, "", 50, 0, 50});
    add({"1103", "B31220", 10, 0, "", 0, 50, -50});
    // 1104: sold over the range, the price down from 12 to 9.
    add({"1104", "B31219", 10, -2, "", 0, 400, -400});
    add({"1104", "B31220", 9, -1, "5", 10, 20, -10});
    add({"5101", "B31220", 20, 0, "", 70, 0, 70});
    add({"9999", "B31220", 20, 0, "", 0, 30, -30});  // no stkname row

    const RepQuery range{"B31219", true, "B31220", 25, 3};
    const auto buyers = list(kForeignNetRanking, range, 1, market_code::listed);
    ASSERT_EQ(codes(buyers), (std::vector<std::string>{"1101"}));
    EXPECT_EQ(texts(buyers[0]),
              (std::vector<std::string>{"1", "1101 甲", "11.00", "△1.50", "500", "200", "300", "5000", "3.25%"}));
    EXPECT_EQ(std::tie(buyers[0][2].fore, buyers[0][2].back), std::tie(white, red));
    const auto sellers = list(kForeignNetRanking, range, 2, market_code::any);
    ASSERT_EQ(codes(sellers), (std::vector<std::string>{"1104", "9999"}));
    EXPECT_EQ(texts(sellers[0])[3], "▽3.00");
    EXPECT_EQ(texts(sellers[0])[6], "-410");
    EXPECT_EQ(std::tie(sellers[0][2].fore, sellers[0][2].back), std::tie(white, deep_green));
    EXPECT_EQ(sellers[1][1].text, "9999 ");
    EXPECT_EQ(codes(list(kForeignNetRanking, range, 1, market_code::otc)), (std::vector<std::string>{"5101"}));
    // The first place is 1102's: gone from the last day, the list is empty.
    EXPECT_TRUE(list(kForeignNetRanking, {"B31219", true, "B31220", 1, 3}, 1, market_code::any).empty());
    // A last day without rows: both lists empty though temp holds the sums.
    EXPECT_TRUE(list(kForeignNetRanking, {"B31219", true, "B31221", 25, 3}, 1, market_code::any).empty());
    auto c = db::open_db(db::Database::comb);
    auto r = c.query("select count(*) as n from temp");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer("n"), 7);  // 2330 of the calendar too
}

TEST_F(NetTrading, TheThreeTogetherAddTheGroupsAndCountAnEmptyColumnAsNothing) {
    names({{"1101", "甲", 1}, {"1102", "乙", 1}});
    // f 100 + t (7 - 3 = 40 net as given) + s 5: bought 100 + 7 + 5, sold 0 + 3 + 1.
    add({"1101", "B31220", 10, 0.5, "", 100, 0, 100, 40, 5});
    add({"1102", "B31220", 10, 0.5, "", 10, 0, 10, 0, 0});
    // 1102's dealer figures are missing: its total still counts.
    folder.exec(db::Database::comb,
                "update alldata set s_buy = null, s_sale = null, s_diff = null where stk_no = '1102'");
    ReportWindow& w = open("F_rep_7");
    EXPECT_EQ(w.L_title.caption(), "三大法人買賣超 [1131220]");
    EXPECT_EQ(w.shown_query().date2, "B31220");
    EXPECT_EQ(row_texts(w.MSF[0], 1), (std::vector<std::string>{"1", "1101 甲", "10.00", "△0.50", "112", "4", "145"}));
    EXPECT_EQ(row_texts(w.MSF[0], 2), (std::vector<std::string>{"2", "1102 乙", "10.00", "△0.50", "17", "3", "10"}));
    EXPECT_EQ(cell(w.MSF[1], 0, 6), "賣超張數");
    // A range: the title shows both days, the change sums them.
    add({"1101", "B31219", 9.5, 0.5, "", 100, 0, 100});
    query(w, [](F_rep_query& d) {
        ui::test::click(d.Check1);
        d.C_date1.set_caption("B31219");
    });
    EXPECT_EQ(w.L_title.caption(), "三大法人買賣超 [1131219~1131220]");
    EXPECT_EQ(row_texts(w.MSF[0], 1), (std::vector<std::string>{"1", "1101 甲", "10.00", "△1.00", "224", "8", "245"}));
}

// ---- the foreign holding ratio

TEST_F(NetTrading, TheHoldingRatioRankingRunsOneListOverBothGridsAndIsPictured) {
    std::vector<db::Params> rows;
    for (int i = 1; i <= 60; ++i) {
        const std::string code = std::to_string(1100 + i);
        rows.push_back({code, "持" + std::to_string(i), i == 60 ? 2 : 1});
        add({code, "B31220", 50, i == 1 ? 4.5 : -0.5, i == 1 ? "4" : "", 10, 30, -20, 0, 0, 1000.0 * i, 90.0 - i});
    }
    add({"1200", "B31220", 50, 0, "", 0, 0, 0, 0, 0, 0, 0});  // no foreign holding: not ranked
    names(rows);
    ReportWindow& w = open("F_rep_14");
    EXPECT_EQ(w.caption(), "外資持股比排行");
    EXPECT_EQ(w.L_title.caption(), "外資持股比排行 [1131220]");
    EXPECT_EQ(w.rep_top, 50);
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_EQ(row_texts(w.MSF[1], 0), row_texts(w.MSF[0], 0));
    EXPECT_EQ(cell(w.MSF[1], 0, 6), "買超");
    EXPECT_EQ(row_texts(w.MSF[0], 1),
              (std::vector<std::string>{"1", "1101 持1", "50.00", "△4.50", "10", "30", "-20", "1000", "89.00%"}));
    EXPECT_EQ(w.MSF[0].cell_fore_color(1, 6), red);  // a net sale, red all the same
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "26");
    EXPECT_EQ(cell(w.MSF[1], 25, 0), "50");

    const QImage img = picture(w, "report_holding_ratio.png");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(pixel(img, cell_x(w, 0, 2), 930 + 300 + 150), red);         // rank 1 closed at the limit up
    EXPECT_EQ(pixel(img, cell_x(w, 1, 2), 930 + 300 * 25 + 150), white);  // rank 50 in the right grid's last row
    EXPECT_EQ(pixel(img, cell_x(w, 1, 2), 930 + 30), header_back);

    // 100 places with 59 listed stocks: two pages, the second holding 51 to 59 on the left.
    query(w, [](F_rep_query& d) {
        EXPECT_FALSE(d.Check1.visible());
        EXPECT_FALSE(d.C_date2.visible());
        d.Combo1.set_text("100");
    });
    EXPECT_EQ(w.L_total_page.caption(), "2");
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 9, 0), "59");
    EXPECT_EQ(cell(w.MSF[0], 10, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "");
    EXPECT_EQ(common::read_file_bytes(folder.file("rep14.txt").string()), "\"B31220\"\r\n\"100\"\r\n\"1\"\r\n");

    // 全選: half 0 holds ranks 1-25 then 51-59, half 1 ranks 26-50; the
    // saved list follows the halves.
    ui::test::click(w.C_all);
    EXPECT_EQ(w.rep_sel[0][26], "1151 持51");
    EXPECT_EQ(w.rep_sel[1][1], "1126 持26");
    EXPECT_EQ(w.rep_sel[1][26], "");
    EXPECT_EQ(save(w, "held.sel"), "1220外資持股比排行");
    const auto saved = common::read_stock_list(folder.file("held.sel").string());
    ASSERT_EQ(saved.size(), 59u);  // 1160 is OTC
    EXPECT_EQ(saved[25], "1151 持51");
    EXPECT_EQ(saved[34], "1126 持26");

    // OTC alone.
    query(w, [](F_rep_query& d) { ui::test::click(d.Option2); });
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1160 持60");
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "");
}

// ---- selection and hand-off

TEST_F(NetTrading, RowsPastTheEndTakeNoClickAndARangeHandsItsFirstDayToTheQuickView) {
    names({{"1101", "甲", 1}, {"1102", "乙", 1}});
    for (const char* day : {"B31219", "B31220"}) {
        add({"1101", day, 10, 0, "", 100, 0, 100});
        add({"1102", day, 10, 0, "", 0, 100, -100});
    }
    ReportWindow& w = open("F_rep_3");
    query(w, [](F_rep_query& d) {
        ui::test::click(d.Check1);
        d.C_date1.set_caption("B31219");
    });
    common::dialog_vars().quick_view_on = true;
    app::shell().pan_command.clear();
    // A row below the list: nothing painted, nothing stored, no quick view,
    // nothing handed to the chart.
    ui::test::click_cell(w.MSF[0], 2, 3);
    EXPECT_EQ(w.MSF[0].cell_back_color(2, 0), 0);
    EXPECT_EQ(w.rep_sel[0][2], "");
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    ui::test::double_click_cell(w.MSF[0], 3, 1);
    EXPECT_EQ(app::shell().pan_command, "");
    // The seller's row: selected, quick view on the range's first day.
    ui::test::click_cell(w.MSF[1], 1, 2);
    EXPECT_EQ(w.rep_sel[1][1], "1102 乙");
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1102 乙");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "B31219");
    // Only the second list selected: saved all the same, under the range's name.
    EXPECT_EQ(save(w, "sold.sel"), "1219~1220外資買賣超");
    EXPECT_EQ(common::read_stock_list(folder.file("sold.sel").string()), (std::vector<std::string>{"1102 乙"}));
    // A double click hands the row's stock over.
    ui::test::double_click_cell(w.MSF[0], 1, 4);
    EXPECT_EQ(common::stock_list().stk_list[0], "1101 甲");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
    app::shell() = app::ShellState{};
    common::stock_list().stk_list[0].clear();
}

}  // namespace
}  // namespace reports
