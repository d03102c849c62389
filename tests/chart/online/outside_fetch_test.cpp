// The outside pages and the commentary note page fetched from a local page
// server: what they leave in the chart's state, and no work file behind.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <filesystem>
#include <string>
#include <vector>

#include "chart/notes/note_page.h"
#include "chart/online/outside_pages.h"
#include "chart/shell/stock_loader.h"
#include "common/cp950.h"
#include "common/records.h"
#include "data/db/connection.h"
#include "support/http_server.h"

namespace {

class OutsideFetch : public ChartWindowTest {
protected:
    OutsideFetch() {
        add_two_stocks();
        platform.clock.set(2024, 6, 27, 10, 2);
        common::RecordWriter online;
        online.text_line(pages.url("/data/"));
        online.text_line(pages.url("/site1/"));
        online.text_line(pages.url("/site2/"));
        online.save(folder.file("online.inf").string());
    }

    // The chart window, showing 2330.
    chart::f_pan& window() {
        chart::f_pan& w = open();
        s.cur_stk = "2330  台積電";
        return w;
    }

    // Work files left in the drive root.
    std::vector<std::string> root_files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.root()))
            if (e.is_regular_file() && e.path().extension() == ".txt") out.push_back(e.path().filename().string());
        return out;
    }

    // A page as the sites send it, in code page 950.
    static test_support::HttpReply page(const std::string& body) {
        test_support::HttpReply r;
        r.body = common::utf8_to_cp950(body);
        return r;
    }

    // The cells of a daily quote page of 2330 on 2024/06/27: open 580, high
    // 585, low 575.5, close 583 up 3, 1,234 lots.
    static std::vector<std::string> day_page_cells() {
        std::vector<std::string> cells(40, "-");
        cells[1] = "2024/06/27";
        cells[9] = "漲跌幅";
        cells[12] = "583";
        cells[13] = "▲3";
        cells[14] = "1,234";
        cells[26] = "580";
        cells[27] = "585";
        cells[34] = "575.5";
        return cells;
    }

    static std::string td(const std::vector<std::string>& cells) {
        std::string page = "<table><tr>";
        for (const auto& c : cells) page += "<td>" + c + "</td>";
        return page + "</tr></table>";
    }

    test_support::HttpServer pages;
    chart::ChartState& s = chart::chart_state();
};

TEST_F(OutsideFetch, TheDailyPageFillsTodaysBarWhateverTheQuoteDate) {
    std::vector<std::string> cells = day_page_cells();
    pages.route("/site1/asp/stockinfo/ps_quote1s.asp", page(td(cells)));
    window();
    s.quote_date = "1130626";  // already set: the page is still read
    s.dl_busy = -1;
    chart::fetch_day_page(chart::chart_state(), chart::chart_state(), chart::chart_state(),
                          pages.url("/site1/asp/stockinfo/ps_quote1s.asp?stockid=2330"));
    EXPECT_EQ(s.dl_busy, 0);
    const std::array<float, 8> bar = {1130627, 580, 585, 575.5f, 583, 3, 2330, 1234};
    EXPECT_EQ(s.today_bar, bar);
    EXPECT_EQ(s.quote_date, "1130626");
    EXPECT_TRUE(root_files().empty());

    // A page that is not there, or one whose values do not check out, leaves
    // the bar as it was.
    s.dl_busy = -1;
    chart::fetch_day_page(chart::chart_state(), chart::chart_state(), chart::chart_state(),
                          pages.url("/site1/missing"));
    EXPECT_EQ(s.dl_busy, 0);
    cells[34] = "590";  // low above the high
    pages.route("/site1/bad", page(td(cells)));
    chart::fetch_day_page(chart::chart_state(), chart::chart_state(), chart::chart_state(), pages.url("/site1/bad"));
    EXPECT_EQ(s.today_bar, bar);
    EXPECT_TRUE(root_files().empty());
}

