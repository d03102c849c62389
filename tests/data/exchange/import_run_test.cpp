#include "data/exchange/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/db/connection.h"
#include "data/db/schema.h"
#include "data/exchange/fake_clock.h"
#include "data/exchange/mini_market.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using common::Date;
using data::exchange::ImportEnd;
using data::exchange::ImportResult;
using data::exchange::ImportRun;
using data::exchange::Pace;
using data::exchange::ReportId;
using data::exchange::RequestQueue;
using exchange_test::MiniMarket;
namespace fs = std::filesystem;

// 2023-01-27 (Fri) to 2023-02-08 (Wed): a Saturday make-up day on 02-04,
// closures on the other days; "today" is 02-08, whose pages are not out yet.
const std::set<std::string> kTradingDays = {"20230127", "20230130", "20230131", "20230201", "20230204"};
const Date kFirst{2023, 1, 27};
const Date kToday{2023, 2, 8};

std::string key_of(ReportId id) { return data::exchange::report(id).key; }

Pace test_pace() {
    Pace p;
    p.per_site = 5000ms;
    p.block_pause = 180000ms;
    p.first_retry = 2000ms;
    p.retries = 2;
    p.timeout = 5000ms;
    return p;
}

// The rows of the tables an import writes, as text, p_time left out.
std::string dump(const fs::path& data_dir) {
    std::string out;
    db::Connection c = db::Connection::open_file(data_dir / "comb.fan");
    for (const char* sql : {"select * from alldata order by stk_no, stk_date",
                            "select p_date, p_seq, p_ok, p_prg from dload order by p_date, p_seq",
                            "select * from stkname order by stk_no", "select * from daily2 order by 1",
                            "select * from div order by 1, 2"}) {
        out += std::string(sql) + "\n";
        auto r = c.query(sql);
        while (r.next()) {
            for (int i = 0; i < r.column_count(); ++i) out += (r.is_null(i) ? "-" : r.text(i)) + "|";
            out += "\n";
        }
    }
    db::Connection u = db::Connection::open_file(data_dir / "user.fan");
    auto t = u.query("select name from sqlite_master where type = 'table' order by name");
    std::vector<std::string> tables;
    while (t.next()) tables.push_back(t.text(0));
    for (const std::string& name : tables) {
        out += name + "\n";
        auto r = u.query("select * from \"" + name + "\" order by 1, 2");
        while (r.next()) {
            for (int i = 0; i < r.column_count(); ++i) out += (r.is_null(i) ? "-" : r.text(i)) + "|";
            out += "\n";
        }
    }
    return out;
}

std::string dload_state(const fs::path& data_dir, const std::string& p_date, ReportId id) {
    db::Connection c = db::Connection::open_file(data_dir / "comb.fan");
    auto v = c.scalar("select p_ok || ' ' || coalesce(p_prg, '') from dload where p_date = ? and p_seq = ?",
                      {p_date, data::exchange::report(id).seq});
    return v ? v->as_text() : "none";
}

