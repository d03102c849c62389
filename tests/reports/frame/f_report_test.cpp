// The report window over a small market: what it opens on, the query dialog
// and 另查, paging and the page box, and its picture.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QSizeF>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/mdi_form1.h"
#include "app/repdesk.h"
#include "app/shell_state.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_repdesk_setup.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using ui::test::cell;

// 60 listed stocks (1101..1160) and 40 OTC stocks (5101..5140) on two days;
// the more lots the higher the code.
class ReportWindowTest : public ui::test::WindowTest {
protected:
    ReportWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        std::vector<db::Params> names, rows;
        auto add = [&](const std::string& code, int market, double lots) {
            names.push_back({code, "股" + code, market});
            for (const char* day : {"B31219", "B31220"})
                rows.push_back({code, day, 10.5, 11.0, 9.5, 10.5, lots, 0.5, lots * 10500.0, ""});
        };
        for (int i = 1; i <= 60; ++i) add(std::to_string(1100 + i), 1, 1000 + i);
        for (int i = 1; i <= 40; ++i) add(std::to_string(5100 + i), 2, 500 + i);
        add("2330", 1, 1);
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
        folder.insert_rows(
            db::Database::comb, "alldata",
            {"stk_no", "stk_date", "stk_o", "stk_h", "stk_l", "stk_c", "stk_qty", "stk_diff", "stk_amt", "stk_ud"},
            rows);
    }
    ~ReportWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    // 設定 answered with 取消: the window applies repdesk.inf again.
    void reapply_desk(ReportWindow& w) {
        ui::test::on_modal("F_repdesk_setup",
                           [](ui::Form& f) { ui::test::click(static_cast<F_repdesk_setup&>(f).C_cancle); });
        ui::test::click(w.C_setup);
    }
    ReportWindow& open() { return static_cast<ReportWindow&>(ui::show_form("F_rep_1")); }
    std::string cache(int list) { return common::read_file_bytes(folder.file(cache_file_name(1, list)).string()); }

    // 另查 answered by the dialog as a user fills it.
    void query(ReportWindow& w, const std::string& top, ui::OptionButton F_rep_query::*market,
               const std::string& date1 = {}, const std::string& date2 = {}) {
        ui::test::on_modal("F_rep1_query", [&](ui::Form& f) {
            auto& d = static_cast<F_rep_query&>(f);
            if (!date1.empty()) d.C_date1.set_caption(date1);
            if (!date2.empty()) {
                ui::test::click(d.Check1);
                d.C_date2.set_caption(date2);
            }
            d.Combo1.set_text(top);
            ui::test::click(d.*market);
            ui::test::click(d.C_ok);
        });
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ReportWindowTest, OpensOnTheLatestDayWithTwoListsOfTwentyFiveAndIsPictured) {
    ReportWindow& w = open();
    EXPECT_EQ(w.caption(), "成交量排行");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "成交量排行 [1131220]");
    EXPECT_EQ(w.T_page.text(), "1");
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1160 股1160");
    EXPECT_EQ(cell(w.MSF[0], 25, 0), "25");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "5140 股5140");
    EXPECT_EQ(cell(w.MSF[1], 1, 7), "540");
    EXPECT_EQ(w.MSF[0].col_width(1), 1200);  // 0.18 of the 446 pixels inside the border
    for (const ui::Grid& g : w.MSF) {
        // The whole page shows, from the first column on.
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.left_col(), 0);
    }
    EXPECT_EQ(w.MSF[0].cell_back_color(0, 3), palette::header_back);
    // "No." stands as the grid aligns its column; the other headers are centred.
    EXPECT_EQ(w.MSF[0].cell_alignment(0, 0), w.MSF[0].col_alignment(0));
    EXPECT_EQ(w.MSF[0].cell_alignment(0, 1), ui::CellAlign::center_center);
    EXPECT_EQ(w.MSF[0].cell_fore_color(1, 2), palette::red);

    const std::string path = (QCoreApplication::applicationDirPath() + "/report_volume_ranking.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    auto px = [&](double x, double y) {
        return static_cast<ui::Color>(img.pixel(ui::twips_to_pixels(x), ui::twips_to_pixels(y)) & 0xFFFFFF);
    };
    auto rgb_of = [](ui::Color c) { return ui::RGB(ui::blue_of(c), ui::green_of(c), ui::red_of(c)); };
    // The header row of grid 0, the grey shadow right of grid 1, the white desk below the grids.
    EXPECT_EQ(rgb_of(px(825 + 30, 930 + 30)), palette::header_back);
    EXPECT_EQ(rgb_of(px(14430, 5000)), ui::RGB(128, 128, 128));
    EXPECT_EQ(rgb_of(px(300, 9800)), ui::colors::white);
    // The rank column stands first: blue-grey text on white in row 1.
    bool rank_text = false;
    for (double x = 830; x < 825 + 336; x += 15)
        for (double y = 930 + 300; y < 930 + 600; y += 15) {
            const ui::Color c = rgb_of(px(x, y));
            rank_text |= ui::blue_of(c) - ui::red_of(c) > 40;  // blue-grey, not the silver grid lines
        }
    EXPECT_TRUE(rank_text);
}

