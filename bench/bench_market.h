#pragma once
// The synthetic whole market the database benchmarks build in a data folder:
// 1,800 stocks over 250 weekday keys (a trading year from 2 January 2024).
// Each benchmark fills its own tables, once, on first use; run_benchmarks
// drops the folder before the program's own statics (the folder settings it
// restores) go.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "support/data_folder.h"

namespace bench_market {

inline constexpr int kStocks = 1800;
inline constexpr int kDays = 250;

struct Market {
    std::unique_ptr<test_support::DataFolder> folder;
    std::vector<std::string> days;
};

inline Market& slot() {
    static Market m;
    return m;
}

// The market, its tables filled by `fill` the first time it is asked for.
inline Market& market(const std::function<void(Market&)>& fill) {
    Market& m = slot();
    if (m.folder) return m;
    m.folder = std::make_unique<test_support::DataFolder>();
    m.days = test_support::weekday_keys({2024, 1, 2}, kDays);
    fill(m);
    return m;
}

// The report benchmarks' stock codes: 2330 first, then 3001 on.
inline std::string report_code(int s) { return s == 0 ? std::string("2330") : std::to_string(3000 + s); }

// One report as its window runs it, once per iteration: the query over
// comb.fan, then the cache file of its lists.
inline void time_report_run(benchmark::State& state, const reports::ReportDef& def, const reports::RepQuery& q) {
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto comb = db::open_db(db::Database::comb);
        const auto lists = reports::run_report(def, q, comb);
        comb.close();
        reports::write_report_cache(def, lists, db::folders().native_data);
        benchmark::DoNotOptimize(lists.list1.data());
    }
}

inline int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    slot().folder.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_market