bool logged(const ImportResult& r, std::string_view part) {
    return std::any_of(r.log.begin(), r.log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

struct ImportRunTest : ::testing::Test {
    test_support::DataFolder folder;
    MiniMarket market{kTradingDays};
    exchange_test::FakeClock clock;
    RequestQueue queue{test_pace(), &clock};

    void SetUp() override { market.write_sources(folder.data()); }

    ImportResult run_once(const fs::path& dir, std::function<void(ImportRun&)> setup = {}) {
        ImportRun run(dir, queue, kToday);
        run.options.first_date = kFirst;
        run.options.lists = false;
        run.options.recompute = false;
        if (setup) setup(run);
        return run.run();
    }
};

TEST_F(ImportRunTest, TradingDaysAreWrittenAndClosedDaysLoggedFromTheAnswers) {
    const ImportResult r = run_once(folder.data(), [](ImportRun& run) { run.options.lists = true; });
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    EXPECT_EQ(r.dates_written, 5);
    EXPECT_EQ(r.holidays, 7);  // 01-28, 01-29, 02-02, 02-03, 02-05 to 02-07; today (02-08) stays open
    EXPECT_TRUE(logged(r, "112/01/28 休市"));
    EXPECT_TRUE(logged(r, "112/01/30 上市每日收盤行情 完成"));
    EXPECT_TRUE(logged(r, "112/02/08 尚無收盤行情"));
    EXPECT_EQ(dload_state(folder.data(), "B20128", ReportId::twse_quotes),
              "Y holiday:" + key_of(ReportId::twse_quotes));
    EXPECT_EQ(dload_state(folder.data(), "B20204", ReportId::twse_quotes), "Y " + key_of(ReportId::twse_quotes));
    EXPECT_EQ(dload_state(folder.data(), "B20208", ReportId::twse_quotes), "none");

    // The calendar is the answers': the make-up Saturday is a trading day.
    db::Connection c = db::Connection::open_file(folder.data() / "comb.fan");
    auto days = c.query("select stk_date from alldata where stk_no = '2330' order by stk_date");
    std::vector<std::string> keys;
    while (days.next()) keys.push_back(days.text(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"B20127", "B20130", "B20131", "B20201", "B20204"}));
    // Weekends are asked like any other day; nothing but the quotes of a closed day.
    EXPECT_EQ(market.asked(key_of(ReportId::twse_institutional)),
              (std::vector<std::string>{"20230127", "20230130", "20230131", "20230201", "20230204"}));
    // The lists were read once, and sources.inf stayed the file written.
    EXPECT_EQ(market.server().hits("/isin"), 2);
    EXPECT_TRUE(logged(r, "上市證券代號清單 完成"));

    // The pace held through the run: one site never asked twice within 5 s.
    const auto sent = queue.sent();
    EXPECT_EQ(static_cast<int>(sent.size()), r.requests);
    for (std::size_t i = 1; i < sent.size(); ++i)
        for (std::size_t j = i; j-- > 0;)
            if (sent[j].site == sent[i].site) {
                EXPECT_GE(sent[i].at - sent[j].at, 5000ms);
                break;
            }
}

TEST_F(ImportRunTest, PlannedDatesAreTheHistoryThenWhatIsNotLoggedDone) {
    {
        ImportRun run(folder.data(), queue, kToday);
        run.options.first_date = kFirst;
        const auto dates = run.planned_dates();
        ASSERT_EQ(dates.size(), 13u);
        EXPECT_EQ(dates.front(), kFirst);
        EXPECT_EQ(dates.back(), kToday);
    }
    ASSERT_EQ(run_once(folder.data()).end, ImportEnd::finished);
    {
        // The newest day and the three trading days before it, then today.
        ImportRun run(folder.data(), queue, kToday);
        run.options.first_date = kFirst;
        EXPECT_EQ(run.planned_dates(),
                  (std::vector<Date>{{2023, 1, 30}, {2023, 1, 31}, {2023, 2, 1}, {2023, 2, 4}, kToday}));
    }
    {
        // An older history, newest first below the oldest day held.
        ImportRun run(folder.data(), queue, Date{2023, 2, 10});
        run.options.first_date = Date{2023, 1, 24};
        EXPECT_EQ(run.planned_dates(), (std::vector<Date>{{2023, 1, 30},
                                                          {2023, 1, 31},
                                                          {2023, 2, 1},
                                                          {2023, 2, 4},
                                                          kToday,
                                                          {2023, 2, 9},
                                                          {2023, 2, 10},
                                                          {2023, 1, 26},
                                                          {2023, 1, 25},
                                                          {2023, 1, 24}}));
    }
}

TEST_F(ImportRunTest, TheNewestDaysAreAskedAgainForTheCorrectedReportsOnly) {
    ASSERT_EQ(run_once(folder.data()).end, ImportEnd::finished);
    market.clear_log();
    const ImportResult again = run_once(folder.data());
    ASSERT_EQ(again.end, ImportEnd::finished);
    std::vector<std::string> asked = market.log();
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> expected = {key_of(ReportId::twse_quotes) + " 20230208",
                                         key_of(ReportId::tpex_quotes) + " 20230208"};
    for (const char* d : {"20230130", "20230131", "20230201", "20230204"})
        for (ReportId id :
             {ReportId::twse_margin, ReportId::tpex_margin, ReportId::twse_day_trade, ReportId::tpex_day_trade})
            expected.push_back(key_of(id) + " " + d);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(again.dates_written, 4);
}

TEST_F(ImportRunTest, ARunStoppedAnywhereAndStartedAgainGivesTheSameDatabases) {
    test_support::TempDir whole_dir;
    db::create_databases(whole_dir.path());
    market.write_sources(whole_dir.path());
    ASSERT_EQ(run_once(whole_dir.path()).end, ImportEnd::finished);
    run_once(whole_dir.path());  // the second run of the same day, as the resumed one makes
    const std::string whole = dump(whole_dir.path());

    for (int stop_after : {1, 7, 23, 40, 61}) {
        test_support::TempDir dir;
        db::create_databases(dir.path());
        market.write_sources(dir.path());
        int requests = 0;
        const ImportResult cut = run_once(dir.path(), [&](ImportRun& run) {
            run.on_progress = [&](const data::exchange::ImportProgress& p) {
                if (!p.report.empty() && ++requests >= stop_after) run.stop();
            };
        });
        EXPECT_EQ(cut.end, ImportEnd::stopped) << stop_after;
        const ImportResult rest = run_once(dir.path());
        EXPECT_EQ(rest.end, ImportEnd::finished) << stop_after;
        EXPECT_EQ(dump(dir.path()), whole) << "stopped after " << stop_after << " requests";
    }
}

TEST_F(ImportRunTest, ABlockPageInTheMiddlePausesAndGoesOn) {
    const std::string t86 = key_of(ReportId::twse_institutional);
    market.override_page(t86, "20230130", [](int nth) -> std::optional<test_support::HttpReply> {
        if (nth > 1) return std::nullopt;
        test_support::HttpReply r;
        r.body = "因為安全性考量，您所執行的頁面無法呈現。<BR>FOR SECURITY REASONS, THIS PAGE CAN NOT BE ACCESSED.<BR>";
        return r;
    });
    std::vector<std::string> notices;
    const ImportResult r = run_once(folder.data(), [&](ImportRun& run) {
        run.on_progress = [&](const data::exchange::ImportProgress& p) {
            if (!p.notice.empty()) notices.push_back(p.notice);
        };
    });
    ASSERT_EQ(r.end, ImportEnd::finished);
    EXPECT_EQ(r.blocks, 1);
    EXPECT_EQ(r.dates_written, 5);
    EXPECT_TRUE(logged(r, "2023/01/30 證交所已封鎖")) << r.log.size();
    EXPECT_FALSE(notices.empty());
    EXPECT_EQ(dload_state(folder.data(), "B20130", ReportId::twse_institutional), "Y " + t86);
    EXPECT_EQ(market.asked(t86).size(), 6u);  // 01-30 twice
    // The repeat waited the block pause.
    const auto sent = queue.sent();
    std::vector<std::chrono::steady_clock::time_point> at;
    for (const auto& s : sent)
        if (s.url.find("/" + t86 + "?date=20230130") != std::string::npos) at.push_back(s.at);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 180000ms);
}