TEST_F(ReportWindowTest, FromTheMenuEachRankingFillsTheFrameAndShowsAFourDigitPriceWhole) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    for (const char* item : {"m31", "m34"}) {
        frame.menu(item).click();
        ui::do_events();
        auto* w = dynamic_cast<ReportWindow*>(frame.active_document());
        ASSERT_NE(w, nullptr) << item;
        ASSERT_NE(w->mdi_window(), nullptr) << item;
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized) << item;
        EXPECT_EQ(w->mdi_window()->size(), frame.mdi_area()->viewport()->size()) << item;
        // The closing price, high and low columns.
        for (int c : {2, 5, 6})
            for (const ui::Grid& g : w->MSF) {
                EXPECT_TRUE(g.text_fits(c, "1215.00")) << item << " column " << c;
                EXPECT_TRUE(g.text_fits(c, kWidestPrice)) << item << " column " << c;
            }
        EXPECT_TRUE(w->MSF[0].text_fits(3, "△25.00")) << item;
    }
}

// Opened from the menu over a maximized window (as start-up leaves the chart),
// the ranking takes the frame; the frame's restore brings it back at its own
// size, whole inside the frame's client area, and leaves the window behind it
// as it stood.
TEST_F(ReportWindowTest, RestoredFromMaximizedOverAMaximizedWindowItComesBackWholeAtItsSize) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 24000, 15000);
    ui::do_events();
    ui::Form behind("chart", ui::FormKind::document);
    behind.set_window_state(ui::WindowState::maximized);
    behind.show();
    ui::do_events();

    frame.menu("m31").click();
    ui::do_events();
    auto* w = dynamic_cast<ReportWindow*>(frame.active_document());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->window_state(), ui::WindowState::maximized);
    const QRect behind_at = behind.mdi_window()->geometry();
    const ui::WindowState behind_state = behind.window_state();

    w->mdi_window()->showNormal();  // the restore button
    ui::do_events();
    EXPECT_EQ(w->window_state(), ui::WindowState::normal);
    EXPECT_NEAR(w->client_width(), 15240, 15);
    EXPECT_NEAR(w->client_height(), 9930, 15);
    const QRect area = frame.mdi_area()->viewport()->rect(), g = w->mdi_window()->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_EQ(behind.mdi_window()->geometry(), behind_at);
    EXPECT_EQ(behind.window_state(), behind_state);
    w->unload();
    ui::do_events();
}

TEST_F(ReportWindowTest, TheTurnoverRankingIsItsOwnWindowWithItsOwnFiles) {
    auto& w = static_cast<ReportWindow&>(ui::show_form("F_rep_2"));
    EXPECT_EQ(w.caption(), "成交金額排行榜");
    EXPECT_EQ(w.L_title.caption(), "成交金額排行 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1160 股1160");
    EXPECT_EQ(cell(w.MSF[0], 1, 8), "0.111");  // 1,060 lots at 10,500
    EXPECT_TRUE(common::file_exists(folder.file(cache_file_name(2, 1)).string()));
    EXPECT_FALSE(common::file_exists(folder.file(cache_file_name(1, 1)).string()));
    EXPECT_EQ(&ui::show_form("F_rep_2"), &w);
}

