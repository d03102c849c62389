#include "data/exchange/mis_quotes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "data/db/sample_folder.h"
#include "data/exchange/linked_clock.h"
#include "data/exchange/mis_recording.h"
#include "data/exchange/mis_service.h"
#include "data/exchange/sources.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"

namespace {

using namespace std::chrono_literals;
using data::exchange::LiveDay;
using data::exchange::LiveFeed;
using data::exchange::LiveQuotes;
using data::exchange::LiveSlot;
using data::exchange::LiveTurn;
using data::exchange::Market;
using data::exchange::MisAnswerError;
using data::exchange::read_mis_answer;
using exchange_test::mis_answer;
using exchange_test::MisSnap;
using test_support::HttpReply;
using test_support::HttpServer;

// The service's answer after the close of 2023-12-29, as recorded.
const char kAfterClose[] =
    R"({"msgArray":[{"tv":"4174","ps":"4174","pz":"593.0000","bp":"0","fv":"14","oa":"594.0000","ob":"593.0000",)"
    R"("a":"593.0000_594.0000_595.0000_596.0000_597.0000_","b":"592.0000_591.0000_590.0000_589.0000_588.0000_",)"
    R"("c":"2330","d":"20231229","ch":"2330.tw","ot":"14:30:00","tlong":"1703831400000",)"
    R"("f":"1938_1465_2925_2407_921_","ip":"0","g":"827_768_1137_554_446_","mt":"000000","ov":"52193",)"
    R"("h":"593.0000","i":"24","it":"12","oz":"593.0000","l":"589.0000","n":"台積電","o":"589.0000","p":"0",)"
    R"("ex":"tse","s":"4174","t":"13:30:00","u":"652.0000","v":"18323","w":"534.0000",)"
    R"("nf":"台灣積體電路製造股份有限公司","y":"593.0000","z":"593.0000","ts":"0"}],"referer":"","userDelay":5000,)"
    R"("rtcode":"0000","queryTime":{"sysDate":"20231229","stockInfoItem":1813,"sysTime":"14:46:47"},)"
    R"("rtmessage":"OK","exKey":"if_tse_2330.tw_zh-tw.tw|","cachedAlive":52093})";

const char kSecurityPage[] =
    "<html><body>因為安全性考量，您所執行的頁面無法呈現。<BR>FOR SECURITY REASONS, THIS PAGE CAN NOT BE "
    "ACCESSED.<BR></body></html>";

TEST(MisAnswer, ReadsEveryFigureOfTheServicesRecord) {
    const auto a = read_mis_answer(kAfterClose);
    ASSERT_EQ(a.quotes.size(), 1u);
    const auto& q = a.quotes[0];
    EXPECT_EQ(q.code, "2330");
    EXPECT_EQ(q.name, "台積電");
    EXPECT_EQ(q.market, Market::listed);
    EXPECT_EQ(q.date, (common::Date{2023, 12, 29}));
    EXPECT_EQ(q.seconds, 13 * 3600 + 30 * 60);
    EXPECT_EQ(q.last, 593.0);
    EXPECT_EQ(q.last_volume, 4174.0);
    EXPECT_EQ(q.day_volume, 18323.0);
    EXPECT_EQ(q.open, 589.0);
    EXPECT_EQ(q.high, 593.0);
    EXPECT_EQ(q.low, 589.0);
    EXPECT_EQ(q.prev_close, 593.0);
    EXPECT_EQ(q.limit_up, 652.0);
    EXPECT_EQ(q.limit_down, 534.0);
    ASSERT_EQ(q.asks.size(), 5u);
    ASSERT_EQ(q.bids.size(), 5u);
    EXPECT_EQ(q.asks[0], (data::exchange::MisLevel{593, 1938}));
    EXPECT_EQ(q.bids[4], (data::exchange::MisLevel{588, 446}));
    EXPECT_EQ(a.user_delay_ms, 5000);

    // "-" between snapshots is no value; a side locked at the limit has none;
    // an unknown code gives no record.
    MisSnap s = exchange_test::recorded_morning()[1];
    s.a = s.f = "-";
    const auto dash = read_mis_answer(mis_answer({s}, 6000));
    EXPECT_FALSE(dash.quotes[0].last);
    EXPECT_FALSE(dash.quotes[0].last_volume);
    EXPECT_EQ(dash.quotes[0].day_volume, 3500.0);
    EXPECT_TRUE(dash.quotes[0].asks.empty());
    EXPECT_EQ(dash.user_delay_ms, 6000);
    EXPECT_TRUE(read_mis_answer(mis_answer({})).quotes.empty());
}

TEST(MisAnswer, RefusesWhatIsNoQuoteAnswer) {
    MisSnap bad_number = exchange_test::recorded_morning()[0];
    bad_number.z = "77O.00";
    MisSnap bad_date = exchange_test::recorded_morning()[0];
    bad_date.date = "20240231";
    MisSnap bad_time = exchange_test::recorded_morning()[0];
    bad_time.time = "9:00:04";
    MisSnap bad_code = exchange_test::recorded_morning()[0];
    bad_code.code = "23'0";
    const std::string big(data::exchange::kMisMaxAnswerBytes + 1, ' ');
    const struct {
        const char* name;
        std::string body;
        const char* says;
    } cases[] = {
        {"the security page", kSecurityPage, "網頁"},
        {"another web page", "<!DOCTYPE html><html></html>", "網頁"},
        {"no JSON", "msgArray", "JSON"},
        {"cut short", std::string(kAfterClose).substr(0, 300), "JSON"},
        {"no msgArray", R"({"rtcode":"0000","userDelay":5000})", "msgArray"},
        {"an error code", R"({"msgArray":[],"rtcode":"9999","rtmessage":"查詢失敗"})", "9999"},
        {"a figure that is no number", mis_answer({bad_number}), "77O.00"},
        {"a date that is none", mis_answer({bad_date}), "日期"},
        {"a time that is none", mis_answer({bad_time}), "時間"},
        {"a code that is none", mis_answer({bad_code}), "代號"},
        {"too long", "{\"msgArray\":[]}" + big, "JSON"},
    };
    for (const auto& c : cases) {
        try {
            read_mis_answer(c.body);
            ADD_FAILURE() << c.name << ": read";
        } catch (const MisAnswerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

LiveSlot bar(float o, float h, float l, float c, double v) { return LiveSlot{o, h, l, c, v, true}; }

TEST(LiveDay, BuildsTodaysBarAndSlotsFromTheRecordedMorning) {
    LiveDay d;
    for (const MisSnap& s : exchange_test::recorded_morning()) {
        const auto q = read_mis_answer(mis_answer({s})).quotes.at(0);
        EXPECT_TRUE(d.apply(q)) << s.time;
    }
    // Worked by hand from the recording: slot "0900" opens at the day's
    // open, takes the high and low the "-" snapshot showed and the volume
    // from 0; "0905" counts from the day volume at the end of "0900"; "0910"
    // had no trade; "0915" takes the new low and the limit-up high.
    EXPECT_EQ(d.slots[1], bar(770, 771, 769, 771, 3512));
    EXPECT_EQ(d.slots[2], bar(772, 772, 772, 772, 188));
    EXPECT_EQ(d.slots[3], bar(772, 772, 772, 772, 0));
    EXPECT_EQ(d.slots[4], bar(768, 844, 768, 844, 1400));
    EXPECT_FALSE(d.slots[5].has);
    EXPECT_EQ(d.last_slot, 4);
    const auto b = d.bar();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->open, 770);
    EXPECT_EQ(b->high, 844);
    EXPECT_EQ(b->low, 768);
    EXPECT_EQ(b->close, 844);
    EXPECT_FLOAT_EQ(b->change, 77);
    EXPECT_EQ(b->volume, 5100);
    EXPECT_TRUE(d.held.asks.empty());  // locked at the limit
    EXPECT_EQ(d.held.bids.at(0).price, 844);

    // An older quote is not applied; the same day's later one is.
    const auto older = read_mis_answer(mis_answer({exchange_test::recorded_morning()[2]})).quotes.at(0);
    const auto version = d.version;
    EXPECT_FALSE(d.apply(older));
    EXPECT_EQ(d.version, version);
    EXPECT_EQ(d.bar()->close, 844);
}

TEST(LiveDay, AHaltKeepsFlatSlotsAndTheCloseEndsTheDay) {
    auto snap = [](const char* t, const char* z, const char* v, const char* h, const char* l) {
        MisSnap s;
        s.code = "1101";
        s.name = "台泥";
        s.time = t;
        s.z = z;
        s.tv = "-";
        s.v = v;
        s.o = "33.0000";
        s.h = h;
        s.l = l;
        s.y = "32.9000";
        s.u = "36.1500";
        s.w = "29.6500";
        return read_mis_answer(mis_answer({s})).quotes.at(0);
    };
    LiveDay d;
    // Watched from 10:01 on: the first slot seen counts from the day volume
    // then, unless the stored slots before it give theirs.
    d.apply(snap("10:01:00", "33.1000", "5000", "33.2000", "32.9000"), 4800.0);
    EXPECT_EQ(d.slots[13], bar(33.1f, 33.1f, 33.1f, 33.1f, 200));
    // Halted from 10:03: no price, no volume, for an hour.
    d.apply(snap("10:03:00", "-", "-", "-", "-"));
    d.apply(snap("11:02:00", "-", "-", "-", "-"));
    EXPECT_EQ(d.slots[25], bar(33.1f, 33.1f, 33.1f, 33.1f, 0));
    EXPECT_EQ(d.slots[14], bar(33.1f, 33.1f, 33.1f, 33.1f, 0));
    EXPECT_EQ(d.bar()->volume, 5000);
    EXPECT_FALSE(d.closing_seen);
    // The close at 13:30:00 lands in the last slot "1325".
    d.apply(snap("13:30:00", "33.4000", "6200", "33.4000", "32.9000"));
    EXPECT_TRUE(d.closing_seen);
    EXPECT_EQ(d.slots[54], bar(33.4f, 33.4f, 33.4f, 33.4f, 1200));
    EXPECT_EQ(d.last_slot, 54);
    EXPECT_EQ(d.bar()->close, 33.4f);
    EXPECT_FLOAT_EQ(d.bar()->change, 0.5f);
}

// The service on a loopback port: the first page hands out a cookie, the
// quotes answer the snapshot of each request in turn.
struct MisService {
    HttpServer server;
    std::mutex m;
    std::vector<std::string> answers;  // one per quote request; the last repeats
    std::vector<HttpReply> special;    // replies put in front of the answers, in order
    int quote_requests = 0;

    MisService() {
        server.route("/stock/index.jsp", [](const std::string&) {
            HttpReply r;
            r.body = "<html><body>基本市況報導網站</body></html>";
            r.headers.push_back({"Set-Cookie", "JSESSIONID=AB12; Path=/"});
            return r;
        });
        server.route("/stock/api/getStockInfo.jsp", [this](const std::string&) {
            std::lock_guard lock(m);
            ++quote_requests;
            if (!special.empty()) {
                HttpReply r = special.front();
                special.erase(special.begin());
                return r;
            }
            HttpReply r;
            r.content_type = "application/json";
            r.body = answers.empty() ? mis_answer({}) : answers.front();
            if (answers.size() > 1) answers.erase(answers.begin());
            return r;
        });
    }
    std::string base() const { return server.url("/stock/api/getStockInfo.jsp"); }
};

struct LiveFixture {
    test_support::ScopedPlatform platform;
    exchange_test::LinkedClock clock{platform.clock};
    data::exchange::RequestQueue queue{pace(), &clock};
    MisService mis;
    LiveQuotes live{queue, options()};

    static data::exchange::Pace pace() {
        data::exchange::Pace p;
        p.retries = 1;
        p.first_retry = 2000ms;
        p.timeout = 5000ms;
        return p;
    }
    data::exchange::LiveOptions options() {
        data::exchange::LiveOptions o;
        o.base_url = mis.base();
        o.calendar_day = [](const common::Date&) { return true; };
        o.market_of = [](const std::string& code) -> std::optional<Market> {
            if (code == "6488") return Market::otc;
            if (code == "9999") return std::nullopt;
            return Market::listed;
        };
        return o;
    }
    LiveFixture() { platform.clock.set(2024, 5, 16, 8, 59, 50); }
};

TEST(LiveQuotes, AsksOnlyInTradingHoursAtTheServicesPaceAfterItsFirstPage) {
    LiveFixture f;
    auto morning = exchange_test::recorded_morning();
    for (const auto& s : morning) f.mis.answers.push_back(mis_answer({s}));

    // Before 09:00 nothing is asked.
    EXPECT_EQ(f.live.turn(LiveFeed::chart, {"2330"}).end, LiveTurn::End::outside_hours);
    EXPECT_TRUE(f.mis.server.requests().empty());

    // From 09:00 one turn every second: the first asks the page and the quotes
    // (the queue keeps them 5 s apart), the others wait for the pace.
    f.platform.clock.set(2024, 5, 16, 9, 0, 0);
    int asked = 0;
    for (int i = 0; i < 40; ++i) {
        const LiveTurn t = f.live.turn(LiveFeed::chart, {"2330"});
        if (t.end == LiveTurn::End::asked) ++asked;
        else EXPECT_EQ(t.end, LiveTurn::End::not_due);
        f.clock.advance(1);
    }
    const auto seen = f.mis.server.received();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, "/stock/index.jsp");
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i].target.find("ex_ch=tse_2330.tw&json=1&delay=0&_="), std::string::npos) << seen[i].target;
        EXPECT_EQ(seen[i].cookie, "JSESSIONID=AB12");
    }
    // The queue's sent log: every request at least 5 s after the one before,
    // and the source never had to be held back by the queue after the first
    // page (it kept the pace itself).
    const auto sent = f.queue.sent();
    ASSERT_EQ(sent.size(), seen.size());
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(f.clock.elapsed(sent[i].at) - f.clock.elapsed(sent[i - 1].at), 5.0) << i;
    EXPECT_LE(sent.size(), 1u + 40u / 5u + 1u);
    EXPECT_EQ(asked, static_cast<int>(sent.size()) - 1);
    ASSERT_NE(f.live.day("2330"), nullptr);
    EXPECT_EQ(f.live.fault(), "");

    // After the close grace nothing more.
    f.platform.clock.set(2024, 5, 16, 13, 33, 0);
    const auto before = f.mis.server.requests().size();
    EXPECT_EQ(f.live.turn(LiveFeed::chart, {"2330"}).end, LiveTurn::End::outside_hours);
    EXPECT_EQ(f.mis.server.requests().size(), before);
}