TEST_F(ImportRunTest, ARefusedReportLeavesOnlyThatReportPendingAndIsAskedAgain) {
    const std::string t86 = key_of(ReportId::twse_institutional);
    // The page of 01-31 echoes another date.
    market.override_page(t86, "20230131", [](int) -> std::optional<test_support::HttpReply> {
        test_support::HttpReply r;
        r.body = R"({"stat":"OK","date":"20230130","title":"","fields":[],"data":[]})";
        return r;
    });
    const ImportResult r = run_once(folder.data());
    ASSERT_EQ(r.end, ImportEnd::finished);
    EXPECT_EQ(r.pending, 1);
    EXPECT_TRUE(logged(r, "112/01/31 上市三大法人買賣超"));
    EXPECT_EQ(dload_state(folder.data(), "B20131", ReportId::twse_institutional), "N ");
    EXPECT_EQ(dload_state(folder.data(), "B20131", ReportId::twse_quotes), "Y " + key_of(ReportId::twse_quotes));
    EXPECT_EQ(dload_state(folder.data(), "B20131", ReportId::twse_margin), "Y " + key_of(ReportId::twse_margin));

    // The page is right again: the next run asks it and nothing else of that date but the corrected reports.
    market.override_page(t86, "20230131", [](int) { return std::optional<test_support::HttpReply>(); });
    market.clear_log();
    const ImportResult next = run_once(folder.data());
    ASSERT_EQ(next.end, ImportEnd::finished);
    EXPECT_EQ(market.asked(t86), std::vector<std::string>{"20230131"});
    EXPECT_TRUE(market.asked(key_of(ReportId::twse_quotes)) == std::vector<std::string>{"20230208"});
    EXPECT_EQ(dload_state(folder.data(), "B20131", ReportId::twse_institutional), "Y " + t86);
    EXPECT_EQ(next.pending, 0);
}