TEST_F(ReportWindowTest, ASingleListRunsOverBothGridsAndPagesStopAtTheEnds) {
    ReportWindow& w = open();
    query(w, "100", &F_rep_query::Option4);
    EXPECT_EQ(w.rep_top, 100);
    EXPECT_EQ(w.rep_market, merged);
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "股　　票");
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "26");
    ui::test::click(w.C_forward);
    EXPECT_EQ(w.rep_page, 1);
    ui::test::click(w.C_last);
    EXPECT_EQ(w.rep_page, 2);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "51");
    EXPECT_EQ(cell(w.MSF[1], 25, 0), "100");
    ui::test::click(w.C_next);
    EXPECT_EQ(w.rep_page, 2);
    ui::test::click(w.C_top);
    EXPECT_EQ(w.T_page.text(), "1");

    // The page box: Enter on a page number goes there; others do nothing.
    struct Case {
        const char* typed;
        int page;
        bool message;
    };
    const Case cases[] = {{"abc", 1, true}, {"", 1, false},    {"0", 1, false}, {"3", 1, false},
                          {"2", 2, false},  {"1.5", 2, false}, {"1", 1, false}};
    for (const Case& c : cases) {
        const auto before = ui::test::messages().size();
        if (c.message) ui::test::answer_next_message(ui::Button::ok);
        w.T_page.set_text(c.typed);
        ui::test::press_key(w.T_page, ui::keys::enter);
        EXPECT_EQ(w.rep_page, c.page) << c.typed;
        EXPECT_EQ(ui::test::messages().size(), before + (c.message ? 1 : 0)) << c.typed;
        if (c.message) {
            EXPECT_EQ(ui::test::messages().back().text, "頁數必須為數字!!");
        }
    }
}

TEST_F(ReportWindowTest, AnUnchangedQueryRecomputesNothingAndAChangedEndDateDoes) {
    ReportWindow& w = open();
    query(w, "50", &F_rep_query::Option1);
    const std::string list1 = cache(1);
    folder.exec(db::Database::comb, "update alldata set stk_qty = 1 where stk_date = 'B31220'");
    query(w, "50", &F_rep_query::Option1);
    EXPECT_EQ(cache(1), list1);
    EXPECT_EQ(cell(w.MSF[0], 1, 7), "1060");

    query(w, "50", &F_rep_query::Option1, "B31219", "1131220");
    EXPECT_EQ(w.L_title.caption(), "成交量排行 [1131219~1131220]");
    EXPECT_NE(cache(1), list1);
    EXPECT_EQ(cell(w.MSF[0], 1, 7), "1061");  // 1,060 + 1 lots over the two days
}

TEST_F(ReportWindowTest, ACancelledOrFailedQueryLeavesTheWindowAsItWas) {
    ReportWindow& w = open();
    w.rep_sel[0][1] = "1160 股1160";
    const std::string list1 = cache(1);
    ui::test::on_modal("F_rep1_query", [](ui::Form& f) { ui::test::click(static_cast<F_rep_query&>(f).C_cancle); });
    ui::test::click(w.C_req);
    // A parameter file that names a count beyond the store, as if edited by hand.
    ui::test::on_modal("F_rep1_query", [&](ui::Form& f) {
        write_rep_params(folder.file("rep1.txt").string(), {"B31219", "0", "B31219", "2000", "4"});
        common::dialog_vars().query_ok = true;
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_req);
    ASSERT_FALSE(ui::test::messages().empty());
    EXPECT_NE(ui::test::messages().back().text.find(kRepTopMessage), std::string::npos);
    // A database that cannot be read: the dialog says so, then the window.
    std::filesystem::remove(folder.file("comb.fan"));
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    query(w, "10", &F_rep_query::Option2);
    EXPECT_EQ(w.L_title.caption(), "成交量排行 [1131220]");
    EXPECT_EQ(w.rep_top, 25);
    EXPECT_EQ(w.rep_market, both_markets);
    EXPECT_EQ(w.rep_sel[0][1], "1160 股1160");
    EXPECT_EQ(cache(1), list1);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::white);
}

