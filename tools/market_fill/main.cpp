// tovek_fill: fills a data folder from the exchanges' public data (see usage_text()).

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/exchange/history_reach.h"
#include "data/exchange/import_run.h"
#include "data/exchange/sources.h"
#include "data/recompute/recompute_choices.h"
#include "market_fill/fill_options.h"
#include "platform/paths.h"

namespace {

data::exchange::ImportRun* g_run = nullptr;

// Ctrl+C asks the run to stop at its next request or wait; what is written stays.
extern "C" void on_interrupt(int) {
    if (g_run) g_run->stop();
}

common::Date local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return common::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string clock_text(std::chrono::seconds s) {
    const long long t = s.count();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fill::CommandLine cl;
    try {
        cl = fill::parse_command_line(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tovek_fill: " << e.what() << "\n\n" << fill::usage_text();
        return 2;
    }
    if (cl.help) {
        std::cout << fill::usage_text();
        return 0;
    }

    std::filesystem::path dir;
    try {
        dir = cl.folder ? std::filesystem::absolute(*cl.folder) : platform::native_path("C:\\tovek");
        if (fill::prepare_folder(dir, cl.into_sample)) std::cout << "A new data folder was made: " << dir << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tovek_fill: " << e.what() << "\n";
        return 1;
    }
    // The program's data folder is this one, for the recompute.
    db::set_synchronous_writes(true);
    db::folders().set_root("C:\\", dir.parent_path());
    db::folders().native_data = dir;
    db::folders().native_user = dir;

    data::exchange::RequestQueue& queue = data::exchange::request_queue();
    // --pace-ms, else a pace set in the folder's sources.inf.
    if (!cl.pace_ms) cl.pace_ms = data::exchange::read_sources(dir).pace_ms;
    if (cl.pace_ms) {
        data::exchange::Pace p = queue.pace();
        p.per_site = std::chrono::milliseconds{*cl.pace_ms};
        queue.set_pace(p);
        if (*cl.pace_ms < 5000) std::cerr << "tovek_fill: a pace under 5000 ms may get this machine blocked\n";
    }
    data::exchange::ImportRun run(dir, queue, local_today());
    // The reach asked for is kept in the folder, so that the download
    // window goes on filling to it; a run without --years takes the kept one.
    run.options.history_years = cl.years_given ? cl.years : data::exchange::read_history_years(dir);
    if (cl.years_given) {
        try {
            data::exchange::write_history_years(dir, cl.years);
        } catch (const std::exception& e) {
            std::cerr << "tovek_fill: " << e.what() << "\n";
        }
    }
    run.options.recompute = cl.recompute;
    // The recompute runs the items the recompute dialog last ran with.
    if (auto kept = data::read_recompute_choices(dir)) {
        const ind::RcOptions items = *kept;
        run.options.recompute_options = [items] { return items; };
    }
    run.options.lists = cl.lists;
    const bool terminal = ::isatty(1);
    std::string status;
    run.on_log = [&](const std::string& line) {
        if (terminal && !status.empty()) std::cout << "\r\033[K";
        std::cout << line << std::endl;
        status.clear();
    };
    run.on_progress = [&](const data::exchange::ImportProgress& p) {
        if (!terminal || p.dates_total == 0) return;
        status = std::to_string(p.dates_done) + "/" + std::to_string(p.dates_total) + " " + p.date + " " + p.report +
                 "  剩餘約 " + clock_text(p.left) + (p.notice.empty() ? std::string() : "  " + p.notice);
        std::cout << "\r\033[K" << status << std::flush;
    };
    g_run = &run;
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    const data::exchange::ImportResult r = run.run();
    g_run = nullptr;
    if (terminal && !status.empty()) std::cout << "\r\033[K" << std::flush;
    switch (r.end) {
    case data::exchange::ImportEnd::finished: return r.pending > 0 ? 3 : 0;
    case data::exchange::ImportEnd::stopped: return 130;
    default: std::cerr << "tovek_fill: " << r.error << "\n"; return 1;
    }
}
