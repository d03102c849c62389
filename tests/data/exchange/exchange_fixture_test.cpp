// The fixture market and its loopback exchange: the calendar and events the
// import's tests rely on, and the site's routing and faults.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/cp950.h"
#include "common/price_limits.h"
#include "data/exchange/sources.h"
#include "platform/http.h"
#include "support/exchange_market.h"
#include "support/exchange_site.h"

namespace {

using common::Date;
using data::exchange::ReportId;
using test_support::exchange::ExchangeSite;
using test_support::exchange::FixtureMarket;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

TEST(ExchangeFixture, CalendarHasTheClosureAndTheOpenSaturdayAndNoOtherWeekend) {
    const FixtureMarket m;
    const auto& days = m.trading_days();
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front(), (Date{2023, 1, 3}));
    EXPECT_EQ(days.back(), (Date{2023, 2, 22}));
    EXPECT_TRUE(m.day_index({2023, 2, 18}));  // the Saturday the exchanges open
    EXPECT_FALSE(m.day_index({2023, 1, 7}));  // a Saturday without trading
    for (int d = 18; d <= 29; ++d) EXPECT_FALSE(m.day_index({2023, 1, d})) << d;
    for (const Date& d : days) {
        if (d != Date{2023, 2, 18}) {
            EXPECT_NE(common::weekday(d), 7) << common::ad_text(d);
        }
    }
}

TEST(ExchangeFixture, EventsAreWhereTheTestsLookForThem) {
    const FixtureMarket m;
    const auto& up = m.day("2603", {2023, 1, 9});
    EXPECT_EQ(up.close, up.limit_up);
    EXPECT_EQ(up.high, up.limit_up);
    const auto lim = common::limit_prices(double(up.prev_close) / 100, "B20109");
    EXPECT_EQ(up.limit_up, std::llround(lim.up * 100));
    const auto& down = m.day("8299", {2023, 1, 16});
    EXPECT_EQ(down.close, down.limit_down);
    const auto& none = m.day("9918", {2023, 1, 11});
    EXPECT_FALSE(none.traded);
    EXPECT_EQ(none.shares, 110);
    const auto& ex = m.day("2330", {2023, 2, 16});
    EXPECT_TRUE(ex.ex_dividend);
    EXPECT_EQ(ex.reference, ex.prev_close - 275);
    EXPECT_FALSE(m.day("2646", {2023, 1, 30}).exists);
    EXPECT_TRUE(m.day("2646", {2023, 1, 31}).no_compare);
    EXPECT_TRUE(m.day("6131", {2023, 2, 9}).exists);
    EXPECT_FALSE(m.day("6131", {2023, 2, 10}).exists);
    // Balances carry from day to day.
    for (int d = 1; d < 30; ++d) {
        const auto& a = m.day(m.share_index("1101"), d - 1);
        const auto& b = m.day(m.share_index("1101"), d);
        EXPECT_EQ(b.m_prev, a.m_today);
        EXPECT_EQ(b.m_today, b.m_prev + b.m_buy - b.m_sell - b.m_repay);
        EXPECT_EQ(b.s_today, b.s_prev + b.s_sell - b.s_buy - b.s_repay);
    }
    // The same seed makes the same market.
    EXPECT_EQ(FixtureMarket().answer(ReportId::twse_quotes, {2023, 2, 1}),
              m.answer(ReportId::twse_quotes, {2023, 2, 1}));
}

TEST(ExchangeFixture, AnswersTakeThePublicFormsOfTradingDaysHolidaysAndEarlyDates) {
    FixtureMarket m;
    const std::string q = m.answer(ReportId::twse_quotes, {2023, 1, 11});
    EXPECT_TRUE(contains(q, R"(["9918","欣天然","110","13","4,710","--","--","--","--","<p> </p>","0.00",)")) << q;
    EXPECT_TRUE(contains(q, "\"date\":\"20230111\""));
    EXPECT_TRUE(contains(m.answer(ReportId::twse_quotes, {2023, 2, 16}), "\"2330\",\"台積電\""));
    EXPECT_TRUE(contains(m.answer(ReportId::tpex_quotes, {2023, 1, 13}), R"(["5483","中美晶"," ---","--- ","---")"));
    EXPECT_TRUE(contains(m.answer(ReportId::tpex_quotes, {2023, 2, 15}), "\"除息 \""));
    EXPECT_EQ(m.answer(ReportId::twse_institutional, {2023, 1, 20}),
              "{\"stat\":\"很抱歉，沒有符合條件的資料!\",\"total\":0}");
    EXPECT_TRUE(contains(m.answer(ReportId::tpex_quotes, {2023, 1, 21}), "\"data\":[],\"totalCount\":\"0\""));
    m.set_first_day(ReportId::twse_institutional, {2023, 1, 5});
    EXPECT_EQ(m.answer(ReportId::twse_institutional, {2023, 1, 4}),
              "{\"stat\":\"查詢日期小於112年1月5日，請重新查詢!\"}");
    const std::string isin = common::cp950_to_utf8(m.isin_page(data::exchange::Market::listed));
    EXPECT_TRUE(contains(isin, "<td bgcolor=#FAFAD2>2330　台積電</td><td bgcolor=#FAFAD2>TW0002330008</td>"));
    EXPECT_TRUE(contains(isin, "TW0001101004"));
    EXPECT_TRUE(contains(isin, "TW0000050004"));
    EXPECT_FALSE(contains(common::cp950_to_utf8(m.isin_page(data::exchange::Market::otc)), "6131"));  // delisted
}

