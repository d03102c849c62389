// What opening a connection per operation costs. The synthetic data folder
// has a user.fan with 2,000 per-code day tables (the size of the real stock,
// index, sector and futures list), a minuate.fan with as many five-minute
// tables, and an alldata with 1,250 days of 2330.
// Each figure is one whole operation; compare the per-operation forms with
// the same statement on a connection kept open.

#include <benchmark/benchmark.h>

#include <string>

#include "data/db/connection.h"
#include "connections.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace {

constexpr int kTables = 2000;
constexpr int kDays = 1250;

test_support::DataFolder& folder() {
    static test_support::DataFolder* f = [] {
        auto* f = new test_support::DataFolder;
        {
            auto user = db::open_db(db::Database::user);
            db::Transaction tx(user);
            for (int t = 0; t < kTables; ++t) {
                const std::string code = t == 0 ? "2330" : std::to_string(3000 + t);
                db::create_code_table(user, db::CodeTable::day, code);
                auto st = user.prepare("insert into " + db::quote_name(code) +
                                       " (stk_date, stk_c, stk_qty) values (?, ?, ?)");
                for (int d = 0; d < 5; ++d) st.run({"A0010" + std::to_string(d + 3), 10.0 + d, 1000});
            }
            tx.commit();
        }
        {
            auto minuate = db::open_db(db::Database::minuate);
            db::Transaction tx(minuate);
            for (int t = 0; t < kTables; ++t) {
                const std::string code = t == 0 ? "2330" : std::to_string(3000 + t);
                db::create_code_table(minuate, db::CodeTable::minute, code);
            }
            minuate.exec("insert into \"2330\" (stk_date, stk_hhmm, stk_c, qty) values ('A00103', '0900', 10, 5)");
            tx.commit();
        }
        auto comb = db::open_db(db::Database::comb);
        db::Transaction tx(comb);
        auto st = comb.prepare("insert into alldata (stk_no, stk_date, stk_c) values ('2330', ?, ?)");
        const auto days = test_support::weekday_keys({2009, 1, 5}, kDays);
        for (int d = 0; d < kDays; ++d) st.run({days[static_cast<std::size_t>(d)], 100.0 + d});
        tx.commit();
        db::set_synchronous_writes(true);  // as the program runs
        return f;
    }();
    return *f;
}

void BM_OpenClose_Comb(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto c = db::open_db(db::Database::comb);
        benchmark::DoNotOptimize(c.is_open());
    }
}
BENCHMARK(BM_OpenClose_Comb)->Name("BM_OpenClose_Comb/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_OpenClose_Comb>)->Name("BM_OpenClose_Comb/cold")->Unit(benchmark::kMicrosecond);

void BM_LatestTradingDate(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        bench_connections::iteration(state);
        benchmark::DoNotOptimize(db::latest_trading_date());
    }
}
BENCHMARK(BM_LatestTradingDate)->Name("BM_LatestTradingDate/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_LatestTradingDate>)
    ->Name("BM_LatestTradingDate/cold")
    ->Unit(benchmark::kMicrosecond);

void BM_LatestTradingDate_KeptOpen(benchmark::State& state) {
    folder();
    auto c = db::open_db(db::Database::comb);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            c.scalar("select stk_date from alldata where stk_no = ? order by stk_date desc limit 1", {"2330"}));
    }
}
BENCHMARK(BM_LatestTradingDate_KeptOpen)->Unit(benchmark::kMicrosecond);

// The newest day of one stock from user.fan (2,000 tables in its schema).
const char* const kNewestDay = "select * from \"2330\" order by stk_date desc limit 1";

void BM_NewestDay_User(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto c = db::open_db(db::Database::user);
        auto r = c.query(kNewestDay);
        r.next();
        benchmark::DoNotOptimize(r.real("stk_c"));
    }
}
BENCHMARK(BM_NewestDay_User)->Name("BM_NewestDay_User/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_NewestDay_User>)->Name("BM_NewestDay_User/cold")->Unit(benchmark::kMicrosecond);

void BM_NewestDay_User_KeptOpen(benchmark::State& state) {
    folder();
    auto c = db::open_db(db::Database::user);
    for (auto _ : state) {
        auto r = c.query(kNewestDay);
        r.next();
        benchmark::DoNotOptimize(r.real("stk_c"));
    }
}
BENCHMARK(BM_NewestDay_User_KeptOpen)->Unit(benchmark::kMicrosecond);

void BM_NewestSlot_Minuate(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto c = db::open_db(db::Database::minuate);
        auto r = c.query("select * from \"2330\" order by stk_date desc, stk_hhmm desc limit 1");
        r.next();
        benchmark::DoNotOptimize(r.real("stk_c"));
    }
}
BENCHMARK(BM_NewestSlot_Minuate)->Name("BM_NewestSlot_Minuate/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_NewestSlot_Minuate>)
    ->Name("BM_NewestSlot_Minuate/cold")
    ->Unit(benchmark::kMicrosecond);

void BM_StkTableExists(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        bench_connections::iteration(state);
        benchmark::DoNotOptimize(db::stk_table_exists("2330"));
    }
}
BENCHMARK(BM_StkTableExists)->Name("BM_StkTableExists/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_StkTableExists>)->Name("BM_StkTableExists/cold")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
