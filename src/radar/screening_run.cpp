#include "radar/screening_run.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "common/cp950.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/records.h"
#include "common/stock.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/read_ahead.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "radar/min_bars.h"
#include "radar/screening_program.h"
#include "radar/stock_program_run.h"
#include "radar/stock_days.h"

namespace radar {

namespace {

const std::string kDashes(52, '-');
const std::string kEquals(52, '=');
const std::string kFailed = "執行錯誤，略過：";

// One stock of the universe.
struct Member {
    std::string item;  // as written to mul2.dat
    std::string code, name;
    std::string key;  // replay: the stock's own day
    std::unique_ptr<StockDays> days;
    int row = -1;  // the row of the day evaluated last
    bool failed = false;
    bool taken = false;             // its rows were taken from the first day's reads
    std::exception_ptr read_error;  // what taking them threw, not yet told
    // The scan's evaluations (day * members + member) where the member was
    // first evaluated and where it failed; kNever when not (yet).
    std::size_t first_at = kNever, failed_at = kNever;
    static constexpr std::size_t kNever = SIZE_MAX;
};

std::string quoted_item(std::string_view item) {
    std::string out(1, '"');
    out.append(item);
    out.push_back('"');
    return out;
}

// Appends this run's trace block to chk.inf, keeping the newest blocks.
void write_trace(const std::filesystem::path& file, const std::vector<std::string>& block) {
    std::vector<std::string> lines;
    if (std::filesystem::exists(file)) lines = common::read_lines(file.string());
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == quoted_item(kDashes)) starts.push_back(i);
    if (starts.size() >= static_cast<std::size_t>(kChkRunsKept)) {
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(starts[starts.size() - kChkRunsKept + 1]));
    }
    for (const std::string& item : block) lines.push_back(quoted_item(item));
    common::write_lines(file.string(), lines);
}

void save_items(const std::filesystem::path& file, const std::vector<std::string>& items) {
    common::RecordWriter w;
    for (const std::string& item : items) w.text_line(item);
    w.save(file.string());
}

// "1130304" -> "113/03/04", "991231" -> "99/12/31".
std::string slashed(const std::string& shown) {
    if (shown.size() < 6) return shown;
    const std::size_t y = shown.size() - 4;
    return shown.substr(0, y) + "/" + shown.substr(y, 2) + "/" + shown.substr(y + 2, 2);
}

std::string shown_of_key(const std::string& key) { return common::date_key_to_picked(key).value_or(key); }

// The window's host with every log line also added to the run's log file. A
// line that cannot be written to the file still reaches the window.
class LoggingHost : public RunHost {
public:
    LoggingHost(RunHost& window, std::filesystem::path file) : w_(window), file_(std::move(file)) {}
    void list_clear() override { w_.list_clear(); }
    void list_add(const std::string& row) override { w_.list_add(row); }
    void set_progress(const std::string& caption) override { w_.set_progress(caption); }
    void do_events() override { w_.do_events(); }
    void error_box(const std::string& text) override { w_.error_box(text); }
    void check_prg_syntax(int line_no, const std::vector<std::string>& toks) override {
        w_.check_prg_syntax(line_no, toks);
    }
    void set_exec_enabled(bool on) override { w_.set_exec_enabled(on); }
    void log(const std::string& line) override {
        ++lines_;
        try {
            common::append_lines(file_.string(), {line});
        } catch (const std::exception&) {
            // The window still shows the line.
        }
        w_.log(line);
    }
    int lines() const { return lines_; }
    RunHost& window() { return w_; }

private:
    RunHost& w_;
    std::filesystem::path file_;
    int lines_ = 0;
};

// Threads that read the stocks' day tables ahead of the scan.
constexpr int kReadThreads = 8;

// Their connections to user.fan are opened at start-up
// (db::warm_kept_connections()).
db::WorkerThreads& g_readers =
    db::WorkerThreads::make_kept(db::worker_count(kReadThreads), [] { db::warm_own_connection(db::Database::user); });

db::WorkerThreads& reader_threads() { return g_readers; }

// Threads that evaluate the stocks of a scan, and the most evaluations they
// run ahead of the one whose rows the window is shown.
constexpr int kEvaluationThreads = 8;
constexpr std::size_t kChunkMembers = 32;  // at most, members evaluated by one thread in a row
constexpr int kChunksAhead = 256;
// A thread that finds no room in the ring sleeps until the run's thread has
// shown the chunks up to a multiple of this, so that the run's thread wakes
// the sleeping threads once every kWakeStep chunks rather than at each one
// (waking a thread costs more than showing a chunk).
constexpr int kWakeStep = 32;
static_assert(kChunksAhead % kWakeStep == 0 && kWakeStep < kChunksAhead);
db::WorkerThreads& g_evaluators = db::WorkerThreads::make_kept();

