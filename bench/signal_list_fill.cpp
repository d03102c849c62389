// The daily signal lists' reads over a synthetic whole market: 1,800 stocks,
// each with a day table of the last 60 trading days in user.fan, every stock
// under consolidation watch in bol (half "N", half "Y") and a bear pattern on
// the newest day for a third of them; the index table "000" with 10,000 days.
// BM_BolWatchFill is what one fill of the consolidation watch reads: the
// "N" rows with their names, then one day-row look-up per listed stock (900).
// BM_PatternDayFill does the same for the bear patterns of the newest day
// (600 look-ups). BM_AgioSeriesLoad reads and scales the speculation-index
// series (the load of its chart). Figures: time per iteration.

#include <benchmark/benchmark.h>

#include "bench_market.h"
#include "connections.h"
#include "data/db/databases.h"
#include "screens/daily_watch/agio_series.h"
#include "screens/daily_watch/signal_tables.h"

namespace {

using bench_market::kStocks;
using bench_market::Market;
namespace sl = screens::daily_watch;

constexpr int kDayRows = 60;

void fill(Market& m) {
    const auto code = bench_market::report_code;
    const std::vector<std::string> days(m.days.end() - kDayRows, m.days.end());
    std::vector<db::Params> names, bol, patterns;
    for (int s = 0; s < kStocks; ++s) {
        names.push_back({code(s), "股" + code(s), 1});
        bol.push_back({code(s), s % 2 ? "Y" : "N", 3.0 + s % 7, 3.5 + s % 5});
        if (s % 3 == 0) patterns.push_back({code(s), m.days.back(), "", "吊人"});
        std::vector<test_support::day_bar> bars;
        for (std::size_t d = 0; d < days.size(); ++d) bars.push_back({days[d], 50, 51, 49, 50.5, 1000.0 + d, 0.5});
        m.folder->add_day_bars(code(s), bars);
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "bol", {"stk_no", "mark", "rate_0", "rate_1"}, bol);
    m.folder->insert_rows(db::Database::comb, "kstylus", {"stk_no", "stk_date", "up", "down"}, patterns);
    m.folder->create_code_table(db::CodeTable::day, "000");
    std::vector<db::Params> index;
    for (const auto& key : test_support::weekday_keys({1990, 1, 1}, sl::kMaxAgioBars))
        index.push_back({key, 9000.0, 30.0});
    m.folder->insert_rows(db::Database::user, "000", {"stk_date", "stk_c", "sugest"}, index);
}

Market& market() { return bench_market::market(fill); }

void BM_BolWatchFill(benchmark::State& state) {
    Market& m = market();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        const auto rows = sl::bol_rows(comb, "N", false);
        sl::DayQuoteReader quotes(user);
        int found = 0;
        for (const auto& row : rows) found += quotes.read(row.code, m.days.back()).has_value();
        benchmark::DoNotOptimize(found);
    }
}

void BM_PatternDayFill(benchmark::State& state) {
    Market& m = market();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        const auto rows = sl::patterns_of_day(comb, sl::PatternSide::bear, m.days.back());
        sl::DayQuoteReader quotes(user);
        int found = 0;
        for (const auto& row : rows) found += quotes.read(row.code, row.date).has_value();
        benchmark::DoNotOptimize(found);
    }
}

void BM_AgioSeriesLoad(benchmark::State& state) {
    market();
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto user = db::open_db(db::Database::user);
        const auto s = sl::read_agio_series(user);
        benchmark::DoNotOptimize(s.bars.data());
    }
}

BENCHMARK(BM_BolWatchFill)->Name("BM_BolWatchFill/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_BolWatchFill>)->Name("BM_BolWatchFill/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternDayFill)->Name("BM_PatternDayFill/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_PatternDayFill>)->Name("BM_PatternDayFill/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgioSeriesLoad)->Name("BM_AgioSeriesLoad/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_AgioSeriesLoad>)->Name("BM_AgioSeriesLoad/cold")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
