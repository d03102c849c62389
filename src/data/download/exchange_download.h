#pragma once
// The download from the exchanges' public data as the download window runs
// it: the import (data::exchange::ImportRun) behind a small interface that
// the window starts on a worker thread, so that a test gives the window a
// stand-in; the state the worker hands to the window (progress, log lines,
// the end) behind a mutex, read by the window's timer; and the texts the
// window shows about it (the question of how far back to fill an empty data
// folder, the time left, the line that ends a run).
//
// The history asked for is kept in history.inf in the data folder (one
// whole number: the years), so that a fill that was stopped goes on with
// the same reach at the next run. No Qt.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"
#include "data/exchange/import_run.h"

namespace data {

// One import from the exchanges: run() on the worker thread, stop() from any
// thread. The callbacks are set before run() and called on the worker.
class ExchangeImport {
public:
    virtual ~ExchangeImport() = default;
    exchange::ImportOptions options;
    std::function<void(const exchange::ImportProgress&)> on_progress;
    std::function<void(const std::string&)> on_log;
    virtual exchange::ImportResult run() = 0;
    virtual void stop() = 0;
};

using ExchangeImportFactory =
    std::function<std::unique_ptr<ExchangeImport>(const std::filesystem::path& data_dir, const common::Date& today)>;

// The import the download window starts: the real one (through the program's
// request queue) unless a test has set another; an empty factory sets the
// real one back.
std::unique_ptr<ExchangeImport> make_exchange_import(const std::filesystem::path& data_dir, const common::Date& today);
void set_exchange_import_factory(ExchangeImportFactory factory);
// The real import through `queue` (which must outlive it).
std::unique_ptr<ExchangeImport> make_real_exchange_import(const std::filesystem::path& data_dir,
                                                          const common::Date& today, exchange::RequestQueue& queue);

// What the worker has told the window and the window has not yet shown.
// Written on the worker, read on the window's thread; every member through
// the mutex.
class ExchangeImportState {
public:
    void add_log(const std::string& line);
    void set_progress(const exchange::ImportProgress& p);
    void finish(exchange::ImportResult result);

    struct Taken {
        std::vector<std::string> lines;                    // new since the last take, in order
        std::optional<exchange::ImportProgress> progress;  // the newest, when it changed
        std::optional<exchange::ImportResult> result;      // once, when the run has ended
    };
    Taken take();
    bool finished() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::optional<exchange::ImportProgress> progress_;
    std::optional<exchange::ImportResult> result_;
    bool finished_ = false;
};

// Whether the data folder holds no trading day yet: no row of the reference
// stock in alldata and none in its day table. A database that cannot be
// read counts as holding none (the import then says what is wrong).
bool data_folder_has_no_history();

// The question asked before the first fill of an empty folder, and the
// reading of its answer: a whole number of years from 1 to max_history_years
// (blanks around it allowed); nothing for anything else.
std::string history_question();
std::optional<int> parse_history_years(const std::string& answer, int max_years);
// The years back to the first day of the quotes (2004-02-11), at least 1.
int max_history_years(const common::Date& today);

// history.inf in the data folder: the years of history asked for; 1 when
// the file is missing or unreadable. Writing throws common::FileError.
int read_history_years();
void write_history_years(int years);

// "約 3 小時 25 分", "約 12 分鐘", "不到 1 分鐘"; empty for 0.
std::string time_left_text(std::chrono::seconds left);
// The run's last log line: dates written, days without trading, what is
// still pending and the codes left out; after new dates, that the
// recompute has run; after a stop, that the next run goes on.
std::string exchange_summary(const exchange::ImportResult& r);

}  // namespace data
