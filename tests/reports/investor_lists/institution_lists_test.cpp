// The institutional signal lists: which stocks each list takes, in which
// order and with which cells; the window over a small market (its picture,
// paging of an empty day, re-queries, selection, saving and the chart).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/shell_state.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/investor_lists/institution_lists.h"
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

void add_stock(test_support::DataFolder& folder, const std::string& code, const char* day, const std::string& mark,
               db::Value fbs, db::Fields quote) {
    quote.insert(quote.begin(), {{"stk_no", code}, {"stk_date", day}});
    folder.insert(db::Database::comb, "alldata", quote);
    folder.insert(db::Database::comb, "wisescan",
                  {{"stk_no", code}, {"stk_date", day}, {"fbs_mark", mark}, {"fbs", std::move(fbs)}});
}

class InstitutionsTogetherListTest : public ::testing::Test {
protected:
    std::vector<ReportRow> list(int n) {
        auto c = folder.open(db::Database::comb);
        return institutions_together_list(c, kDay, n);
    }
    test_support::DataFolder folder;
};

TEST_F(InstitutionsTogetherListTest, ListsEachMarkByItsFigureWithTheDaysQuote) {
    folder.insert(db::Database::comb, "stkname", {{"stk_no", "1101"}, {"stk_name", " 台泥 "}});
    folder.insert(db::Database::comb, "stkname", {{"stk_no", "1102"}, {"stk_name", "亞泥"}});
    // Bought: 1102 and 1104 tie at 500, 1101 at the limit up, 1103 without a name.
    add_stock(folder, "1101", kDay, "B", 300.0,
              {{"stk_c", 22.0},
               {"stk_diff", 2.0},
               {"stk_qty", 5000.0},
               {"stk_ud", "4"},
               {"f_diff", 100.0},
               {"t_diff", 150.0},
               {"s_diff", 50.0}});
    add_stock(folder, "1104", kDay, "B", 500.0,
              {{"stk_c", 10.0}, {"stk_diff", 0.0}, {"stk_qty", 800.0}, {"stk_ud", "4"}, {"f_diff", 500.0}});
    add_stock(folder, "1102", kDay, "B", 500.0,
              {{"stk_c", 30.0},
               {"stk_diff", 0.5},
               {"stk_qty", 1200.4},
               {"stk_ud", db::Value()},
               {"f_diff", 200.5},
               {"t_diff", 299.5},
               {"s_diff", 0.0}});
    add_stock(folder, "1103", kDay, "B", 10.0, {{"stk_c", 9.0}, {"stk_diff", -0.3}, {"stk_qty", 100.0}});
    // Sold: 2001 sold most; 2002 closed at the limit down.
    add_stock(folder, "2002", kDay, "S", -120.0,
              {{"stk_c", 45.0}, {"stk_diff", -5.0}, {"stk_qty", 300.0}, {"stk_ud", "5"}, {"f_diff", -120.0}});
    add_stock(folder, "2001", kDay, "S", -350.0,
              {{"stk_c", 50.0},
               {"stk_diff", -1.5},
               {"stk_qty", 900.0},
               {"f_diff", -200.0},
               {"t_diff", -100.0},
               {"s_diff", -50.0}});
    // Neither list: another mark, another day, a mark without a quote.
    add_stock(folder, "3001", kDay, "X", 900.0, {{"stk_c", 10.0}});
    add_stock(folder, "3002", "B31219", "B", 900.0, {{"stk_c", 10.0}});
    folder.insert(db::Database::comb, "wisescan",
                  {{"stk_no", "3003"}, {"stk_date", kDay}, {"fbs_mark", "B"}, {"fbs", 999.0}});

    const auto bought = list(1);
    EXPECT_EQ(codes(bought), (Texts{"1102", "1104", "1101", "1103"}));
    EXPECT_EQ(texts(bought[0]), (Texts{"1", "1102 亞泥", "30.00", "△0.50", "1200", "200", "300", "0", "500"}));
    EXPECT_EQ(texts(bought[1]), (Texts{"2", "1104 ", "10.00", "　0.00", "800", "500", "", "", "500"}));
    EXPECT_EQ(texts(bought[2]), (Texts{"3", "1101 台泥", "22.00", "△2.00", "5000", "100", "150", "50", "300"}));
    EXPECT_EQ(texts(bought[3])[3], "▽0.30");
    // Rising without a limit mark: black on white; a limit mark on a flat day: black on red.
    EXPECT_EQ(bought[0][2].fore, palette::black);
    EXPECT_EQ(bought[0][2].back, palette::white);
    EXPECT_EQ(bought[1][2].fore, palette::black);
    EXPECT_EQ(bought[1][2].back, palette::red);
    EXPECT_EQ(bought[2][2].fore, palette::white);
    EXPECT_EQ(bought[2][2].back, palette::red);
    EXPECT_EQ(bought[2][3].fore, palette::red);
    EXPECT_EQ(bought[3][2].fore, palette::black);  // falling, no limit mark
    EXPECT_EQ(bought[3][3].fore, palette::green);
    for (int c : {5, 6, 7, 8}) EXPECT_EQ(bought[0][static_cast<std::size_t>(c)].fore, palette::red);
    EXPECT_EQ(bought[0][4].fore, palette::blue_grey);
    EXPECT_TRUE(bought[0][8].bare);
    EXPECT_FALSE(bought[0][2].bare);

    const auto sold = list(2);
    EXPECT_EQ(texts(sold[0]), (Texts{"1", "2001 ", "50.00", "▽1.50", "900", "-200", "-100", "-50", "-350"}));
    EXPECT_EQ(codes(sold), (Texts{"2001", "2002"}));
    for (int c : {5, 6, 7, 8}) EXPECT_EQ(sold[0][static_cast<std::size_t>(c)].fore, palette::green);
    EXPECT_EQ(sold[1][2].fore, palette::white);
    EXPECT_EQ(sold[1][2].back, palette::deep_green);
    EXPECT_EQ(sold[1][3].fore, palette::green);
}