// What one evaluation on a worker thread left for the window, in order.
struct Evaluated {
    struct Line {
        bool log = false;  // a line of the run's log, else a row of the list
        std::string text;
    };
    bool passed_over = false;  // the member failed before: nothing was done
    bool counted = false;      // the program was started
    bool failed = false;       // the member failed (its log line is among `lines`)
    std::vector<Line> lines;
    std::vector<std::string> hits;
    // The hits as rda_ans.dat takes them (code page 950), when they could be
    // encoded; else the run's thread encodes them and meets what failed.
    std::string hit_records;
    bool hits_encoded = false;
    std::uint16_t read_first = 0, set = 0;  // the variables, as RunState notes them
    // Of read_first, those no earlier evaluation of its chunk set: they held
    // what the run's thread holds at the chunk's start.
    std::uint16_t read_before_chunk = 0;
    std::array<float, kVariables> before{}, after{};
};

// What the run's thread reads of every evaluation of a chunk, kept apart
// from the evaluations' rows so that a chunk's flags fill one cache line.
namespace evaluated {
inline constexpr std::uint8_t passed_over = 1, counted = 2, failed = 4;
inline constexpr std::uint8_t shows = 8;    // rows or log lines to show, or hits
inline constexpr std::uint8_t checks = 16;  // read_before_chunk is not empty
}  // namespace evaluated
inline constexpr std::size_t kFlagStride = 64;

// The variables a chunk's evaluations set, and their values after its last.
struct ChunkVariables {
    std::uint16_t set = 0;
    std::array<float, kVariables> after{};
};

// The host of an evaluation on a worker thread: it keeps the rows and log
// lines for the window, and ends the program once the scan is stopped.
class KeepingHost : public RunHost {
public:
    KeepingHost(RunState& s, const std::atomic<bool>& stop) : s_(s), stop_(stop) {}
    Evaluated* into = nullptr;
    void list_add(const std::string& row) override { into->lines.push_back({false, row}); }
    void log(const std::string& line) override { into->lines.push_back({true, line}); }
    void do_events() override {
        if (stop_.load(std::memory_order_relaxed)) s_.stop_scan = -1;
    }

private:
    RunState& s_;
    const std::atomic<bool>& stop_;
};

// A value that only grows.
void raise_to(std::atomic<int>& a, int v) {
    int now = a.load();
    while (now < v && !a.compare_exchange_weak(now, v)) {}
}

class Run {
public:
    Run(RunState& s, const RunInputs& in, RunHost& window, const RunFolders& f, bool full_reads, int threads)
        : s_(s), in_(in), host_(window, f.work / kRunLogFile), f_(f), full_reads_(full_reads), threads_(threads) {}

    RunOutcome go() {
        s_.host = &host_;
        s_.run_flag = -1;
        s_.stop_scan = 0;
        host_.set_exec_enabled(false);
        host_.set_progress("");
        try {
            if (const auto refusal = check()) {
                out_.end = RunEnd::refused;
                out_.message = *refusal;
                host_.error_box(*refusal);
            } else {
                scan();
            }
        } catch (const std::exception& e) {
            out_.end = RunEnd::failed;
            out_.message = db::logged_message(e);
            host_.error_box(out_.message);
        }
        if (scanning_) finish_scan();
        // The readers' connections read every member's table: their caches
        // would hold those pages to their next run, and the next run reads
        // other pages of most tables anyway.
        db::release_idle_caches();
        // The evaluators' work rows, freed, are pages their threads'
        // allocators keep for reuse: some ten megabytes, back to the system.
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        out_.log_lines = host_.lines();
        s_.host = &host_.window();
        s_.run_flag = 0;
        host_.set_progress("");
        host_.set_exec_enabled(true);
        if (scanning_) host_.list_add(kEndRow);
        return out_;
    }

private:
    // The checks before the scan; the message of the first that fails.
    std::optional<std::string> check() {
        const ProgramNeeds needs = build_tok_matrix(s_, in_.line_toks);
        std::vector<std::string> trace{kDashes, "ttln = " + std::to_string(s_.line_count)};
        int widest = -1;
        for (int i = 1; i <= s_.line_count; ++i) {
            host_.check_prg_syntax(i, s_.tok_matrix[i - 1]);
            widest = std::max(widest, s_.tok_counts[i - 1]);
            trace.push_back("lnz=" + std::to_string(i));
            trace.push_back("sepnz=" + std::to_string(s_.tok_counts[i - 1]));
            trace.push_back("w=" + std::to_string(widest));
        }
        trace.push_back(kEquals);
        std::filesystem::create_directories(f_.work);
        write_trace(f_.work / "chk.inf", trace);

        if (needs.max_toks <= 0) return "無程式資料，無法執行!!";
        if (needs.uses_concentration) {
            const std::string date = concentration_date();
            if (common::trim(in_.C_date) != date || common::trim(in_.C_date2) != date)
                return "使用「成交集中指數」函數時，日期需為" + date + "!!";
        }
        periods_ = PeriodNeeds::of_flags(needs.dwm_flags);
        reads_ = full_reads_ ? DayReads{kMaxBars, kAllDayColumns, false} : DayReads::of(needs.day_reach, periods_);
        min_flags_ = needs.min_flags;
        // A program without a term that fills or reads the indicator work
        // rows or the last cross: cleared once for the run, they stay clear
        // from stock to stock.
        clears_each_stock_ = !needs.day_reach || needs.day_reach->work_rows;
        return check_prg_structure(s_);
    }

