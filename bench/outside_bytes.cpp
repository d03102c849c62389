// Reading bytes from outside stays linear in their size: a page with a stray
// byte every 40 bytes, and a stock list of blank lines before its last code.
// Compare the time per byte across the sizes (the ratio of two sizes'
// figures should be the ratio of the sizes).

#include <benchmark/benchmark.h>

#include <string>

#include "common/cp950.h"
#include "common/records.h"
#include "data/download/page_cells.h"

namespace {

void PageWithStrayBytes(benchmark::State& state) {
    const std::string piece = common::utf8_to_cp950("台積電") + std::string(33, 'x') + "\xff";
    std::string page;
    while (page.size() < static_cast<std::size_t>(state.range(0))) page += piece;
    for (auto _ : state) benchmark::DoNotOptimize(data::decode_page_text(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(PageWithStrayBytes)->Arg(100'000)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

void ListOfBlankLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += "\r\n";
    text += "\"2330\"\r\n";
    for (auto _ : state) {
        common::RecordReader r(text);
        int fields = 0;
        while (!r.at_end()) {
            r.read_text();
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ListOfBlankLines)->Arg(20'000)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