// 27 stocks bought together (1101..1127) and 3 sold together (2001..2003)
// on B31220; one bought on B31219 (2330, which also gives the calendar).
class InstitutionsTogetherWindowTest : public ui::test::WindowTest {
protected:
    InstitutionsTogetherWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        for (int i = 1; i <= 27; ++i) {
            const std::string code = std::to_string(1100 + i);
            folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", "股" + code}});
            add_stock(folder, code, kDay, "B", 1000.0 - i,
                      {{"stk_c", 20.0},
                       {"stk_diff", 1.0},
                       {"stk_qty", 3000.0},
                       {"stk_ud", i == 1 ? "4" : ""},
                       {"f_diff", 400.0},
                       {"t_diff", 300.0},
                       {"s_diff", 300.0 - i}});
        }
        for (int i = 1; i <= 3; ++i)
            add_stock(folder, std::to_string(2000 + i), kDay, "S", -100.0 * i,
                      {{"stk_c", 20.0}, {"stk_diff", -0.5}, {"stk_qty", 900.0}, {"f_diff", -50.0}});
        add_stock(folder, "2330", "B31219", "B", 5.0, {{"stk_c", 500.0}, {"stk_diff", 0.0}, {"stk_qty", 100.0}});
        folder.insert(db::Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~InstitutionsTogetherWindowTest() override {
        common::dialog_vars() = common::DialogVars{};
        app::shell() = app::ShellState{};
        common::stock_list().stk_list[0].clear();
    }

    ReportWindow& open() { return static_cast<ReportWindow&>(ui::show_form("F_rep_47")); }
    // 另查 answered with a picked day (none: the latest day), or cancelled.
    void query(ReportWindow& w, const std::string& picked, bool cancel = false) {
        test::answer_date_query("F_rep47_query", picked, cancel);
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(InstitutionsTogetherWindowTest, OpensOnTheLatestDayAndIsPictured) {
    ReportWindow& w = open();
    EXPECT_EQ(w.caption(), "法人同步買/賣超");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "法人同步買/賣超 [1131220]");
    EXPECT_EQ(w.rep_rows, 27);
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(w.MSF[0].cols(), 9);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 0, 1), "股　　票");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 0, 5), "外資買");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 0, 5), "外資賣");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 0, 8), "賣超");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 1), "2003 ");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 3, 8), "-100");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 4, 1), "");
    EXPECT_EQ(w.MSF[0].col_alignment(1), ui::CellAlign::left_center);
    EXPECT_EQ(w.MSF[0].col_alignment(3), ui::CellAlign::right_center);
    for (const ui::Grid& g : w.MSF) {
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.left_col(), 0);
        for (int c = 2; c < 9; ++c) EXPECT_TRUE(g.text_fits(c, c == 3 ? "△88.88" : "8888.88"));
    }
    ui::test::click(w.C_last);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 2, 0), "27");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 1), "");
    ui::test::click(w.C_top);

    const std::string path =
        (QCoreApplication::applicationDirPath() + "/report_institutions_together.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const test::WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // Header blue over both grids, the grey shadow right of grid 1, the desk below.
    EXPECT_EQ(pic.px(825 + 30, 930 + 30), palette::header_back);
    EXPECT_EQ(pic.px(7635 + 30, 930 + 30), palette::header_back);
    EXPECT_EQ(pic.px(14430, 5000), ui::RGB(128, 128, 128));
    EXPECT_EQ(pic.px(300, 9800), ui::colors::white);
    // Row 1 of grid 0 closed at the limit up: its close cell is red.
    const double close_left = 6720 * 0.23;
    EXPECT_EQ(pic.px(825 + close_left + 30, 930 + 300 + 30), palette::red);
    // Red figures in grid 0's last column, dark green ones in grid 1's, blue-grey stocks.
    const double net_left = 6720 * 0.88;
    EXPECT_TRUE(pic.has_ink(825 + net_left, 930 + 300, 6720 * 0.11,
                            [](ui::Color c) { return ui::red_of(c) > 200 && ui::green_of(c) < 80; }));
    EXPECT_TRUE(pic.has_ink(7635 + net_left, 930 + 300, 6720 * 0.11, [](ui::Color c) {
        return ui::green_of(c) > 40 && ui::red_of(c) < 40 && ui::blue_of(c) < 40;
    }));
    EXPECT_TRUE(pic.has_ink(825 + 6720 * 0.05, 930 + 300, 6720 * 0.17,
                            [](ui::Color c) { return ui::blue_of(c) > 100 && ui::red_of(c) < 100; }));
}

