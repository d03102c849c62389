// The chart's online mode on the exchange's real-time quotes: a recorded
// morning of 2330 from a loopback service, today's bar and five-minute slots
// against the expectation worked by hand from the recording, the pace from
// the service's request log and the queue's sent log, and no request outside
// trading hours.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include "chart/chart_state.h"
#include "chart/online/live_feed.h"
#include "chart/shell/f_pan.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/exchange/linked_clock.h"
#include "data/exchange/mis_quotes.h"
#include "data/exchange/mis_recording.h"
#include "support/http_server.h"
#include "ui_support/harness.h"

namespace {

using namespace std::chrono_literals;
namespace ex = data::exchange;

class LiveFeed : public ChartWindowTest {
protected:
    LiveFeed() {
        common::dialog_vars() = common::DialogVars{};
        platform.clock.set(2024, 5, 16, 8, 59, 0);
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"B30513", 760, 770, 755, 765, 20000},
                                     {"B30514", 765, 768, 760, 766, 21000},
                                     {"B30515", 766, 770, 762, 767, 19000}});
        common::stock_list().stk_list[0] = "2330  台積電";

        server.route("/stock/index.jsp", [](const std::string&) {
            test_support::HttpReply r;
            r.body = "<html></html>";
            r.headers.push_back({"Set-Cookie", "JSESSIONID=LIVE1; Path=/"});
            return r;
        });
        server.route("/stock/api/getStockInfo.jsp", [this](const std::string&) {
            std::lock_guard lock(m);
            test_support::HttpReply r;
            if (block_next) {
                block_next = false;
                r.body = "<html>FOR SECURITY REASONS, THIS PAGE CAN NOT BE ACCESSED.</html>";
                return r;
            }
            r.content_type = "application/json";
            r.body = exchange_test::mis_answer({morning[std::min(answered, morning.size() - 1)]});
            ++answered;
            return r;
        });
        ex::Sources s = ex::default_sources();
        s.source = ex::DataSource::exchange;
        s.mis = server.url("/stock/api/getStockInfo.jsp");
        ex::write_sources(db::folders().native_data, s);
        prev_live = ex::replace_live_quotes(&live);
        set_frame_layout();
    }
    ~LiveFeed() override { ex::replace_live_quotes(prev_live); }

    static void go_online(chart::f_pan& w) {
        ui::test::on_modal("F_input91", [](ui::Form& f) {
            common::dialog_vars().dlg_result = "2";
            common::dialog_vars().dlg_result2 = "1";
            f.unload();
        });
        ui::test::click(w.C_online);
    }

    std::size_t quote_requests() const {
        std::size_t n = 0;
        for (const auto& t : server.requests()) n += t.starts_with("/stock/api/getStockInfo.jsp");
        return n;
    }

    test_support::HttpServer server;
    std::mutex m;
    std::vector<exchange_test::MisSnap> morning = exchange_test::recorded_morning();
    std::size_t answered = 0;
    bool block_next = false;
    exchange_test::LinkedClock clock{platform.clock};
    ex::RequestQueue queue{ex::Pace{}, &clock};
    ex::LiveQuotes live{queue};
    ex::LiveQuotes* prev_live = nullptr;
};

TEST_F(LiveFeed, ARecordedMorningGivesTheBarAndSlotsWorkedByHandAtTheServicesPace) {
    auto& w = open();
    go_online(w);
    ASSERT_EQ(chart::chart_state().online_on, -1);
    ASSERT_TRUE(chart::chart_state().feed.live);
    // Before 09:00 nothing is asked.
    w.Timer4.tick();
    EXPECT_TRUE(server.requests().empty());

    // From 09:00 the online timer every 5 seconds until the recording is
    // played through (its last answer then repeats).
    clock.advance(60);
    for (int i = 0; i < 12; ++i) {
        w.Timer4.tick();
        clock.advance(5);
    }
    ASSERT_GE(answered, morning.size());

    // Today's bar in the day table, as the online mode writes it.
    auto user = db::open_db(db::Database::user);
    auto day = user.query("select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from \"2330\" where stk_date = ?",
                          {std::string("B30516")});
    ASSERT_TRUE(day.next());
    EXPECT_EQ(day.real(0), 770);
    EXPECT_EQ(day.real(1), 844);
    EXPECT_EQ(day.real(2), 768);
    EXPECT_EQ(day.real(3), 844);
    EXPECT_FLOAT_EQ(static_cast<float>(day.real(4)), 77);
    EXPECT_EQ(day.real(5), 5100);

    // The slots, worked by hand from the recording (data/exchange test).
    auto minute = db::open_db(db::Database::minuate);
    auto rows = minute.query(
        "select stk_hhmm, stk_o, stk_h, stk_l, stk_c, qty from \"2330\" where stk_date = ? "
        "order by stk_hhmm",
        {std::string("B30516")});
    const std::vector<std::vector<double>> expect = {
        {900, 770, 771, 769, 771, 3512},
        {905, 772, 772, 772, 772, 188},
        {910, 772, 772, 772, 772, 0},
        {915, 768, 844, 768, 844, 1400},
    };
    for (const auto& e : expect) {
        ASSERT_TRUE(rows.next()) << e[0];
        EXPECT_EQ(std::stoi(rows.text(0)), e[0]);
        for (int c = 1; c <= 5; ++c) EXPECT_EQ(rows.real(c), e[static_cast<std::size_t>(c)]) << e[0] << " " << c;
    }
    EXPECT_FALSE(rows.next());
    // The chart shows today's bar.
    const auto& s = chart::chart_state();
    EXPECT_EQ(s.day_series(s.day_count, chart::col::close), 844);
    EXPECT_EQ(w.L_online_msg.caption(), "");

    // The pace: the first page, then the quotes, each at least 5 s after the
    // one before in the queue's log, and every quote request with the cookie.
    const auto seen = server.received();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/stock/index.jsp");
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].cookie, "JSESSIONID=LIVE1");
    const auto sent = queue.sent();
    ASSERT_EQ(sent.size(), seen.size());
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(clock.elapsed(sent[i].at) - clock.elapsed(sent[i - 1].at), 5.0) << i;

    // A block page shows on the title strip, and the next good answer clears it.
    block_next = true;
    clock.advance(5);
    w.Timer4.tick();
    EXPECT_NE(w.L_online_msg.caption().find("封鎖"), std::string::npos) << w.L_online_msg.caption();
    EXPECT_TRUE(w.L_online_msg.visible());
    clock.advance(181);
    w.Timer4.tick();
    EXPECT_EQ(w.L_online_msg.caption(), "");

    // After the close no request at all.
    platform.clock.set(2024, 5, 16, 13, 40, 0);
    const auto before = server.requests().size();
    w.Timer4.tick();
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