    // The day of the volume-by-price table: wt of its row '0000', as a whole number.
    std::string concentration_date() {
        auto comb = db::open_db(db::Database::comb);
        if (!comb.table_exists("pres")) return "";
        const auto v = comb.scalar("select wt from pres where stk_no = '0000'");
        if (!v || v->is_null()) return "";
        return common::number_text(v->as_real());
    }

    void scan() {
        auto user = db::open_db(db::Database::user);
        std::filesystem::create_directories(f_.work);
        common::write_lines((f_.work / kRunLogFile).string(), {});
        if (const auto refusal = build_universe(user)) {
            out_.end = RunEnd::refused;
            out_.message = *refusal;
            host_.error_box(*refusal);
            return;
        }
        host_.list_clear();
        s_.hit_count = 0;
        s_.stop_scan = 0;
        s_.hit_rows.clear();
        saved_hits_ = 0;
        save_items(f_.data / "rda_ans.dat", {});
        hits_file_.emplace((f_.data / "rda_ans.dat").string());
        scanning_ = true;
        read_profiles();

        const std::vector<std::string> days = replay_ ? replay_days() : calendar_days(user);
        if (days.empty()) return;
        first_key_ = days.front();
        last_key_ = days.back();
        s_.day_columns_read = 0;
        s_.start_stock();
        // Each stock's rows are read when it is first evaluated: on the first
        // day, in member order (a replay evaluates each on its own day and
        // reads on this thread). The members keep their rows to the run's
        // end, so the readers read on without waiting for the evaluations.
        std::optional<db::ReadAhead<std::unique_ptr<StockDays>>> ahead;
        if (!replay_) {
            ahead.emplace(
                reader_threads(), members_.size(), db::worker_count(kReadThreads),
                [this](std::size_t i) { return read_days(members_[i]); }, members_.size());
        }
        out_.days = static_cast<int>(days.size());
        for (const std::string& day : days) {
            Day& d = days_.emplace_back(Day{day, common::date_number_from_key(day), shown_of_key(day), {}});
            d.progress = "掃描股票  " + slashed(d.shown) + "  ";
        }
        const int threads =
            std::min(threads_ > 0 ? threads_ : db::worker_count(kEvaluationThreads), static_cast<int>(members_.size()));
        std::size_t from = 0;
        if (!replay_ && threads >= 2 && evaluations_stand_alone(s_)) {
            from = scan_on_threads(threads, ahead ? &*ahead : nullptr);
        }
        scan_here(user, from, ahead ? &*ahead : nullptr);
        if (s_.stop_scan == -1) out_.end = RunEnd::stopped;
    }

    // The evaluations from `from` (day * members + member) on, one after
    // another on this thread.
    void scan_here(db::Connection& user, std::size_t from, db::ReadAhead<std::unique_ptr<StockDays>>* ahead) {
        const std::size_t n = members_.size();
        if (n == 0) return;
        for (std::size_t k = from; k < days_.size() * n; ++k) {
            const std::size_t d = k / n, i = k % n;
            Member& m = members_[i];
            if (s_.stop_scan == -1) return;
            if (replay_ && m.key != days_[d].key) continue;
            prefetch_ahead(i, n, s_.day_columns_read);
            evaluate(user, m, days_[d], d == 0 ? ahead : nullptr, i, k);
        }
    }

    // Asks for what evaluating the members after member i (below member
    // `end`) reads, ahead of use.
    void prefetch_ahead(std::size_t i, std::size_t end, std::uint32_t columns) const {
        if (i + 2 < end && members_[i + 2].days) members_[i + 2].days->prefetch_self();
        if (i + 1 < end && members_[i + 1].days)
            members_[i + 1].days->prefetch_row(members_[i + 1].row + 1, columns, reads_.older_rows);
    }