TEST(ExchangeFixture, SiteAnswersByPathAndDateAndInjectsItsFaults) {
    FixtureMarket m;
    ExchangeSite site(m);
    auto get = [&](const std::string& address) { return platform::http().get(site.rebase(address)); };
    const std::string t86 = "https://www.twse.com.tw/rwd/zh/fund/T86?date=20230130&selectType=ALLBUT0999&response=json";
    auto r = get(t86);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, m.answer(ReportId::twse_institutional, {2023, 1, 30}));
    r = get("https://www.tpex.org.tw/www/zh-tw/afterTrading/dailyQuotes?date=112%2F01%2F30&response=json");
    EXPECT_EQ(r.body, m.answer(ReportId::tpex_quotes, {2023, 1, 30}));
    // TPEx answers a request without a date it can read with its newest day.
    r = get("https://www.tpex.org.tw/www/zh-tw/afterTrading/dailyQuotes?d=20230130");
    EXPECT_TRUE(contains(r.body, "\"date\":\"20230222\""));

    site.block_next(1, test_support::exchange::Block::security_page);
    EXPECT_TRUE(contains(get(t86).body, "FOR SECURITY REASONS"));
    site.block_next(1, test_support::exchange::Block::redirect_307);
    EXPECT_EQ(platform::http().get(site.base() + "/rwd/zh/fund/T86?date=20230130").status,
              404);  // followed to /error.html
    site.fail_next(1);
    EXPECT_EQ(get(t86).status, 503);
    site.cut_next(1);
    EXPECT_FALSE(get(t86).ok());
    EXPECT_EQ(get(t86).body, m.answer(ReportId::twse_institutional, {2023, 1, 30}));
    site.rename_field(ReportId::twse_institutional, "投信買進股數", "投信買股數");
    EXPECT_TRUE(contains(get(t86).body, "\"投信買股數\""));
    site.clear_faults();
    site.echo_wrong_date(ReportId::twse_institutional);
    EXPECT_TRUE(contains(get(t86).body, "\"date\":\"20230129\""));
    site.clear_faults();
    site.set_today(Date{2023, 2, 22});
    EXPECT_TRUE(contains(get("https://www.twse.com.tw/rwd/zh/fund/T86?date=20230223").body, "查詢日期大於今日"));

    const auto log = site.log();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0].report, ReportId::twse_institutional);
    EXPECT_EQ(log[0].date, (Date{2023, 1, 30}));
    EXPECT_EQ(log[3].fault, "block");
}

// Writes every answer of the fixture market to $TOVEK_EXCHANGE_DUMP
// (<report number>_<yyyymmdd>.json, isin_*.html, profiles_*.json), for a
// reader's look at the pages or a fuzz corpus.
TEST(ExchangeFixture, DISABLED_DumpAnswers) {
    const char* dir = std::getenv("TOVEK_EXCHANGE_DUMP");
    ASSERT_NE(dir, nullptr);
    const FixtureMarket m;
    auto write = [&](const std::string& name, const std::string& body) {
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << body;
    };
    for (Date d = {2023, 1, 1}; d <= Date{2023, 2, 23}; d = common::add_days(d, 1))
        for (int r = 0; r <= int(ReportId::tpex_summary); ++r)
            write(std::to_string(r) + "_" + common::ad_text(d) + ".json", m.answer(ReportId(r), d));
    write("isin_listed.html", m.isin_page(data::exchange::Market::listed));
    write("isin_otc.html", m.isin_page(data::exchange::Market::otc));
    write("profiles_listed.json", m.profiles(data::exchange::Market::listed));
    write("profiles_otc.json", m.profiles(data::exchange::Market::otc));
}

// Serves the fixture market on loopback for a run of the real program by
// hand (a look at the download window and the chart on the fixture market):
// writes a sources.inf pointing at the site, with no pacing, into the data
// folder TOVEK_EXCHANGE_SERVE names, and answers until it is killed.
TEST(ExchangeFixture, DISABLED_ServeUntilKilled) {
    const char* dir = std::getenv("TOVEK_EXCHANGE_SERVE");
    ASSERT_NE(dir, nullptr);
    FixtureMarket m;
    test_support::exchange::ExchangeSite site(m);
    data::exchange::Sources s = site.sources();
    s.pace_ms = 0;
    data::exchange::write_sources(dir, s);
    std::printf("serving the fixture market at %s\n", site.rebase("https://www.twse.com.tw/").c_str());
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

}  // namespace
