// The screening radar's run over a whole market: the sample data builder's
// market of 1,800 shares with 500 trading days, built once into a temporary
// folder. BM_RadarRunTwelveDailyTerms runs a program of twelve daily terms
// (prices, changes, volume, institutional sums over 20 days, turnover, the
// limit mark) over the newest 250 trading days and every share: 450,000
// evaluations, each share's day table read once; BM_RadarRunOneDay runs the
// same program over the newest day alone. items_per_second = evaluations per
// second; `hits` are the run's hit rows.
//
// Goals, the warm row over the whole market of 1,800 shares: one day
// (BM_RadarRunOneDay) 0.1 s, 250 days (BM_RadarRunTwelveDailyTerms) 0.5 s,
// with the weekly and monthly terms (BM_RadarRunWithWeekAndMonth) 2 s, with
// the four indicator terms (BM_RadarRunWithIndicators) 1.5 s; over the
// market doubled (3,600 shares, the rows of each share of the 1,800 twice
// under two codes) the weekly and monthly case takes at most 2.1 times as
// long as over the 1,800: a share costs the same in a larger market.
//
// Every case has its rows (the first two cases three, the others the first
// two), each the time of one whole run taken over several repetitions (min
// and median beside the mean):
//   row:0 (warm)  the kept database connections of the run's threads are open and
//          have read the schema (an untimed one-day run before the first);
//          the second and later runs after start-up.
//   row:1 (cold)  every kept connection is closed before each run, so each thread
//          opens its connections afresh and reads the ~1,800-table schema:
//          the first run of a program that did not open them ahead (the
//          file pages stay cached).
//   row:2 (started)  every kept connection is closed before each run and opened
//          again as the start-up opens them ahead (db::warm_kept_connections,
//          waited for, untimed): the first run after start-up.
// The first two cases also run over half the market (900 shares, a folder of
// its own): the time of a run should grow in step with the shares. A further
// case adds a weekly and a monthly close, whose bars each share builds once
// and carries from day to day; another adds four indicator terms (KD, MACD,
// RSI, DMI), each recomputed over the loaded bars at every evaluation. The
// programs' evaluations stand alone, so the stocks are evaluated on as many
// threads as there are cores, at most eight: give the run that many free
// cores. The weekly and monthly case runs over the doubled market too (its
// warm row). On a shared virtual machine the processors can differ in speed by
// half: compare runs on the same processors (taskset -c) and by their
// fastest and median runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "common/strings.h"
#include "radar/screening_run.h"
#include "radar_market.h"
#include "radar_programs.h"
#include "support/temp_dir.h"