    // The scan on `threads` threads, each stock's evaluations in day order,
    // their rows and log lines shown here in the order of evaluating them on
    // one thread. The values of the variables the evaluations read before
    // setting them are those that one thread would have read; at the first
    // evaluation where they are not, the threads stop and the scan goes on
    // here from it. Returns where it ended (every evaluation when done or
    // stopped).
    std::size_t scan_on_threads(int threads, db::ReadAhead<std::unique_ptr<StockDays>>* ahead) {
        const std::size_t n = members_.size();
        Threads t(threads, n, days_.size());
        for (int w = 0; w < threads; ++w) {
            auto& state = t.states.emplace_back(std::make_unique<RunState>(s_));
            state->prepared_expressions.reset();  // decoded by each thread for itself
            state->hit_rows.clear();
            t.hosts.emplace_back(std::make_unique<KeepingHost>(*state, t.stop));
            state->host = t.hosts.back().get();
        }
        std::thread driver([&] {
            if (!g_evaluators.try_run(threads, [&](int w) { work(t, w, ahead); })) {
                t.refused = true;
                for (auto& done : t.done) {
                    done.store(1);
                    done.notify_all();
                }
            }
        });
        const auto end_threads = [&] {
            t.stop = true;
            // Values only the run's thread sets, or that only grow.
            t.merged.store(INT_MAX);
            t.room.store(INT_MAX);
            t.room.notify_all();
            raise_to(t.taken, INT_MAX);
            t.taken.notify_all();
            for (std::atomic<int>& a : t.days_done) {
                raise_to(a, INT_MAX);
                a.notify_all();
            }
            driver.join();
            for (const auto& state : t.states) s_.day_columns_read |= state->day_columns_read;
        };
        // The codes apart from the members, which the threads write to.
        std::vector<std::string> codes;
        codes.reserve(n);
        for (const Member& m : members_) codes.push_back(m.code);
        std::size_t k = 0;
        bool ended = false;
        std::size_t progress_day = SIZE_MAX;
        std::optional<std::pair<std::size_t, std::size_t>> last_shown;  // day and member
        try {
            for (int c = 0; c < t.chunks && !ended; ++c) {
                std::atomic<int>& done = t.done[static_cast<std::size_t>(c % kChunksAhead)];
                done.wait(0, std::memory_order_acquire);
                if (t.refused) break;
                const auto [d, first, last] = t.chunk(c);
                const std::uint8_t* flags = t.flags_of(c);
                const bool written = write_chunk_hits(t, c, first, last);
                if (d != progress_day) {
                    progress_day = d;
                    progress_.assign(days_[d].progress);
                }
                const std::size_t prefix = days_[d].progress.size();
                for (std::size_t i = first; i < last; ++i, ++k) {
                    const std::uint8_t flag = flags[i - first];
                    if (s_.stop_scan == -1 || ((flag & evaluated::checks) && !read_as_here(t.evaluated(c, i)))) {
                        // The variables as the evaluations shown left them.
                        set_variables_of(t, c, first, i);
                        if (written) take_back_hits(t, c, first, i, last);
                        ended = true;
                        break;
                    }
                    if (flag & evaluated::passed_over) continue;
                    progress_.resize(prefix);
                    progress_.append(codes[i]);
                    host_.set_progress(progress_);
                    host_.do_events();
                    show(t.evaluated(c, i), flag, written);
                    last_shown.emplace(d, i);
                }
                if (ended) break;
                const ChunkVariables& vars = t.variables[static_cast<std::size_t>(c % kChunksAhead)];
                for (std::size_t v = 0; v < kVariables; ++v)
                    if (vars.set >> v & 1) s_.scalar_vals[v] = vars.after[v];
                done.store(0, std::memory_order_relaxed);
                t.merged.store(c + 1, std::memory_order_release);
                if ((c + 1) % kWakeStep == 0) {
                    t.room.store(c + 1, std::memory_order_release);
                    t.room.notify_all();
                }
            }
        } catch (...) {
            // A result file that cannot be written: the threads end before the run does.
            end_threads();
            throw;
        }
        end_threads();
        if (last_shown) {
            const Member& m = members_[last_shown->second];
            s_.scan_date = days_[last_shown->first].key;
            s_.scan_date_shown = days_[last_shown->first].shown;
            s_.scan_stk = m.code;
            s_.scan_stk_name = m.name;
        }
        if (!ended && !t.refused) return days_.size() * n;
        if (s_.stop_scan == -1) return days_.size() * n;
        // Evaluations from k on are done again here: what the threads did to
        // the members there is undone.
        for (Member& m : members_) {
            if (m.failed_at >= k) {
                m.failed = false;
                m.failed_at = Member::kNever;
            }
            if (m.first_at >= k) m.first_at = Member::kNever;
        }
        return k;
    }

    // Whether the variables evaluation e read before its chunk set them held
    // what they hold here at the chunk's start (the values of the variables
    // an earlier evaluation of the chunk set are those of the run's thread).
    bool read_as_here(const Evaluated& e) const {
        for (std::size_t v = 0; v < kVariables; ++v) {
            if ((e.read_before_chunk >> v & 1) == 0) continue;
            if (std::bit_cast<std::uint32_t>(e.before[v]) != std::bit_cast<std::uint32_t>(s_.scalar_vals[v]))
                return false;
        }
        return true;
    }

    // The variables as chunk c's evaluations before member `end` leave them,
    // from the values at the chunk's start.
    struct Threads;
    void set_variables_of(Threads& t, int c, std::size_t first, std::size_t end) {
        const std::uint8_t* flags = t.flags_of(c);
        for (std::size_t i = first; i < end; ++i) {
            if (flags[i - first] & evaluated::passed_over) continue;
            const Evaluated& e = t.evaluated(c, i);
            for (std::size_t v = 0; v < kVariables; ++v)
                if (e.set >> v & 1) s_.scalar_vals[v] = e.after[v];
        }
    }