// A store that lost its table or is no database: the opening and the query
// say so in the program's words, naming the file in drive form.
TEST_F(ReportWindowTest, AFailingStoreIsToldInTheProgramsWords) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* told;
    };
    const Case cases[] = {
        {"no table", [&] { folder.exec(db::Database::comb, "drop table alldata"); }, "的內容與本程式不符"},
        {"no database", [&] { test_support::make_no_database(folder.file("comb.fan")); }, "檔案不是資料庫"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const std::size_t from = ui::test::messages().size();
        for (int i = 0; i < 4; ++i) ui::test::answer_next_message(ui::Button::ok);
        ReportWindow& w = open();
        query(w, "10", &F_rep_query::Option2);
        w.unload();
        const auto& shown = ui::test::messages();
        ASSERT_EQ(shown.size(), from + 4);
        for (std::size_t i = from; i < shown.size(); ++i) {
            EXPECT_NE(shown[i].text.find(std::string("資料庫 C:\\tovek\\comb.fan")), std::string::npos)
                << shown[i].text;
            EXPECT_NE(shown[i].text.find(c.told), std::string::npos) << shown[i].text;
            EXPECT_EQ(test_support::foreign_words_in(shown[i].text, folder.root()), "") << shown[i].text;
        }
    }
}

TEST_F(ReportWindowTest, TheDeskFileColoursTheWindowAtLoadAndAfterSettings) {
    app::write_repdesk(folder.file("repdesk.inf").string(), {"1", 65535, "", 255, 16777215});
    ReportWindow& w = open();
    EXPECT_EQ(w.back_color(), ui::RGB(255, 255, 0));
    EXPECT_EQ(w.L_title.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.L_total_page.fore_color(), ui::colors::white);
    EXPECT_EQ(w.rep_desk_mode, "1");

    // A picture named by its path on the data drive.
    QImage desk(40, 30, QImage::Format_RGB32);
    desk.fill(QColor(0, 0, 200));
    ASSERT_TRUE(desk.save(QString::fromStdString((folder.root() / "desk.png").string())));
    app::write_repdesk(folder.file("repdesk.inf").string(), {"2", 0, "C:\\desk.png", 255, 0});
    reapply_desk(w);
    EXPECT_EQ(w.rep_desk_mode, "2");
    EXPECT_EQ(app::shell().rep_wallpaper, "C:\\desk.png");
    EXPECT_EQ(w.picture().width_px(), 40);

    // A picture that cannot be read is reported; the window stays readable.
    app::write_repdesk(folder.file("repdesk.inf").string(), {"2", 0, "C:\\pics\\none.bmp", 255, 0});
    ui::test::answer_next_message(ui::Button::ok);
    reapply_desk(w);
    EXPECT_EQ(app::shell().rep_wallpaper, "C:\\pics\\none.bmp");
    EXPECT_NE(ui::test::messages().back().text.find("none.bmp"), std::string::npos);
    EXPECT_EQ(w.back_color(), ui::colors::white);

    // A broken file is reported and the default look is used.
    folder.write_file("repdesk.inf", "\"1\"\r\nyellow\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);  // the settings dialog says so too
    reapply_desk(w);
    EXPECT_NE(ui::test::messages().back().text.find("repdesk.inf"), std::string::npos);
    EXPECT_EQ(w.back_color(), ui::colors::white);
    EXPECT_EQ(app::shell().rep_wallpaper, "");
    app::shell() = app::ShellState{};
}

TEST_F(ReportWindowTest, AClickTogglesARowKeepsLimitColoursAndOpensTheQuickViewForShares) {
    folder.exec(db::Database::comb, "update alldata set stk_ud = '4' where stk_no = '1160' and stk_date = 'B31220'");
    ReportWindow& w = open();
    ASSERT_EQ(w.MSF[0].cell_back_color(1, 2), palette::red);
    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF[0], 1, 4);
    EXPECT_EQ(w.MSF[0].col(), 0);
    EXPECT_EQ(w.rep_sel[0][1], "1160 股1160");
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::selection);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 8), palette::selection);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 2), palette::red);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1160 股1160");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "B31220");

    const std::string save = w.MSF[0].text_matrix(1, 1);
    ui::test::click_cell(w.MSF[0], 1, 0);
    EXPECT_EQ(w.rep_sel[0][1], "");
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::white);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 2), palette::red);
    EXPECT_EQ(save, "1160 股1160");

    // An empty row is painted, stored as nothing and opens no quick view.
    query(w, "30", &F_rep_query::Option1);
    ui::test::click(w.C_next);
    common::dialog_vars().quick_view_stk.clear();
    ui::test::click_cell(w.MSF[0], 10, 3);
    EXPECT_EQ(w.MSF[0].cell_back_color(10, 0), palette::selection);
    EXPECT_EQ(w.rep_sel[0][35], "");
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "沒有選擇任何股票!!");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
}