namespace {

struct Market {
    std::unique_ptr<test_support::TempDir> dir;  // none when kept
    std::filesystem::path root;
    std::string first, last;  // screen-form dates of the run
};

// The doubled market: a copy of the market of 1,800 shares with every share's
// table, name row and profile row copied again under a free code, so that
// each of its 3,600 shares holds the day rows of one of the 1,800.
void double_market(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    std::filesystem::remove(to / "built");
    db::folders().set_root("C:\\", to);
    auto user = db::open_db(db::Database::user);
    auto comb = db::open_db(db::Database::comb);
    std::set<std::string> taken;
    std::vector<std::string> shares;
    {
        auto r = user.query("select stk_no, market from stkname");
        while (r.next()) {
            const std::string code = common::trim(r.text(0));
            taken.insert(code);
            if (r.integer(1) > 0 && code.size() == 4) shares.push_back(code);
        }
    }
    int next = 1000;
    const auto free_code = [&] {
        while (taken.count(std::to_string(next)) != 0) ++next;
        taken.insert(std::to_string(next));
        return std::to_string(next);
    };
    db::Transaction tu(user), tc(comb);
    for (const std::string& code : shares) {
        const std::string copy = free_code();
        std::vector<std::string> schema;
        {
            auto r = user.query(
                "select sql from sqlite_master where tbl_name = ? and sql is not null order by type desc", {code});
            while (r.next()) schema.push_back(r.text(0));
        }
        for (std::string sql : schema) {
            // The schema names the table (and its indexes) by its code.
            for (std::size_t at = sql.find(code); at != std::string::npos; at = sql.find(code, at + copy.size()))
                sql.replace(at, code.size(), copy);
            user.exec(sql);
        }
        user.exec("insert into " + db::quote_name(copy) + " select * from " + db::quote_name(code));
        for (auto* c : {&user, &comb}) {
            const char* table = c == &user ? "stkname" : "profile";
            if (c == &comb && !comb.table_exists("profile")) continue;
            c->exec(std::string("create temp table if not exists copied as select * from ") + table + " where 0");
            c->exec(std::string("insert into copied select * from ") + table + " where trim(stk_no) = ?", {code});
            c->exec("update copied set stk_no = ?", {copy});
            c->exec(std::string("insert into ") + table + " select * from copied");
            c->exec("delete from copied");
        }
    }
    tu.commit();
    tc.commit();
    std::ofstream(to / "built") << "built\n";
}

// The market of `stocks` shares, built once; the data folder is set to it.
// 3,600 shares: the market of 1,800 doubled (double_market).
// With TOVEK_BENCH_RADAR_MARKET naming a folder, the market is built there
// (in a sub-folder per size) by the first run and read by later ones, so that
// a run under a profiler or beside another build measures the same data
// without building it again.
Market& market(int stocks) {
    static std::map<int, Market> built;
    auto it = built.find(stocks);
    if (it == built.end()) {
        Market out;
        const char* kept = std::getenv("TOVEK_BENCH_RADAR_MARKET");
        if (kept != nullptr && *kept != '\0') {
            out.root = std::filesystem::path(kept) / std::to_string(stocks);
        } else {
            out.dir = std::make_unique<test_support::TempDir>();
            out.root = out.dir->path();
        }
        if (stocks == 3600 && !std::filesystem::exists(out.root / "built")) {
            const std::filesystem::path half = market(1800).root;
            std::filesystem::remove_all(out.root);
            double_market(half, out.root);
        } else if (!std::filesystem::exists(out.root / "built")) {
            bench::build_radar_market(out.root, stocks);
        }
        db::folders().set_root("C:\\", out.root);
        auto user = db::open_db(db::Database::user);
        std::vector<std::string> keys;
        auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit 250");
        while (r.next()) keys.push_back(r.text(0));
        out.first = common::date_key_to_picked(keys.back()).value();
        out.last = common::date_key_to_picked(keys.front()).value();
        it = built.emplace(stocks, std::move(out)).first;
    }
    db::folders().set_root("C:\\", it->second.root);
    return it->second;
}

enum class Extra { none, week_and_month, indicators, one_day };

// The connections a run finds: kept from the run before, fresh, or opened
// ahead as at start-up.
enum Row { kWarm = 0, kCold = 1, kStarted = 2 };

void run_program(benchmark::State& state, Extra extra, int stocks, int row) {
    Market& m = market(stocks);
    radar::RunInputs in;
    in.C_date = extra == Extra::one_day ? m.last : m.first;
    in.C_date2 = m.last;
    in.line_toks = bench::twelve_daily_terms();
    if (extra == Extra::week_and_month) {
        in.line_toks.insert(in.line_toks.begin(), bench::radar_line({"111", "008", "0340B", "000", "0341C"}));
    }
    if (extra == Extra::indicators) {
        in.line_toks.insert(in.line_toks.begin(), bench::radar_line({"111", "008", "0690A  9", "000", "0720A  6 12 26",
                                                                     "000", "0800A 14", "000", "0860A 14"}));
    }
    const radar::RunFolders dirs{db::folders().native_data, m.root / "work"};
    radar::ScreeningRun run;
    radar::RunHost host;
    if (row == kWarm) {
        // Opens the kept connections of this thread and of the reader threads.
        radar::RunInputs warm = in;
        warm.C_date = m.last;
        run.C_exec_Click(warm, host, dirs);
    }
    long evaluations = 0;
    for (auto _ : state) {
        if (row != kWarm) {
            state.PauseTiming();
            db::close_idle_connections();
            if (row == kStarted) {
                db::warm_kept_connections();
                db::wait_for_warm_connections();
            }
            state.ResumeTiming();
        }
        const auto out = run.C_exec_Click(in, host, dirs);
        evaluations += out.evaluations;
        state.counters["hits"] = run.state().hit_count;
        state.counters["days"] = out.days;
    }
    state.SetItemsProcessed(evaluations);
}

void BM_RadarRunTwelveDailyTerms(benchmark::State& state) {
    run_program(state, Extra::none, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
void BM_RadarRunOneDay(benchmark::State& state) {
    run_program(state, Extra::one_day, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
void BM_RadarRunWithWeekAndMonth(benchmark::State& state) {
    run_program(state, Extra::week_and_month, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
void BM_RadarRunWithIndicators(benchmark::State& state) {
    run_program(state, Extra::indicators, 1800, static_cast<int>(state.range(0)));
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// One run an iteration, repeated; the rows give min, median and mean. With
// TOVEK_BENCH_ONE_RUN set, one run a case (under a cache simulator, say).
// The time is the run's wall time; the CPU column is the whole process's,
// every thread of the run counted (not the main thread's alone, which waits
// for the others).
void each_run(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(std::getenv("TOVEK_BENCH_ONE_RUN") ? 1 : 5)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

// Half the market, then the whole: the run's time grows with the stocks.
// Rows: row:0 warm, row:1 cold, row:2 started.
BENCHMARK(BM_RadarRunOneDay)
    ->ArgNames({"stocks", "row"})
    ->ArgsProduct({{900, 1800}, {kWarm, kCold, kStarted}})
    ->Apply(each_run);
BENCHMARK(BM_RadarRunTwelveDailyTerms)
    ->ArgNames({"stocks", "row"})
    ->ArgsProduct({{900, 1800}, {kWarm, kCold, kStarted}})
    ->Apply(each_run);
BENCHMARK(BM_RadarRunWithWeekAndMonth)
    ->ArgNames({"stocks", "row"})
    ->Args({1800, kWarm})
    ->Args({3600, kWarm})
    ->Args({1800, kCold})
    ->Apply(each_run);
BENCHMARK(BM_RadarRunWithIndicators)->ArgName("row")->Arg(kWarm)->Arg(kCold)->Apply(each_run);

}  // namespace

BENCHMARK_MAIN();
