// The notice lists driven headless over small fixtures: the transfer range
// over the last 20 trading days (across ROC 99 -> 100 and in ROC 113), its
// scrolling, the meetings from the latest trading day with the quick-view
// click, the ex-rights notices in both orders, and an unreadable calendar;
// a picture of the meetings list probed by pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "reports/frame/report_window_probe.h"
#include "reports/fund/f_div.h"
#include "reports/fund/f_msale.h"
#include "reports/fund/f_stk_meet.h"
#include "reports/fund/notice_queries.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace reports::fund {
namespace {

TEST(NoticeCells, DatesShowTheirYearInDigitsAndStockCellsStartWide) {
    struct Case {
        const char* date;
        const char* cell;
        const char* digits;
    };
    const Case cases[] = {
        {"941227", "94 / 12 / 27", "941227"},
        {"A00104", "100 / 01 / 04", "1000104"},
        {"B30530", "113 / 05 / 30", "1130530"},
        {"1130530", "113 / 05 / 30", "1130530"},
        {"", "", ""},
        {"9412", "9412", "9412"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date_cell(c.date), c.cell) << c.date;
        EXPECT_EQ(roc_digits(c.date), c.digits) << c.date;
    }
    EXPECT_EQ(stock_cell("2330", "台積電"), "\u30002330 台積電");
    EXPECT_EQ(stock_cell("9999", ""), "\u30009999 ");
}

TEST(NoticeCells, TheFirstSetFlagNamesTheNotice) {
    EXPECT_STREQ(div_notice_text("1", "", "1", "1"), "融券暫停交易");
    EXPECT_STREQ(div_notice_text("0", "1", "1", ""), "融券最後回補日");
    EXPECT_STREQ(div_notice_text("", "", "1", "1"), "融資暫停交易");
    EXPECT_STREQ(div_notice_text("", "", "", "1"), "恢復資券交易");
    EXPECT_STREQ(div_notice_text("", "0", "", ""), "除權/息日");
}

class NoticeListTest : public ui::test::WindowTest {
protected:
    NoticeListTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.add_stock("2330", "台積電");
        folder.add_stock("2331", "精英");
        folder.add_stock("050", "元大台灣50");
    }
    ~NoticeListTest() override { common::dialog_vars() = common::DialogVars{}; }
    // A calendar of weekdays from `first`, `count` days.
    void calendar(const common::Date& first, int count) {
        std::vector<test_support::day_bar> bars;
        for (const std::string& key : test_support::weekday_keys(first, count)) bars.push_back({key, 1, 1, 1, 1, 1});
        folder.add_day_bars("2330", bars);
    }
    void insert(const char* table, const db::Fields& row) { folder.insert(db::Database::comb, table, row); }
    std::string picture_path(const char* name) {
        return (QCoreApplication::applicationDirPath() + "/" + name).toStdString();
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

std::vector<std::string> column(const ui::Grid& g, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < g.rows() && !g.text_matrix(r, col).empty(); ++r) out.push_back(g.text_matrix(r, col));
    return out;
}

TEST_F(NoticeListTest, TransfersCoverTwentyTradingDaysAcrossRocYear100InDateOrder) {
    // 25 weekdays from 2010-12-06 (ROC 99) to 2011-01-07 (ROC 100): the
    // newest 20 run from 991213 to A00107.
    calendar({2010, 12, 6}, 25);
    auto sale = [&](const char* date, const char* code, double qty) {
        insert("msale",
               {{"stk_no", code}, {"sale_date", date}, {"sale_qty", qty}, {"sale_people", "甲"}, {"position", "董事"}});
    };
    sale("1000107", "2331", 30);  // the latest day
    sale("991210", "2330", 99);   // the 21st trading day back: out
    sale("991213", "2331", 10);   // the start day
    sale("1000103", "2330", 20);
    sale("991231", "050", 15);
    sale("1000110", "2330", 5);  // after the latest day: out

    auto& w = static_cast<F_msale&>(ui::show_form("F_msale"));
    EXPECT_EQ(w.caption(), "大股東申報轉讓");
    EXPECT_EQ(w.latest_date, "A00107");
    EXPECT_EQ(column(w.MSF1, 0),
              (std::vector<std::string>{"99 / 12 / 13", "99 / 12 / 31", "100 / 01 / 03", "100 / 01 / 07"}));
    EXPECT_EQ(column(w.MSF1, 1), (std::vector<std::string>{"\u30002331 精英", "\u3000050 元大台灣50",
                                                           "\u30002330 台積電", "\u30002331 精英"}));
    EXPECT_EQ(w.MSF1.text_matrix(0, 2), "申讓張數");
    EXPECT_EQ(w.MSF1.text_matrix(1, 2), "10");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 2), ui::colors::red);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 1), ui::RGB(0, 0, 192));
    EXPECT_EQ(w.MSF1.rows(), 29);
    EXPECT_EQ(w.MSF1.top_row(), 1);
    EXPECT_GE(w.MSF1.visible_rows(), 28);

    // The quick view: a three-character code shows nothing; a share does.
    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    ui::test::click_cell(w.MSF1, 3, 3);
    EXPECT_EQ(w.MSF1.col(), 1);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "2330 台積電");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "A00107");
}

