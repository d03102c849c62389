#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "data/download/page_request.h"
#include "data/monitor/f_online.h"
#include "data/monitor/online_board.h"
#include "data/db/folders.h"
#include "data/exchange/sources.h"
#include "feed_fixture.h"
#include "sample_data/settings_files.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

using monitor_test::line;
using monitor_test::Rec;

const char* const today = "20151214";

std::string cells_page(const std::vector<std::string>& values) {
    std::string page = "<html><body><table>\r\n";
    for (const auto& v : values) page += "<tr><td>" + v + "</td></tr>\r\n";
    return page + "</table></body></html>\r\n";
}

class OnlineWindowTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform plat;  // 2015-12-14 09:00:00
    test_support::DataFolder folder;
    test_support::HttpServer server;

    // 1101 rises in its quote record; 2330 is a band record above its band;
    // 2002 is a quote record of kind 2.
    const std::vector<Rec> recs = {
        {2330, 50000, 51000, 49500, 50500, 50000, 49000, 8},
        {1101, 1000, 1080, 990, 1050, 1060, 1000, 1},
        {2002, 2000, 2000, 2000, 2000, 2035, 2000, 2},
    };

    void SetUp() override {
        data::register_online_form();
        // The data server's feed; the tests of the live quotes set the exchange.
        set_source(data::exchange::DataSource::server);
        folder.write_file("feed_digits.inf", monitor_test::digits + "\r\n");
        folder.exec(db::Database::comb, "delete from url");
        folder.insert(db::Database::comb, "url", {{"site_no", "site1"}, {"url", server.url("/")}});
        folder.add_stock("1101", "台泥");
        folder.add_stock("2330", "台積電");
        answer({line(today, "090512", recs), "", "", ""});
    }

    static void set_source(data::exchange::DataSource source, const std::string& mis = {}) {
        data::exchange::Sources s = data::exchange::default_sources();
        s.source = source;
        if (!mis.empty()) s.mis = mis;
        data::exchange::write_sources(db::folders().native_data, s);
    }

    void answer(const std::vector<std::string>& lines, int status = 200) {
        server.route("/online_data.asp", test_support::HttpReply{status, cells_page(lines), "text/html", {}});
    }

    data::F_online& open() {
        ui::show_form("F_online");
        auto& f = ui::form<data::F_online>();
        f.P_main.set_recording(true);
        return f;
    }

    static std::vector<float> codes(const data::F_online& f) {
        std::vector<float> out;
        for (const auto& r : f.feed_rows) out.push_back(r.code);
        return out;
    }

    static bool printed(const data::F_online& f, const std::string& text, double x, double y) {
        for (const auto& r : f.P_main.records())
            if (r.op == ui::DrawOp::print && r.text == text && r.x1 == x && r.y1 == y) return true;
        return false;
    }

    // A horizontal line of a cell from x 100 to 406 at y, in colour c.
    static bool cell_line(const data::F_online& f, double x0, double y0, double y, ui::Color c) {
        for (const auto& r : f.P_main.records())
            if (r.op == ui::DrawOp::line && r.x1 == x0 + 100 && r.x2 == x0 + 406 && std::abs(r.y1 - (y0 + y)) < 1e-3 &&
                r.color == c)
                return true;
        return false;
    }
};