TEST(LiveQuotes, AsksAUniverseInBatchesAndTellsTheCycle) {
    LiveFixture f;
    f.platform.clock.set(2024, 5, 16, 10, 0, 0);
    std::vector<std::string> universe;
    for (int c = 1101; c < 1101 + 250; ++c) universe.push_back(std::to_string(c));
    universe.push_back("6488");
    universe.push_back("9999");
    int cycles = 0;
    for (int i = 0; i < 40 && cycles == 0; ++i) {
        const LiveTurn t = f.live.turn(LiveFeed::scan, universe, {"2330"});
        if (t.cycle_done) ++cycles;
        f.clock.advance(1);
    }
    ASSERT_EQ(cycles, 1);
    // 252 codes and the chart's stock riding along: three batches of at most
    // 100 codes, each with 2330 first.
    const auto& asked = f.live.asked();
    ASSERT_EQ(asked.size(), 3u);
    for (const auto& b : asked) {
        EXPECT_LE(b.size(), 100u);
        EXPECT_EQ(b.front(), "2330");
    }
    const auto seen = f.mis.server.requests();
    EXPECT_NE(seen.back().find("otc_6488.tw%7Ctse_9999.tw%7Cotc_9999.tw&"), std::string::npos) << seen.back();
    // Three requests 5 s apart after the first page: the pass took ~15 s.
    ASSERT_TRUE(f.live.cycle_seconds(LiveFeed::scan));
    EXPECT_GE(*f.live.cycle_seconds(LiveFeed::scan), 10.0);
    EXPECT_LE(*f.live.cycle_seconds(LiveFeed::scan), 20.0);
}