TEST_F(NoticeListTest, TransfersOfRocYear113AndAHundredFilingsScrolledToTheEnd) {
    calendar({2024, 5, 1}, 20);  // B30501 .. B30528
    std::vector<db::Params> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({"2330", i < 50 ? "1130501" : "1130528", double(i + 1)});
    rows.push_back({"2331", "1120528", 1.0});
    folder.insert_rows(db::Database::comb, "msale", {"stk_no", "sale_date", "sale_qty"}, rows);
    auto& w = static_cast<F_msale&>(ui::show_form("F_msale"));
    EXPECT_EQ(w.MSF1.rows(), 101);
    EXPECT_EQ(w.MSF1.text_matrix(100, 0), "113 / 05 / 28");
    EXPECT_EQ(w.MSF1.top_row(), 73);
}

// The filing table keeps its dates as date keys: from ROC 110 on a letter
// year ("B30501"). They are listed by date with the older plain digits.
TEST_F(NoticeListTest, TransfersReadLetterYearDateKeys) {
    calendar({2024, 5, 1}, 20);  // B30501 .. B30528
    std::vector<db::Params> rows = {
        {"2330", "B30528", 3.0}, {"2331", "B30501", 1.0},
        {"050", "1130515", 2.0}, {"2330", "B30430", 9.0},  // before the 20 days: out
        {"2331", "B30529", 9.0},                           // after the latest day: out
        {"2330", "B3O5O1", 9.0},                           // no date: out
    };
    folder.insert_rows(db::Database::comb, "msale", {"stk_no", "sale_date", "sale_qty"}, rows);
    auto& w = static_cast<F_msale&>(ui::show_form("F_msale"));
    EXPECT_EQ(column(w.MSF1, 0), (std::vector<std::string>{"113 / 05 / 01", "113 / 05 / 15", "113 / 05 / 28"}));
    EXPECT_EQ(column(w.MSF1, 2), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(NoticeListTest, MeetingsFromTheLatestTradingDayWithTheQuickViewAndAPicture) {
    calendar({2024, 5, 1}, 10);  // latest B30514
    auto meet = [&](const char* code, const char* date, const char* addr) {
        insert("stkmeet",
               {{"stk_no", code}, {"meet_date", date}, {"addr", addr}, {"purpose", "常會"}, {"kind", "改選"}});
    };
    meet("2331", "B30620", "台北市");
    meet("2330", "B30514", "新竹市");
    meet("050", "B30513", "高雄市");   // before the latest day: out
    meet("9999", "B30601", "台中市");  // no stkname row

    auto& w = static_cast<F_stk_meet&>(ui::show_form("F_stk_meet"));
    EXPECT_EQ(w.caption(), "股東會資訊");
    EXPECT_EQ(column(w.MSF1, 0), (std::vector<std::string>{"\u30002330 台積電", "\u30009999 ", "\u30002331 精英"}));
    EXPECT_EQ(w.MSF1.text_matrix(1, 1), "113 / 05 / 14");
    EXPECT_EQ(w.MSF1.text_matrix(3, 2), "台北市");
    EXPECT_EQ(w.MSF1.rows(), 29);
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 11010, 15);

    // Off: no popup; on: the cell without its wide space and the latest day.
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF1, 5, 2);  // a blank row
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    ui::test::click_cell(w.MSF1, 1, 3);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "2330 台積電");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "B30514");

    const std::string path = picture_path("notice_stk_meet.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    const reports::test::WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // Magenta title text, a navy stock cell with white text, a blank row's
    // stock cell left grey (no navy below the list).
    EXPECT_TRUE(pic.has_ink(2760, 300, 9375, [](ui::Color c) { return c == ui::RGB(255, 0, 255); }));
    const double row1 = 720 + 300 + 60, stock_x = 2280 + 60;
    EXPECT_EQ(pic.px(stock_x + 1400, row1 + 150), ui::RGB(0, 0, 128));
    EXPECT_TRUE(pic.has_ink(stock_x, row1, 1400, [](ui::Color c) { return c == ui::colors::white; }));
    EXPECT_NE(pic.px(stock_x + 1400, row1 + 5 * 300 + 150), ui::RGB(0, 0, 128));
}

