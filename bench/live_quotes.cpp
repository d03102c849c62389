// The exchange's live quotes as the program applies them, beside the
// network (the answers are the service's exact text, made before the timing).
//   BM_ChartStockCycle  one quote cycle of the chart's stock: the answer of
//                       one code read, applied to its live day, and today's
//                       bar and its current slot written (minuate.fan and the
//                       day table of user.fan, as the online refresh in a
//                       minute period writes them), each iteration the next
//                       snapshot of a day played at the service's 5-second
//                       pace. Goal: under 5 ms.
//   BM_Batch100         one answer of 100 codes read and applied to their
//                       live days, as the scan's and the monitor's batches
//                       are. Goal: under 10 ms.
//   BM_ScanCycle1800    one real-time scan cycle's quotes of 1,800 shares:
//                       the 18 answers of 100 codes read, applied to their
//                       live days, and every day copied into the strategy
//                       platform's bar store (today's five-minute rows and
//                       day row after the history), each iteration the next
//                       snapshot of the morning. Goal: the requests' pace
//                       (18 x 5 s) dwarfs it; under 200 ms.
// The figure is the time per iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/online/live_feed.h"
#include "data/exchange/mis_quotes.h"
#include "data/exchange/mis_recording.h"
#include "support/data_folder.h"
#include "strategy/platform/live_bars.h"
#include "support/scoped_platform.h"

namespace {

namespace ex = data::exchange;
using exchange_test::MisSnap;

std::string hhmmss(int s) {
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return t;
}

std::string price(double p) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", p);
    return t;
}

// The snapshot of `code` at second `at` of the day, the n-th of the day.
MisSnap snap(const std::string& code, int at, int n) {
    MisSnap s = exchange_test::recorded_morning()[0];
    s.code = code;
    s.time = hhmmss(at);
    const double last = 770 + (n % 17) - 8;
    s.z = n % 4 == 1 ? "-" : price(last);
    s.tv = n % 4 == 1 ? "-" : "3";
    s.v = std::to_string(3000 + 7 * n);
    s.h = price(780);
    s.l = price(760);
    return s;
}

void BM_ChartStockCycle(benchmark::State& state) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("2330", {{"B30515", 766, 770, 762, 767, 19000}});
    auto chart = std::make_unique<chart::ChartState>();
    // A trading day at the service's pace: 09:00:00 to 13:30:00 every 5 s.
    std::vector<std::string> answers;
    for (int n = 0, at = 9 * 3600; at <= 13 * 3600 + 30 * 60; ++n, at += 5)
        answers.push_back(exchange_test::mis_answer({snap("2330", at, n)}));
    ex::LiveDay day;
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == answers.size()) {
            i = 0;
            day = ex::LiveDay{};
        }
        const ex::MisAnswer a = ex::read_mis_answer(answers[i++]);
        day.apply(a.quotes.at(0));
        if (!chart::write_live_day(*chart, *chart, "2330", day, true)) state.SkipWithError("nothing written");
    }
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_ChartStockCycle)->Unit(benchmark::kMillisecond);

void BM_Batch100(benchmark::State& state) {
    std::vector<std::string> codes;
    for (int c = 1101; codes.size() < 100; c += 7) codes.push_back(std::to_string(c));
    std::vector<std::string> answers;
    for (int n = 0, at = 9 * 3600; n < 200; ++n, at += 5) {
        std::vector<MisSnap> snaps;
        for (const auto& c : codes) snaps.push_back(snap(c, at, n));
        answers.push_back(exchange_test::mis_answer(snaps));
    }
    std::vector<ex::LiveDay> days(codes.size());
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == answers.size()) {
            i = 0;
            for (auto& d : days) d = ex::LiveDay{};
        }
        const ex::MisAnswer a = ex::read_mis_answer(answers[i++]);
        for (std::size_t k = 0; k < a.quotes.size(); ++k) days[k].apply(a.quotes[k]);
        benchmark::DoNotOptimize(days.data());
    }
    state.counters["goal_ms"] = 10;
}
BENCHMARK(BM_Batch100)->Unit(benchmark::kMillisecond);

void BM_ScanCycle1800(benchmark::State& state) {
    namespace sp = strategy::platform;
    std::vector<std::string> codes;
    for (int c = 1101; codes.size() < 1800; c += 3) codes.push_back(std::to_string(c));
    // Each cycle the next snapshot, 90 s apart: a morning of 100 cycles.
    constexpr int kCycles = 100;
    std::vector<std::vector<std::string>> answers(kCycles);
    for (int n = 0; n < kCycles; ++n)
        for (std::size_t b = 0; b < codes.size(); b += 100) {
            std::vector<MisSnap> snaps;
            for (std::size_t k = b; k < b + 100 && k < codes.size(); ++k)
                snaps.push_back(snap(codes[k], 9 * 3600 + 90 * n, n));
            answers[static_cast<std::size_t>(n)].push_back(exchange_test::mis_answer(snaps));
        }
    // The history a position holds after the start-up loader.
    strategy::eval::StockRows history;
    for (int d = 0; d < 1350; ++d) history.day.append({1100000 + d, 0, 760, 780, 750, 770, 1, 20000});
    for (int m = 0; m < 1597; ++m) history.five.append({1130515, 1330, 766, 767, 765, 766, 0, 300});
    std::vector<strategy::eval::StockRows> rows(codes.size(), history);
    std::vector<ex::LiveDay> days(codes.size());
    std::size_t n = 0;
    for (auto _ : state) {
        if (n == answers.size()) {
            state.PauseTiming();
            n = 0;
            for (auto& d : days) d = ex::LiveDay{};
            for (auto& r : rows) r = history;
            state.ResumeTiming();
        }
        std::size_t k = 0;
        for (const std::string& body : answers[n++]) {
            const ex::MisAnswer a = ex::read_mis_answer(body);
            for (const ex::MisQuote& q : a.quotes) days[k++].apply(q);
        }
        for (std::size_t p = 0; p < days.size(); ++p) sp::copy_live_day(rows[p], days[p], 1130516);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_ScanCycle1800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
