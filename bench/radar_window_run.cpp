// The screening radar's run from its window against the same run without it:
// the sample data builder's market of 1,800 shares with 500 trading days,
// built once into a temporary folder (or into TOVEK_BENCH_RADAR_MARKET, as
// the radar_run bench keeps it), and the radar bench's program of twelve
// daily terms over the newest 20 trading days: 36,000 evaluations.
//
// BM_RadarBareRun: the run with a host that shows nothing.
// BM_RadarFromItsWindow: the window F_multi2 shown (offscreen), its program
// and date buttons set, its run button pressed: the progress caption, the
// result list and the window's events go along with the scan; the time ends
// once the window has handled what the run left for it (the list drawn).
//
// Goal: the window's run takes at most some 20 % longer than the bare run.
// Measured (taskset -c 4-7, three alternating runs, medians of five): with
// the caption set and the events run once or twice a stock the window's run
// took 5.96 to 6.62 s; with both at most every 100 ms, 92 to 119 ms beside
// the bare run's 85 to 93 ms.
// One run an iteration, five repetitions; compare the median and min rows
// on the same processors (taskset -c).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/db/databases.h"
#include "data/db/folders.h"
#include "offscreen_main.h"
#include "radar/editor/f_multi2.h"
#include "radar/screening_run.h"
#include "radar_market.h"
#include "radar_programs.h"
#include "support/temp_dir.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace {

constexpr int kDays = 20;

struct Market {
    std::unique_ptr<test_support::TempDir> dir;  // none when kept
    std::filesystem::path root;
    std::string first, last;  // date captions of the run
};

Market& market() {
    static Market m = [] {
        Market out;
        const char* kept = std::getenv("TOVEK_BENCH_RADAR_MARKET");
        if (kept != nullptr && *kept != '\0') {
            out.root = std::filesystem::path(kept) / "1800";
        } else {
            out.dir = std::make_unique<test_support::TempDir>();
            out.root = out.dir->path();
        }
        bench::build_radar_market(out.root, 1800);
        db::folders().set_root("C:\\", out.root);
        auto user = db::open_db(db::Database::user);
        std::vector<std::string> keys;
        auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit " + std::to_string(kDays));
        while (r.next()) keys.push_back(r.text(0));
        out.first = radar::date_caption_of_key(keys.back());
        out.last = radar::date_caption_of_key(keys.front());
        return out;
    }();
    db::folders().set_root("C:\\", m.root);
    return m;
}

void settle(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_RadarBareRun(benchmark::State& state) {
    Market& m = market();
    radar::RunInputs in;
    in.C_date = m.first;
    in.C_date2 = m.last;
    in.line_toks = bench::twelve_daily_terms();
    radar::ScreeningRun run;
    radar::RunHost host;
    run.C_exec_Click(in, host);  // opens the kept connections
    long evaluations = 0;
    for (auto _ : state) {
        const auto out = run.C_exec_Click(in, host);
        evaluations += out.evaluations;
        state.counters["hits"] = run.state().hit_count;
    }
    state.SetItemsProcessed(evaluations);
}

void BM_RadarFromItsWindow(benchmark::State& state) {
    market();
    static bool registered = false;
    if (!registered) radar::register_windows();
    registered = true;
    Market& m = market();
    auto& w = static_cast<radar::F_multi2&>(ui::show_form("F_multi2"));
    settle(200);
    if (const auto refused = w.editor.set_program(bench::twelve_daily_terms())) {
        state.SkipWithError(refused->c_str());
        return;
    }
    w.C_date.set_caption(m.first);
    w.C_date2.set_caption(m.last);
    w.C_exec_Click();  // opens the kept connections
    settle(50);
    for (auto _ : state) {
        w.C_exec_Click();
        ui::do_events();  // the window drawn with its rows, as the user waits for it
        state.counters["rows"] = w.List1.list_count();
    }
    state.counters["hits"] = w.hit_count();
    ui::unload_form("F_multi2");
    settle(100);
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void each_run(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_RadarBareRun)->Apply(each_run);
BENCHMARK(BM_RadarFromItsWindow)->Apply(each_run);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
