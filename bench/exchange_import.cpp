// The import from the exchanges' public data, served on loopback without
// pacing (tests/support/exchange_site.h), into a data folder written as the
// program writes it (synchronous commits on).
//
// BM_OneTradingDay: one iteration imports one trading day of both markets,
// every report of the day (the listed and OTC quotes, institutional trading,
// margin, day trading, valuation, foreign holding, ex-rights, the index
// through the day at the real 5-second rows, the totals) for a market the
// size of the real ones (some 1,000 listed and 800 OTC shares), read and
// written into a folder that holds the day before. The figure is the time
// of one day.
//
// BM_ReadOneDay: the reading alone of the same day's pages (no loopback, no
// writing): every report's reader over its answer.
//
// BM_YearOfDays: one iteration imports a year (245 trading days and the
// closed days between them, the same market) into a fresh folder; the figure
// is its time. Its counters give the same run with the program's pace on
// (Pace{}): the requests, the hours they take paced at the least, and the
// run's own work (its CPU time) in percent of those hours.
// The pages are made by the site at each request on its own thread (a
// year's pages kept would take gigabytes), so the wall time holds their
// making too; the CPU time is the import's alone.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/exchange/import_run.h"
#include "data/exchange/reports.h"
#include "data/exchange/sources.h"
#include "support/data_folder.h"
#include "support/exchange_market.h"
#include "support/exchange_site.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using common::Date;
using data::exchange::ImportEnd;
using data::exchange::ImportRun;
using data::exchange::Pace;
using data::exchange::RequestQueue;
using test_support::exchange::ExchangeSite;
using test_support::exchange::FixtureMarket;
namespace fs = std::filesystem;

constexpr int kListed = 1000, kOtc = 800;

Pace no_pace() {
    Pace p;
    p.per_site = 0ms;
    p.block_pause = 0ms;
    p.first_retry = 10ms;
    p.retries = 2;
    p.timeout = 60000ms;
    return p;
}

void write_sources(const ExchangeSite& site, const fs::path& dir) {
    data::exchange::write_sources(dir, site.sources());
}

bool import(const fs::path& dir, const Date& first, const Date& today, bool lists,
            std::vector<RequestQueue::Sent>* sent = nullptr) {
    RequestQueue queue(no_pace());
    ImportRun run(dir, queue, today);
    run.options.first_date = first;
    run.options.recompute = false;
    run.options.lists = lists;
    const bool done = run.run().end == ImportEnd::finished;
    if (sent) *sent = queue.sent();
    return done;
}

// The time the requests `sent` take with the program's pace (Pace{}: one
// request a site every per_site, never two at once), the transfers taken as
// instant: the least wall time of the same run paced.
std::chrono::milliseconds paced_time(const std::vector<RequestQueue::Sent>& sent) {
    const auto pace = Pace{}.per_site;
    std::map<std::string, std::chrono::milliseconds> next;  // the earliest instant of each site's next request
    std::chrono::milliseconds at{0};
    for (const RequestQueue::Sent& s : sent) {
        const auto it = next.find(s.site);
        if (it != next.end()) at = std::max(at, it->second);
        next[s.site] = at + pace;
    }
    return at;
}

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_OneTradingDay(benchmark::State& state) {
    test_support::exchange::MarketOptions o = FixtureMarket::early_2023();
    o.trading_days = 2;
    o.extra_listed = kListed;
    o.extra_otc = kOtc;
    o.intraday_step_seconds = 5;
    FixtureMarket market(o);
    ExchangeSite site(market);
    test_support::DataFolder folder;
    db::set_synchronous_writes(true);
    write_sources(site, folder.data());
    const Date day0 = market.trading_days()[0], day1 = market.trading_days()[1];
    // The folder holds the first day and the lists; its copy takes the second.
    if (!import(folder.data(), day0, day0, true)) {
        state.SkipWithError("the first day was not imported");
        return;
    }
    test_support::TempDir scratch;
    const fs::path work = scratch / "work";
    // Once untimed, so that the site has made the day's pages.
    fs::copy(folder.data(), work, fs::copy_options::recursive);
    import(work, day1, day1, false);
    for (auto _ : state) {
        state.PauseTiming();
        // The connections of the last iteration's copy are closed untimed:
        // closing them is no part of importing a day.
        db::close_idle_connections();
        fs::remove_all(work);
        fs::copy(folder.data(), work, fs::copy_options::recursive);
        state.ResumeTiming();
        if (!import(work, day1, day1, false)) state.SkipWithError("the day was not imported");
    }
}
BENCHMARK(BM_OneTradingDay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadOneDay(benchmark::State& state) {
    test_support::exchange::MarketOptions o = FixtureMarket::early_2023();
    o.trading_days = 2;
    o.extra_listed = kListed;
    o.extra_otc = kOtc;
    o.intraday_step_seconds = 5;
    const FixtureMarket market(o);
    const Date day = market.trading_days()[1];
    std::vector<std::string> bodies;
    for (const auto& r : data::exchange::reports()) bodies.push_back(market.answer(r.id, day));
    std::size_t bytes = 0;
    for (const auto& b : bodies) bytes += b.size();
    for (auto _ : state) {
        data::exchange::MarketDay listed, otc;
        listed.date = otc.date = day;
        otc.market = data::exchange::Market::otc;
        std::size_t i = 0;
        for (const auto& r : data::exchange::reports()) {
            const auto a = r.read(bodies[i++], day, r.market == data::exchange::Market::listed ? listed : otc);
            if (a.kind != data::exchange::AnswerKind::data && a.kind != data::exchange::AnswerKind::no_data)
                state.SkipWithError(a.message.c_str());
        }
        benchmark::DoNotOptimize(listed.quotes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_ReadOneDay)->Unit(benchmark::kMillisecond);

void BM_YearOfDays(benchmark::State& state) {
    test_support::exchange::MarketOptions o = FixtureMarket::year_2023(245);
    o.extra_listed = kListed;
    o.extra_otc = kOtc;
    o.intraday_step_seconds = 5;
    FixtureMarket market(o);
    ExchangeSite site(market);
    site.keep_answers(false);
    test_support::DataFolder folder;
    db::set_synchronous_writes(true);
    write_sources(site, folder.data());
    test_support::TempDir scratch;
    const fs::path work = scratch / "work";
    std::vector<RequestQueue::Sent> sent;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::copy(folder.data(), work, fs::copy_options::recursive);
        state.ResumeTiming();
        const double cpu0 = thread_cpu_seconds();
        if (!import(work, market.trading_days().front(), market.trading_days().back(), true, &sent))
            state.SkipWithError("the year was not imported");
        cpu = thread_cpu_seconds() - cpu0;
    }
    state.counters["days"] = double(market.trading_days().size());
    // The same run with the program's pace on: its requests, the least wall
    // time they take paced, and the run's own work (its CPU time) as a part
    // of that time.
    const double paced = std::chrono::duration<double>(paced_time(sent)).count();
    state.counters["requests"] = double(sent.size());
    state.counters["paced_hours"] = paced / 3600;
    state.counters["own_work_pct"] = paced > 0 ? 100 * cpu / paced : 0;
}
BENCHMARK(BM_YearOfDays)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
