// The program's memory through a working day, on a sample data folder made
// before (tovek_sample_data --out DIR [--shares 1800]): a process does what
// the program does at start-up (the windows registered, the main window and
// the chart window loaded, on the offscreen platform), then does what a user
// does: opens the strategy platform (loading the history of every stock),
// scans every stock with a program and closes it, several times; closes the
// chart window and opens it again, several times; opens the screening radar's
// window, runs its program of twelve daily terms over the newest days of
// every stock and closes it, several times; then opens it once and runs the
// program again and again before closing it. After
// each step it prints the resident size (VmRSS) beside the heap in use
// (mallinfo2 uordblks, and hblkhd: the blocks large enough to be mapped on
// their own), the resident size split into the pages of mapped files
// (RssFile: the program's code and libraries, the font files the texts read)
// and the rest (RssAnon). The resident size is the program's own, as a user
// sees it: nothing is trimmed between the steps. A heap in use that stays
// flat while the resident size grows is memory the allocator keeps for
// reuse, not memory the program keeps; --trim shows it: each step also gives
// the resident size after the heap's free pages went back to the system
// (malloc_trim(0)), and the next step starts from that trimmed heap. Each
// line also gives the database connections kept (and opened so far): a
// connection to user.fan holds its schema of thousands of tables, some
// megabytes.
//
// With --day it does instead the steps of a user's working day in the order
// the program met them: a report (成交量排行, opened and closed), a recompute
// (技術資料重算 over the day its window offers, every item it checks, then
// closed), the radar's window opened with 51 runs of its program and closed,
// three platform open-scan-close cycles, and the chart window closed and
// opened again; the figures after each step, and the last against the start.
//
// With --windows it opens every registered window once instead, by name,
// and unloads it, printing the heap after each: a window that keeps memory
// after it closed shows as a step up that stays.
//
//   working_day_memory --home=DIR [--platform=N] [--chart=N] [--radar=N] [--runs=N] [--days=N] [--trim] [--windows]
//                      [--day] [--hard-exit] [--smaps=PREFIX]
//
// Not a timed benchmark: figures of one process, printed one line a step.

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/give_back.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/recompute/f_re_count.h"
#include "program_windows.h"
#include "radar/editor/f_multi2.h"
#include "radar_programs.h"
#include "strategy/platform/platform_window.h"
#include "strategy/program/token.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace {

double status_mb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string want = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(want, 0) == 0) return std::atof(line.c_str() + want.size()) / 1024.0;
    return 0;
}

// --trim: every step's figures also after the heap's free pages went back to
// the system, and the next step starts from that trimmed heap.
bool trim_each_step = false;

