// The program's start-up on the sample market of 1,800 shares (tools/sample_data,
// one year of days; built once in a temporary home folder, a few minutes on a
// busy machine): each iteration starts a fresh process of this program that
// does what the program does (the windows registered, the main window
// loaded, then the start windows its timer opens half a second later: the
// chart window with its first chart drawn, on the offscreen platform) and
// then loads the chart of another stock, as the user's first chart load
// after the start-up.
//
// Figures (one process per iteration; run with --benchmark_repetitions for
// min / median): the time is process start (before the fork) to the first
// chart drawn (the frame's half-second timer included, as the user waits
// for it); frame_ms is process start to the main window shown;
// load_after_first_chart_ms is the user's first chart load, a second after
// the main window shows (chart::load_stock of 1101 on the window's thread, as
// the window loads in the day period), next_load_ms the one right after it
// (1102) and load_a_second_later_ms one more after another second without
// input (1103): each reads a table no load read before, as a user's loads of
// other stocks do. The first load counted from a second after the frame
// shows is load_after_first_chart_ms, to be set against the later two:
// goal at most 1.3 times next_load_ms (medians of alternating runs). The
// page faults of the first two loads are counted beside them.
// chart_load_stk's "started" row loads the same stock again and again, its
// pages read from the file each time, where its "warm" row finds them in the
// connection's cache: a reload, not a user's second load. --home=DIR runs on
// the sample data folder DIR/tovek made before (tovek_sample_data --out DIR
// --shares 1800 --years 1).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/shell/stock_loader.h"
#include "program_windows.h"
#include "sample_data/builder.h"
#include "support/temp_dir.h"
#include "ui/form.h"

namespace {

constexpr int kShares = 1800;
constexpr int kYears = 1;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A home folder given with --home=DIR (one that holds tovek/), else none.
std::filesystem::path g_given_home;

// The home folder whose drive C: holds the sample data folder.
const std::filesystem::path& home() {
    if (!g_given_home.empty()) return g_given_home;
    static test_support::TempDir dir;
    static const bool built = [] {
        sample::Options o;
        o.stocks = kShares;
        o.years = kYears;
        o.quiet = true;
        sample::build_data_folder(dir.path(), o);
        // No greeting dialog at start-up.
        std::FILE* f = std::fopen((dir.path() / "tovek" / "anno.inf").c_str(), "wb");
        if (f != nullptr) {
            std::fputs("\"OFF\"\r\n", f);
            std::fclose(f);
        }
        return true;
    }();
    (void)built;
    return dir.path();
}

// The child: the program's start-up, then three chart loads. Writes "<ms to
// the first chart> <ms to the main window> <ms of the first load> <ms of the
// second> <ms of the third> <page faults of the first> <of the second>" to
// `out`.
int child(double started_ms, int out) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "tovek";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    register_program_windows();
    ui::show_form("MDIForm1");
    if (!ui::is_form_loaded("MDIForm1")) return 1;
    QApplication::processEvents();
    const double frame_ms = now_ms() - started_ms;
    // The frame's timer opens the chart window, which loads its first chart
    // as it loads; the events after it draw it.
    while (!ui::is_form_loaded("f_pan")) {
        if (now_ms() - started_ms > 20000) return 1;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QApplication::processEvents();
    const double chart_ms = now_ms() - started_ms;
    while (now_ms() - started_ms < frame_ms + 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Two loads one after the other, then one more after another second
    // without input, as the first was made.
    double load_ms[3] = {};
    long faults[3] = {};
    const char* const stocks[3] = {"1101  台泥", "1102  亞泥", "1103  嘉泥"};
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            const double idle_from = now_ms();
            while (now_ms() - idle_from < 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const double t = now_ms();
        const chart::StockLoad load = chart::load_stock({stocks[i], 1, false, {}, true});
        load_ms[i] = now_ms() - t;
        getrusage(RUSAGE_SELF, &after);
        faults[i] = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
        if (load.day_count == 0) return 1;
    }
    const std::string line = std::to_string(chart_ms) + " " + std::to_string(frame_ms) + " " +
                             std::to_string(load_ms[0]) + " " + std::to_string(load_ms[1]) + " " +
                             std::to_string(load_ms[2]) + " " + std::to_string(faults[0]) + " " +
                             std::to_string(faults[1]) + "\n";
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    return 0;
}

void BM_StartupToFirstChart(benchmark::State& state) {
    const std::filesystem::path& h = home();
    double frame_sum = 0, load_sum = 0, next_sum = 0, later_sum = 0, faults_sum = 0, next_faults_sum = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const double started = now_ms();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setenv("HOME", h.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            const std::string when = std::to_string(started), fd = std::to_string(fds[1]);
            execl("/proc/self/exe", "startup", "--startup-child", when.c_str(), fd.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[128] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double chart_ms = 0, frame_ms = 0, load_ms = 0, next_ms = 0, later_ms = 0, faults = 0, next_faults = 0;
        if (n <= 0 || std::sscanf(buf, "%lf %lf %lf %lf %lf %lf %lf", &chart_ms, &frame_ms, &load_ms, &next_ms,
                                  &later_ms, &faults, &next_faults) != 7) {
            state.SkipWithError("the start-up did not draw its chart");
            return;
        }
        state.SetIterationTime(chart_ms / 1000.0);
        frame_sum += frame_ms;
        load_sum += load_ms;
        next_sum += next_ms;
        later_sum += later_ms;
        faults_sum += faults;
        next_faults_sum += next_faults;
    }
    state.counters["frame_ms"] = benchmark::Counter(frame_sum, benchmark::Counter::kAvgIterations);
    state.counters["load_after_first_chart_ms"] = benchmark::Counter(load_sum, benchmark::Counter::kAvgIterations);
    state.counters["next_load_ms"] = benchmark::Counter(next_sum, benchmark::Counter::kAvgIterations);
    state.counters["load_a_second_later_ms"] = benchmark::Counter(later_sum, benchmark::Counter::kAvgIterations);
    state.counters["load_after_first_chart_faults"] =
        benchmark::Counter(faults_sum, benchmark::Counter::kAvgIterations);
    state.counters["next_load_faults"] = benchmark::Counter(next_faults_sum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToFirstChart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--startup-child") {
        const int rc = child(std::atof(argv[2]), std::atoi(argv[3]));
        std::fflush(nullptr);
        _exit(rc);
    }
    // --home=DIR: the sample data folder of an earlier build in DIR/tovek
    // (runs of two builds of the program side by side on the same market).
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--home=", 0) == 0) {
            g_given_home = a.substr(7);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
