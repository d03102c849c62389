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
// goal at most 0.3 ms over next_load_ms (BM_FirstLoadAfterStartup's row:
// medians of repetitions). The page faults of the three loads are
// counted beside them.
// load_switches counts the loading thread's context switches over the three
// loads (0: no load waited or was put aside for another thread).
//
// BM_BareReadsAfterPause is the machine's own share of that ratio: a fresh
// process of nothing but SQLite on the same user.fan (read only, without a
// memory map, its schema read first) reads every cell of day table 1101 a
// second later, 1102 right after it and 1103 after another second's sleep
// (first_ms, next_ms, a_second_later_ms). On a shared machine a read after a
// pause is slower than one right after another, even when the pause is a
// busy loop of the reading thread alone: what else runs on or beside its
// core wears out its caches, TLBs and branch predictors meanwhile, the more
// the longer the pause. The chart's load, with more code and data than a bare
// read, loses more; its three loads run the same instructions and system
// calls.
//
// chart_load_stk's "started" row loads the same stock again and again, its
// pages read from the file each time, where its "warm" row finds them in the
// connection's cache: a reload, not a user's second load. --home=DIR runs on
// the sample data folder DIR/tovek made before (tovek_sample_data --out DIR
// --shares 1800 --years 1).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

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

// A child's figures as the parent reads them: in the classic locale,
// whatever locale the program's start-up took (a German one writes a
// decimal comma, which the parent would read as the figure's end).
std::string figures_line(std::initializer_list<double> figures) {
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line.precision(17);
    for (const double f : figures) line << f << ' ';
    line << '\n';
    return line.str();
}