void report(const std::string& step) {
    const double rss = status_mb("VmRSS");
    const struct mallinfo2 mi = mallinfo2();
    const double heap = static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
    std::printf("%-44s rss %8.1f MB   heap in use %8.2f MB   (file %6.1f, anon %6.1f)   kept conn. %2d (opened %3lld)",
                step.c_str(), rss, heap, status_mb("RssFile"), status_mb("RssAnon"), db::kept_connection_count(),
                static_cast<long long>(db::connections_opened()));
    if (trim_each_step) {
        malloc_trim(0);
        std::printf("   rss after trim %8.1f MB", status_mb("VmRSS"));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// --smaps=PREFIX: the process's map (/proc/self/smaps) at start and at the
// end, into PREFIX.start and PREFIX.end, to see what the resident size is
// made of besides the heap (libraries and fonts mapped on first use, thread
// arenas, stacks).
std::string smaps_prefix;

void keep_smaps(const char* when) {
    if (smaps_prefix.empty()) return;
    std::ifstream in("/proc/self/smaps");
    std::ofstream out(smaps_prefix + "." + when);
    out << in.rdbuf();
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The platform opened (every stock, with its history), one scan of a
// program over every stock (close above 15: shown), closed.
// Returns the rows the scan listed.
int open_scan_close_platform() {
    ui::test::answer_next_message(ui::Button::yes);
    auto& w = static_cast<strategy::platform::Multi6Platform&>(ui::show_form("F_multi6"));
    while (!w.C_exec.enabled()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(200);
    std::vector<std::string> lines;
    for (const auto& l :
         std::vector<std::vector<std::string>>{{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}})
        lines.push_back(strategy::join_line_tokens(l));
    w.state.program = strategy::Program(lines);
    w.Chk_float.set_value(0);
    w.C_exec_Click();
    settle(200);
    const int listed = w.List1.list_count();
    ui::unload_form("F_multi6");
    settle(300);
    return listed;
}

// The chart window closed and opened again, as from the frame's menu.
void reopen_chart() {
    ui::unload_form("f_pan");
    settle(300);
    ui::show_form("f_pan");
    while (!ui::is_form_loaded("f_pan")) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle(1000);
}

// The radar's window opened with the program and the days of the scan.
radar::F_multi2& open_radar(const std::vector<std::string>& program, const std::string& first,
                            const std::string& last) {
    auto& w = static_cast<radar::F_multi2&>(ui::show_form("F_multi2"));
    settle(200);
    if (const auto refused = w.editor.set_program(program)) std::fprintf(stderr, "program: %s\n", refused->c_str());
    w.C_date.set_caption(first);
    w.C_date2.set_caption(last);
    return w;
}

// One run of the radar's program from its window; the rows it listed.
int run_radar(radar::F_multi2& w) {
    w.C_exec_Click();
    settle(50);
    return w.List1.list_count();
}

void close_radar() {
    ui::unload_form("F_multi2");
    settle(300);
}

// A report's window opened (it lists as it opens) and closed.
void open_close_report(const char* name) {
    ui::show_form(name);
    settle(300);
    ui::unload_form(name);
    settle(300);
}

// The recompute's window opened, its run started over the day it offers
// with every item checked (the two questions answered), and closed.
void recompute_and_close() {
    auto& w = static_cast<data::F_re_count&>(ui::show_form("F_re_count"));
    settle(200);
    for (std::size_t i = 0; i < ind::rc_item_count; ++i) w.Chk(static_cast<ind::RcItemId>(i)).set_value(1);
    ui::test::answer_next_message(ui::Button::yes);  // 確定進行重算?
    ui::test::answer_next_message(ui::Button::ok);   // 重算完成!!
    w.C_ok_Click();
    settle(200);
    ui::unload_form("F_re_count");
    settle(300);
}

void open_close_every_window() {
    for (const std::string& name : ui::registered_form_names()) {
        if (name == "MDIForm1" || ui::is_form_loaded(name)) continue;
        try {
            ui::show_form(name);
            settle(300);
            ui::unload_form(name);
            settle(200);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        }
        ui::test::reset(false);
        report("after " + name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string home;
    int platform_opens = 6, chart_reopens = 4, radar_opens = 4, runs = 50, days = 20;
    bool hard_exit = false, windows = false, day = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--home=", 0) == 0) home = a.substr(7);
        if (a.rfind("--platform=", 0) == 0) platform_opens = std::atoi(a.c_str() + 11);
        if (a.rfind("--runs=", 0) == 0) runs = std::atoi(a.c_str() + 7);
        if (a.rfind("--chart=", 0) == 0) chart_reopens = std::atoi(a.c_str() + 8);
        if (a.rfind("--radar=", 0) == 0) radar_opens = std::atoi(a.c_str() + 8);
        if (a == "--trim") trim_each_step = true;
        if (a.rfind("--days=", 0) == 0) days = std::atoi(a.c_str() + 7);
        if (a == "--hard-exit") hard_exit = true;
        if (a == "--windows") windows = true;
        if (a == "--day") day = true;
        if (a.rfind("--smaps=", 0) == 0) smaps_prefix = a.substr(8);
    }
    if (home.empty()) {
        std::fprintf(stderr,
                     "usage: working_day_memory --home=DIR [--platform=N] [--chart=N] [--radar=N] [--runs=N] "
                     "[--days=N] [--trim] "
                     "[--windows] [--day] [--hard-exit] [--smaps=PREFIX]\n");
        return 2;
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Message boxes take scripted answers; one left unanswered is printed.
    ui::test::enable([](const std::string& what) { std::fprintf(stderr, "unanswered: %s\n", what.c_str()); });
    register_program_windows();
    ui::show_form("MDIForm1");
    while (!ui::is_form_loaded("f_pan")) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle(1500);
    report("start (chart shown)");
    keep_smaps("start");
    if (windows) {
        open_close_every_window();
        platform_opens = chart_reopens = radar_opens = runs = 0;
        // What a window's close pays for giving back (app/give_back.h).
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < 10; ++k) app::give_back_closed_windows_memory();
        std::printf("giving back after a window closed: %.1f ms\n", static_cast<double>(t.nsecsElapsed()) / 1e7);
    }

    if (day) {
        const double start_rss = status_mb("VmRSS");
        open_close_report("F_rep_1");
        report("after a report (成交量排行)");
        recompute_and_close();
        report("after a recompute (技術資料重算)");
        days = std::max(days, 1);
        std::vector<std::string> keys;
        {
            auto user = db::open_db(db::Database::user);
            auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit " + std::to_string(days));
            while (r.next()) keys.push_back(r.text(0));
        }
        auto& w = open_radar(bench::twelve_daily_terms(), radar::date_caption_of_key(keys.back()),
                             radar::date_caption_of_key(keys.front()));
        for (int k = 1; k <= 51; ++k) run_radar(w);
        close_radar();
        report("after 51 radar runs and its close");
        for (int k = 1; k <= 3; ++k) {
            const int listed = open_scan_close_platform();
            report("after platform open/scan/close " + std::to_string(k) + " (" + std::to_string(listed) + " rows)");
        }
        reopen_chart();
        report("after chart close/reopen");
        std::printf("end of the day: %+.1f MB against the start\n", status_mb("VmRSS") - start_rss);
        platform_opens = chart_reopens = radar_opens = runs = 0;
    }

    for (int k = 1; k <= platform_opens; ++k) {
        const int listed = open_scan_close_platform();
        report("after platform open/scan/close " + std::to_string(k) + " (" + std::to_string(listed) + " rows)");
    }

    for (int k = 1; k <= chart_reopens; ++k) {
        reopen_chart();
        report("after chart close/reopen " + std::to_string(k));
    }

    if (radar_opens > 0 || runs > 0) {
        // The days of the scan: the newest `days` of the calendar table, as
        // the date buttons show them.
        std::vector<std::string> keys;
        {
            auto user = db::open_db(db::Database::user);
            auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit " + std::to_string(days));
            while (r.next()) keys.push_back(r.text(0));
        }
        const std::string first = radar::date_caption_of_key(keys.back()),
                          last = radar::date_caption_of_key(keys.front());
        const std::vector<std::string> program = bench::twelve_daily_terms();
        for (int k = 1; k <= radar_opens; ++k) {
            const int listed = run_radar(open_radar(program, first, last));
            close_radar();
            report("after radar open/run/close " + std::to_string(k) + " (" + std::to_string(listed) + " rows)");
        }
        if (runs > 0) {
            auto& w = open_radar(program, first, last);
            for (int k = 1; k <= runs; ++k) {
                const int listed = run_radar(w);
                if (k == 1 || k == 10 || k % 25 == 0)
                    report("radar open, after run " + std::to_string(k) + " (" + std::to_string(listed) + " rows)");
            }
            close_radar();
            report("after radar close");
        }
    }
    keep_smaps("end");
    // --hard-exit: end with what is allocated still allocated, for a heap
    // profiler's list of what the steps kept.
    if (hard_exit) {
        std::fflush(nullptr);
        _exit(0);
    }
    ui::test::destroy_all_forms();
    return 0;
}
