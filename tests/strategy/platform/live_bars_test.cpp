// The real-time scan on the exchange's live quotes: a universe of more than
// 100 shares asked from a loopback service in batches at the pace, a
// recorded morning of 2330 copied into the bar store and checked against the
// rows worked by hand, and no request outside trading hours.

#include "strategy/platform/live_bars.h"

#include <gtest/gtest.h>

#include "data/exchange/linked_clock.h"
#include "data/exchange/mis_quotes.h"
#include "data/exchange/mis_service.h"
#include "strategy/platform/rt_slots.h"
#include "support/scoped_platform.h"

namespace {

namespace ex = data::exchange;
using namespace strategy::platform;

constexpr int kToday = 1130516;  // 2024-05-16, the recorded morning
const std::string kRoc = "1130516";

struct LiveScan : ::testing::Test {
    test_support::ScopedPlatform platform;
    exchange_test::LinkedClock clock{platform.clock};
    ex::RequestQueue queue{ex::Pace{}, &clock};
    exchange_test::MisService mis;
    ex::LiveQuotes live{queue, options()};
    Universe u;
    UniverseStore store;
    LiveLoadHooks hooks;
    std::vector<std::string> shown;

    ex::LiveOptions options() {
        ex::LiveOptions o;
        o.base_url = mis.base();
        o.calendar_day = [](const common::Date&) { return true; };
        o.market_of = [](const std::string&) -> std::optional<ex::Market> { return ex::Market::listed; };
        o.seed_volume = [](const std::string&, const common::Date&, int) -> std::optional<double> {
            return std::nullopt;
        };
        return o;
    }

    // 2330 at position 1 with its recorded morning and its history (the day
    // before closed at 767, its last five-minute bar at 766), then 250
    // shares with plain quotes.
    LiveScan() {
        platform.clock.set(2024, 5, 16, 8, 59, 50);
        mis.sequences["2330"] = exchange_test::recorded_morning();
        mis.fallback = [](const std::string& code, int n) { return exchange_test::plain_snap(code, n); };
        std::vector<std::string> codes{"2330"};
        for (int c = 1101; c < 1101 + 250; ++c) codes.push_back(std::to_string(c));
        fill_list(codes, ListKind::first, u);
        for (int p = 1; p <= u.universe_count; ++p) u.include_flags[static_cast<std::size_t>(p)] = -1;
        auto& r = store.rows[1];
        r.day.append({1130515, 0, 766, 770, 762, 767, 1, 19000});
        r.five.append({1130515, 1330, 767, 767, 766, 766, -1, 300});
        hooks.show_message = [this](const std::string& t) { shown.push_back(t); };
        hooks.wait = [this](double s) {
            clock.advance(s);
            return true;
        };
    }