// The child: the program's start-up, then three chart loads. Writes "<ms to
// the first chart> <ms to the main window> <ms of the first load> <ms of the
// second> <ms of the third> <page faults of the first> <of the second>
// <context switches of the three> <page faults of the third>" to `out`.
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
    // The waits below sleep between events as the program's event loop does
    // (processEvents() with a time runs the events there are and returns at
    // once, so a loop of it spins, and takes from the start-up's threads the
    // core they would have: on one busy core the first chart came ~0.5 s
    // later so): a timer wakes the loop to look at the clock.
    QTimer tick;
    tick.start(5);
    while (!ui::is_form_loaded("f_pan")) {
        if (now_ms() - started_ms > 20000) return 1;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
    const double chart_ms = now_ms() - started_ms;
    while (now_ms() - started_ms < frame_ms + 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Two loads one after the other, then one more after another second
    // without input, as the first was made.
    double load_ms[3] = {};
    long faults[3] = {}, switches = 0;
    const char* const stocks[3] = {"1101  台泥", "1102  亞泥", "1103  嘉泥"};
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            const double idle_from = now_ms();
            while (now_ms() - idle_from < 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        rusage before{}, after{}, thread_before{}, thread_after{};
        getrusage(RUSAGE_SELF, &before);
        getrusage(RUSAGE_THREAD, &thread_before);
        const double t = now_ms();
        const chart::StockLoad load = chart::load_stock({stocks[i], 1, false, {}, true});
        load_ms[i] = now_ms() - t;
        getrusage(RUSAGE_THREAD, &thread_after);
        getrusage(RUSAGE_SELF, &after);
        faults[i] = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
        switches += thread_after.ru_nvcsw - thread_before.ru_nvcsw + thread_after.ru_nivcsw - thread_before.ru_nivcsw;
        if (load.day_count == 0) return 1;
    }
    const std::string line =
        figures_line({chart_ms, frame_ms, load_ms[0], load_ms[1], load_ms[2], static_cast<double>(faults[0]),
                      static_cast<double>(faults[1]), static_cast<double>(switches), static_cast<double>(faults[2])});
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    return 0;
}

// Every cell of day table `code` of `db`, in one read transaction, as a
// statement of its own. False when the table cannot be read.
bool read_whole_table(sqlite3* db, const char* code) {
    const std::string sql = std::string("select * from \"") + code + "\"";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    volatile double sum = 0;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sum = sum + sqlite3_column_double(st, c);
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    return sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

// The child of BM_BareReadsAfterPause: writes "<ms of the first read> <ms of
// the second> <ms of the third>" to `out`.
int bare_reads_child(const char* user_fan, int out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(user_fan, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_exec(db, "pragma mmap_size = 0", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    double read_ms[3] = {};
    const char* const codes[3] = {"1101", "1102", "1103"};
    for (int i = 0; i < 3; ++i) {
        if (i != 1) {
            const timespec second{1, 0};
            nanosleep(&second, nullptr);
        }
        const double t = now_ms();
        if (!read_whole_table(db, codes[i])) return 1;
        read_ms[i] = now_ms() - t;
    }
    sqlite3_close(db);
    const std::string line = figures_line({read_ms[0], read_ms[1], read_ms[2]});
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    return 0;
}

// Starts this program again as `mode` (with `arg` and the write end of a
// pipe) in the sample data's home folder and returns what it wrote; empty
// when it wrote nothing.
std::string run_child(const char* mode, const std::string& arg) {
    const std::filesystem::path& h = home();
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("HOME", h.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        const std::string fd = std::to_string(fds[1]);
        execl("/proc/self/exe", "startup", mode, arg.c_str(), fd.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[160] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// One child of `mode` an iteration, given `arg()`: the figures it writes,
// named by `names` in their order (an empty name: no counter), become
// counters averaged over the iterations, and figure 0 is the iteration's time.
void time_children(benchmark::State& state, const char* mode, const std::function<std::string()>& arg,
                   const std::vector<std::string>& names, const char* failure) {
    std::vector<double> sums(names.size());
    for (auto _ : state) {
        std::istringstream line(run_child(mode, arg()));
        std::vector<double> figures(names.size());
        for (double& f : figures) line >> f;
        if (!line) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(figures[0] / 1000.0);
        for (std::size_t i = 0; i < figures.size(); ++i) sums[i] += figures[i];
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty())
            state.counters[names[i]] = benchmark::Counter(sums[i], benchmark::Counter::kAvgIterations);
}

void BM_StartupToFirstChart(benchmark::State& state) {
    home();  // built before the first child's clock starts
    time_children(
        state, "--startup-child", [] { return std::to_string(now_ms()); },
        {"", "frame_ms", "load_after_first_chart_ms", "next_load_ms", "load_a_second_later_ms",
         "load_after_first_chart_faults", "next_load_faults", "load_switches", "load_a_second_later_faults"},
        "the start-up did not draw its chart");
}
BENCHMARK(BM_StartupToFirstChart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The user's first chart load after the start-up against the next: the
// row's time is the first load (a second after the frame shows), next_load_ms
// the load right after it, over_next_ms the first less the next; goal: at
// most 0.3 ms over the next (over_goal_ms), as medians of repetitions.
// later_over_next_ms is the third load (after another idle second, no load's
// first) less the next: what a pause alone costs a load. Each iteration is a
// start-up of its own, as in BM_StartupToFirstChart.
void BM_FirstLoadAfterStartup(benchmark::State& state) {
    home();
    double over = 0, next = 0, later_over = 0;
    for (auto _ : state) {
        std::istringstream line(run_child("--startup-child", std::to_string(now_ms())));
        double f[5] = {};
        for (double& x : f) line >> x;
        if (!line) {
            state.SkipWithError("the start-up did not draw its chart");
            return;
        }
        state.SetIterationTime(f[2] / 1000.0);
        next += f[3];
        over += f[2] - f[3];
        later_over += f[4] - f[3];
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["next_load_ms"] = next / n;
    state.counters["over_next_ms"] = over / n;
    state.counters["later_over_next_ms"] = later_over / n;
    state.counters["over_goal_ms"] = 0.3;
}
BENCHMARK(BM_FirstLoadAfterStartup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareReadsAfterPause(benchmark::State& state) {
    const std::string user_fan = (home() / "tovek" / "user.fan").string();
    time_children(
        state, "--reads-child", [&] { return user_fan; }, {"first_ms", "next_ms", "a_second_later_ms"},
        "the day tables were not read");
}
BENCHMARK(BM_BareReadsAfterPause)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--startup-child") {
        const int rc = child(std::atof(argv[2]), std::atoi(argv[3]));
        std::fflush(nullptr);
        _exit(rc);
    }
    if (argc == 4 && std::string(argv[1]) == "--reads-child") _exit(bare_reads_child(argv[2], std::atoi(argv[3])));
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