TEST(LiveQuotes, ABlockOrALostConnectionIsToldBacksOffAndGoesOn) {
    LiveFixture f;
    f.platform.clock.set(2024, 5, 16, 9, 30, 0);
    f.mis.answers.push_back(mis_answer({exchange_test::recorded_morning()[0]}));
    HttpReply block;
    block.body = kSecurityPage;
    f.mis.special.push_back(block);

    LiveTurn t = f.live.turn(LiveFeed::chart, {"2330"});
    EXPECT_EQ(t.end, LiveTurn::End::blocked);
    EXPECT_NE(f.live.fault().find("封鎖"), std::string::npos) << f.live.fault();
    // During the pause nothing is asked; after it the page and the quotes again.
    f.clock.advance(170);
    EXPECT_EQ(f.live.turn(LiveFeed::chart, {"2330"}).end, LiveTurn::End::not_due);
    f.clock.advance(15);
    t = f.live.turn(LiveFeed::chart, {"2330"});
    EXPECT_EQ(t.end, LiveTurn::End::asked) << t.message;
    EXPECT_EQ(t.requests, 2);
    EXPECT_EQ(f.live.fault(), "");

    // A lost connection (reset twice: the queue tries once more) backs off 30 s.
    HttpReply reset;
    reset.reset = true;
    f.mis.special = {reset, reset, reset, reset};
    f.clock.advance(5);
    t = f.live.turn(LiveFeed::chart, {"2330"});
    EXPECT_NE(t.end, LiveTurn::End::asked);
    EXPECT_NE(f.live.fault(), "");
    f.mis.special.clear();
    f.clock.advance(10);
    EXPECT_EQ(f.live.turn(LiveFeed::chart, {"2330"}).end, LiveTurn::End::not_due);
    f.clock.advance(200);
    t = f.live.turn(LiveFeed::chart, {"2330"});
    EXPECT_EQ(t.end, LiveTurn::End::asked) << t.message;
    EXPECT_EQ(f.live.fault(), "");
}