TEST_F(OnlineWindowTest, StartPollsTheFeedAndDrawsTheBoard) {
    auto& f = open();
    EXPECT_EQ(f.C_start.caption(), "開始");
    EXPECT_EQ(f.L_tme.caption(), "12:00:00");
    EXPECT_EQ(f.today_ad, today);

    ui::test::click(f.C_start);
    EXPECT_TRUE(f.monitor_on);
    EXPECT_EQ(f.C_start.caption(), "中止");
    EXPECT_TRUE(f.Timer2.enabled());
    EXPECT_EQ(f.Timer2.interval(), 60000);
    EXPECT_EQ(f.Label1.caption(), data::F_online::on_text);
    EXPECT_EQ(f.L_tme.caption(), "09:05:12");
    EXPECT_EQ(codes(f), (std::vector<float>{1101, 2002, 2330}));  // the band record last
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(std::regex_match(server.requests()[0], std::regex(R"(/online_data\.asp\?dmp=090000\d+&NoCache=\d+)")))
        << server.requests()[0];

    // Cell 1 (1101): code, name, last price, change; its body is red.
    EXPECT_TRUE(printed(f, " 1101 ", 40, 420));
    EXPECT_TRUE(printed(f, "台泥", 80, 600));
    EXPECT_TRUE(printed(f, " 10.5 ", 40, 2080));
    EXPECT_TRUE(printed(f, "+0.5", 100, 2260));
    const auto q = data::quote_scale(10);
    EXPECT_EQ(ui::test::pixel(f.P_main, 300, 400 + (q.y(10) + q.y(10.5f)) / 2), ui::colors::red);
    EXPECT_TRUE(cell_line(f, 0, 400, 1025, ui::RGB(128, 128, 128)));
    // Cell 2 (2002, kind 2): no alert (last below its level), its level line cyan after a poll.
    const auto q2 = data::quote_scale(20);
    EXPECT_TRUE(cell_line(f, 506.5, 400, q2.y(20.35f), ui::colors::cyan));
    EXPECT_EQ(ui::test::pixel(f.P_main, 506.5 + 60, 400 + 370), ui::colors::black);
    // Cell 3 (2330, a band record above its band): the alert mark, the band's lines, no change text.
    EXPECT_EQ(ui::test::pixel(f.P_main, 1013 + 60, 400 + 370), ui::RGB(150, 0, 240));
    const auto b = data::band_scale(500, 490);
    EXPECT_TRUE(cell_line(f, 1013, 400, b.y(500), ui::RGB(128, 0, 0)));
    EXPECT_TRUE(cell_line(f, 1013, 400, b.y(490), ui::RGB(0, 96, 0)));
    EXPECT_TRUE(printed(f, "台積", 1013 + 80, 600));

    // A redraw without a poll draws every level line yellow.
    f.P_main.clear_records();
    f.show_online_rows();
    EXPECT_TRUE(cell_line(f, 506.5, 400, q2.y(20.35f), ui::colors::yellow));
    EXPECT_TRUE(ui::test::messages().empty());
}

TEST_F(OnlineWindowTest, APollLeavesTheDownloadsWorkFilesAlone) {
    // The download's date list, waiting for its second request.
    data::PageRequester download;
    folder.write_root_file("new1.txt", "\"A41211\"\r\n\"\"\r\n");
    ASSERT_EQ(download.cells(), (std::vector<std::string>{"A41211", ""}));

    auto& f = open();
    ui::test::click(f.C_start);
    EXPECT_EQ(codes(f), (std::vector<float>{1101, 2002, 2330}));
    EXPECT_EQ(download.cells(), (std::vector<std::string>{"A41211", ""}));
}

TEST_F(OnlineWindowTest, ProblemsShowInTheStatusLineAndKeepTheBoard) {
    auto& f = open();
    ui::test::click(f.C_start);
    ASSERT_EQ(f.feed_count(), 3);
    const auto drawn = f.feed_rows;

    struct Step {
        std::vector<std::string> lines;
        int status;
        std::string shown;
        bool board_kept;
    };
    std::string bad = line(today, "091000", {{1216, 1000, 1000, 1000, 1000, 1000, 1000, 1}});
    bad[14 + 4] = '~';  // not a digit
    const Step steps[] = {
        {{line("20151211", "133000", recs), "", "", ""}, 200, "尚無今日資料!!", true},
        {{}, 404, "Error: 404: 找不到網頁", true},
        {{line(today, "090600", recs)}, 200, "即時資料不完整!!", true},
        {{bad, "", "", ""}, 200, "資料錯誤", false},
        {{line(today, "091100", recs), "", "", ""}, 200, data::F_online::on_text, false},
    };
    for (const auto& s : steps) {
        answer(s.lines, s.status);
        f.Timer2.tick();
        EXPECT_EQ(f.Label1.caption(), s.shown);
        if (s.board_kept) {
            EXPECT_EQ(f.feed_rows, drawn) << s.shown;
            EXPECT_EQ(f.L_tme.caption(), "09:05:12") << s.shown;
        }
        EXPECT_TRUE(f.monitor_on);
    }
    EXPECT_EQ(f.L_tme.caption(), "09:11:00");
    EXPECT_EQ(f.feed_count(), 3);
    EXPECT_TRUE(ui::test::messages().empty());  // nothing modal, ever

    ui::test::click(f.C_start);
    EXPECT_FALSE(f.monitor_on);
    EXPECT_FALSE(f.Timer2.enabled());
    EXPECT_EQ(f.C_start.caption(), "開始");
    EXPECT_EQ(f.Label1.caption(), data::F_online::off_text);
}

TEST_F(OnlineWindowTest, WithoutTheDigitTableTheMonitorDoesNotStart) {
    std::filesystem::remove(folder.file("feed_digits.inf"));
    auto& f = open();
    ui::test::click(f.C_start);
    EXPECT_FALSE(f.monitor_on);
    EXPECT_FALSE(f.Timer2.enabled());
    EXPECT_NE(f.Label1.caption().find("feed_digits.inf"), std::string::npos) << f.Label1.caption();
    EXPECT_TRUE(server.requests().empty());
}