TEST_F(NoticeListTest, NoticesSortByDateOrCodeAndRebuildOnEachChoice) {
    auto notice = [&](const char* code, const char* date, const char* stop_ch, const char* stop_ts) {
        insert("div", {{"stk_no", code},
                       {"div_date", date},
                       {"div_1", 2.5},
                       {"div_4", 100.0},
                       {"stop_ch", stop_ch},
                       {"stop_ts", stop_ts}});
    };
    notice("2331", "B30701", "", "");
    notice("2330", "B30710", "1", "1");
    notice("2330", "B30615", "", "1");
    notice("", "B30601", "", "");  // no code: never listed
    auto& w = static_cast<F_div&>(ui::show_form("F_div"));
    EXPECT_TRUE(w.Option1.value());
    const std::vector<std::string> by_date{"113 / 06 / 15", "113 / 07 / 01", "113 / 07 / 10"};
    EXPECT_EQ(column(w.MSF1, 1), by_date);
    EXPECT_EQ(column(w.MSF1, 2), (std::vector<std::string>{"融資暫停交易", "除權/息日", "融券暫停交易"}));
    EXPECT_EQ(w.MSF1.text_matrix(1, 3), "2.5");
    EXPECT_EQ(w.MSF1.text_matrix(1, 5), "");
    EXPECT_EQ(w.MSF1.cell_back_color(1, 0), ui::RGB(0, 0, 128));
    // This list has no quick view.
    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");

    ui::test::click(w.Option2);
    EXPECT_EQ(column(w.MSF1, 0),
              (std::vector<std::string>{"\u30002330 台積電", "\u30002330 台積電", "\u30002331 精英"}));
    EXPECT_EQ(column(w.MSF1, 1), (std::vector<std::string>{"113 / 06 / 15", "113 / 07 / 10", "113 / 07 / 01"}));
    ui::test::click(w.Option1);
    EXPECT_EQ(column(w.MSF1, 1), by_date);
    EXPECT_EQ(w.MSF1.rows(), 29);
}

TEST_F(NoticeListTest, AMissingCalendarIsReportedAndLeavesAnEmptyGrid) {
    insert("stkmeet", {{"stk_no", "2330"}, {"meet_date", "B30620"}});
    ui::test::answer_next_message(ui::Button::ok);
    auto& w = static_cast<F_stk_meet&>(ui::show_form("F_stk_meet"));
    ASSERT_FALSE(ui::test::messages().empty());
    EXPECT_NE(ui::test::messages().back().text.find("資料讀取失敗"), std::string::npos);
    EXPECT_EQ(w.MSF1.rows(), 29);
    EXPECT_EQ(w.MSF1.text_matrix(1, 0), "");
    EXPECT_EQ(w.MSF1.text_matrix(0, 0), "股票代號/名稱");
}

}  // namespace
}  // namespace reports::fund