TEST(LiveQuotes, ADayWithoutTodaysQuotesIsProbedUntilHalfPastNine) {
    LiveFixture f;
    auto o = f.options();
    o.calendar_day = [](const common::Date&) { return false; };
    LiveQuotes live(f.queue, o);
    // A holiday: the service answers the last trading day's quotes.
    MisSnap s = exchange_test::recorded_morning()[0];
    s.date = "20240515";
    f.mis.answers.push_back(mis_answer({s}));
    f.platform.clock.set(2024, 5, 16, 9, 0, 0);
    for (int i = 0; i < 40 * 60; ++i) {
        live.turn(LiveFeed::chart, {"2330"});
        f.clock.advance(1);
    }
    // One probe a minute until 09:30, then none; nothing of the old day applied.
    EXPECT_EQ(f.mis.quote_requests, 30);
    EXPECT_EQ(live.day("2330"), nullptr);
    EXPECT_EQ(live.turn(LiveFeed::chart, {"2330"}).end, LiveTurn::End::closed_day);
}

// The chart, the scan and the monitor together: one request at a time
// (a turn called from the window's events while a request is under way asks
// nothing), every request at least the pace after the one before on the
// queue's clock, and the feeds taking turns so that each completes its
// passes.
TEST(LiveQuotes, FeedsTogetherShareOneQueueAtThePaceAndTakeTurns) {
    test_support::ScopedPlatform platform;
    exchange_test::LinkedClock clock{platform.clock};
    data::exchange::RequestQueue queue{data::exchange::Pace{}, &clock};
    exchange_test::MisService mis;
    mis.fallback = [](const std::string& code, int n) { return exchange_test::plain_snap(code, n); };
    mis.delay = 60ms;  // long enough for the window's events to run meanwhile
    data::exchange::LiveOptions o;
    o.base_url = mis.base();
    o.calendar_day = [](const common::Date&) { return true; };
    o.market_of = [](const std::string&) -> std::optional<Market> { return Market::listed; };
    o.seed_volume = [](const std::string&, const common::Date&, int) -> std::optional<double> { return {}; };
    LiveQuotes live(queue, o);
    platform.clock.set(2024, 5, 16, 10, 0, 0);

    std::vector<std::string> scan, monitor;
    for (int c = 1101; c < 1101 + 250; ++c) scan.push_back(std::to_string(c));
    for (int c = 2001; c < 2001 + 120; ++c) monitor.push_back(std::to_string(c));
    int during = 0, sent_during = 0;
    const auto events = [&] {  // the monitor's and the chart's timers while the scan's request runs
        for (const LiveTurn& t : {live.turn(LiveFeed::monitor, monitor), live.turn(LiveFeed::chart, {"2330"})}) {
            ++during;
            sent_during += t.requests;
        }
    };
    int requests = 0;
    for (int s = 0; s < 80; ++s) {
        // The scan looks first every second, the monitor every second, the chart every 5 s.
        requests += live.turn(LiveFeed::scan, scan, {}, events).requests;
        requests += live.turn(LiveFeed::monitor, monitor).requests;
        if (s % 5 == 0) requests += live.turn(LiveFeed::chart, {"2330"}).requests;
        clock.advance(1);
    }
    EXPECT_GT(during, 0);
    EXPECT_EQ(sent_during, 0);
    const auto sent = queue.sent();
    EXPECT_EQ(static_cast<int>(sent.size()), requests);
    ASSERT_GE(sent.size(), 15u);
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(clock.elapsed(sent[i].at) - clock.elapsed(sent[i - 1].at), 5.0) << i;
    // No request left unused: one every 5 s after the first page.
    EXPECT_GE(clock.elapsed(sent.back().at) - clock.elapsed(sent[1].at), 5.0 * static_cast<double>(sent.size() - 2));
    EXPECT_LE(clock.elapsed(sent.back().at) - clock.elapsed(sent[1].at),
              5.0 * static_cast<double>(sent.size() - 2) + 1.5 * static_cast<double>(sent.size()));
    // Each feed had its batches: the scan and the monitor ended passes, the chart's stock was asked.
    EXPECT_TRUE(live.cycle_seconds(LiveFeed::scan));
    EXPECT_TRUE(live.cycle_seconds(LiveFeed::monitor));
    EXPECT_NE(live.day("2330"), nullptr);
    EXPECT_NE(live.day("1350"), nullptr);
    EXPECT_NE(live.day("2120"), nullptr);
}

}  // namespace

namespace {

// The live quotes are taken only where the exchanges' source is chosen, and
// never into the synthetic sample, whose made-up days keep their own feed.
TEST(LiveQuotes, TheExchangesSourceIsChosenButNeverForTheSample) {
    test_support::DataFolder folder;
    data::exchange::Sources s = data::exchange::default_sources();
    data::exchange::write_sources(folder.data(), s);
    EXPECT_TRUE(data::exchange::exchange_source_chosen());
    s.source = data::exchange::DataSource::server;
    data::exchange::write_sources(folder.data(), s);
    EXPECT_FALSE(data::exchange::exchange_source_chosen());

    s.source = data::exchange::DataSource::exchange;
    data::exchange::write_sources(folder.data(), s);
    folder.insert(db::Database::comb, "url", {{"site_no", "site1"}, {"url", db::kSampleSiteUrl}});
    EXPECT_FALSE(data::exchange::exchange_source_chosen()) << "the sample";
}

}  // namespace