// A new sample folder carries the digit table: its monitor starts and reads
// the feed.
TEST_F(OnlineWindowTest, ASampleFoldersMonitorHasItsDigitTable) {
    std::filesystem::remove(folder.file("feed_digits.inf"));
    sample::write_folder_files(folder.data());
    auto& f = open();
    EXPECT_TRUE(f.feed_digit_table.has_value()) << f.digit_table_error;
    ui::test::click(f.C_start);
    EXPECT_TRUE(f.monitor_on);
    EXPECT_EQ(f.feed_count(), 3);
}

// A digit table missing or cut short and a store that is no database: the
// status line names the file in drive form, in the program's words.
TEST_F(OnlineWindowTest, WhatStopsTheMonitorIsToldInTheProgramsWords) {
    const struct {
        const char* name;
        std::function<void()> damage;
        bool start;  // the status after 開始, else after the opening
        const char* told;
    } cases[] = {
        {"no digit table", [&] { std::filesystem::remove(folder.file("feed_digits.inf")); }, true,
         "C:\\tovek\\feed_digits.inf"},
        {"short digit table",
         [&] { folder.write_file("feed_digits.inf", monitor_test::digits.substr(0, 70) + "\r\n"); }, true,
         "檔案 C:\\tovek\\feed_digits.inf 內容有誤：數字對照表有 70 個字元"},
        {"no database",
         [&] {
             folder.write_file("feed_digits.inf", monitor_test::digits + "\r\n");
             test_support::make_no_database(folder.file("user.fan"));
         },
         false, "資料庫 C:\\tovek\\user.fan 無法開啟：檔案不是資料庫"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        auto& f = open();
        if (c.start) ui::test::click(f.C_start);
        const std::string text = f.Label1.caption();
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_EQ(test_support::foreign_words_in(text, folder.root()), "") << text;
        f.unload();
    }
}

TEST_F(OnlineWindowTest, GroupListsUnderlayTheirStocks) {
    for (const char* c : {"1101", "2330", "2002", "0050"})
        folder.insert(db::Database::user, "concept", {{"cept_name", "權值"}, {"stk_no", c}});
    folder.insert(db::Database::user, "concept", {{"cept_name", "小"}, {"stk_no", "1101"}});
    auto& f = open();
    ASSERT_EQ(f.Cb1.list_count(), 1 + 42 + 1);
    EXPECT_EQ(f.Cb1.list(0), "");
    EXPECT_EQ(f.Cb1.list(13), "電子類股(23,24,30)");
    EXPECT_EQ(f.Cb2.list(43), "權值");
    EXPECT_EQ(f.Cb1.text(), "");

    // 150 rows fill the board; row 31 starts the second band, row 150 ends the last.
    for (int i = 0; i < 150; ++i) {
        data::FeedRow r;
        r.code = i == 30 ? 2330 : i == 149 ? 1101 : 9000 + i;
        r.open = r.high = r.low = r.last = r.reference = r.level = 10;
        f.feed_rows.push_back(r);
    }
    const double x31 = 0, y31 = 400 + 2047;
    const double x150 = 506.5 * 29, y150 = 400 + 2047 * 4;
    auto under = [&](double x0, double y0) { return ui::test::pixel(f.P_main, x0 + 60, y0 + 1400); };

    ui::test::choose(f.Cb1, 13);  // electronics: 2330
    EXPECT_EQ(f.group1_codes.size(), 300u);
    EXPECT_EQ(under(x31, y31), ui::RGB(0, 0, 160));
    EXPECT_EQ(under(x150, y150), ui::colors::black);
    EXPECT_TRUE(printed(f, " 2330 ", x31 + 40, y31 + 20));

    ui::test::choose(f.Cb2, 43);  // the concept group: 1101 and 2330, not "0050"
    EXPECT_EQ(f.group2_codes, (std::vector<std::string>{"1101", "2330", "2002", "0050"}));
    EXPECT_EQ(under(x31, y31), ui::RGB(80, 80, 80));  // in both lists: grey
    EXPECT_EQ(under(x150, y150), ui::RGB(80, 80, 80));

    ui::test::choose(f.Cb2, 0);  // the empty entry clears the list's highlight
    EXPECT_TRUE(f.group2_codes.empty());
    EXPECT_EQ(under(x31, y31), ui::RGB(0, 0, 160));
    EXPECT_EQ(under(x150, y150), ui::colors::black);
}

}  // namespace