TEST_F(ReportWindowTest, ADoubleClickHandsTheStockToTheChart) {
    ReportWindow& w = open();
    ui::test::double_click_cell(w.MSF[1], 2, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], "5139 股5139");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
    app::shell() = app::ShellState{};
    common::stock_list().stk_list[0].clear();

    // A typed count with a fraction rounds half to even; rows below the end
    // of a list hand nothing over.
    query(w, "4.5", &F_rep_query::Option1);
    EXPECT_EQ(w.rep_top, 4);
    EXPECT_TRUE(cell(w.MSF[0], 5, 1).empty());
    ui::test::double_click_cell(w.MSF[0], 5, 1);
    EXPECT_EQ(common::stock_list().stk_list[0], "");
    EXPECT_EQ(app::shell().pan_command, "");
    query(w, "25.4", &F_rep_query::Option1);
    EXPECT_EQ(w.rep_top, 25);
}

TEST_F(ReportWindowTest, SelectionCommandsCoverTheStoreAndThePage) {
    ReportWindow& w = open();
    // One list of 61 listed stocks over both grids: page 1 in both grids,
    // page 2 in grid 0 rows 1 to 11.
    query(w, "100", &F_rep_query::Option2);
    ui::test::click(w.C_all);
    for (int e = 1; e <= 36; ++e) EXPECT_FALSE(w.rep_sel[0][e].empty()) << e;
    EXPECT_TRUE(w.rep_sel[0][37].empty());
    for (int e = 1; e <= 25; ++e) EXPECT_FALSE(w.rep_sel[1][e].empty()) << e;
    EXPECT_TRUE(w.rep_sel[1][26].empty());
    EXPECT_EQ(w.rep_sel[1][1], cell(w.MSF[1], 1, 1));
    EXPECT_EQ(w.MSF[1].cell_back_color(25, 0), palette::selection);

    ui::test::click(w.C_none);
    EXPECT_TRUE(w.rep_sel[0][26].empty());
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::white);

    // 本頁 then 反選 leaves the page unselected; 不選 clears only the page.
    ui::test::click(w.C_last);
    ui::test::click(w.C_page);
    EXPECT_EQ(w.rep_sel[0][26], cell(w.MSF[0], 1, 1));
    EXPECT_TRUE(w.rep_sel[0][37].empty());  // an empty row gives an empty entry
    ui::test::click(w.C_inv);
    EXPECT_TRUE(w.rep_sel[0][26].empty());
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::white);
    ui::test::click(w.C_inv);
    EXPECT_EQ(w.MSF[0].cell_back_color(1, 0), palette::selection);
    ui::test::click(w.C_top);
    ui::test::click(w.C_page);
    ui::test::click(w.C_cls);
    EXPECT_TRUE(w.rep_sel[0][1].empty());
    EXPECT_FALSE(w.rep_sel[0][26].empty());
}

TEST_F(ReportWindowTest, ASavedListHoldsListOneThenListTwoUnderTheProposedName) {
    ReportWindow& w = open();
    for (int r : {1, 2, 3}) ui::test::click_cell(w.MSF[0], r, 0);
    for (int r : {4, 5}) ui::test::click_cell(w.MSF[1], r, 0);
    const std::string path = folder.file("picked.sel").string();
    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path = "C:\\tovek\\picked.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(proposed, "1220成交量排行");
    EXPECT_EQ(common::dialog_vars().file_dlg_filter, "*.sel");
    EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");
    EXPECT_EQ(ui::test::messages().back().title, "訊息");
    EXPECT_EQ(common::read_stock_list(path),
              (std::vector<std::string>{"1160 股1160", "1159 股1159", "1158 股1158", "5137 股5137", "5136 股5136"}));

    // Cancelled: nothing written, nothing said.
    std::filesystem::remove(path);
    const auto said = ui::test::messages().size();
    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        common::dialog_vars().file_dlg_path.clear();
        f.unload();
    });
    ui::test::click(w.C_tmp);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ui::test::messages().size(), said);
}

