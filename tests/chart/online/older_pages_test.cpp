// The older outside page readers over saved pages: the cells each picks, the
// rows it writes, and no work file left behind.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <filesystem>
#include <string>
#include <vector>

#include "chart/online/outside_pages.h"
#include "common/cp950.h"
#include "data/db/connection.h"
#include "support/http_server.h"

namespace {

class OlderPages : public ChartWindowTest {
protected:
    OlderPages() {
        add_two_stocks();
        platform.clock.set(2024, 6, 27, 10, 2);
    }

    chart::f_pan& window() {
        chart::f_pan& w = open();
        s.cur_stk = "2330  台積電";
        return w;
    }

    static test_support::HttpReply page(const std::string& body) {
        test_support::HttpReply r;
        r.body = common::utf8_to_cp950(body);
        return r;
    }

    // One table row of cells with the given tags.
    static std::string row(const std::vector<std::string>& cells, const std::string& tag = "td") {
        std::string out = "<tr>";
        for (const auto& c : cells) out += "<" + tag + ">" + c + "</" + tag + ">";
        return out + "</tr>\r\n";
    }

    // The stock's stored rows of the day: "hhmm close qty".
    std::vector<std::string> stored_rows() {
        std::vector<std::string> rows;
        auto c = folder.open(db::Database::minuate);
        auto r = c.query("select * from \"2330\" where stk_date = 'B30627' order by stk_hhmm");
        while (r.next()) rows.push_back(r.text("stk_hhmm") + " " + r.text("stk_c") + " " + r.text("qty"));
        return rows;
    }

    bool root_has(const std::string& name) const { return std::filesystem::exists(folder.root() / name); }

    test_support::HttpServer pages;
    chart::ChartState& s = chart::chart_state();
};

TEST_F(OlderPages, TheAlternateDailyPageReadsByOffsetsFromItsPreviousCloseCell) {
    window();
    // H = the "昨收" cell (2); H + 1 change, + 2 volume, + 7 .. + 9 open,
    // high, low, + 10 the previous close.
    const std::string html = "<table>" + row({"台積電", "昨收價", "+3.5", "1,234", "-", "-", "-", "-"}, "TD") +
                             row({"580", "585", "575.5", "579.5"}, "TH") + "<td>昨收</td></table>";
    folder.write_root_file("tmp1.txt", common::utf8_to_cp950(html));
    s.quote_date = "1130627";
    s.dl_busy = -1;
    chart::parse_day_quote_alt(chart::chart_state(), chart::chart_state(), chart::chart_state());
    const std::array<float, 8> bar = {1130627, 580, 585, 575.5f, 583, 3.5f, 2330, 1234};
    EXPECT_EQ(s.today_bar, bar);
    EXPECT_EQ(s.dl_busy, 0);
    EXPECT_FALSE(root_has("tmp1.txt"));

    struct Case {
        const char* name;
        std::vector<std::string> cells;
        std::string quote_date;
    };
    const Case none[] = {
        {"H + 1 is the cell count", {"x", "昨收", "+1"}, "1130627"},
        {"no previous-close cell", {"收盤", "+1", "2", "-", "-", "-", "-", "1", "1", "1", "1"}, "1130627"},
        {"no quote date", {"昨收", "+1", "2", "-", "-", "-", "-", "1", "1", "1", "1"}, ""},
        {"a quote date no int holds", {"昨收", "-1", "2", "-", "-", "-", "-", "1", "2", "1", "2"}, "2e39"},
        {"a quote date below every int", {"昨收", "-1", "2", "-", "-", "-", "-", "1", "2", "1", "2"}, "-1e300"},
        {"low above the close", {"昨收", "-1", "2", "-", "-", "-", "-", "1", "2", "1.5", "2"}, "1130627"},
    };
    for (const Case& c : none) EXPECT_FALSE(chart::read_day_quote_alt(c.cells, c.quote_date)) << c.name;
    EXPECT_TRUE(chart::read_day_quote_alt({"昨收", "-1", "2", "-", "-", "-", "-", "1", "2", "1", "2"}, "1130627"));
}

TEST_F(OlderPages, TheDetailPageRebuildsTheDayButKeepsBusierStoredRows) {
    window();
    folder.add_min_bars("2330", {{"B30627", "0905", 9, 9, 9, 9, 5}});
    const std::string html = "<table>" + row({"2330 台積電 日期：06/27 列出前100筆 成交明細"}) +
                             row({"時間", "買進", "賣出", "成交價", "漲跌", "單　量(張)"}) +
                             row({"09:16:00", "-", "-", "10.5", "-", "2"}) +
                             row({"09:05:30", "-", "-", "10", "-", "1"}) + row({"09:04:00", "-", "-", "8", "-", "1"}) +
                             row({"合計"}) + "</table>";
    pages.route("/detail", page(html));
    s.quote_host = 2;
    s.dl_busy = -1;
    chart::fetch_detail_page(chart::chart_state(), chart::chart_state(), pages.url("/detail"));
    EXPECT_EQ(s.dl_busy, 0);
    // 0905 holds 5 lots stored against 1 new: kept; 0910 flat at the close
    // before it.
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{"0900 8 1", "0905 9 5", "0910 10 0", "0915 10.5 2"}));
    EXPECT_EQ(s.onstk_count, 1);
}