    LiveLoad load() { return load_live_quotes(u, store, live, kRoc, hooks); }
    const ind::Bars& five() { return store.rows[1].five; }
    const ind::Bars& day() { return store.rows[1].day; }
};

ind::Bar row(std::int16_t hhmm, float o, float h, float l, float c, float change, float v) {
    return {kToday, hhmm, o, h, l, c, change, v};
}

void expect_row(const ind::Bars& b, int i, const ind::Bar& want, const char* what) {
    ASSERT_LT(i, b.size()) << what;
    const ind::Bar got = b.at(i);
    EXPECT_EQ(got.date, want.date) << what;
    EXPECT_EQ(got.hhmm, want.hhmm) << what;
    EXPECT_FLOAT_EQ(got.open, want.open) << what;
    EXPECT_FLOAT_EQ(got.high, want.high) << what;
    EXPECT_FLOAT_EQ(got.low, want.low) << what;
    EXPECT_FLOAT_EQ(got.close, want.close) << what;
    EXPECT_FLOAT_EQ(got.change, want.change) << what;
    EXPECT_FLOAT_EQ(got.volume, want.volume) << what;
}

TEST_F(LiveScan, ACycleOfTheUniverseTakesOneRequestPerBatchAtThePace) {
    // Before 09:00 nothing is asked and the store keeps its history.
    LiveLoad l = load();
    EXPECT_EQ(l.requests, 0);
    EXPECT_FALSE(l.cycle_done);
    EXPECT_TRUE(mis.server.requests().empty());
    EXPECT_EQ(day().size(), 1);

    // From 09:00: the service's first page, then 251 shares in three batches.
    clock.advance(10);
    l = load();
    EXPECT_TRUE(l.cycle_done);
    EXPECT_EQ(l.codes, 251);
    EXPECT_EQ(l.requests, 4);
    ASSERT_EQ(live.asked().size(), 3u);
    EXPECT_EQ(live.asked()[0].size(), 100u);
    EXPECT_EQ(live.asked()[2].size(), 51u);
    EXPECT_EQ(shown.back(), "即時報價 251/251");
    // Every request at least 5 s after the one before, on the queue's clock.
    const auto sent = queue.sent();
    ASSERT_EQ(sent.size(), 4u);
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(clock.elapsed(sent[i].at) - clock.elapsed(sent[i - 1].at), 5.0) << i;
    ASSERT_TRUE(l.cycle_seconds);
    EXPECT_GE(*l.cycle_seconds, 10.0);
    EXPECT_LE(*l.cycle_seconds, 16.0);
    EXPECT_EQ(live_cycle_text(l), "即時報價 251 檔一輪 " + std::to_string(std::lround(*l.cycle_seconds)) + " 秒");

    // The next cycle asks the same three batches again, nothing more.
    l = load();
    EXPECT_TRUE(l.cycle_done);
    EXPECT_EQ(l.requests, 3);
    EXPECT_EQ(mis.asks["1350"], 2);

    // After the close grace nothing is asked; the store keeps today's bars.
    platform.clock.set(2024, 5, 16, 13, 33, 0);
    const auto before = mis.server.requests().size();
    l = load();
    EXPECT_EQ(l.requests, 0);
    EXPECT_EQ(mis.server.requests().size(), before);
    EXPECT_EQ(store.rows[2].day.date.back(), kToday);
}

TEST_F(LiveScan, TheRecordedMorningFillsTheStoreAsWorkedByHand) {
    platform.clock.set(2024, 5, 16, 9, 0, 0);
    load();
    // The first snapshot: slot "0900" opened at the day's open.
    ASSERT_EQ(five().size(), 2);
    expect_row(five(), 1, row(905, 770, 770, 770, 770, 4, 3013), "after the first pass");
    expect_row(day(), 1, row(0, 770, 770, 770, 770, 3, 3013), "today after the first pass");

    // A "-" snapshot keeps the last price; the high and low it shows count.
    load();
    expect_row(five(), 1, row(905, 770, 771, 769, 770, 4, 3500), "after the dash");
    expect_row(day(), 1, row(0, 770, 771, 769, 770, 3, 3500), "today after the dash");

    // The rest of the recording, one snapshot a pass.
    for (int pass = 3; pass <= 8; ++pass) load();
    // Worked by hand: "0900" 770/771/769/771 with 3512 lots; "0905" 772 with
    // 188; "0910" flat at 772 without trades; "0915" from 768 up to the limit
    // 844 with 1400. Each change against the bar before, the first against
    // the day before's last five-minute bar (766).
    ASSERT_EQ(five().size(), 5);
    expect_row(five(), 1, row(905, 770, 771, 769, 771, 5, 3512), "0900");
    expect_row(five(), 2, row(910, 772, 772, 772, 772, 1, 188), "0905");
    expect_row(five(), 3, row(915, 772, 772, 772, 772, 0, 0), "0910");
    expect_row(five(), 4, row(920, 768, 844, 768, 844, 72, 1400), "0915");
    // Today's day row: the day's open, high and low, the last price, the
    // change against the reference price 767 and the day volume.
    ASSERT_EQ(day().size(), 2);
    expect_row(day(), 1, row(0, 770, 844, 768, 844, 77, 5100), "today");
    EXPECT_EQ(store.day_newest, kDayHistoryNewest + 1);
    EXPECT_EQ(store.minute_newest, kMinuteHistoryNewest + 4);
    EXPECT_EQ(store.today_first_slot[1], 1);
    // A plain share: one row of today per slot passed, its day row after its history.
    EXPECT_EQ(store.rows[2].day.size(), 1);
    EXPECT_EQ(store.rows[2].day.date.back(), kToday);
}

TEST_F(LiveScan, QuotesThatBeginAfterTheOpenLeaveFillersThatAreNeverSaved) {
    // The platform started at 10:01: 2330's first quote lands in slot "1000".
    exchange_test::MisSnap s = exchange_test::recorded_morning()[3];
    s.time = "10:01:00";
    mis.sequences["2330"] = {s};
    platform.clock.set(2024, 5, 16, 10, 1, 0);
    load();
    ASSERT_EQ(five().size(), 1 + 13);
    // Slots "0900" .. "0955" flat at the day's open without volume; "1000" quoted.
    expect_row(five(), 1, row(905, 770, 770, 770, 770, 4, 0), "filler 0900");
    expect_row(five(), 12, row(1000, 770, 770, 770, 770, 0, 0), "filler 0955");
    EXPECT_FLOAT_EQ(five().at(13).close, 772);
    EXPECT_EQ(store.today_first_slot[1], 13);
}

}  // namespace
