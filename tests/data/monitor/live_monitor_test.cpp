// The real-time monitor with the exchanges' public data as the data source:
// the board's rows from a loopback quote service at the pace, a block page
// shown on the status line and cleared by the next answer, and no request
// outside trading hours.

#include <gtest/gtest.h>

#include "common/stock_list.h"
#include "data/db/folders.h"
#include "data/exchange/linked_clock.h"
#include "data/exchange/mis_quotes.h"
#include "data/exchange/mis_service.h"
#include "data/exchange/sources.h"
#include "data/monitor/f_online.h"
#include "data/monitor/live_board.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace {

namespace ex = data::exchange;
using exchange_test::MisSnap;

MisSnap snap(const std::string& code, const char* t, const char* z, const char* v, const char* o, const char* h,
             const char* l, const char* y, const char* u) {
    MisSnap s;
    s.code = code;
    s.name = code == "1101" ? "台泥" : "亞泥";
    s.time = t;
    s.z = z;
    s.tv = "1";
    s.v = v;
    s.o = o;
    s.h = h;
    s.l = l;
    s.y = y;
    s.u = u;
    s.w = "29.6500";
    return s;
}

class LiveMonitor : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform plat;  // before the data folder
    test_support::DataFolder folder;
    exchange_test::LinkedClock clock{plat.clock};
    ex::RequestQueue queue{ex::Pace{}, &clock};
    exchange_test::MisService mis;
    ex::LiveQuotes live{queue, options()};
    ex::LiveQuotes* prev_live = nullptr;

    static ex::LiveOptions options() {
        ex::LiveOptions o;
        o.calendar_day = [](const common::Date&) { return true; };
        o.market_of = [](const std::string&) -> std::optional<ex::Market> { return ex::Market::listed; };
        return o;
    }

    LiveMonitor() {
        plat.clock.set(2024, 5, 16, 8, 59, 50);
        data::register_online_form();
        ex::Sources s = ex::default_sources();
        s.source = ex::DataSource::exchange;
        s.mis = mis.base();
        ex::write_sources(db::folders().native_data, s);
        prev_live = ex::replace_live_quotes(&live);
        folder.add_stock("1101", "台泥");
        folder.add_stock("1102", "亞泥");
        // 1101 rises from 33 to 33.5; 1102 has not traded yet, then ("-" between) stays at 40.
        mis.sequences["1101"] = {
            snap("1101", "09:00:03", "33.1000", "500", "33.0000", "33.2000", "32.9000", "32.9000", "36.1500"),
            snap("1101", "09:00:08", "-", "520", "33.0000", "33.5000", "32.9000", "32.9000", "36.1500"),
            snap("1101", "09:00:13", "33.5000", "600", "33.0000", "33.5000", "32.9000", "32.9000", "36.1500")};
        mis.sequences["1102"] = {
            snap("1102", "09:00:03", "-", "-", "-", "-", "-", "40.0000", "44.0000"),
            snap("1102", "09:00:08", "40.0000", "10", "40.0000", "40.0000", "40.0000", "40.0000", "44.0000")};
    }
    ~LiveMonitor() override { ex::replace_live_quotes(prev_live); }

    data::F_online& open() {
        ui::show_form("F_online");
        auto& f = ui::form<data::F_online>();
        f.P_main.set_recording(true);
        return f;
    }
    static bool printed(const data::F_online& f, const std::string& text, double x, double y) {
        for (const auto& r : f.P_main.records())
            if (r.op == ui::DrawOp::print && r.text == text && r.x1 == x && r.y1 == y) return true;
        return false;
    }
    // Ticks of the monitor's timer, one a second.
    void run_for(data::F_online& f, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            f.Timer2.tick();
            clock.advance(1);
        }
    }
};