    // Chunk c's hits (of its members first to last - 1) to rda_ans.dat in one
    // write, before the first of them is shown, when every hit shown so far
    // is in the file and each of the chunk's evaluations encoded its own.
    // Whether they were written: the file then holds the hits shown and those
    // of the chunk not yet shown.
    bool write_chunk_hits(Threads& t, int c, std::size_t first, std::size_t last) {
        if (saved_hits_ != s_.hit_rows.size()) return false;
        const std::uint8_t* flags = t.flags_of(c);
        chunk_hits_.clear();
        for (std::size_t i = first; i < last; ++i) {
            if ((flags[i - first] & evaluated::shows) == 0) continue;
            const Evaluated& e = t.evaluated(c, i);
            if (e.hits.empty()) continue;
            if (!e.hits_encoded) return false;
            chunk_hits_.append(e.hit_records);
        }
        if (!chunk_hits_.empty()) hits_file_->append_encoded(chunk_hits_);
        return true;
    }

    // Takes the hits of chunk c's members from `from` to last - 1, written
    // ahead of showing them, back out of rda_ans.dat: the scan ends before it
    // shows them.
    void take_back_hits(Threads& t, int c, std::size_t first, std::size_t from, std::size_t last) {
        const std::uint8_t* flags = t.flags_of(c);
        std::uintmax_t bytes = 0;
        for (std::size_t i = from; i < last; ++i) {
            if ((flags[i - first] & evaluated::shows) == 0) continue;
            const Evaluated& e = t.evaluated(c, i);
            if (!e.hits.empty()) bytes += e.hit_records.size();
        }
        if (bytes != 0) hits_file_->cut_back(bytes);
    }

    // What scan_on_threads shares with its threads. The threads take the
    // evaluations in chunks of neighbouring members of one day, in the order
    // of the scan.
    struct Threads {
        Threads(int threads, std::size_t members, std::size_t days)
            : size(std::clamp<std::size_t>(members / (4 * static_cast<std::size_t>(threads)), 1, kChunkMembers)),
              per_day(static_cast<int>((members + size - 1) / size)),
              chunks(per_day * static_cast<int>(days)),
              members(members),
              ring(kChunksAhead * size),
              flags(kChunksAhead * kFlagStride),
              variables(kChunksAhead),
              done(kChunksAhead),
              days_done(static_cast<std::size_t>(per_day)) {
            states.reserve(static_cast<std::size_t>(threads));
        }
        // Chunk c: its day and its members first to last - 1.
        std::tuple<std::size_t, std::size_t, std::size_t> chunk(int c) const {
            const std::size_t first = static_cast<std::size_t>(c % per_day) * size;
            return {static_cast<std::size_t>(c / per_day), first, std::min(first + size, members)};
        }
        Evaluated& evaluated(int c, std::size_t member) {
            return ring[static_cast<std::size_t>(c % kChunksAhead) * size + member % size];
        }
        std::uint8_t* flags_of(int c) { return &flags[static_cast<std::size_t>(c % kChunksAhead) * kFlagStride]; }
        const std::size_t size;  // members of a chunk
        const int per_day, chunks;
        const std::size_t members;
        std::vector<std::unique_ptr<RunState>> states;
        std::vector<std::unique_ptr<KeepingHost>> hosts;
        std::vector<Evaluated> ring;              // the evaluations of chunk c at c % kChunksAhead
        std::vector<std::uint8_t> flags;          // theirs (evaluated::), kFlagStride a chunk
        std::vector<ChunkVariables> variables;    // [c % kChunksAhead]
        std::vector<std::atomic<int>> done;       // [c % kChunksAhead] 1 once chunk c is evaluated
        std::vector<std::atomic<int>> days_done;  // [c % per_day] the days of that chunk's members evaluated
        std::atomic<int> next{0};                 // the next chunk to take
        std::atomic<int> merged{0};               // chunks shown (INT_MAX once the threads end)
        std::atomic<int> room{0};                 // merged at its last multiple of kWakeStep, notified
        std::atomic<int> taken{0};                // chunks whose first day's reads were taken
        std::atomic<bool> stop{false};
        std::atomic<bool> refused{false};
    };