TEST_F(ReportWindowTest, PrintingLeavesOutTheButtonsAndGivesTheLookBack) {
    app::write_repdesk(folder.file("repdesk.inf").string(), {"1", 65535, "", 255, 0});  // yellow desk, red title
    ReportWindow& w = open();
    // The printout is the part the shown controls cover: from the frame
    // around the grids and the title down to the grids' shadows.
    const double part_left = w.Shape1.left(), part_top = w.L_title.top();
    auto px = [&](const ui::Picture& p, double x, double y) {
        const QRgb c = p.image().pixel(ui::twips_to_pixels(x) - ui::twips_to_pixels(part_left),
                                       ui::twips_to_pixels(y) - ui::twips_to_pixels(part_top));
        return ui::RGB(qRed(c), qGreen(c), qBlue(c));
    };
    struct Case {
        ui::Button answer;
        ui::Color desk;
    };
    for (const Case& c : {Case{ui::Button::no, ui::RGB(255, 255, 0)}, Case{ui::Button::yes, ui::colors::white}}) {
        ui::test::answer_next_printer(ui::PrinterSetup{2, true});
        ui::test::answer_next_message(c.answer);
        ui::test::click(w.C_pnt);
        ASSERT_FALSE(ui::test::printouts().empty());
        const ui::test::Printout& out = ui::test::printouts().back();
        EXPECT_EQ(out.setup.copies, 2);
        EXPECT_TRUE(out.setup.landscape);
        EXPECT_EQ(ui::test::messages().back().text, "不列印背景?");
        EXPECT_EQ(px(out.image, part_left + 60, part_top + 420), c.desk);  // left of the title, above the frame
        // No button printed: the page ends above their row.
        EXPECT_LE(out.image.image().height(), ui::twips_to_pixels(w.C_req.top()) - ui::twips_to_pixels(part_top));
        EXPECT_EQ(w.back_color(), ui::RGB(255, 255, 0));
        EXPECT_EQ(w.L_title.fore_color(), ui::RGB(255, 0, 0));
        for (const ui::Control* b : {static_cast<ui::Control*>(&w.C_req), static_cast<ui::Control*>(&w.C_inv),
                                     static_cast<ui::Control*>(&w.T_page), static_cast<ui::Control*>(&w.L_total_page)})
            EXPECT_TRUE(b->visible());
    }
    // A cancelled printer dialog prints nothing.
    const auto printed = ui::test::printouts().size();
    ui::test::answer_next_printer(std::nullopt);
    ui::test::click(w.C_pnt);
    EXPECT_EQ(ui::test::printouts().size(), printed);
}

// What a poppler tool tells of a PDF file.
std::string pdf_tool(const std::string& tool, const std::string& path) {
    std::string text;
    if (FILE* in =
            popen((tool + " '" + path + "' " + (tool == "pdftotext" ? "- " : "") + "2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
        pclose(in);
    }
    return text;
}
std::string pdf_info(const std::string& path) { return pdf_tool("pdfinfo", path); }

// The page size pdfinfo gives, in points.
QSizeF pdf_page_size(const std::string& info) {
    double page_w = 0, page_h = 0;
    if (const auto at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &page_w, &page_h);
    return {page_w, page_h};
}

TEST_F(ReportWindowTest, PrintsOnThePrinterChosenAndSaysWhenThatFails) {
    ReportWindow& w = open();
    // Printing to the PDF file chosen in the printer dialog.
    const std::string pdf = folder.file("page.pdf").string();
    ui::test::answer_next_printer(ui::PrinterSetup{.copies = 1, .landscape = true, .output_file = pdf});
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_pnt);
    // One landscape page.
    const std::string info = pdf_info(pdf);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    const QSizeF page = pdf_page_size(info);
    EXPECT_GT(page.width(), page.height()) << info;
    EXPECT_EQ(ui::test::messages().back().text, "不列印背景?");

    // A file that cannot be written: the user is told.
    ui::test::answer_next_printer(ui::PrinterSetup{.output_file = folder.file("no such folder/page.pdf").string()});
    ui::test::answer_next_message(ui::Button::no);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_pnt);
    EXPECT_EQ(ui::test::messages().back().text, "列印失敗!!");
    EXPECT_TRUE(w.C_pnt.visible());
}