TEST_F(OlderPages, TheDetailPageOfHostOneDropsEntityCells) {
    window();
    const std::string html = "<table>" + row({"資料日期：113/06/27 13:30"}) +
                             row({"時間", "&nbsp;", "買進", "賣出", "成交價", "漲跌", "單     量(張)"}) +
                             row({"09:06:00", "-", "&#160;", "-", "12", "-", "3"}) + row({"end"}) + "</table>";
    pages.route("/detail1", page(html));
    s.quote_host = 1;
    chart::fetch_detail_page(chart::chart_state(), chart::chart_state(), pages.url("/detail1"));
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{"0905 12 3"}));

    struct Case {
        std::vector<std::string> cells;
        bool host1;
        std::string key;
    };
    const Case cases[] = {
        {{"x", "台積電 日期：6/3 列出前 成交明細"}, false, "B30603"},
        {{"資料日期：113/12/31"}, true, "B31231"},
        {{"日期：06/27 成交明細"}, false, ""},     // no "列出前"
        {{"資料日期：113/13/01"}, true, ""},       // no month 13
        {{"日期：06/27 列出前 明細"}, false, ""},  // no date cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart::detail_page_date_key(c.cells, c.host1).value_or(""), c.key) << c.cells.back();
}

TEST_F(OlderPages, TheCumulativeTickPageSumsItsRowsFromTheResumeTime) {
    window();
    folder.add_min_bars("2330", {{"B30627", "0900", 9, 9, 9, 9, 4}});
    const std::string html = "<table>" + row({"時間", "買進", "賣出", "成交價", "漲跌", "單量", "累計量(張)"}) +
                             row({"09:07:00", "-", "-", "10.5", "-", "2", "7"}) +
                             row({"09:06:00", "-", "-", "10", "-", "1", "5"}) +
                             row({"09:04:00", "-", "-", "9", "-", "4", "4"}) + "</table>";
    folder.write_root_file("tmp7.txt", common::utf8_to_cp950(html));
    s.feed.page_date = "B30627";
    s.feed.resume_hhmm = "0905";
    s.tick_resume = 1;
    s.dl_busy = -1;
    chart::parse_tick_page_cum(chart::chart_state(), chart::chart_state());
    // 09:04 is before the resume time: the stored 0900 stays.
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{"0900 9 4", "0905 10.5 3"}));
    EXPECT_EQ(s.dl_busy, 0);
    EXPECT_FALSE(root_has("tmp7.txt"));
}

TEST_F(OlderPages, TheIndexPageSetsTheQuoteDate) {
    window();
    pages.route("/index", page("<table><TR><TH>加權指數</TH><TH>2024/6/26大盤走勢圖</TH></TR></table>"));
    pages.route("/lower", page("<table><tr><th>2024/06/25大盤走勢圖</th></tr></table>"));
    s.quote_date = "1130101";
    s.dl_busy = -1;
    chart::fetch_index_page(chart::chart_state(), pages.url("/index"));
    EXPECT_EQ(s.quote_date, "1130626");
    EXPECT_EQ(s.dl_busy, 0);
    chart::fetch_index_page(chart::chart_state(), pages.url("/lower"));  // lower-case cells are no cells here
    EXPECT_EQ(s.quote_date, "1130626");
}

}  // namespace