    // Thread w's share: the next chunk not taken, once the ring has room for
    // it and its members' day before is done.
    void work(Threads& t, int w, db::ReadAhead<std::unique_ptr<StockDays>>* ahead) {
        RunState& s = *t.states[static_cast<std::size_t>(w)];
        KeepingHost& host = *t.hosts[static_cast<std::size_t>(w)];
        const std::size_t n = members_.size();
        const auto wait_for = [&t](std::atomic<int>& a, int least) {
            for (int now = a.load(std::memory_order_acquire); now < least; now = a.load(std::memory_order_acquire))
                a.wait(now);
            return !t.stop;
        };
        for (;;) {
            const int c = t.next.fetch_add(1);
            if (c >= t.chunks) return;
            // Room for the chunk: merged chunks enough, else a sleep until room says so.
            const int room = c - kChunksAhead + 1;
            if (t.merged.load(std::memory_order_acquire) < room &&
                !wait_for(t.room, (room + kWakeStep - 1) / kWakeStep * kWakeStep))
                return;
            const auto [d, first, last] = t.chunk(c);
            std::atomic<int>& days_done = t.days_done[static_cast<std::size_t>(c % t.per_day)];
            if (!wait_for(days_done, static_cast<int>(d))) return;
            if (d == 0 && ahead != nullptr) {
                // The first day's reads are taken one after another, in member order.
                if (!wait_for(t.taken, c)) return;
                for (std::size_t i = first; i < last; ++i) {
                    Member& m = members_[i];
                    try {
                        // Waiting for the readers rather than reading here:
                        // this thread has no connection of its own to user.fan,
                        // and one opened for a read would parse its schema of
                        // thousands of tables (tens of ms) and keep it, some
                        // megabytes, to the window's close.
                        m.days = ahead->take(i, false);
                    } catch (...) {
                        m.read_error = std::current_exception();
                    }
                    m.taken = true;
                }
                raise_to(t.taken, c + 1);
                t.taken.notify_all();
            }
            std::uint8_t* flags = t.flags_of(c);
            std::uint16_t set = 0;
            for (std::size_t i = first; i < last; ++i) {
                prefetch_ahead(i, last, s.day_columns_read);
                Evaluated& e = t.evaluated(c, i);
                e.lines.clear();
                e.hits.clear();
                host.into = &e;
                evaluate_apart(s, members_[i], days_[d], i, d * n + i, e);
                namespace f = evaluated;
                std::uint8_t& flag = flags[i - first];
                if (e.passed_over) {
                    flag = f::passed_over;
                    continue;
                }
                e.read_before_chunk = e.read_first & static_cast<std::uint16_t>(~set);
                set |= e.set;
                flag = (e.counted ? f::counted : 0) | (e.failed ? f::failed : 0) |
                       (e.lines.empty() && e.hits.empty() ? 0 : f::shows) | (e.read_before_chunk != 0 ? f::checks : 0);
            }
            ChunkVariables& vars = t.variables[static_cast<std::size_t>(c % kChunksAhead)];
            vars.set = set;
            vars.after = s.scalar_vals;
            raise_to(days_done, static_cast<int>(d) + 1);
            days_done.notify_all();
            std::atomic<int>& done = t.done[static_cast<std::size_t>(c % kChunksAhead)];
            done.store(1, std::memory_order_release);
            done.notify_all();
        }
    }

    // The hits not yet in rda_ans.dat; a file that cannot be written is told.
    void finish_scan() {
        try {
            save_new_hits();
        } catch (const std::exception& e) {
            out_.end = RunEnd::failed;
            out_.message = db::logged_message(e);
            host_.error_box(out_.message);
        }
    }

    // Adds the hits found since the last call to rda_ans.dat, so a run that
    // dies keeps what it found up to the last stock evaluated.
    void save_new_hits() {
        if (saved_hits_ >= s_.hit_rows.size()) return;
        std::string text = hit_records(s_.hit_rows, saved_hits_);
        text.resize(text.size() - 2);      // append_lines ends the last line
        saved_hits_ = s_.hit_rows.size();  // a batch that fails is told once, not again at the end
        hits_file_->append({text});
    }

    // The records of rda_ans.dat of hits[from] on, each with its line end.
    static std::string hit_records(const std::vector<std::string>& hits, std::size_t from) {
        common::RecordWriter w;
        for (std::size_t i = from; i < hits.size(); ++i) w.plain_text_line(hits[i]);
        return w.str();
    }

    void skip(const std::string& code, const std::string& why) {
        ++out_.skipped_stocks;
        host_.log(code + " " + why);
    }

    // The entries of the stock-list file named by T_include (a path in drive
    // form, as the file dialog answers); the message when it cannot be read.
    std::optional<std::string> read_list_file(const std::string& list_file, std::vector<std::string>& entries) {
        const auto path = platform::try_native_path(list_file);
        if (!path) return "自選股檔案路徑無法使用：" + list_file;
        if (!common::file_exists(path->string())) return "自選股檔案無法開啟：" + list_file;
        try {
            entries = common::read_stock_list(path->string());
            return std::nullopt;
        } catch (const std::exception&) {
            return "自選股檔案無法讀取（內容不是股票清單）：" + list_file;
        }
    }

    // The stocks of the run into members_ and mul2.dat (and mul1.dat for a
    // replay); the message when the list file cannot be read.
    std::optional<std::string> build_universe(db::Connection& user) {
        std::set<std::string> listed;
        {
            auto r = user.query("select stk_no from stkname");
            while (r.next()) listed.insert(common::trim(r.text(0)));
        }
        std::vector<std::string> mul2, mul1;
        const std::string list_file = common::trim(in_.T_include);
        std::vector<std::string> entries;
        if (!list_file.empty()) {
            if (auto refusal = read_list_file(list_file, entries)) return refusal;
        }
        if (!entries.empty() && entries.front() == "txt") {
            replay_ = true;
            for (const std::string& e : entries) {
                if (e.rfind("||", 0) != 0) continue;
                const auto open = e.find('['), close = e.find("] ");
                if (open == std::string::npos || close == std::string::npos || close < open) continue;
                const std::string shown = e.substr(open + 1, close - open - 1);
                const std::string item = common::left_chars(e.substr(close + 2), 10);
                mul2.push_back(item);
                mul1.push_back(common::picked_to_date_key(shown).value_or(shown));
                add_member(user, listed, item, mul1.back());
            }
        } else if (!list_file.empty()) {
            for (const std::string& e : entries) {
                mul2.push_back(e);
                add_member(user, listed, e, "");
            }
        } else {
            auto r = user.query(
                "select stk_no, stk_name, market from stkname where stk_no >= ? and stk_no <= ? "
                "order by stk_no",
                {in_.T_stk0, in_.T_stk1});
            while (r.next()) {
                const std::string code = common::trim(r.text(0));
                if (!((r.integer(2) > 0 && code.size() == 4) || code == "000")) continue;
                mul2.push_back(code + " " + storable_name(code, common::trim(r.text(1))));
                add_member(user, listed, mul2.back(), "");
            }
        }
        save_items(f_.work / "mul2.dat", mul2);
        if (replay_) save_items(f_.work / "mul1.dat", mul1);
        return std::nullopt;
    }