TEST_F(LiveMonitor, TheBoardShowsTheGroupsQuotesAtThePace) {
    auto& f = open();
    ASSERT_TRUE(f.live_source);
    EXPECT_EQ(f.Timer2.interval(), data::F_online::live_look_ms);
    ui::test::choose(f.Cb1, 1);  // 水泥類股(11): of 1100..1199 the stock names table knows 1101 and 1102
    EXPECT_EQ(f.live_codes, (std::vector<std::string>{"1101", "1102"}));

    // Before 09:00 nothing is asked.
    ui::test::click(f.C_start);
    EXPECT_TRUE(f.monitor_on);
    EXPECT_TRUE(mis.server.requests().empty());
    EXPECT_EQ(f.Label1.caption(), data::F_online::not_today_text);

    // From 09:00 a request every 5 s (both stocks in one batch), the board after each.
    clock.advance(10);
    run_for(f, 12);
    const auto sent = queue.sent();
    ASSERT_EQ(sent.size(), 4u);  // the first page and three answers
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(clock.elapsed(sent[i].at) - clock.elapsed(sent[i - 1].at), 5.0) << i;
    EXPECT_EQ(f.Label1.caption(), data::F_online::on_text);
    EXPECT_EQ(f.L_tme.caption(), "09:00:13");
    ASSERT_EQ(f.feed_count(), 2);
    // Open, high, low, last, the limit up as the level, the previous close as the reference.
    EXPECT_EQ(f.feed_rows[0], (data::FeedRow{1101, 33, 33.5f, 32.9f, 33.5f, 36.15f, 32.9f, 0}));
    EXPECT_EQ(f.feed_rows[1], (data::FeedRow{1102, 40, 40, 40, 40, 44, 40, 0}));
    EXPECT_TRUE(printed(f, " 1101 ", 40, 420));
    EXPECT_TRUE(printed(f, "台泥", 80, 600));
    EXPECT_TRUE(printed(f, " 33.5 ", 40, 2080));
    EXPECT_TRUE(printed(f, "+0.6", 100, 2260));

    // After the close grace nothing more is asked.
    plat.clock.set(2024, 5, 16, 13, 40, 0);
    const auto before = mis.server.requests().size();
    run_for(f, 10);
    EXPECT_EQ(mis.server.requests().size(), before);
    EXPECT_EQ(f.feed_count(), 2);
    EXPECT_TRUE(ui::test::messages().empty());
}

TEST_F(LiveMonitor, BeforeItsFirstTradeAStockShowsItsPreviousClose) {
    plat.clock.set(2024, 5, 16, 9, 0, 0);
    live.turn(ex::LiveFeed::monitor, {"1102"});  // its first snapshot: "-" but the reference and the limits
    const auto rows = data::live_board_rows({"1102", "1101"}, live);
    ASSERT_EQ(rows.size(), 1u);  // 1101 was not asked: no row
    EXPECT_EQ(rows[0], (data::FeedRow{1102, 40, 40, 40, 40, 44, 40, 0}));
}

TEST_F(LiveMonitor, ABlockPageIsShownAndClearedByTheNextAnswer) {
    auto& f = open();
    common::stock_list().set_entries({"1101  台泥"});  // no group picked: the working list
    plat.clock.set(2024, 5, 16, 9, 0, 0);
    test_support::HttpReply block;
    block.body = "<html><body>FOR SECURITY REASONS, THIS PAGE CAN NOT BE ACCESSED.</body></html>";
    mis.special.push_back(block);
    ui::test::click(f.C_start);
    EXPECT_EQ(f.live_codes, (std::vector<std::string>{"1101"}));
    ASSERT_NE(live.fault(), "");
    EXPECT_EQ(f.Label1.caption(), live.fault());
    EXPECT_EQ(f.feed_count(), 0);

    // The block pause passes with nothing asked; then the page and the quotes again.
    const int asked = mis.quote_requests;
    run_for(f, 170);
    EXPECT_EQ(mis.quote_requests, asked);
    EXPECT_EQ(f.Label1.caption(), live.fault());
    run_for(f, 20);
    EXPECT_GT(mis.quote_requests, asked);
    EXPECT_EQ(live.fault(), "");
    EXPECT_EQ(f.Label1.caption(), data::F_online::on_text);
    EXPECT_EQ(f.feed_count(), 1);
    common::stock_list().set_entries({});
}

}  // namespace
