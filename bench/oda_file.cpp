// Strategy program files at their largest: a program of 2,000 lines holding
// 24,000 items in all (each line 11 tokens of data items, indicators with
// custom names, texts and operators). One iteration of BM_EncodeOda builds the
// whole file text of the program (items, character set, fillers, lines); one
// of BM_DecodeOda reads such a text back into a program. The figure is
// items_per_second.

#include <benchmark/benchmark.h>

#include <string>

#include "strategy/program/oda_file.h"
#include "strategy/program_fixtures.h"

namespace {

void BM_EncodeOda(benchmark::State& st) {
    const strategy::Program p = strategy_fixtures::largest_program();
    const std::size_t items = strategy::program_items(p).size();
    for (auto _ : st) benchmark::DoNotOptimize(strategy::encode_oda(p, "策略", strategy::seeded_random(1)));
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * items));
}
BENCHMARK(BM_EncodeOda)->Unit(benchmark::kMillisecond);

void BM_DecodeOda(benchmark::State& st) {
    const strategy::Program p = strategy_fixtures::largest_program();
    const std::size_t items = strategy::program_items(p).size();
    const std::string text = strategy::encode_oda(p, "策略", strategy::seeded_random(1));
    for (auto _ : st) benchmark::DoNotOptimize(strategy::decode_oda(text));
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * items));
}
BENCHMARK(BM_DecodeOda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