    // A stock's name as the run's files can hold it: a character code page
    // 950 lacks (an emoji in stkname) becomes "?", with a log line, and the
    // stock is scanned as any other.
    std::string storable_name(const std::string& code, const std::string& name) {
        std::string kept = common::cp950_storable(name);
        if (kept != name) {
            std::string which;
            try {
                common::utf8_to_cp950(name);
            } catch (const common::EncodingError& e) {
                which = "（" + common::code_point_text(e.character()) + "）";
            }
            // The name itself may not go into the log file.
            host_.log(code + " 股票名稱中有無法存檔的字元" + which + "，以「" + kept + "」代替");
        }
        return kept;
    }

    void add_member(db::Connection& user, const std::set<std::string>& listed, const std::string& item,
                    const std::string& key) {
        const std::size_t blank = item.find(' ');
        Member m;
        m.item = item;
        m.code = item.substr(0, blank);
        m.name = blank == std::string::npos ? "" : common::left_chars(item.substr(blank + 1), 10);
        m.key = key;
        if (!is_stock_code(m.code)) return skip(m.code, "不是股票代號，略過");
        if (!listed.count(m.code)) return skip(m.code, "不在股票名稱表中，略過");
        if (!user.table_exists(m.code)) return skip(m.code, "沒有日資料表，略過");
        if (replay_ && !common::date_from_key(key)) return skip(m.code, "日期錯誤，略過");
        members_.push_back(std::move(m));
    }

    void read_profiles() {
        auto comb = db::open_db(db::Database::comb);
        if (!comb.table_exists("profile")) return;
        auto r = comb.query("select stk_no, fd1 from profile");
        while (r.next()) {
            if (const auto v = r.number(1)) capital_[common::trim(r.text(0))] = *v;
        }
    }

    std::vector<std::string> calendar_days(db::Connection& user) {
        const auto first = common::picked_to_date_key(common::trim(in_.C_date));
        const auto last = common::picked_to_date_key(common::trim(in_.C_date2));
        std::vector<std::string> days;
        if (!first || !last) return days;
        auto r = user.query("select stk_date from " + db::quote_name(common::kReferenceStock) +
                                " where stk_date >= ? and stk_date <= ? order by stk_date",
                            {*first, *last});
        while (r.next()) days.push_back(common::trim(r.text(0)));
        return days;
    }

    std::vector<std::string> replay_days() {
        std::vector<std::pair<int, std::string>> keyed;
        for (const Member& m : members_) keyed.emplace_back(*common::date_number_from_key(m.key), m.key);
        std::sort(keyed.begin(), keyed.end());
        keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
        std::vector<std::string> days;
        for (auto& k : keyed) days.push_back(k.second);
        return days;
    }

    // The rows of a member's day table (on a worker thread: through that
    // thread's own connection).
    std::unique_ptr<StockDays> read_days(const Member& m) const {
        auto user = db::open_db(db::Database::user);
        return read_days(user, m);
    }

    std::unique_ptr<StockDays> read_days(db::Connection& user, const Member& m) const {
        const auto cap = capital_.find(m.code);
        return std::make_unique<StockDays>(user, m.code, first_key_, last_key_, periods_,
                                           cap == capital_.end() ? std::nullopt : std::optional(cap->second), reads_,
                                           &arena_);
    }

    // A day of the scan: its date_key, date number and screen form, and the
    // progress caption before the code.
    struct Day {
        const std::string& key;
        std::optional<int> number;
        std::string shown, progress;
    };