TEST_F(ImportRunTest, AReportBeforeItsFirstDayIsNotAskedFurtherBack) {
    ASSERT_EQ(run_once(folder.data()).end, ImportEnd::finished);
    const std::string t86 = key_of(ReportId::twse_institutional);
    MiniMarket older({"20230120", "20230125", "20230126", "20230127", "20230130", "20230131", "20230201", "20230204"});
    older.too_early_until(t86, "20230125");
    older.write_sources(folder.data());
    ImportRun run(folder.data(), queue, kToday);
    run.options.first_date = Date{2023, 1, 19};
    run.options.lists = false;
    run.options.recompute = false;
    const ImportResult r = run.run();
    ASSERT_EQ(r.end, ImportEnd::finished);
    // Newest first below the oldest day: 01-26 answered, 01-25 too early, nothing older asked.
    EXPECT_EQ(older.asked(t86), (std::vector<std::string>{"20230126", "20230125"}));
    EXPECT_EQ(dload_state(folder.data(), "B20125", ReportId::twse_institutional), "Y early:" + t86);
    EXPECT_EQ(dload_state(folder.data(), "B20120", ReportId::twse_quotes), "Y " + key_of(ReportId::twse_quotes));
    EXPECT_TRUE(logged(r, "早於本報表的起始日"));
}

TEST_F(ImportRunTest, TheNewDaysAreRecomputed) {
    const ImportResult r = run_once(folder.data(), [](ImportRun& run) { run.options.recompute = true; });
    ASSERT_EQ(r.end, ImportEnd::finished);
    EXPECT_TRUE(r.recomputed);
    EXPECT_TRUE(logged(r, "技術資料重算 112/01/27 ~ 112/02/04"));
    db::Connection c = db::Connection::open_file(folder.data() / "comb.fan");
    EXPECT_EQ(c.scalar("select count(*) from wisescan where stk_no = '2330'")->as_integer(), 5);
}

TEST_F(ImportRunTest, AFolderWithoutDatabasesIsRefused) {
    test_support::TempDir empty;
    const ImportResult r = run_once(empty.path());
    EXPECT_EQ(r.end, ImportEnd::no_folder);
    EXPECT_NE(r.error.find("comb.fan"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(empty.path()));  // nothing written into it
}

}  // namespace
