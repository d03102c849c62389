// The volume ranking over a synthetic market in a data folder: 85 stocks
// (the size of the sample market) and 1,800 stocks (the whole market), 120
// trading days each in alldata. One iteration is what 另查 does for one
// query: open comb.fan, compute both lists (listed and OTC, ranking count
// 100) and write the two page cache files. The range case ranks the last 20
// days through the scratch table. The figure is the time of one iteration
// (goal: under 200 ms for one day).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "reports/rank/rankings.h"
#include "support/data_folder.h"

namespace {

constexpr int kDays = 120;

struct Market {
    int stocks = 0;
    std::unique_ptr<test_support::DataFolder> folder;
    std::vector<std::string> days;
};

// Two thirds of the stocks listed, the rest OTC. A data folder is the
// program's one data folder while it lives, so one market is built at a time.
Market& the_market() {
    static Market m;
    return m;
}

Market& market(int stocks) {
    Market& m = the_market();
    if (m.stocks == stocks) return m;
    m.folder.reset();
    m.stocks = stocks;
    m.folder = std::make_unique<test_support::DataFolder>();
    m.days = test_support::weekday_keys({2024, 1, 2}, kDays);
    std::mt19937 rng(stocks);
    std::uniform_real_distribution<double> lots(1, 50000), change(-1, 1);
    std::vector<db::Params> names, rows;
    auto code = [](int s) { return s == 0 ? std::string("2330") : std::to_string(3000 + s); };
    for (int s = 0; s < stocks; ++s) names.push_back({code(s), "股" + code(s), s % 3 == 2 ? 2 : 1});
    // Day after day, as the download appends them.
    for (const std::string& day : m.days) {
        for (int s = 0; s < stocks; ++s) {
            const double q = std::round(lots(rng));
            rows.push_back({code(s), day, 50.0, 52.0, 48.0, 50.5, q, change(rng), q * 50500.0, ""});
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(
        db::Database::comb, "alldata",
        {"stk_no", "stk_date", "stk_o", "stk_h", "stk_l", "stk_c", "stk_qty", "stk_diff", "stk_amt", "stk_ud"}, rows);
    return m;
}

void run(benchmark::State& state, bool range) {
    Market& m = market(static_cast<int>(state.range(0)));
    const reports::RepQuery q{range ? m.days[kDays - 20] : m.days.back(), range, m.days.back(), 100,
                              reports::both_markets};
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto comb = db::open_db(db::Database::comb);
        const auto lists = reports::run_report(reports::kVolumeRanking, q, comb);
        comb.close();
        reports::write_report_cache(reports::kVolumeRanking, lists, db::folders().native_data);
        benchmark::DoNotOptimize(lists.list1.data());
    }
}

void BM_VolumeRankingDay(benchmark::State& state) { run(state, false); }
void BM_VolumeRankingRange20(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_VolumeRankingDay)->Name("BM_VolumeRankingDay/warm")->Arg(85)->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_VolumeRankingDay>)
    ->Name("BM_VolumeRankingDay/cold")
    ->Arg(85)
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeRankingRange20)
    ->Name("BM_VolumeRankingRange20/warm")
    ->Arg(85)
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_VolumeRankingRange20>)
    ->Name("BM_VolumeRankingRange20/cold")
    ->Arg(85)
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond);

// The data folder goes before the program's own statics (the folder
// settings it restores) do.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    the_market().folder.reset();
    benchmark::Shutdown();
    return 0;
}
