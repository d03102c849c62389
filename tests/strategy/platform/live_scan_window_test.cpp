// The strategy platform's real-time scan with the exchanges' public data as
// the data source: 開始搜尋 takes the universe's quotes from a loopback
// service before the scan, the status line tells how long a pass takes, and
// a stock handed to the chart whose bars cannot be saved says why.

#include <gtest/gtest.h>

#include "data/db/folders.h"
#include "data/exchange/linked_clock.h"
#include "data/exchange/mis_quotes.h"
#include "data/exchange/mis_service.h"
#include "data/exchange/sources.h"
#include "strategy/platform/platform_window.h"
#include "strategy/program/token.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

namespace ex = data::exchange;
namespace t = ui::test;
using namespace strategy::platform;

class LiveScanWindow : public t::WindowTest {
protected:
    test_support::ScopedPlatform platform;  // before the data folder
    test_support::DataFolder folder;
    exchange_test::LinkedClock clock{platform.clock};
    ex::RequestQueue queue{ex::Pace{}, &clock};
    exchange_test::MisService mis;
    ex::LiveQuotes live{queue, options()};
    ex::LiveQuotes* prev_live = nullptr;

    ex::LiveOptions options() {
        ex::LiveOptions o;
        o.calendar_day = [](const common::Date&) { return true; };
        o.market_of = [](const std::string&) -> std::optional<ex::Market> { return ex::Market::listed; };
        return o;
    }

    LiveScanWindow() {
        platform.clock.set(2024, 5, 16, 9, 0, 0);
        register_windows();
        ex::Sources s = ex::default_sources();
        s.source = ex::DataSource::exchange;
        s.mis = mis.base();
        ex::write_sources(db::folders().native_data, s);
        prev_live = ex::replace_live_quotes(&live);
        mis.sequences["2330"] = exchange_test::recorded_morning();
        mis.fallback = [](const std::string& code, int n) { return exchange_test::plain_snap(code, n); };
    }
    ~LiveScanWindow() override { ex::replace_live_quotes(prev_live); }

    Multi6Platform& open() {
        Multi6Platform::request_quiet_start();
        auto& w = static_cast<Multi6Platform&>(ui::show_form("F_multi6"));
        w.Timer1.set_enabled(false);
        w.Timer3.tick();
        EXPECT_TRUE(w.live_source);
        // Three stocks whose history ends the day before.
        fill_list({"2330", "2317", "1101"}, ListKind::first, w.engine.universe);
        for (int p = 1; p <= 3; ++p) {
            w.engine.universe.include_flags[static_cast<std::size_t>(p)] = -1;
            w.engine.store.rows[static_cast<std::size_t>(p)].day.append({1130515, 0, 10, 10, 10, 10, 0, 100});
        }
        // If close > 15: Show.
        std::vector<std::string> lines;
        for (const auto& l :
             std::vector<std::vector<std::string>>{{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}})
            lines.push_back(strategy::join_line_tokens(l));
        w.state.program = strategy::Program(lines);
        return w;
    }
};

TEST_F(LiveScanWindow, EachCycleTakesTheUniversesQuotesAndTellsHowLongAPassTakes) {
    Multi6Platform& w = open();
    EXPECT_TRUE(mis.server.requests().empty());  // the loader asks nothing

    // One cycle: the service's first page and one batch of three shares,
    // then the scan over today's bars (every close above 15 now).
    t::click(w.C_exec);
    EXPECT_EQ(mis.quote_requests, 1);
    EXPECT_EQ(live.asked().at(0), (std::vector<std::string>{"2330", "2317", "1101"}));
    EXPECT_EQ(w.List1.list_count(), 3);
    EXPECT_EQ(w.L_msg.caption(), "掃描完成　即時報價 3 檔一輪 5 秒");
    const ind::Bars& day = w.engine.store.rows[1].day;
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day.date.back(), 1130516);
    EXPECT_FLOAT_EQ(day.close.back(), 770);

    // A lost connection: the cycle goes on with the bars in the store and says so.
    test_support::HttpReply reset;
    reset.reset = true;
    mis.special = {reset, reset, reset, reset, reset, reset};
    clock.advance(5);
    t::click(w.C_exec);
    EXPECT_EQ(w.List1.list_count(), 3);
    ASSERT_NE(live.fault(), "");
    EXPECT_EQ(w.L_msg.caption(), "掃描完成　" + live.fault());
    ASSERT_TRUE(ui::unload_form("F_multi6"));
}

TEST_F(LiveScanWindow, AStockHandedToTheChartWhoseBarsCannotBeSavedSaysWhy) {
    Multi6Platform& w = open();
    t::click(w.C_exec);
    test_support::make_no_database(folder.file("minuate.fan"));
    w.float6("2330 台積電");
    EXPECT_NE(w.L_msg.caption().find("minuate.fan"), std::string::npos) << w.L_msg.caption();
    EXPECT_EQ(test_support::foreign_words_in(w.L_msg.caption(), folder.root()), "") << w.L_msg.caption();
    // The day row went in before the five-minute rows failed.
    auto user = folder.open(db::Database::user);
    EXPECT_EQ(user.scalar("select stk_c from \"2330\" where stk_date = 'B30516'")->as_real(), 770);
    ASSERT_TRUE(ui::unload_form("F_multi6"));
}

}  // namespace
