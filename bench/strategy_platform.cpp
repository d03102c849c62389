// The strategy platform over a 1,800-share sample market (tools/sample_data,
// two years of days and five-minute slots), built once in a temporary folder
// (several minutes on a busy machine).
//
// BM_LoadUniverse: the start-up loader's names and history of every stock of
// both lists into the bar store (one query per stock and database on the
// kept connections), with the memory its rows take. BM_ScanUniverse: one
// real-time scan cycle of a program of twelve If conditions, each counting
// into Va, and a Show when Va passes 6, over every stock of the store: the
// stock's bars built for the program's periods, the per-stock reset, the
// statements executed and the hits published. Figure: items_per_second =
// stocks per second (goal: the whole market in about a second).
// BM_ParseSlot: one real-time slot row of 1,000 records (seven numbers each)
// stored into the first list's positions; items_per_second = records.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "connections.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "sample_data/builder.h"
#include "strategy_conditions.h"
#include "strategy/eval/evaluator.h"
#include "strategy/platform/preparation.h"
#include "strategy/platform/rt_slots.h"
#include "strategy/platform/scan.h"
#include "strategy/platform/startup_loader.h"
#include "support/temp_dir.h"

namespace {

using namespace strategy::platform;

constexpr int kShares = 1800;
constexpr int kYears = 2;

struct Market {
    test_support::TempDir dir;
    PlatformState ps;
    Universe& universe = ps.universe;
    UniverseStore& store = ps.store;
};

void fill_universe(Market& m) {
    std::vector<std::string> codes;
    auto user = db::open_db(db::Database::user);
    auto r = user.query("select stk_no from stkname where stk_no between '1101' and '9999' order by stk_no");
    while (r.next()) codes.push_back(r.text(0));
    const auto split = codes.begin() + std::min<std::ptrdiff_t>(1000, static_cast<std::ptrdiff_t>(codes.size()));
    fill_list({codes.begin(), split}, ListKind::first, m.universe);
    fill_list({split, codes.end()}, ListKind::second, m.universe);
    m.universe.all_stocks_on = -1;
    for (int p = 1; p <= m.universe.universe_count; ++p)
        m.universe.include_flags[static_cast<std::size_t>(p)] =
            m.universe.universe_codes[static_cast<std::size_t>(p)].empty() ? 0 : -1;
}

Market& market() {
    static Market m;
    static const bool built = [] {
        sample::Options o;
        o.stocks = kShares;
        o.years = kYears;
        o.quiet = true;
        sample::build_data_folder(m.dir.path(), o);
        db::folders().set_root("C:\\", m.dir.path());
        fill_universe(m);
        load_universe_bars(m.universe, m.store, true, today(), {});
        return true;
    }();
    (void)built;
    return m;
}

// Twelve conditions, each an If block counting into Va; Show when more
// than six are met.
strategy::Program program() {
    std::vector<std::string> lines{"100|008|0250"};
    for (const std::string& c : twelve_conditions()) {
        lines.push_back("017|" + c + "|021");
        lines.push_back("100|008|100|000|0251");
        lines.push_back("020");
    }
    lines.push_back("017|100|009|0256|021");
    lines.push_back("024UO255");
    lines.push_back("020");
    return strategy::Program(lines);
}

// The memory the bar store's rows take, in MB.
double store_mb(const UniverseStore& store) {
    double bytes = 0;
    const auto bars = [&bytes](const ind::Bars& b) {
        bytes +=
            static_cast<double>(b.date.capacity() * sizeof(std::int32_t) + b.hhmm.capacity() * sizeof(std::int16_t) +
                                (b.open.capacity() + b.high.capacity() + b.low.capacity() + b.close.capacity() +
                                 b.change.capacity() + b.volume.capacity()) *
                                    sizeof(float));
    };
    for (const auto& r : store.rows) {
        bars(r.day);
        bars(r.five);
        bytes += static_cast<double>(r.chips.capacity() * sizeof(strategy::eval::ChipCells));
    }
    return bytes / (1024 * 1024);
}

void BM_LoadUniverse(benchmark::State& state) {
    Market& m = market();
    for (auto _ : state) {
        bench_connections::iteration(state);
        load_universe_bars(m.universe, m.store, true, today(), {});
    }
    state.SetItemsProcessed(state.iterations() * m.universe.universe_count);
    state.counters["store_mb"] = store_mb(m.store);
}
BENCHMARK(BM_LoadUniverse)->Name("BM_LoadUniverse/warm")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(bench_connections::cold<BM_LoadUniverse>)
    ->Name("BM_LoadUniverse/cold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The scan reads the bar store, never a database. Its warm row is a cycle of
// a run that has scanned before (the hits of the previous cycle at hand); its
// cold row the first cycle of a new run right after the start-up loader
// filled the store from fresh connections: before each cold iteration,
// untimed, the store is loaded again, the program prepared again and the run
// begun anew.
void BM_ScanUniverse(benchmark::State& state) {
    Market& m = market();
    const bool cold = bench_connections::row() != bench_connections::Row::warm;
    strategy::ProgramState prg;
    prg.program = program();
    prg.run_flag = -1;
    m.ps.prepared = prepare_program(prg.program);
    ScanState scan;
    const ScanOptions options;
    int stocks = 0;
    for (int p = 1; p <= m.universe.universe_count; ++p)
        stocks += m.universe.include_flags[static_cast<std::size_t>(p)] == -1 ? 1 : 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            db::close_idle_connections();
            load_universe_bars(m.universe, m.store, true, today(), {});
            m.ps.prepared = prepare_program(prg.program);
            scan = ScanState();
            state.ResumeTiming();
        }
        scan.begin_run();
        scan_all_stocks(m.ps, prg, scan, options, {});
        benchmark::DoNotOptimize(scan.list_rows.data());
    }
    state.SetItemsProcessed(state.iterations() * stocks);
    state.counters["stocks"] = stocks;
    state.counters["hits"] = static_cast<double>(scan.hit_texts.size());
}
BENCHMARK(BM_ScanUniverse)->Name("BM_ScanUniverse/warm")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_connections::cold<BM_ScanUniverse>)
    ->Name("BM_ScanUniverse/cold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);  // each one loads the store first, untimed

void BM_ParseSlot(benchmark::State& state) {
    Universe u;
    u.universe_count = kFirstListEnd;
    UniverseStore store;
    std::string row;
    for (int r = 0; r < kFirstListEnd; ++r) row += (r ? "/" : "") + std::to_string(5000 + r) + "/20/10/30/125/3/2";
    int slot = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        slot = slot % 54 + 1;
        parse_rt_slot(u, store, ListKind::first, row, slot, "1130304");
    }
    state.SetItemsProcessed(state.iterations() * kFirstListEnd);
}
BENCHMARK(BM_ParseSlot)->Name("BM_ParseSlot/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_ParseSlot>)->Name("BM_ParseSlot/cold")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