    // Member m evaluated on `day` in state `s`, whose host takes the log
    // lines: on its first evaluation (evaluation k of the scan) the member's
    // rows (from `ahead`, the first day's reads, else through `user`, else
    // through this thread's own connection), then its series and the
    // program. A failure marks the member and logs it. Whether the program
    // was started.
    bool evaluate_in(RunState& s, db::Connection* user, Member& m, const Day& day,
                     db::ReadAhead<std::unique_ptr<StockDays>>* ahead, std::size_t index, std::size_t k) {
        s.scan_date = day.key;
        s.scan_date_shown = day.shown;
        s.scan_stk = m.code;
        s.scan_stk_name = m.name;
        bool started = false;
        try {
            const bool first = m.first_at == Member::kNever;
            if (first) {
                m.first_at = k;
                if (!m.days && m.read_error) std::rethrow_exception(std::exchange(m.read_error, nullptr));
                if (!m.days) {
                    const bool take = ahead != nullptr && !m.taken;
                    m.taken = m.taken || take;
                    m.days = take ? ahead->take(index) : user != nullptr ? read_days(*user, m) : read_days(m);
                }
                if (const int bad = m.days->non_finite_cells(); bad > 0)
                    s.host->log(m.code + " 日資料有" + std::to_string(bad) + "個數值無效（無限大或非數值），當作缺值");
            }
            m.row = m.days->index_up_to(day.number.value(), m.row);
            m.days->set_series(s, m.row, periods_, first);
            if (min_flags_ != "00000000") load_min_bars(s, min_flags_);
            if (clears_each_stock_) s.start_stock();
            ++s.evaluation;
            started = true;
            run_stock_program(s);
        } catch (const std::exception& e) {
            m.failed = true;
            m.failed_at = k;
            s.host->log(m.code + " " + kFailed + db::logged_message(e));
        }
        return started;
    }

    // Evaluation k of the scan (member `index` on `day`) on this thread.
    void evaluate(db::Connection& user, Member& m, const Day& day, db::ReadAhead<std::unique_ptr<StockDays>>* ahead,
                  std::size_t index, std::size_t k) {
        if (m.failed) return;
        progress_.assign(day.progress).append(m.code);
        host_.set_progress(progress_);
        host_.do_events();
        if (evaluate_in(s_, &user, m, day, ahead, index, k)) ++out_.evaluations;
        if (m.failed) ++out_.skipped_stocks;
        save_new_hits();
        host_.do_events();
    }

    // The same on a worker thread in its own state `s`: what it leaves for
    // the window goes to `e`.
    void evaluate_apart(RunState& s, Member& m, const Day& day, std::size_t index, std::size_t k, Evaluated& e) {
        e.passed_over = m.failed;
        e.counted = e.failed = false;
        if (m.failed) return;
        s.variables_set = 0;
        s.variables_read_first = 0;
        e.before = s.scalar_vals;
        e.counted = evaluate_in(s, nullptr, m, day, nullptr, index, k);
        e.failed = m.failed;
        e.read_first = s.variables_read_first;
        e.set = s.variables_set;
        e.after = s.scalar_vals;
        e.hits.swap(s.hit_rows);
        e.hits_encoded = false;
        if (!e.hits.empty()) {
            try {
                e.hit_records = common::utf8_to_cp950(hit_records(e.hits, 0));
                e.hits_encoded = true;
            } catch (const std::exception&) {}
        }
    }

    // Evaluation e, whose flags are `flag`, shown as when it ran on this
    // thread (the variables it set are set with its chunk's); `written`: its
    // hits are in rda_ans.dat already (write_chunk_hits).
    void show(Evaluated& e, std::uint8_t flag, bool written) {
        if (flag & evaluated::shows) {
            for (const Evaluated::Line& l : e.lines) l.log ? host_.log(l.text) : host_.list_add(l.text);
            for (std::string& hit : e.hits) s_.hit_rows.push_back(std::move(hit));
            s_.hit_count += static_cast<int>(e.hits.size());
        }
        if (flag & evaluated::counted) ++out_.evaluations;
        if (flag & evaluated::failed) ++out_.skipped_stocks;
        if (written) {
            saved_hits_ = s_.hit_rows.size();
        } else if ((flag & evaluated::shows) && e.hits_encoded && saved_hits_ + e.hits.size() == s_.hit_rows.size()) {
            saved_hits_ = s_.hit_rows.size();
            hits_file_->append_encoded(e.hit_records);
        } else {
            save_new_hits();
        }
        host_.do_events();
    }

    RunState& s_;
    const RunInputs& in_;
    LoggingHost host_;
    const RunFolders& f_;
    RunOutcome out_;
    bool scanning_ = false;
    bool replay_ = false;
    std::size_t saved_hits_ = 0;
    std::string progress_;                           // the progress caption shown
    std::optional<common::LineAppender> hits_file_;  // rda_ans.dat, open while the scan runs
    std::string chunk_hits_;                         // write_chunk_hits' bytes
    const bool full_reads_;
    PeriodNeeds periods_;
    DayReads reads_;
    std::string min_flags_ = "00000000";
    bool clears_each_stock_ = true;
    mutable DayArena arena_;  // the members' day rows (destroyed after them)
    std::vector<Member> members_;
    std::map<std::string, double> capital_;
    std::string first_key_, last_key_;
    std::vector<Day> days_;  // the days of the scan
    const int threads_;
};

}  // namespace

bool is_stock_code(std::string_view code) {
    if (code.size() < 3 || code.size() > 4) return false;
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RunFolders RunFolders::standard() { return {db::folders().native_data, db::folders().native_data / kRunWorkFolder}; }

RunOutcome ScreeningRun::C_exec_Click(const RunInputs& in, RunHost& host, const RunFolders& folders) {
    return Run(state_, in, host, folders, full_reads_, threads_).go();
}

}  // namespace radar
