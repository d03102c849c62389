// A group's member quotes over a synthetic user.fan: 1,800 stocks with a
// day table of 250 trading days each, 250 of them in the electronics range
// (codes 2301 to 2499 and a few beyond). One iteration is what the member
// quotes window does while it loads for the sector: the members from
// stkname, each member's table looked up in the schema, its row of the day
// read and its cells made. A second figure does the same for a concept group
// of 40 members. Prints the time per load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "common/dates.h"
#include "connections.h"
#include "data/db/databases.h"
#include "reports/broker/group_ranking.h"
#include "bench_market.h"

namespace {

using bench_market::kDays;
using bench_market::kStocks;
using bench_market::Market;

std::string code_of(int s) { return std::to_string(s < 250 ? 2301 + s : 3000 + s); }

void fill(Market& m) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> move(-0.05, 0.05);
    std::vector<db::Params> names, members;
    for (int s = 0; s < kStocks; ++s) {
        const std::string code = code_of(s);
        names.push_back({code, "股" + code, 1});
        if (s % 45 == 0) members.push_back({"概念", code});
        std::vector<test_support::day_bar> bars;
        double close = 50;
        for (const std::string& day : m.days) {
            const double prev = close;
            close = std::max(1.0, std::round(prev * (1 + move(rng)) * 20) / 20);
            bars.push_back({day, prev, std::max(prev, close), std::min(prev, close), close, 1000, close - prev});
        }
        m.folder->add_day_bars(code, bars);
    }
    m.folder->insert_rows(db::Database::user, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::user, "concept", {"cept_name", "stk_no"}, members);
}

Market& market() { return bench_market::market(fill); }

void run(benchmark::State& state, const char* group) {
    Market& m = market();
    const std::string display = common::date_key_to_picked(m.days.back()).value_or("");
    std::size_t rows = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto user = db::open_db(db::Database::user);
        rows = reports::broker::member_quote_rows(user, group, display).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["members_listed"] = static_cast<double>(rows);
}

void BM_SectorMemberQuotes(benchmark::State& state) { run(state, "電子類"); }
void BM_ConceptMemberQuotes(benchmark::State& state) { run(state, "概念"); }

}  // namespace

BENCHMARK(BM_SectorMemberQuotes)->Name("BM_SectorMemberQuotes/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_SectorMemberQuotes>)
    ->Name("BM_SectorMemberQuotes/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConceptMemberQuotes)->Name("BM_ConceptMemberQuotes/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ConceptMemberQuotes>)
    ->Name("BM_ConceptMemberQuotes/cold")
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