TEST_F(InstitutionsTogetherWindowTest, ReQueriesAndAnEmptyDay) {
    ReportWindow& w = open();
    const std::string file = folder.file("rep47.txt").string();
    ui::test::click_cell(w.MSF[0], 2, 0);
    ASSERT_EQ(w.rep_sel[0][2], "1102 股1102");

    query(w, "", true);
    EXPECT_FALSE(common::file_exists(file));
    query(w, "");  // the day shown: nothing recomputed
    EXPECT_EQ(common::read_file_bytes(file), "\"B31220\"\r\n");
    EXPECT_EQ(w.rep_sel[0][2], "1102 股1102");

    query(w, "1131219");
    EXPECT_EQ(common::read_file_bytes(file), "\"B31219\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "法人同步買/賣超 [1131219]");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "2330 ");
    EXPECT_TRUE(w.rep_sel[0][2].empty());

    // A day without marks: no pages; ">|" keeps page 1 and no page is typed in.
    query(w, "1070625");
    EXPECT_EQ(w.L_title.caption(), "法人同步買/賣超 [1070625]");
    EXPECT_EQ(w.L_total_page.caption(), "0");
    EXPECT_EQ(common::read_file_bytes(folder.file("rep47-1.txt").string()), "");
    ui::test::click(w.C_last);
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_EQ(w.T_page.text(), "1");
    w.T_page.set_text("1");
    ui::test::press_key(w.T_page, ui::keys::enter);
    EXPECT_EQ(w.rep_page, 1);

    // A failed computation is reported; date, title and lists stay.
    folder.exec(db::Database::comb, "drop table wisescan");
    ui::test::answer_next_message(ui::Button::ok);
    query(w, "1131220");
    EXPECT_EQ(w.rep_date, "A70625");
    EXPECT_EQ(w.L_title.caption(), "法人同步買/賣超 [1070625]");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
}

TEST_F(InstitutionsTogetherWindowTest, SelectionSavingAndTheChart) {
    ReportWindow& w = open();
    // 反選 after one click: every other filled row, whole stock texts.
    ui::test::click_cell(w.MSF[0], 1, 0);
    ui::test::click(w.C_inv);
    EXPECT_TRUE(w.rep_sel[0][1].empty());
    EXPECT_EQ(w.rep_sel[0][2], "1102 股1102");
    EXPECT_EQ(w.rep_sel[1][3], "2001 ");
    EXPECT_TRUE(w.rep_sel[1][4].empty());
    EXPECT_EQ(w.MSF[1].cell_back_color(3, 0), palette::selection);
    EXPECT_NE(w.MSF[1].cell_back_color(4, 0), palette::selection);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 2), palette::red);  // the limit close keeps its colour

    // A stock in both lists is saved once; list 1 first, then list 2.
    ui::test::click(w.C_none);
    w.rep_sel[0][3] = "1103 股1103";
    w.rep_sel[0][27] = "1127 股1127";
    w.rep_sel[1][1] = "2001 ";
    w.rep_sel[1][2] = "1103 股1103";
    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path = "C:\\tovek\\together.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(proposed, "1220法人同步買賣超");
    EXPECT_EQ(common::read_stock_list(folder.file("together.sel").string()),
              (Texts{"1103 股1103", "1127 股1127", "2001 "}));
    EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");

    // Nothing selected: the message and no dialog.
    ui::test::click(w.C_none);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "沒有選擇任何股票!!");

    // A double click on an empty row hands nothing over; on a stock its text.
    ui::test::double_click_cell(w.MSF[1], 5, 1);
    EXPECT_EQ(common::stock_list().stk_list[0], "");
    EXPECT_EQ(app::shell().pan_command, "");
    ui::test::double_click_cell(w.MSF[0], 4, 1);
    EXPECT_EQ(common::stock_list().stk_list[0], "1104 股1104");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
    EXPECT_TRUE(w.rep_sel[0][4].empty());
}

}  // namespace
}  // namespace reports
