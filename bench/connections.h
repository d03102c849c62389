#pragma once
// The two rows of a benchmark that opens databases. A connection's first
// statement reads the whole schema of its database (about 1 ms for comb.fan,
// tens of ms for a user.fan of 2,000 day tables), and the connections are
// kept from operation to operation (one per thread and file), so only the
// first use of a database on a thread pays for it:
//   <name>/warm  the connections the previous iterations kept: the schema
//                was read before the timed iterations (the second run)
//   <name>/cold  every iteration on fresh connections, the schema not read
//                yet: the first run of a program that did not open its
//                connections ahead
//   <name>/started  (some benchmarks) every iteration on fresh connections
//                opened ahead as the start-up opens them
//                (db::warm_kept_connections(), waited for untimed): the
//                first run after the start-up
//
//   void BM_Load(benchmark::State& state) {
//       for (auto _ : state) {
//           bench_connections::iteration(state);
//           load();
//       }
//   }
//   BENCHMARK(BM_Load)->Name("BM_Load/warm");
//   BENCHMARK(bench_connections::cold<BM_Load>)->Name("BM_Load/cold");

#include <benchmark/benchmark.h>

#include "data/db/connection.h"
#include "data/db/databases.h"

namespace bench_connections {

enum class Row { warm, cold, started };

inline Row& row() {
    static Row r = Row::warm;
    return r;
}

// At the start of each timed iteration, untimed: a cold row closes every kept
// connection (of every thread), a started row opens them again as the
// start-up does.
inline void iteration(benchmark::State& state) {
    if (row() == Row::warm) return;
    state.PauseTiming();
    db::close_idle_connections();
    if (row() == Row::started) {
        db::warm_kept_connections();
        db::wait_for_warm_connections();
    }
    state.ResumeTiming();
}

// The cold row of benchmark `Run`.
template <void (*Run)(benchmark::State&)>
void cold(benchmark::State& state) {
    row() = Row::cold;
    Run(state);
    row() = Row::warm;
}

// The started row of benchmark `Run`.
template <void (*Run)(benchmark::State&)>
void started(benchmark::State& state) {
    row() = Row::started;
    Run(state);
    row() = Row::warm;
}

}  // namespace bench_connections