// The page of a PDF file as a picture, `dpi` dots per inch; null when the
// file cannot be rendered.
QImage pdf_page(const std::string& pdf, int dpi) {
    const std::string out = pdf + "-page";
    const std::string cmd =
        "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + out + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    return QImage(QString::fromStdString(out + ".png"));
}

// The smallest rectangle holding every pixel near colour c; empty when none.
QRect extent_of(const QImage& img, ui::Color c) {
    const int r = static_cast<int>(c & 0xff), g = static_cast<int>((c >> 8) & 0xff),
              b = static_cast<int>((c >> 16) & 0xff);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - r) <= 12 && std::abs(qGreen(p) - g) <= 12 && std::abs(qBlue(p) - b) <= 12)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Printed to a PDF file from the window maximized in the frame (wider than
// what it draws), the page is the paper chosen, in its orientation, and the
// part the window draws fills the printable area inside the margins chosen:
// its desk keeps its aspect and takes the printable width (or, on a wide
// page, the height), and the right-hand list's last column ends inside it
// where it ends in the window. The page is drawn, not one large picture, and
// its text reads as the captions shown.
TEST_F(ReportWindowTest, PrintsTheDrawnPartOnThePaperChosenFillingItsPrintableArea) {
    app::write_repdesk(folder.file("repdesk.inf").string(), {"1", 65535, "", 255, 0});  // yellow desk
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    ui::Form& frame = ui::show_form("MDIForm1");
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 24000, 15000);  // 1,600 x 1,000 pixels
    ReportWindow& w = open();
    ui::do_events();
    ASSERT_EQ(w.window_state(), ui::WindowState::maximized);
    ASSERT_GT(w.client_width(), w.Shape3.left() + w.Shape3.width() + 1500);  // room the window leaves empty
    const ui::Color desk = ui::RGB(255, 255, 0), header = ui::RGB(80, 80, 150);
    struct Case {
        const char* paper;
        bool landscape;
        ui::PageMargins margins;  // millimetres
        double width_pt, height_pt;
    };
    const Case cases[] = {
        {"A5", false, {10, 10, 10, 10}, 419.5, 595.3},
        {"A4", true, {15, 12, 15, 12}, 841.9, 595.3},
        {"Letter", false, {20, 25, 12, 25}, 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const std::string pdf = folder.file(std::string(c.paper) + ".pdf").string();
        ui::test::answer_next_printer(
            ui::PrinterSetup{.landscape = c.landscape, .output_file = pdf, .paper = c.paper, .margins = c.margins});
        ui::test::answer_next_message(ui::Button::no);  // with the desk's colour
        ui::test::click(w.C_pnt);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_LT(std::filesystem::file_size(pdf), 1'500'000u);
        const QSizeF paper = pdf_page_size(pdf_info(pdf));
        EXPECT_NEAR(paper.width(), c.width_pt, 1);
        EXPECT_NEAR(paper.height(), c.height_pt, 1);

        // The part printed, pixel for pixel, and the page at one pixel a point.
        const QImage shown = ui::test::printouts().back().image.image();
        const QRect shown_desk = extent_of(shown, desk), shown_heads = extent_of(shown, header);
        ASSERT_FALSE(shown_desk.isEmpty());
        ASSERT_GT(shown_heads.right(), shown.width() * 3 / 4);  // the right-hand list's headers
        const QImage page = pdf_page(pdf, 72);
        ASSERT_FALSE(page.isNull());
        const double mm = 72 / 25.4;
        const QRectF room(c.margins.left * mm, c.margins.top * mm,
                          page.width() - (c.margins.left + c.margins.right) * mm,
                          page.height() - (c.margins.top + c.margins.bottom) * mm);
        const QRect printed = extent_of(page, desk);
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_GE(printed.left(), room.left() - 2);
        EXPECT_GE(printed.top(), room.top() - 2);
        EXPECT_LE(printed.right(), room.right() + 2);
        EXPECT_LE(printed.bottom(), room.bottom() + 2);
        EXPECT_NEAR(double(printed.width()) / printed.height(), double(shown_desk.width()) / shown_desk.height(), 0.02);
        EXPECT_TRUE(printed.width() >= 0.9 * room.width() || printed.height() >= 0.9 * room.height())
            << printed.width() << "x" << printed.height() << " in " << room.width() << "x" << room.height();
        // The last column's header ends inside the page where it ends in the window.
        const double k = double(printed.width()) / shown_desk.width();
        const QRect heads = extent_of(page, header);
        EXPECT_LE(heads.right(), room.right() + 2);
        EXPECT_NEAR(heads.right(), printed.left() + (shown_heads.right() + 1 - shown_desk.left()) * k, 2);
        EXPECT_NEAR(heads.left(), printed.left() + (shown_heads.left() - shown_desk.left()) * k, 2);

        // The text reads as shown, though the face draws 行 and 高 with the
        // glyphs of radicals.
        const std::string text = pdf_tool("pdftotext", pdf);
        EXPECT_NE(text.find("成交量排行"), std::string::npos) << text;
        EXPECT_NE(text.find("最高"), std::string::npos) << text;
        for (const char* radical : {"⾏", "⾼"}) EXPECT_EQ(text.find(radical), std::string::npos) << radical;
    }
}

TEST_F(ReportWindowTest, QueryDialogWritesItsFiveLinesAndOrdersOnlyARange) {
    struct Case {
        const char* name;
        std::string date1, date2;
        bool range;
        std::string top;
        ui::OptionButton F_rep_query::*market;
        std::string written;
    };
    const Case cases[] = {
        {"defaults", "", "", false, "10", &F_rep_query::Option1,
         "\"B31220\"\r\n\"0\"\r\n\"B31220\"\r\n\"10\"\r\n\"1\"\r\n"},
        {"a range picked backwards", "1131227", "1131220", true, "50", &F_rep_query::Option2,
         "\"B31220\"\r\n\"1\"\r\n\"B31227\"\r\n\"50\"\r\n\"2\"\r\n"},
        {"a later single day stays", "1131227", "", false, "7", &F_rep_query::Option3,
         "\"B31227\"\r\n\"0\"\r\n\"B31220\"\r\n\"7\"\r\n\"3\"\r\n"},
        {"a date before ROC 100", "930112", "", false, "25", &F_rep_query::Option4,
         "\"930112\"\r\n\"0\"\r\n\"B31220\"\r\n\"25\"\r\n\"4\"\r\n"},
    };
    for (const Case& c : cases) {
        common::dialog_vars().query_ok = false;
        auto& d = static_cast<F_rep_query&>(ui::load_form("F_rep1_query"));
        EXPECT_EQ(d.C_date1.caption(), "1131220") << c.name;
        EXPECT_FALSE(d.C_date2.enabled());
        if (!c.date1.empty()) d.C_date1.set_caption(c.date1);
        if (c.range) {
            ui::test::click(d.Check1);
            EXPECT_TRUE(d.C_date2.enabled());
        }
        if (!c.date2.empty()) d.C_date2.set_caption(c.date2);
        d.Combo1.set_text(c.top);
        ui::test::click(d.*c.market);
        ui::test::click(d.C_ok);
        EXPECT_TRUE(common::dialog_vars().query_ok) << c.name;
        EXPECT_EQ(common::read_file_bytes(folder.file("rep1.txt").string()), c.written) << c.name;
        ui::do_events();
    }

    // A count the reports cannot rank is refused and the dialog stays open.
    common::dialog_vars().query_ok = false;
    auto& d = static_cast<F_rep_query&>(ui::load_form("F_rep1_query"));
    d.Combo1.set_text("abc");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, kRepTopMessage);
    EXPECT_FALSE(common::dialog_vars().query_ok);
    EXPECT_TRUE(d.loaded());
    ui::test::click(d.C_cancle);
    EXPECT_EQ(common::read_file_bytes(folder.file("rep1.txt").string()).substr(0, 9), "\"930112\"\r");
}

}  // namespace
}  // namespace reports