// Numbers beyond single precision on the pages of an online refresh: the
// bar and the slots stay as they were, user.fan and minuate.fan get nothing
// of them, and the page is logged.
TEST_F(OutsideFetch, APageWithANumberBeyondSinglePrecisionReachesNoDatabase) {
    std::vector<std::string> cells = day_page_cells();
    pages.route("/site1/good", page(td(cells)));
    window();
    chart::fetch_day_page(s, s, s, pages.url("/site1/good"));
    const std::array<float, 8> good = s.today_bar;
    const auto day_rows = [&] {
        chart::load_stock({s.cur_stk, 1, true, s.today_bar});
        std::vector<std::string> rows;
        auto r = folder.open(db::Database::user).query("select * from \"2330\" order by stk_date");
        while (r.next())
            rows.push_back(r.text("stk_date") + " " + r.text("stk_h") + " " + r.text("stk_c") + " " +
                           r.text("stk_qty"));
        return rows;
    };
    const auto stored_days = day_rows();
    ASSERT_EQ(stored_days.size(), 2u);

    folder.add_min_bars("2330", {{"B30627", "0900", 9, 9, 9, 9, 1}});
    const auto min_rows = [&] {
        std::vector<std::string> rows;
        auto r = folder.open(db::Database::minuate).query("select * from \"2330\" order by stk_hhmm");
        while (r.next()) rows.push_back(r.text("stk_hhmm") + " " + r.text("stk_c") + " " + r.text("qty"));
        return rows;
    };
    const auto stored_slots = min_rows();
    s.feed.page_date = "B30627";
    s.feed.resume_hhmm = "0900";
    s.tick_resume = 1;
    s.quote_host = 2;

    for (const std::string text : {"1e39", "12345678901234567890123456789012345678901", "nan", "inf"}) {
        std::vector<std::string> spoiled = cells;
        spoiled[12] = spoiled[27] = text;  // close and high
        pages.route("/site1/spoiled", page(td(spoiled)));
        testing::internal::CaptureStderr();
        chart::fetch_day_page(s, s, s, pages.url("/site1/spoiled"));
        const std::string day_log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.today_bar, good) << text;
        EXPECT_EQ(day_rows(), stored_days) << text;
        EXPECT_NE(day_log.find(pages.url("/site1/spoiled")), std::string::npos) << day_log;

        const std::string html =
            "<table><tr><th>時間</th><th>買</th><th>賣</th><th>價</th><th>漲跌</th><th>量</th></tr>"
            "<tr><td>09:06:00</td><td>-</td><td>-</td><td>" +
            text + "</td><td>-</td><td>" + text +
            "</td></tr><tr><td>09:01:00</td><td>-</td><td>-</td><td>10</td><td>-</td><td>1</td></tr></table>";
        pages.route("/site2/spoiled", page(html));
        testing::internal::CaptureStderr();
        chart::fetch_tick_page2(s, s, pages.url("/site2/spoiled"));
        const std::string tick_log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(min_rows(), stored_slots) << text;
        EXPECT_NE(tick_log.find(pages.url("/site2/spoiled")), std::string::npos) << tick_log;
    }
    EXPECT_TRUE(root_files().empty());
}

TEST_F(OutsideFetch, TheTickPageRewritesTodaysRowsFromTheResumeSlot) {
    window();
    folder.add_min_bars("2330", {{"B30627", "0900", 9, 9, 9, 9, 1}, {"B30627", "0905", 9, 9, 9, 9, 1}});
    std::string html = "<table><tr><th>時間</th><th>買</th><th>賣</th><th>價</th><th>漲跌</th><th>量</th></tr>";
    for (const auto& [t, p, v] : std::vector<std::array<const char*, 3>>{
             {"09:16:00", "10.5", "2"}, {"09:05:30", "10", "1"}, {"09:04:00", "8", "1"}})
        html += std::string("<tr><td>") + t + "</td><td>-</td><td>-</td><td>" + p + "</td><td>-</td><td>" + v +
                "</td></tr>";
    pages.route("/site2/tse/quote2FB.aspx", page(html + "</table>"));
    s.feed.page_date = "B30627";
    s.feed.resume_hhmm = "0905";
    s.tick_resume = 1;
    s.quote_host = 2;
    chart::fetch_tick_page2(chart::chart_state(), chart::chart_state(),
                            pages.url("/site2/tse/quote2FB.aspx?code=2330"));
    EXPECT_EQ(s.dl_busy, 0);
    std::vector<std::string> rows;
    auto c = folder.open(db::Database::minuate);
    auto r = c.query("select * from \"2330\" order by stk_hhmm");
    while (r.next()) rows.push_back(r.text("stk_hhmm") + " " + r.text("stk_c") + " " + r.text("qty"));
    // 0900 kept; 0905 rebuilt; 0910 flat at the close before; 0915 traded.
    EXPECT_EQ(rows, (std::vector<std::string>{"0900 9 1", "0905 10 1", "0910 10 0", "0915 10.5 2"}));
    EXPECT_EQ(s.onstk_count, 1);
    EXPECT_TRUE(root_files().empty());
}

TEST_F(OutsideFetch, TheNotePageGivesTheMarkedFirstCell) {
    const std::string long_note(120, 'x');
    pages.route("/data/rda/ana1130627.htm", page("<td>◎◎" + long_note + "</td><td>B</td>"));
    pages.route("/data/rda/ana1130626.htm", page("<td>今日無說明</td>"));
    EXPECT_EQ(chart::read_comment_note(chart::chart_state().feed, "1130627"), long_note.substr(0, 100));
    EXPECT_EQ(chart::read_comment_note(chart::chart_state().feed, "1130626"), "");
    EXPECT_EQ(chart::read_comment_note(chart::chart_state().feed, "1130625"), "");  // no page
    EXPECT_EQ(chart::read_comment_note(chart::chart_state().feed, "../x"), "");     // no date
    EXPECT_EQ(s.feed.rt_busy, 0);
    EXPECT_EQ(chart::note_of_cells({"◎◎說明"}), "說明");
    EXPECT_TRUE(root_files().empty());
}

}  // namespace
