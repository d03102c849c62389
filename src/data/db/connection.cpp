#include "data/db/connection.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <system_error>
#include <tuple>
#include <new>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/sqlite_errors.h"
#include "data/db/sql_functions.h"

namespace db {

Error::Error(const std::string& what, const std::filesystem::path& file, int sqlite_code, int system_errno)
    : std::runtime_error(what), info_(std::make_shared<const Info>(Info{file, sqlite_code, system_errno})) {}

const std::filesystem::path& Error::file() const noexcept {
    static const std::filesystem::path none;
    return info_ ? info_->file : none;
}

namespace {

std::atomic<int> g_open_handles{0};
std::atomic<std::int64_t> g_opened{0};  // handles ever opened

std::function<void(WriteStep)>& write_step_hook() {
    static auto* hook = new std::function<void(WriteStep)>;
    return *hook;
}
std::atomic<bool> g_step_hooked{false};

void step(WriteStep at) {
    if (g_step_hooked.load(std::memory_order_relaxed)) write_step_hook()(at);
}

// How long a statement waits for a lock that another connection holds.
constexpr int kBusyWaitMs = 5000;
// How long the closing of a connection to a replaced file waits for the
// readers of its log.
constexpr int kReplacedCheckpointWaitMs = 200;
// How long the end of a write operation waits for the readers of the log
// (another thread's) before it leaves the log to the next one.
constexpr int kLogEmptyWaitMs = 200;
// How long a read that met a file that looks damaged watches it for a
// change by another program still writing it (a copy over it under way), at
// what steps, and how recent the file's last change must be for that.
constexpr int kChangingWatchMs = 100;
constexpr int kChangingPollMs = 5;
constexpr std::int64_t kRecentChangeNs = 2'000'000'000;
// The log's size, in frames, at which a commit copies it back into the file
// (unless the connection sets another, Connection::set_log_copy_back()).
constexpr int kLogCopyBackFrames = 1000;

// A file's identity on its disk and the state of its contents; `exists`
// false when it could not be read. A database in write-ahead mode is written
// only when its log is copied back into it, and a connection takes its cached
// pages for current as long as the log is unchanged: a file copied over in
// place or cut short by another program keeps its identity but not its size,
// modification or change time.
struct FileId {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileId&) const = default;
};

std::int64_t time_ns(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

FileId file_id(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, time_ns(st.st_mtim), time_ns(st.st_ctim)};
}

// The same file on the disk, whatever was written into it since.
bool same_file(const FileId& a, const FileId& b) { return a.exists == b.exists && a.dev == b.dev && a.ino == b.ino; }

std::filesystem::path log_of(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-wal";
    return log;
}

// What this process last left of each database file it has open, by name.
// The file is written only when the log is copied back into it, by this
// process or by another one writing through SQLite (whose log then moves
// too), so a file whose size or times moved while its log stayed as this
// process left it was copied over in place or cut by another program. The
// log's frames are then of the file that was there before: they are never
// read with the file now under the name, nor copied back into it.
struct LeftState {
    FileId file;
    FileId log;
    // Moves at each change in place found: a connection that opened the
    // file before holds pages of the earlier file and no longer writes.
    std::uint64_t generation = 0;
    bool tell = false;         // a change in place was found and no write refused for it yet
    bool discard_log = false;  // the log holds this process's frames of the earlier file
    // Every frame of the log as left is in the file too (a copy back that
    // readers kept from emptying the log): nothing written is lost with it.
    bool log_in_file = false;
};
// Taken before g_files_mutex when both are.
std::mutex g_left_mutex;
std::map<std::string, LeftState>& left_states() {
    static auto* m = new std::map<std::string, LeftState>;  // outlives every handle
    return *m;
}

// Under g_left_mutex.
LeftState& note_left(const std::filesystem::path& file) {
    LeftState& s = left_states()[file.string()];
    s.file = file_id(file);
    s.log = file_id(log_of(file));
    return s;
}

// Under g_left_mutex: the log as this process has just left it. The file's
// own identity is the one its last write by this process left (WatchedFile)
// or the one last looked at, never one taken after a write without looking
// before it: a copy over it meanwhile would be taken for this process's.
void note_log_left(const std::filesystem::path& file) {
    const auto it = left_states().find(file.string());
    if (it != left_states().end()) it->second.log = file_id(log_of(file));
}

// A log with frames as it was; an empty one as any other empty one (SQLite
// makes it at the first read and removes it at the last close).
bool same_log(const FileId& a, const FileId& b) {
    const bool a_empty = !a.exists || a.size == 0, b_empty = !b.exists || b.size == 0;
    return a_empty || b_empty ? a_empty == b_empty : a == b;
}

enum class Found { same, replaced, changed_in_place };

// Under g_left_mutex: the file under the name against what this process
// last left (taken as it is when the process has nothing of it yet).
// `log_ours`: this process has just written the log, so its change tells
// nothing of who wrote the file.
Found look(const std::filesystem::path& file, bool log_ours = false) {
    auto& m = left_states();
    const auto it = m.find(file.string());
    const FileId now = file_id(file);
    if (it == m.end()) {
        if (now.exists) note_left(file);
        return now.exists ? Found::same : Found::replaced;
    }
    LeftState& s = it->second;
    if (!now.exists || !same_file(now, s.file)) return Found::replaced;
    // A file just made is written without a log before it is switched to one.
    // A file as this process left it needs no look at its log (each write of
    // a copy back asks this).
    if (now == s.file || s.file.size == 0) {
        s.file = now;
        if (s.file.size == 0) s.log = file_id(log_of(file));
        return Found::same;
    }
    const FileId log = file_id(log_of(file));
    if (!log_ours && !same_log(log, s.log)) {
        // Written through SQLite by another program.
        s.file = now;
        s.log = log;
        return Found::same;
    }
    if (!log_ours && (!s.log.exists || s.log.size == 0 || s.log_in_file)) {
        // Changed while this process left nothing in the log that is not in
        // the file too: written by another program that emptied its log (as
        // this program's own writers do), or copied over at rest. Nothing
        // written is lost, and no frame of the file before is read into it
        // (those left are dropped), so it is written on as it is now; only
        // the connections that opened it before, with its pages cached, no
        // longer write.
        ++s.generation;
        s.discard_log = s.discard_log || (log.exists && log.size > 0);
        s.log_in_file = false;
        s.file = now;
        s.log = log;
        return Found::same;
    }
    ++s.generation;
    s.tell = true;
    s.discard_log = log.exists && log.size > 0;
    s.file = now;
    s.log = log;
    return Found::changed_in_place;
}

// Handles open per file name and the file each has open, all threads:
// whether anything still has a file open before it is replaced, and whether
// an earlier file of the name (another one, or the same one before it was
// changed in place) is still open.
using FileKey = std::tuple<dev_t, ino_t, std::uint64_t>;
FileKey file_key(const FileId& id, std::uint64_t generation) { return {id.dev, id.ino, generation}; }
std::mutex g_files_mutex;
std::map<std::string, std::map<FileKey, int>>& open_files() {
    static auto* m = new std::map<std::string, std::map<FileKey, int>>;  // outlives every handle
    return *m;
}

// Returns the handles then open under the name.
int add_open_file(const std::string& file, const FileKey& key, int delta) {
    std::lock_guard lock(g_files_mutex);
    auto& m = open_files();
    auto& ids = m[file];
    if ((ids[key] += delta) <= 0) ids.erase(key);
    int open = 0;
    for (const auto& [k, count] : ids) open += count;
    if (ids.empty()) m.erase(file);
    return open;
}

// Whether a handle of this process has a file under the name open that is
// not `now`.
bool other_file_open(const std::string& file, const FileKey& now) {
    std::lock_guard lock(g_files_mutex);
    const auto& m = open_files();
    const auto it = m.find(file);
    if (it == m.end()) return false;
    for (const auto& [key, count] : it->second) {
        if (key != now) return true;
    }
    return false;
}

// Under g_left_mutex, with no handle of this process open under the name:
// the frames of an earlier file are dropped from the log (SQLite starts its
// index of the log anew at the next open), and nothing is kept of the name.
void leave_name(const std::filesystem::path& file) {
    const auto it = left_states().find(file.string());
    if (it == left_states().end()) return;
    LeftState& s = it->second;
    if (s.discard_log) {
        std::error_code ec;
        std::filesystem::resize_file(log_of(file), 0, ec);
        s.discard_log = false;
        s.log = file_id(log_of(file));
    }
    // A change in place not told yet is told at the next write.
    if (!s.tell) left_states().erase(it);
}

std::string sql_excerpt(std::string_view sql) {
    constexpr std::size_t max_len = 200;
    if (sql.size() <= max_len) return std::string(sql);
    return std::string(sql.substr(0, max_len)) + "...";
}

// The failure SQLite reports on `db`, an open connection to `file`: "<file
// name>: <SQLite's words>" and, when given, what was being run.
Error failure(sqlite3* db, const std::filesystem::path& file, std::string_view doing) {
    const int code = db != nullptr ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const int sys = db != nullptr ? sqlite3_system_errno(db) : 0;
    std::string what = file.filename().string() + ": " + sqlite_error_text(db);
    if (!doing.empty()) what.append(": ").append(doing);
    return Error(what, file, code, sys);
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Binds p to the statement's parameters in order, passing over parameter
// `skip` (1-based; 0: none), which the caller binds.
void bind_all(sqlite3* db, sqlite3_stmt* stmt, const Params& p, std::string_view sql, int skip = 0) {
    const int wanted = sqlite3_bind_parameter_count(stmt) - (skip > 0 ? 1 : 0);
    if (wanted != static_cast<int>(p.size())) {
        throw Error("statement takes " + std::to_string(wanted) + " parameters, " + std::to_string(p.size()) +
                    " given: " + sql_excerpt(sql));
    }
    for (int i = 0; i < wanted; ++i) {
        const Value& v = p[static_cast<std::size_t>(i)];
        const int at = skip > 0 && i + 1 >= skip ? i + 2 : i + 1;
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Kind::null: rc = sqlite3_bind_null(stmt, at); break;
        case Value::Kind::integer: rc = sqlite3_bind_int64(stmt, at, v.as_integer()); break;
        case Value::Kind::real: rc = sqlite3_bind_double(stmt, at, v.as_real()); break;
        case Value::Kind::text: {
            const std::string s = v.as_text();
            rc = sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            throw Error(std::string("cannot bind parameter: ") + sqlite3_errmsg(db));
        }
    }
}

std::int64_t round_half_even(double d) {
    const double r = common::round_even(d);
    if (!(r >= -9.2e18 && r <= 9.2e18)) return 0;  // not finite or beyond 64 bits
    return static_cast<std::int64_t>(r);
}

// The SQL function through which NumberRows reads a row's number cells:
// numbers_into(:number_run, a, b, ...) stores a, b, ... into the run bound to
// its first argument and returns the count of its calls.
constexpr const char* kNumbersFunction = "tovek_numbers_into";
constexpr const char* kNumberRunParam = ":tovek_number_run";
constexpr const char* kNumberRunType = "tovek-number-run";

}  // namespace

// Closes the kept connection `h`, when it is one.
void drop_kept(const detail::Handle* h);

namespace detail {

// Where a call stores its row: cell_count cells and text_count texts (read
// first, when there are any) a row, the row at `filled` of `batch` rows. A
// run of one row is filled again at every call, which returns the count of
// calls; a batch is handed over when it is full (the call returns 1, else 0).
struct NumberRun {
    double* cells = nullptr;
    NumberRows::TextCell* texts = nullptr;
    int* null_at = nullptr;          // a row: its first null cell, or -1
    std::uint64_t* nulls = nullptr;  // a row: bit i, cell i is null
    int cell_count = 0;
    int text_count = 0;
    int batch = 1;
    int filled = 0;
    std::int64_t calls = 0;
};

namespace {

// A text cell as Rows::text_view() reads it.
void text_into(sqlite3_value* v, NumberRows::TextCell& out) {
    const int type = sqlite3_value_type(v);
    out.stored_as_text = type == SQLITE_TEXT;
    switch (type) {
    case SQLITE_NULL: out.assign({}); break;
    case SQLITE_INTEGER: out.assign(std::to_string(sqlite3_value_int64(v))); break;
    case SQLITE_FLOAT: out.assign(common::number_text(sqlite3_value_double(v))); break;
    default: {
        const auto* p = sqlite3_value_text(v);
        if (p == nullptr) out.assign({});
        else out.assign({reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v))});
    }
    }
}

// The run of a call: bound to the statement's first argument, and kept as
// that argument's auxiliary data from the first call on (the argument is
// the same parameter at every row), so that a row does not look it up.
NumberRun* run_of(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1) return nullptr;
    if (auto* kept = static_cast<NumberRun*>(sqlite3_get_auxdata(ctx, 0))) return kept;
    auto* run = static_cast<NumberRun*>(sqlite3_value_pointer(argv[0], kNumberRunType));
    if (run == nullptr || argc - 1 != run->text_count + run->cell_count) return nullptr;
    sqlite3_set_auxdata(ctx, 0, run, nullptr);
    return run;
}

void numbers_into(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    NumberRun* run = run_of(ctx, argc, argv);
    if (run == nullptr) {
        sqlite3_result_error(ctx, "number cells without their reader", -1);
        return;
    }
    const int row = run->batch > 1 ? run->filled : 0;
    if (row >= run->batch) {
        sqlite3_result_error(ctx, "number cells out of step with their row", -1);
        return;
    }
    try {
        NumberRows::TextCell* texts = run->texts + static_cast<std::ptrdiff_t>(row) * run->text_count;
        for (int i = 0; i < run->text_count; ++i) text_into(argv[1 + i], texts[i]);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_value** arg = argv + 1 + run->text_count;
    const int n = run->cell_count;
    double* out = run->cells + static_cast<std::ptrdiff_t>(row) * n;
    int null_at = -1;
    std::uint64_t nulls = 0;
    for (int i = 0; i < n; ++i) {
        // The conversion of sqlite3_column_double(), as Rows::real() reads a cell.
        const double d = sqlite3_value_double(arg[i]);
        out[i] = d;
        if (d == 0 && sqlite3_value_type(arg[i]) == SQLITE_NULL) {
            if (null_at < 0) null_at = i;
            if (i < 64) nulls |= std::uint64_t{1} << i;
        }
    }
    run->null_at[row] = null_at;
    run->nulls[row] = nulls;
    ++run->calls;
    if (run->batch > 1) sqlite3_result_int(ctx, ++run->filled == run->batch ? 1 : 0);
    else sqlite3_result_int64(ctx, run->calls);
}

}  // namespace

struct Handle;

namespace {

// The handle whose log this thread copies back into its file, under
// g_left_mutex; null when none.
thread_local Handle* t_writing_back = nullptr;

struct WritingBack {
    explicit WritingBack(Handle* h) : before(t_writing_back) { t_writing_back = h; }
    WritingBack(const WritingBack&) = delete;
    WritingBack& operator=(const WritingBack&) = delete;
    ~WritingBack() { t_writing_back = before; }
    Handle* before;
};

bool watched_write_allowed(Handle& h, FileId& before);
int watched_write_done(Handle& h, const FileId& before, off_t size, bool grows, int rc);

// The database files as SQLite's own files beneath, with their writes
// watched. In write-ahead mode SQLite writes a database file only when it
// copies the log back into it; another program copying a file over it in
// place meanwhile would have those writes land over its copy, and an
// identity taken after them would be the copy's. So each write of a copy
// back (t_writing_back) is made only into the file as this process last
// left it, looked at right before the write, and the identity noted after
// it is the one that write leaves (the size it makes): a change by another
// program before or during any write is found as a change in place, and
// the copy back stops there (an I/O error of SQLite's checkpoint, which
// leaves the log as it was). Every other call goes to the file beneath.
struct WatchedFile {
    sqlite3_file base;   // methods: kWatchedMethods
    const char* name;    // the database file's path; SQLite keeps it until the close
    sqlite3_file* real;  // the file beneath, stored after this one
};

sqlite3_vfs* g_vfs_below = nullptr;

sqlite3_file* below(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }
const sqlite3_io_methods& below_methods(sqlite3_file* f) { return *below(f)->pMethods; }

// The write-back of this thread when it is into `f`.
Handle* writing_back_into(sqlite3_file* f);

int watched_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Handle* h = writing_back_into(f);
    if (h == nullptr) return below_methods(f).xWrite(below(f), data, amount, offset);
    step(WriteStep::writing_back);
    FileId before;
    if (!watched_write_allowed(*h, before)) return SQLITE_IOERR_WRITE;
    const int rc = below_methods(f).xWrite(below(f), data, amount, offset);
    return watched_write_done(*h, before, static_cast<off_t>(offset + amount), true, rc);
}

int watched_truncate(sqlite3_file* f, sqlite3_int64 size) {
    Handle* h = writing_back_into(f);
    if (h == nullptr) return below_methods(f).xTruncate(below(f), size);
    step(WriteStep::writing_back);
    FileId before;
    if (!watched_write_allowed(*h, before)) return SQLITE_IOERR_TRUNCATE;
    const int rc = below_methods(f).xTruncate(below(f), size);
    return watched_write_done(*h, before, static_cast<off_t>(size), false, rc);
}

const sqlite3_io_methods kWatchedMethods = {
    3,
    [](sqlite3_file* f) { return below_methods(f).xClose(below(f)); },
    [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        return below_methods(f).xRead(below(f), out, amount, offset);
    },
    watched_write,
    watched_truncate,
    [](sqlite3_file* f, int flags) { return below_methods(f).xSync(below(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return below_methods(f).xFileSize(below(f), size); },
    [](sqlite3_file* f, int level) { return below_methods(f).xLock(below(f), level); },
    [](sqlite3_file* f, int level) { return below_methods(f).xUnlock(below(f), level); },
    [](sqlite3_file* f, int* out) { return below_methods(f).xCheckReservedLock(below(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return below_methods(f).xFileControl(below(f), op, arg); },
    [](sqlite3_file* f) { return below_methods(f).xSectorSize(below(f)); },
    [](sqlite3_file* f) { return below_methods(f).xDeviceCharacteristics(below(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return below_methods(f).xShmMap(below(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return below_methods(f).xShmLock(below(f), offset, n, flags); },
    [](sqlite3_file* f) { below_methods(f).xShmBarrier(below(f)); },
    [](sqlite3_file* f, int remove) { return below_methods(f).xShmUnmap(below(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return below_methods(f).xFetch(below(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return below_methods(f).xUnfetch(below(f), offset, page); },
};

// A database's log as SQLite's own file beneath, its writes of a frame made
// as one: SQLite writes each frame of the log as its 24-byte header and then
// its page right after it, two writes of the system. The header is held
// until the page comes and both go in by one write; any other call on the
// file writes a header held first. A failure of the one write is the
// page's, which fails the commit as it would have.
struct LogFile {
    static constexpr int kFrameHeader = 24;
    sqlite3_file base;   // methods: kLogMethods
    sqlite3_file* real;  // the file beneath, stored after this one
    sqlite3_int64 held_at;
    int held;  // bytes of `header` not yet written: 0 or kFrameHeader
    unsigned char header[kFrameHeader];
};

sqlite3_file* log_below(sqlite3_file* f) { return reinterpret_cast<LogFile*>(f)->real; }
const sqlite3_io_methods& log_below_methods(sqlite3_file* f) { return *log_below(f)->pMethods; }

// Writes the header held, if any.
int write_held(sqlite3_file* f) {
    auto* l = reinterpret_cast<LogFile*>(f);
    if (l->held == 0) return SQLITE_OK;
    l->held = 0;
    return log_below_methods(f).xWrite(l->real, l->header, LogFile::kFrameHeader, l->held_at);
}

int log_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    auto* l = reinterpret_cast<LogFile*>(f);
    if (l->held == 0) {
        if (amount != LogFile::kFrameHeader) return log_below_methods(f).xWrite(l->real, data, amount, offset);
        std::memcpy(l->header, data, LogFile::kFrameHeader);
        l->held_at = offset;
        l->held = LogFile::kFrameHeader;
        return SQLITE_OK;
    }
    if (offset != l->held_at + LogFile::kFrameHeader) {
        if (const int rc = write_held(f); rc != SQLITE_OK) return rc;
        return log_write(f, data, amount, offset);
    }
    thread_local std::vector<unsigned char> frame;
    frame.resize(static_cast<std::size_t>(LogFile::kFrameHeader + amount));
    std::memcpy(frame.data(), l->header, LogFile::kFrameHeader);
    std::memcpy(frame.data() + LogFile::kFrameHeader, data, static_cast<std::size_t>(amount));
    l->held = 0;
    return log_below_methods(f).xWrite(l->real, frame.data(), static_cast<int>(frame.size()), l->held_at);
}

// Every other call on the log: the header held written first.
template <auto Call, typename... Args>
int after_held(sqlite3_file* f, Args... args) {
    if (const int rc = write_held(f); rc != SQLITE_OK) return rc;
    return (log_below_methods(f).*Call)(log_below(f), args...);
}

const sqlite3_io_methods kLogMethods = {
    3,
    [](sqlite3_file* f) {
        const int rc = write_held(f);
        const int closed = log_below_methods(f).xClose(log_below(f));
        return rc != SQLITE_OK ? rc : closed;
    },
    after_held<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    log_write,
    after_held<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    after_held<&sqlite3_io_methods::xSync, int>,
    after_held<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    after_held<&sqlite3_io_methods::xLock, int>,
    after_held<&sqlite3_io_methods::xUnlock, int>,
    after_held<&sqlite3_io_methods::xCheckReservedLock, int*>,
    after_held<&sqlite3_io_methods::xFileControl, int, void*>,
    [](sqlite3_file* f) { return log_below_methods(f).xSectorSize(log_below(f)); },
    [](sqlite3_file* f) { return log_below_methods(f).xDeviceCharacteristics(log_below(f)); },
    after_held<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    after_held<&sqlite3_io_methods::xShmLock, int, int, int>,
    [](sqlite3_file* f) {
        write_held(f);
        log_below_methods(f).xShmBarrier(log_below(f));
    },
    after_held<&sqlite3_io_methods::xShmUnmap, int>,
    after_held<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    after_held<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

constexpr std::size_t kWatchedHead = (std::max(sizeof(WatchedFile), sizeof(LogFile)) + 7) / 8 * 8;

// Opens the file beneath `f` (stored after its head) and gives `f` the
// methods `methods`.
int open_below(sqlite3_filename name, sqlite3_file* f, const sqlite3_io_methods* methods, int flags, int* out_flags) {
    f->pMethods = nullptr;
    auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kWatchedHead);
    const int rc = g_vfs_below->xOpen(g_vfs_below, name, real, flags, out_flags);
    if (real->pMethods != nullptr) {
        if (real->pMethods->iVersion >= 3) {
            f->pMethods = methods;
        } else {
            // Not the system's file layer this program is built for: closed again, and the open fails.
            real->pMethods->xClose(real);
            return SQLITE_CANTOPEN;
        }
    }
    return rc;
}

int watched_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    if ((flags & SQLITE_OPEN_WAL) != 0 && name != nullptr) {
        auto* l = reinterpret_cast<LogFile*>(f);
        l->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kWatchedHead);
        l->held = 0;
        l->held_at = 0;
        return open_below(name, f, &kLogMethods, flags, out_flags);
    }
    // Only the database file itself and its log; journals are the files beneath.
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr)
        return g_vfs_below->xOpen(g_vfs_below, name, f, flags, out_flags);
    auto* w = reinterpret_cast<WatchedFile*>(f);
    w->name = name;
    w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kWatchedHead);
    return open_below(name, f, &kWatchedMethods, flags, out_flags);
}

// The name of the file layer every connection opens its files through.
const char* watched_vfs_name() {
    static sqlite3_vfs vfs;
    static const bool registered = [] {
        g_vfs_below = sqlite3_vfs_find(nullptr);
        if (g_vfs_below == nullptr) return false;
        vfs = *g_vfs_below;  // the same calls, on the same application data
        vfs.szOsFile = static_cast<int>(kWatchedHead) + g_vfs_below->szOsFile;
        vfs.zName = "tovek-watched";
        vfs.pNext = nullptr;
        vfs.xOpen = watched_open;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? vfs.zName : nullptr;
}

}  // namespace

struct Handle {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    FileId id;                     // the file this handle opened, to notice a replaced or changed one
    std::uint64_t generation = 0;  // of the file's LeftState when opened
    // The last commit was refused: the file under the name was replaced
    // (`removed` false) or removed.
    bool refused = false;
    bool refused_in_log = false;  // after its frames went into the log (SQLite reports its own code)
    bool removed = false;
    bool warmed = false;   // opened ahead of its first use (warm_kept_connection)
    bool kept = false;     // among the kept connections (set once, under their lock)
    bool written = false;  // the log holds frames this handle committed since it was last emptied
    bool stale = false;    // a commit was refused: the file is no longer the one this handle opened
    // The names of the database's tables and views in lower case, read once
    // and read again only when the schema's version number moves (any
    // connection's create, drop or rename moves it) or a transaction of this
    // connection is rolled back (which moves it back: the rollback hook
    // forgets the names).
    std::unordered_set<std::string> table_names;
    std::int64_t names_version = -1;            // the schema version they were read at; -1: not read
    sqlite3_stmt* version_stmt = nullptr;       // "pragma schema_version", kept prepared
    int synchronous = -1;                       // what set_synchronous() set last: 1 normal, 0 off; -1 nothing yet
    int copy_back_frames = kLogCopyBackFrames;  // the log's size at which a commit copies it back
    const char* written_name = nullptr;         // SQLite's name of the file, once a copy back wrote it
    // The statements of Connection::query_kept() not in use, by their text
    // (a handful: the reads of one stock's load), newest last.
    std::mutex kept_mutex;
    std::vector<std::pair<std::string, sqlite3_stmt*>> kept_statements;
    static constexpr std::size_t kMostKeptStatements = 16;
    // A kept statement of `sql` taken out for a row set, or null.
    sqlite3_stmt* take_kept(std::string_view sql) {
        const std::lock_guard lock(kept_mutex);
        for (auto it = kept_statements.begin(); it != kept_statements.end(); ++it) {
            if (it->first != sql) continue;
            sqlite3_stmt* stmt = it->second;
            kept_statements.erase(it);
            return stmt;
        }
        return nullptr;
    }
    // Gives back a statement taken out or prepared for query_kept(): reset
    // and kept, or finalized when one of its text is kept already.
    void give_back(sqlite3_stmt* stmt) {
        const bool reset = sqlite3_reset(stmt) == SQLITE_OK;
        sqlite3_clear_bindings(stmt);
        const char* sql = sqlite3_sql(stmt);
        const std::lock_guard lock(kept_mutex);
        if (!reset || stale || sql == nullptr ||
            std::any_of(kept_statements.begin(), kept_statements.end(),
                        [&](const auto& k) { return k.first == sql; })) {
            sqlite3_finalize(stmt);
            return;
        }
        if (kept_statements.size() == kMostKeptStatements) {
            sqlite3_finalize(kept_statements.front().second);
            kept_statements.erase(kept_statements.begin());
        }
        kept_statements.emplace_back(sql, stmt);
    }
    Handle(sqlite3* d, std::filesystem::path f, FileId i, std::uint64_t g)
        : db(d), file(std::move(f)), id(i), generation(g) {
        ++g_open_handles;
        ++g_opened;
        add_open_file(file.string(), file_key(id, generation), 1);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    // Under g_left_mutex: whether the file under the name is the one this
    // handle has open, as this process left it (or as another program wrote
    // it through SQLite).
    bool current(bool log_ours = false) const {
        const Found found = look(file, log_ours);
        return found == Found::same && left_states()[file.string()].generation == generation;
    }
    // Under g_left_mutex, with the file current: copies the log back into
    // the file (`mode`: SQLite's checkpoint), each write into the file made
    // only into the file as this process left it and noting what it left
    // (WatchedFile), and notes the log as left.
    bool checkpoint(int mode) {
        if (mode != SQLITE_CHECKPOINT_PASSIVE) sqlite3_busy_timeout(db, kLogEmptyWaitMs);
        int rc = SQLITE_OK, frames = -1, copied = -1;
        {
            const WritingBack writing(this);
            rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, &frames, &copied);
        }
        if (mode != SQLITE_CHECKPOINT_PASSIVE) sqlite3_busy_timeout(db, kBusyWaitMs);
        step(WriteStep::log_emptied);
        note_log_left(file);
        if (const auto it = left_states().find(file.string()); it != left_states().end() && current())
            it->second.log_in_file = (rc == SQLITE_OK || rc == SQLITE_BUSY) && frames >= 0 && copied == frames;
        return rc == SQLITE_OK;
    }
    // The end of a write operation: the log is copied back into the file and
    // emptied, so that the file at rest is whole on its own, unless the file
    // under the name is no longer the one written (its frames then stay out
    // of it). Returns whether the file was current.
    bool empty_log() {
        std::lock_guard lock(g_left_mutex);
        step(WriteStep::emptying_log);
        if (!current()) {
            written = false;
            return false;
        }
        // Another connection reading or writing it meanwhile keeps part of
        // the log; the last of them to end a write empties it.
        if (checkpoint(SQLITE_CHECKPOINT_TRUNCATE)) written = false;
        return true;
    }
    // SQLite's close writes the log back into the file under the name and
    // removes it; not when that file is not the one this handle wrote.
    void keep_log_at_close() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
};

namespace {

Handle* writing_back_into(sqlite3_file* f) {
    Handle* h = t_writing_back;
    if (h == nullptr) return nullptr;
    // SQLite keeps the name of the handle's database file, once found to be
    // the handle's, at the same place until the handle's close: the pages of
    // a copy back compare that place, not the names.
    const char* name = reinterpret_cast<WatchedFile*>(f)->name;
    if (name != h->written_name) {
        if (h->file != name) return nullptr;
        h->written_name = name;
    }
    return h;
}

// Under g_left_mutex: the file under the name is the one `h` writes back
// into, as this process left it (`before`), right before a write.
bool watched_write_allowed(Handle& h, FileId& before) {
    if (!h.id.exists || !h.current()) return false;
    before = left_states()[h.file.string()].file;
    return true;
}

// Under g_left_mutex, after a write (or a cut, `grows` false) into h's file
// to `size` that found the file `before` as this process left it, whose
// result is `rc`: the file as the write left it is noted as this process
// left it. A file that is not what the write made of it (another inode
// under the name, another size) was changed by another program meanwhile:
// a change in place, and the copy back stops.
int watched_write_done(Handle& h, const FileId& before, off_t size, bool grows, int rc) {
    const FileId after = file_id(h.file);
    LeftState& s = left_states()[h.file.string()];
    const off_t made = grows ? std::max(before.size, size) : size;
    const bool own = after.exists && same_file(after, before);
    if (own && (rc != SQLITE_OK || after.size == made)) {
        s.file = after;
        return rc;
    }
    if (own) {
        const FileId log = file_id(log_of(h.file));
        ++s.generation;
        s.tell = true;
        s.discard_log = log.exists && log.size > 0;
        s.file = after;
        s.log = log;
    }
    return rc == SQLITE_OK ? SQLITE_IOERR_WRITE : rc;
}

}  // namespace

Handle::~Handle() {
    sqlite3_finalize(version_stmt);
    for (const auto& k : kept_statements) sqlite3_finalize(k.second);
    std::lock_guard lock(g_left_mutex);
    bool note = false;
    if (id.exists && !same_file(file_id(file), id)) {
        // SQLite writes the log back and removes it when the last connection
        // to a file closes, but not once another file was moved over it or
        // it was removed: the frames would stay, to be read as the pages of
        // the file now under the name. They are written back into the file
        // this handle has open, and the log emptied; the (empty) log is now
        // the other file's.
        sqlite3_busy_timeout(db, kReplacedCheckpointWaitMs);
        sqlite3_exec(db, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
        keep_log_at_close();
    } else if (id.exists && !current()) {
        keep_log_at_close();
    } else if (id.exists) {
        if (written) checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
        note = true;
    }
    {
        // The last connection's close copies what is left of the log back.
        const WritingBack writing(note ? this : nullptr);
        sqlite3_close_v2(db);
    }
    --g_open_handles;
    const int still_open = add_open_file(file.string(), file_key(id, generation), -1);
    if (note) note_log_left(file);
    if (still_open == 0) leave_name(file);
}

// SQLite's commit hook: a commit into a file that is no longer the one under
// the handle's name, or was changed in place since, is turned into a
// rollback. The first write after a change in place was found is refused
// too: the user is told that the file is another one now.
int refuse_commit_to_replaced(void* handle) {
    auto* h = static_cast<Handle*>(handle);
    h->refused = h->refused_in_log = false;
    if (!h->id.exists) return 0;
    const FileId now = file_id(h->file);
    if (same_file(now, h->id)) {
        std::lock_guard lock(g_left_mutex);
        const bool current = h->current();
        LeftState& s = left_states()[h->file.string()];
        if (current && !s.tell) {
            step(WriteStep::commit_checked);
            return 0;
        }
        s.tell = false;
    }
    h->refused = true;
    h->removed = !now.exists;
    h->stale = true;
    return 1;
}

// SQLite's hook after a commit was written into the log (in place of its
// own, which copies the log back at 1,000 frames): notes the log as this
// process left it, and copies it back only into the file it was written for.
int on_log_written(void* handle, sqlite3*, const char* schema, int frames) {
    auto* h = static_cast<Handle*>(handle);
    if (!h->id.exists || std::strcmp(schema, "main") != 0) return SQLITE_OK;
    std::lock_guard lock(g_left_mutex);
    step(WriteStep::log_written);
    if (!h->current(true)) {
        // Another program changed the file after the commit's check: the
        // frames are of the file before and never go into this one, so the
        // commit is told as not written (SQLite has ended the transaction),
        // and that tells the change.
        const FileId now = file_id(h->file);
        if (now.exists && same_file(now, h->id)) left_states()[h->file.string()].tell = false;
        h->refused = true;
        h->refused_in_log = true;
        h->removed = !now.exists;
        h->stale = true;
        return SQLITE_CONSTRAINT_COMMITHOOK;
    }
    h->written = true;
    LeftState& s = left_states()[h->file.string()];
    s.log = file_id(log_of(h->file));
    s.log_in_file = false;
    if (frames >= h->copy_back_frames) h->checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    step(WriteStep::committed);
    return SQLITE_OK;
}

// Lets go of a connection's, a row set's or a statement's share of `h`: the
// last share an operation holds ends its writes (Handle::empty_log()).
void release(std::shared_ptr<Handle>& h) noexcept {
    try {
        if (h && h->stale && h.use_count() <= (h->kept ? 2 : 1)) {
            // Not handed out again: closed now, so that its frames leave the log.
            const Handle* last = h.get();
            h.reset();
            drop_kept(last);
            return;
        }
        if (h && h->written && h.use_count() <= (h->kept ? 2 : 1) && sqlite3_get_autocommit(h->db) != 0) h->empty_log();
    } catch (...) {
        // out of memory noting the file: the log stays until the handle closes
    }
    h.reset();
}

// Whether the failure of a statement just stepped on `h` is a commit the
// hooks refused; the refusal is taken.
bool take_refusal(Handle& h) {
    const bool taken =
        h.refused && (h.refused_in_log || sqlite3_extended_errcode(h.db) == SQLITE_CONSTRAINT_COMMITHOOK);
    if (taken) h.refused = h.refused_in_log = false;
    return taken;
}

// Whether a failure with SQLite's code `code` on h's file came from
// another program changing the file in place meanwhile (a copy over it
// still under way): a read of a file that is not whole looks damaged. The
// file is not as this process left it, or it changes within a moment while
// its last change is recent. Such a handle is not used again.
bool changing_under(Handle& h, int code) {
    const int primary = code & 0xff;
    if ((primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB && code != SQLITE_IOERR_SHORT_READ) || !h.id.exists)
        return false;
    for (int waited = 0;; waited += kChangingPollMs) {
        {
            std::lock_guard lock(g_left_mutex);
            if (!h.current()) {
                h.stale = true;
                return true;
            }
        }
        // A file at rest since a while is what it is.
        struct stat st {};
        timespec now{};
        if (waited >= kChangingWatchMs || ::stat(h.file.c_str(), &st) != 0 ||
            ::clock_gettime(CLOCK_REALTIME, &now) != 0 ||
            time_ns(now) - std::max(time_ns(st.st_mtim), time_ns(st.st_ctim)) > kRecentChangeNs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kChangingPollMs));
    }
}

// Throws the failure SQLite reports on h (what was being done: `doing`),
// resetting `stmt` when given, as FileChanging when changing_under() says so.
[[noreturn]] void throw_failure(Handle& h, std::string_view doing, sqlite3_stmt* stmt = nullptr) {
    Error e = failure(h.db, h.file, doing);
    if (stmt != nullptr) sqlite3_reset(stmt);
    if (changing_under(h, e.sqlite_code())) throw FileChanging(h.file);
    throw e;
}

// The failure of a statement just stepped on `h`.
[[noreturn]] void throw_step_failure(Handle& h, const std::string& what) {
    if (take_refusal(h)) throw FileReplaced(h.file, h.removed);
    throw_failure(h, what);
}

sqlite3_stmt* prepare(Handle& h, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(h.db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);  // keeps the failure's code and text
        throw_failure(h, sql_excerpt(sql));
    }
    if (stmt == nullptr) throw Error("empty statement");
    // One statement per call: anything after the first statement is refused.
    for (const char* p = tail; p != nullptr && p < sql.data() + sql.size(); ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
            sqlite3_finalize(stmt);
            throw Error("more than one statement: " + sql_excerpt(sql));
        }
    }
    return stmt;
}

}  // namespace detail

// ---------------------------------------------------------------- value

std::int64_t Value::as_integer() const {
    switch (type()) {
    case Kind::null: return 0;
    case Kind::integer: return std::get<std::int64_t>(v_);
    case Kind::real: return round_half_even(std::get<double>(v_));
    case Kind::text: return round_half_even(common::val(std::get<std::string>(v_)));
    }
    return 0;
}

double Value::as_real() const {
    switch (type()) {
    case Kind::null: return 0;
    case Kind::integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::real: return std::get<double>(v_);
    case Kind::text: return common::val(std::get<std::string>(v_));
    }
    return 0;
}

std::string Value::as_text() const {
    switch (type()) {
    case Kind::null: return {};
    case Kind::integer: return std::to_string(std::get<std::int64_t>(v_));
    case Kind::real: return common::number_text(std::get<double>(v_));
    case Kind::text: return std::get<std::string>(v_);
    }
    return {};
}

// ---------------------------------------------------------------- rows

Rows::Rows(std::shared_ptr<detail::Handle> h, sqlite3_stmt* stmt)
    : h_(std::move(h)), stmt_(stmt), columns_(sqlite3_column_count(stmt)) {}

Rows::Rows(Rows&& o) noexcept
    : h_(std::move(o.h_)),
      stmt_(o.stmt_),
      columns_(o.columns_),
      on_row_(o.on_row_),
      at_end_(o.at_end_),
      names_(std::move(o.names_)),
      kept_(o.kept_) {
    o.stmt_ = nullptr;
    o.on_row_ = false;
}

Rows& Rows::operator=(Rows&& o) noexcept {
    if (this != &o) {
        close();
        h_ = std::move(o.h_);
        stmt_ = o.stmt_;
        columns_ = o.columns_;
        on_row_ = o.on_row_;
        at_end_ = o.at_end_;
        names_ = std::move(o.names_);
        kept_ = o.kept_;
        o.stmt_ = nullptr;
        o.on_row_ = false;
    }
    return *this;
}

Rows::~Rows() { close(); }

void Rows::close() {
    if (stmt_ != nullptr) {
        if (kept_ && h_) h_->give_back(stmt_);
        else sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    on_row_ = false;
    detail::release(h_);
}

bool Rows::next() {
    // Stepping a finished statement would start it over: stay at the end.
    if (stmt_ == nullptr || at_end_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        on_row_ = true;
        return true;
    }
    on_row_ = false;
    at_end_ = true;
    if (rc == SQLITE_DONE) return false;
    detail::throw_step_failure(*h_, "cannot read rows");
}

int Rows::column_count() const { return stmt_ ? columns_ : 0; }

std::string Rows::column_name(int index) const {
    if (stmt_ == nullptr || index < 0 || index >= column_count()) throw Error("no column " + std::to_string(index));
    const char* n = sqlite3_column_name(stmt_, index);
    return n ? n : "";
}

std::optional<int> Rows::find_column(std::string_view name) const {
    if (stmt_ == nullptr) return std::nullopt;
    if (names_.empty()) {
        const int n = column_count();
        names_.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) names_.push_back(column_name(i));
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (same_name(names_[i], name)) return static_cast<int>(i);
    }
    return std::nullopt;
}

int Rows::column(std::string_view name) const {
    if (auto i = find_column(name)) return *i;
    throw Error("no column named " + std::string(name));
}

void Rows::check_row(int index) const {
    if (!on_row_) throw Error("no current row");
    if (index < 0 || index >= columns_) throw Error("no column " + std::to_string(index));
}

bool Rows::is_null(int index) const {
    check_row(index);
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::string Rows::text(int index) const { return std::string(text_view(index)); }

std::string_view Rows::text_view(int index) const {
    check_row(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: number_text_ = std::to_string(sqlite3_column_int64(stmt_, index)); return number_text_;
    case SQLITE_FLOAT: number_text_ = common::number_text(sqlite3_column_double(stmt_, index)); return number_text_;
    default: {
        // The text first, then its length: the order SQLite asks for.
        const auto* p = sqlite3_column_text(stmt_, index);
        if (p == nullptr) return {};
        return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))};
    }
    }
}

double Rows::real(int index) const {
    check_row(index);
    // A null reads as 0 and a text as its leading number in SQLite's own conversion.
    return sqlite3_column_double(stmt_, index);
}

std::optional<double> Rows::number(int index) const {
    check_row(index);
    const double d = sqlite3_column_double(stmt_, index);
    if (d != 0) return d;  // a null reads as 0: only a 0 needs its type
    if (sqlite3_column_type(stmt_, index) == SQLITE_NULL) return std::nullopt;
    return d;
}

int Rows::reals(int first, int count, double* out) const {
    if (count <= 0) return -1;
    check_row(first);
    check_row(first + count - 1);
    int null_at = -1;
    for (int i = 0; i < count; ++i) {
        const double d = sqlite3_column_double(stmt_, first + i);
        out[i] = d;
        if (d == 0 && null_at < 0 && sqlite3_column_type(stmt_, first + i) == SQLITE_NULL) null_at = first + i;
    }
    return null_at;
}

std::int64_t Rows::integer(int index) const {
    check_row(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt_, index);
    default: return round_half_even(sqlite3_column_double(stmt_, index));
    }
}

Value Rows::get(int index) const {
    check_row(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, index));
    default: return Value(std::string(text_view(index)));
    }
}

// ---------------------------------------------------------------- statement

Statement::Statement(std::shared_ptr<detail::Handle> h, sqlite3_stmt* stmt) : h_(std::move(h)), stmt_(stmt) {}

Statement::Statement(Statement&& o) noexcept : h_(std::move(o.h_)), stmt_(o.stmt_) { o.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        detail::release(h_);
        h_ = std::move(o.h_);
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
    detail::release(h_);
}

int Statement::run(const Params& p) {
    if (stmt_ == nullptr) throw Error("statement is closed");
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bind_all(h_->db, stmt_, p, sqlite3_sql(stmt_));
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        if (detail::take_refusal(*h_)) {
            sqlite3_reset(stmt_);
            throw FileReplaced(h_->file, h_->removed);
        }
        detail::throw_failure(*h_, sql_excerpt(sqlite3_sql(stmt_)), stmt_);
    }
    sqlite3_reset(stmt_);
    return sqlite3_changes(h_->db);
}

// ---------------------------------------------------------------- number rows

namespace {

std::vector<std::string> split_names(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        out.emplace_back(name);
        if (end >= list.size()) return out;
        start = end + 1;
    }
}

}  // namespace

namespace {

// Rows a step of a pass in the table's order hands over.
constexpr int kNumberRowsBatch = 32;

}  // namespace

NumberRows::NumberRows(Connection& c, std::string_view head, std::string_view numbers, std::string_view rest,
                       const Params& p)
    : c_(&c),
      plain_sql_("select " + std::string(head) + ", " + std::string(numbers) + " " + std::string(rest)),
      params_(p),
      names_(split_names(numbers)),
      cells_(names_.size()),
      null_ats_(1, -1),
      null_flags_(1, 0),
      row_cells_(cells_.data()),
      run_(std::make_unique<detail::NumberRun>(
          detail::NumberRun{cells_.data(), nullptr, null_ats_.data(), null_flags_.data(), count()})),
      rows_(c.query_with_run("select " + std::string(head) + ", " + kNumbersFunction + "(" + kNumberRunParam + ", " +
                                 std::string(numbers) + ") " + std::string(rest),
                             p, run_.get())) {}

NumberRows::NumberRows(Connection& c, Texts texts, std::string_view numbers, std::string_view rest, const Params& p)
    : c_(&c),
      plain_sql_("select " + std::string(texts.names) + ", " + std::string(numbers) + " " + std::string(rest)),
      params_(p),
      names_(split_names(numbers)),
      cells_(names_.size()),
      text_count_(static_cast<int>(split_names(texts.names).size())),
      texts_(static_cast<std::size_t>(text_count_)),
      null_ats_(1, -1),
      null_flags_(1, 0),
      row_cells_(cells_.data()),
      row_texts_(texts_.data()),
      run_(std::make_unique<detail::NumberRun>(
          detail::NumberRun{cells_.data(), texts_.data(), null_ats_.data(), null_flags_.data(), count(), text_count_})),
      rows_(c.query_with_run("select " + std::string(kNumbersFunction) + "(" + kNumberRunParam + ", " +
                                 std::string(texts.names) + ", " + std::string(numbers) + ") " + std::string(rest),
                             p, run_.get())) {}

// The call stands in the statement's condition, so that a row the batch
// takes is not handed over by itself: SQLite steps on to the next row
// within one step until the batch is full. The rowid condition bounds the
// table's walk and is not tested row by row.
NumberRows::NumberRows(Connection& c, Texts texts, std::string_view numbers, TableOrder scan, const Params& p)
    : c_(&c),
      plain_sql_("select " + std::string(texts.names) + ", " + std::string(numbers) + " " + std::string(scan.from) +
                 (scan.rowids.empty() ? "" : " where " + std::string(scan.rowids))),
      params_(p),
      names_(split_names(numbers)),
      batch_(kNumberRowsBatch),
      cells_(names_.size() * kNumberRowsBatch),
      text_count_(static_cast<int>(split_names(texts.names).size())),
      texts_(static_cast<std::size_t>(text_count_) * kNumberRowsBatch),
      null_ats_(kNumberRowsBatch, -1),
      null_flags_(kNumberRowsBatch, 0),
      row_cells_(cells_.data()),
      row_texts_(texts_.data()),
      run_(std::make_unique<detail::NumberRun>(detail::NumberRun{cells_.data(), texts_.data(), null_ats_.data(),
                                                                 null_flags_.data(), count(), text_count_, batch_})),
      rows_(c.query_with_run("select 1 " + std::string(scan.from) + " where " +
                                 (scan.rowids.empty() ? "" : "(" + std::string(scan.rowids) + ") and ") +
                                 kNumbersFunction + "(" + kNumberRunParam + ", " + std::string(texts.names) + ", " +
                                 std::string(numbers) + ")",
                             p, run_.get())) {}

NumberRows::~NumberRows() = default;

void NumberRows::TextCell::assign(std::string_view t) {
    large_ = t.size() > sizeof small_;
    if (large_) {
        text_.assign(t);
    } else {
        size_ = t.size();
        if (size_ > 0) std::memcpy(small_, t.data(), size_);
    }
}

void NumberRows::null_flag_missing(int i) { throw Error("no null flag of number cell " + std::to_string(i)); }

void NumberRows::text_missing(int i) { throw Error("no text cell " + std::to_string(i)); }

bool NumberRows::next_of_batch() {
    if (++batch_at_ >= batch_rows_) {
        if (last_batch_) return false;
        run_->filled = 0;
        // A full batch comes with a row; the rest of the rows come with the
        // statement's end.
        last_batch_ = !rows_.next();
        batch_rows_ = last_batch_ ? run_->filled : batch_;
        if (run_->filled != batch_rows_) throw Error("number cells out of step with their row");
        batch_at_ = 0;
        if (batch_rows_ == 0) return false;
    }
    const auto at = static_cast<std::size_t>(batch_at_);
    row_cells_ = cells_.data() + at * names_.size();
    row_texts_ = texts_.data() + at * static_cast<std::size_t>(text_count_);
    null_at_ = null_ats_[at];
    nulls_ = null_flags_[at];
    return true;
}

bool NumberRows::next() {
    if (batch_ > 1) return next_of_batch();
    if (plain_) {
        if (!rows_.next()) return false;
        const int first = rows_.column_count() - count();
        for (std::size_t k = 0; k < texts_.size(); ++k) {
            texts_[k].stored_as_text = sqlite3_column_type(rows_.stmt_, static_cast<int>(k)) == SQLITE_TEXT;
            texts_[k].assign(rows_.text_view(static_cast<int>(k)));
        }
        const int at = rows_.reals(first, count(), cells_.data());
        null_at_ = at < 0 ? -1 : at - first;
        nulls_ = 0;
        if (null_at_ >= 0) {
            for (int i = null_at_; i < std::min(count(), 64); ++i) {
                if (cells_[static_cast<std::size_t>(i)] == 0 && rows_.is_null(first + i))
                    nulls_ |= std::uint64_t{1} << i;
            }
        }
        return true;
    }
    if (!rows_.next()) return false;
    ++rows_read_;
    if (first_ && run_->calls != 1) {
        // SQLite worked out more rows than the first before handing it over
        // (a sort that no index serves): the cells of the rows already passed
        // are gone, so the query is read again with its columns written out.
        first_ = false;
        plain_ = true;
        rows_ = c_->query(plain_sql_, params_);
        return next();
    }
    first_ = false;
    // One call a row, made for the row handed over.
    if (run_->calls != rows_read_) throw Error("number cells out of step with their row");
    null_at_ = null_ats_[0];
    nulls_ = null_flags_[0];
    return true;
}

// ---------------------------------------------------------------- connection

namespace {

void close_earlier_files(const std::filesystem::path& file, const FileKey& now);

// A database file that SQLite could not read where it lies: its folder
// takes no files (a disc, a write-protected stick, a folder this user may
// not write in) and no shared-memory index stands beside it, which even a
// read of a file in write-ahead mode makes. A file at rest is whole on its
// own (its log empty or gone): it is read as a file that nothing changes
// while it is open. One with frames in its log is opened as any other (and
// its open fails as SQLite says).
bool read_only_where_it_lies(const std::filesystem::path& file) {
    std::filesystem::path index = file;
    index += "-shm";
    struct stat st {};
    if (::stat(index.c_str(), &st) == 0 || errno != ENOENT) return false;
    const FileId log = file_id(log_of(file));
    if (log.exists && log.size > 0) return false;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    return folder_writes(dir) != FolderWrites::allowed;
}

// The file as an SQLite address read-only and immutable; every byte of the
// path but the plain ones written as %HH.
std::string immutable_uri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

}  // namespace

FileChanging::FileChanging(const std::filesystem::path& file)
    : Error(file.filename().string() +
            " 正由其他程式改寫中（例如正在複製檔案到此處），資料未讀到或未存入；請等該程式完成後再試一次"),
      name_(file.filename().string()) {}

FileReplaced::FileReplaced(const std::filesystem::path& file, bool removed)
    : Error(file.filename().string() +
            (removed ? " 已被其他程式刪除，資料未寫入；請將檔案放回資料夾後再試一次"
                     : " 已被其他程式換成另一個檔案，資料未寫入；請確認資料夾中的檔案後再試一次")),
      name_(file.filename().string()),
      removed_(removed) {}

Connection Connection::open_file(const std::filesystem::path& file, OpenMode mode) {
    // SQLite's memory statistics take one lock of the whole process at every
    // allocation, which threads reading their own databases would queue on.
    // Set before SQLite's first use (later the call is refused, harmlessly).
    static const bool statistics_off = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)statistics_off;
    const FileId before = file_id(file);
    if (before.exists) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(g_left_mutex);
            // A file moved over the name or made anew is taken as it is.
            if (look(file) == Found::replaced) note_left(file).tell = false;
            generation = left_states()[file.string()].generation;
        }
        close_earlier_files(file, file_key(before, generation));
    }
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::create) flags |= SQLITE_OPEN_CREATE;
    std::string name = file.string();
    if (before.exists && read_only_where_it_lies(file)) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
        name = immutable_uri(file);
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, detail::watched_vfs_name());
    if (rc != SQLITE_OK) {
        const int code = raw != nullptr ? sqlite3_extended_errcode(raw) : SQLITE_NOMEM;
        const int sys = raw != nullptr ? sqlite3_system_errno(raw) : 0;
        std::string msg = sqlite_error_text(raw);
        sqlite3_close_v2(raw);
        throw Error("cannot open database " + file.string() + ": " + msg, file, code, sys);
    }
    // The identity of the file opened (the file made, when it was missing).
    // The earlier files' handles are closed by now (the last one dropped
    // their frames from the log).
    std::shared_ptr<detail::Handle> h;
    {
        std::lock_guard lock(g_left_mutex);
        if (look(file) == Found::replaced) note_left(file).tell = false;
        h = std::make_shared<detail::Handle>(raw, file, before.exists ? before : file_id(file),
                                             left_states()[file.string()].generation);
    }
    sqlite3_rollback_hook(
        raw, [](void* handle) { static_cast<detail::Handle*>(handle)->names_version = -1; }, h.get());
    sqlite3_commit_hook(raw, &detail::refuse_commit_to_replaced, h.get());
    sqlite3_wal_hook(raw, &detail::on_log_written, h.get());
    // Another connection of this process or an outside import program may be
    // writing; wait a moment for its lock rather than fail at once.
    sqlite3_busy_timeout(raw, kBusyWaitMs);
    // Pages are read into the connection's own cache, never through a map of
    // the file: the data folder is shared with outside programs (the import
    // programs, a restore or a sync tool), and a file cut short or copied
    // over in place under a map ends the process with a bus error at the
    // next read, where a read into the cache fails with SQLite's own error
    // ("database disk image is malformed") that the operation reports.
    sqlite3_exec(raw, "pragma mmap_size = 0", nullptr, nullptr, nullptr);
    install_sql_functions(raw);
    sqlite3_create_function_v2(raw, kNumbersFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                               &detail::numbers_into, nullptr, nullptr, nullptr);
    return Connection(std::move(h));
}

namespace {

// The kept connections: one per thread and file. A thread's own are dropped
// when it ends.
std::mutex g_kept_mutex;
using KeptKey = std::pair<std::thread::id, std::string>;
// The kept connections being opened for another thread (warm_kept_connection):
// that thread's open_kept() waits for them rather than open one more.
std::condition_variable g_warmed_cv;
std::set<KeptKey>& warming() {
    static auto* s = new std::set<KeptKey>;
    return *s;
}
// Moves whenever kept connections are closed: a connection warmed meanwhile
// may be of a file that was replaced or of the folder before, and is dropped.
std::uint64_t g_kept_generation = 0;
std::map<KeptKey, std::shared_ptr<detail::Handle>>& kept() {
    static auto* m = new std::map<KeptKey, std::shared_ptr<detail::Handle>>;  // outlives every thread
    return *m;
}

// Closes the kept connections whose key and handle `drop` picks. The handles
// are released after the lock (declared after them): closing one may write
// its log back.
template <class Pick>
void close_kept_if(const Pick& drop) {
    std::vector<std::shared_ptr<detail::Handle>> dropped;
    std::lock_guard lock(g_kept_mutex);
    ++g_kept_generation;
    auto& m = kept();
    for (auto it = m.begin(); it != m.end();) {
        if (drop(it->first, it->second)) {
            dropped.push_back(std::move(it->second));
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// Before `file` is opened as it is now (`now`): the kept connections to an
// earlier file under its name are closed, in every thread (closing writes
// their log back into that file and empties the log). A connection or
// row set still in use on one makes the open fail: the log would be read
// with the new file's pages.
void close_earlier_files(const std::filesystem::path& file, const FileKey& now) {
    const std::string name = file.string();
    if (!other_file_open(name, now)) return;
    close_kept_if([&](const KeptKey& k, const std::shared_ptr<detail::Handle>& h) {
        return k.second == name && file_key(h->id, h->generation) != now;
    });
    if (other_file_open(name, now))
        throw Error(file.filename().string() +
                    " 已被其他程式換成另一個檔案，原來的檔案仍在使用中；請等目前的作業結束後再試一次");
}

}  // namespace

void drop_kept(const detail::Handle* h) {
    close_kept_if([&](const KeptKey&, const std::shared_ptr<detail::Handle>& kept_one) { return kept_one.get() == h; });
}

namespace {

struct ThreadKept {
    ~ThreadKept() {
        const auto me = std::this_thread::get_id();
        close_kept_if([&](const KeptKey& k, const auto&) { return k.first == me; });
    }
};

thread_local ThreadKept t_kept;

}  // namespace

Connection Connection::open_kept(const std::filesystem::path& file) {
    (void)&t_kept;  // this thread's kept connections go when it ends
    const KeptKey key{std::this_thread::get_id(), file.string()};
    const FileId now = file_id(file);
    std::shared_ptr<detail::Handle> stale;
    bool in_transaction = false;
    {
        std::unique_lock lock(g_kept_mutex);
        g_warmed_cv.wait(lock, [&] { return warming().count(key) == 0; });
        auto& m = kept();
        if (auto it = m.find(key); it != m.end()) {
            const std::shared_ptr<detail::Handle>& h = it->second;
            bool current = false;
            if (now.exists && same_file(h->id, now)) {
                std::lock_guard left_lock(g_left_mutex);
                current = h->current();
            }
            if (current) {
                if (sqlite3_get_autocommit(h->db) != 0) return Connection(h);
                in_transaction = true;
            } else {
                stale = std::move(it->second);  // the file was replaced, changed in place or removed
                m.erase(it);
            }
        }
    }
    // Inside another operation's transaction: a connection of its own.
    if (in_transaction) return open_file(file);
    stale.reset();
    Connection c = open_file(file);
    std::lock_guard lock(g_kept_mutex);
    c.h_->kept = true;
    kept()[key] = c.h_;
    return c;
}

bool warm_kept_connection(std::thread::id owner, const std::filesystem::path& file) {
    const KeptKey key{owner, file.string()};
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(g_kept_mutex);
        if (kept().count(key) > 0 || !warming().insert(key).second) return true;
        generation = g_kept_generation;
    }
    // Whatever happens, the owner stops waiting.
    struct Done {
        const KeptKey& key;
        ~Done() {
            {
                std::lock_guard lock(g_kept_mutex);
                warming().erase(key);
            }
            g_warmed_cv.notify_all();
        }
    } done{key};
    std::optional<Connection> c;
    try {
        c.emplace(Connection::open_file(file));
        c->table_exists("");  // reads the schema and the table names
    } catch (const std::exception&) {
        return false;
    }
    // The pages of the schema are not read again (the schema stays parsed):
    // an idle connection holds no cache until its first operation.
    sqlite3_db_release_memory(c->h_->db);
    // Handed over under the lock: the owner's first use comes after the last
    // use here.
    std::shared_ptr<detail::Handle> unused;
    std::lock_guard lock(g_kept_mutex);
    c->h_->warmed = true;
    c->h_->kept = true;
    if (generation != g_kept_generation || kept().count(key) > 0) unused = std::move(c->h_);
    else kept()[key] = std::move(c->h_);
    return true;
}

std::int64_t connections_opened() { return g_opened.load(); }

bool close_connections_to(const std::filesystem::path& file) {
    const std::string name = file.string();
    close_kept_if([&](const KeptKey& k, const auto&) { return k.second == name; });
    std::lock_guard lock(g_files_mutex);
    return open_files().count(name) == 0;
}

void close_idle_connections() {
    close_kept_if([](const KeptKey&, const std::shared_ptr<detail::Handle>& h) { return h.use_count() == 1; });
}

void close_idle_connections_not_warmed() {
    // Not a change of files: a connection being warmed meanwhile is kept.
    std::vector<std::shared_ptr<detail::Handle>> dropped;  // closed after the lock
    std::lock_guard lock(g_kept_mutex);
    auto& m = kept();
    for (auto it = m.begin(); it != m.end();) {
        if (it->second.use_count() == 1 && !it->second->warmed) {
            dropped.push_back(std::move(it->second));
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

void release_idle_caches() {
    // Under the lock an idle connection cannot be handed out: one thread at a time uses it.
    std::lock_guard lock(g_kept_mutex);
    for (const auto& kept_one : kept())
        if (kept_one.second.use_count() == 1) sqlite3_db_release_memory(kept_one.second->db);
}

std::int64_t idle_cache_bytes() {
    std::int64_t sum = 0;
    std::lock_guard lock(g_kept_mutex);
    for (const auto& kept_one : kept()) {
        if (kept_one.second.use_count() != 1) continue;
        int now = 0, high = 0;
        if (sqlite3_db_status(kept_one.second->db, SQLITE_DBSTATUS_CACHE_USED, &now, &high, 0) == SQLITE_OK) sum += now;
    }
    return sum;
}

int kept_connection_count() {
    std::lock_guard lock(g_kept_mutex);
    return static_cast<int>(kept().size());
}

Connection::Connection(Connection&& o) noexcept : h_(std::move(o.h_)) {}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        detail::release(h_);
        h_ = std::move(o.h_);
    }
    return *this;
}

Connection::~Connection() { detail::release(h_); }

void Connection::close() { detail::release(h_); }

detail::Handle& Connection::live() const {
    if (!h_) throw Error("the connection is closed");
    return *h_;
}

Rows Connection::query(std::string_view sql, const Params& p) {
    auto& h = live();
    sqlite3_stmt* stmt = detail::prepare(h, sql);
    Rows r(h_, stmt);  // owns stmt from here on
    bind_all(h.db, stmt, p, sql);
    return r;
}

Rows Connection::query_kept(std::string_view sql, const Params& p) {
    auto& h = live();
    sqlite3_stmt* stmt = h.take_kept(sql);
    if (stmt == nullptr) stmt = detail::prepare(h, sql);
    Rows r(h_, stmt);  // owns stmt from here on, and gives it back
    const char* text = sqlite3_sql(stmt);
    r.kept_ = text != nullptr && sql == text;  // kept by the text it is asked for by
    bind_all(h.db, stmt, p, sql);
    return r;
}

Rows Connection::query_with_run(std::string_view sql, const Params& p, detail::NumberRun* run) {
    auto& h = live();
    sqlite3_stmt* stmt = detail::prepare(h, sql);
    Rows r(h_, stmt);  // owns stmt from here on
    const int at = sqlite3_bind_parameter_index(stmt, kNumberRunParam);
    if (at == 0) throw Error("no number run in: " + sql_excerpt(sql));
    bind_all(h.db, stmt, p, sql, at);
    if (sqlite3_bind_pointer(stmt, at, run, kNumberRunType, nullptr) != SQLITE_OK)
        throw Error(std::string("cannot bind parameter: ") + sqlite3_errmsg(h.db));
    return r;
}

int Connection::exec(std::string_view sql, const Params& p) {
    auto& h = live();
    Statement st(h_, detail::prepare(h, sql));
    return st.run(p);
}

std::optional<Value> Connection::scalar(std::string_view sql, const Params& p) {
    Rows r = query(sql, p);
    if (!r.next() || r.column_count() == 0) return std::nullopt;
    return r.get(0);
}

void Connection::set_synchronous(bool normal) {
    auto& h = live();
    const int level = normal ? 1 : 0;
    if (h.synchronous == level) return;
    h.synchronous = -1;
    exec(normal ? "pragma synchronous = normal" : "pragma synchronous = off");
    h.synchronous = level;
}

int Connection::set_log_copy_back(int frames) {
    auto& h = live();
    const int before = h.copy_back_frames;
    h.copy_back_frames = std::max(1, frames);
    return before;
}

Statement Connection::prepare(std::string_view sql) {
    auto& h = live();
    return Statement(h_, detail::prepare(h, sql));
}

bool Connection::lock_exclusive(int wait_ms) {
    auto& h = live();
    exec("pragma locking_mode = exclusive");
    // Every connection to a database in write-ahead mode holds a shared lock
    // while it is open, so the exclusive lock is refused while one is.
    sqlite3_busy_timeout(h.db, wait_ms);
    const int rc = sqlite3_exec(h.db, "begin exclusive", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(h.db, kBusyWaitMs);
    if (rc == SQLITE_BUSY) {
        exec("pragma locking_mode = normal");
        return false;
    }
    if (rc != SQLITE_OK) throw failure(h.db, h.file, "begin exclusive");
    exec("commit");  // the lock stays until the connection closes
    return true;
}

namespace {

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

// The schema's version number as this connection sees it now.
std::int64_t schema_version(detail::Handle& h) {
    if (h.version_stmt == nullptr) h.version_stmt = detail::prepare(h, "pragma schema_version");
    sqlite3_reset(h.version_stmt);
    const int rc = sqlite3_step(h.version_stmt);
    if (rc != SQLITE_ROW) {
        detail::throw_failure(h, "pragma schema_version", h.version_stmt);
    }
    const std::int64_t v = sqlite3_column_int64(h.version_stmt, 0);
    sqlite3_reset(h.version_stmt);
    return v;
}

}  // namespace

bool Connection::table_exists(std::string_view table) {
    auto& h = live();
    const std::int64_t version = schema_version(h);
    if (version != h.names_version) {
        std::unordered_set<std::string> names;
        Rows r = query("select name from sqlite_master where type in ('table', 'view')");
        while (r.next()) names.insert(lower_ascii(r.text_view(0)));
        h.table_names = std::move(names);
        h.names_version = version;
    }
    return h.table_names.count(lower_ascii(table)) > 0;
}

void Connection::check_file() const {
    const auto& h = live();
    if (!h.id.exists) return;
    const FileId now = file_id(h.file);
    if (!same_file(now, h.id)) throw FileReplaced(h.file, !now.exists);
    std::lock_guard lock(g_left_mutex);
    if (!h.current()) {
        left_states()[h.file.string()].tell = false;
        throw FileReplaced(h.file, false);
    }
}

void Connection::overwrite_with(Connection& source) {
    auto& to = live();
    auto& from = source.live();
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (b == nullptr) throw failure(to.db, to.file, "backup from " + from.file.filename().string());
    const int step = sqlite3_backup_step(b, -1);
    const int rc = sqlite3_backup_finish(b);
    if (step != SQLITE_DONE || rc != SQLITE_OK)
        throw failure(to.db, to.file, "backup from " + from.file.filename().string());
    // The pages are in the log now, as after a commit (SQLite's backup calls
    // no hook).
    std::lock_guard lock(g_left_mutex);
    if (to.id.exists && to.current(true)) {
        to.written = true;
        LeftState& s = left_states()[to.file.string()];
        s.log = file_id(log_of(to.file));
        s.log_in_file = false;
    }
}

void Connection::empty_log() {
    auto& h = live();
    if (!h.id.exists || sqlite3_get_autocommit(h.db) == 0) return;
    if (!h.empty_log()) throw FileReplaced(h.file, !file_id(h.file).exists);
}

std::int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(live().db); }

const std::filesystem::path& Connection::file() const { return live().file; }

// ---------------------------------------------------------------- transaction

ReadTransaction::ReadTransaction(Connection& c) : c_(&c) {
    if (sqlite3_get_autocommit(c.live().db) == 0) return;
    c.query_kept("begin").next();
    open_ = true;
}

ReadTransaction::~ReadTransaction() {
    try {
        end();
    } catch (...) {
        // the connection is gone, or a failed read ended the transaction
    }
}

void ReadTransaction::end() {
    if (!open_) return;
    open_ = false;
    // A failed read may have rolled the transaction back already.
    if (c_->is_open() && sqlite3_get_autocommit(c_->live().db) == 0) c_->query_kept("commit").next();
}

Transaction::Transaction(Connection& c) : c_(&c) { c_->exec("begin immediate"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            c_->exec("rollback");
        } catch (...) {
            // the connection is gone or the transaction already ended
        }
    }
}

void Transaction::commit() {
    c_->exec("commit");
    done_ = true;
}

// ---------------------------------------------------------------- upsert

bool upsert(Connection& c, std::string_view table, const Fields& key, const Fields& values, const Fields& when_added) {
    if (key.empty()) throw Error("upsert without a key");
    const std::string t = quote_name(table);
    std::string where;
    Params key_params;
    for (const auto& [name, v] : key) {
        if (v.is_null()) throw Error("upsert with an empty key column " + name);
        if (!where.empty()) where += " and ";
        where += quote_name(name) + " = ?";
        key_params.push_back(v);
    }

    c.exec("savepoint db_upsert");
    try {
        bool found;
        if (!values.empty()) {
            std::string sql = "update " + t + " set ";
            Params p;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i) sql += ", ";
                sql += quote_name(values[i].first) + " = ?";
                p.push_back(values[i].second);
            }
            sql += " where " + where;
            p.insert(p.end(), key_params.begin(), key_params.end());
            found = c.exec(sql, p) > 0;
        } else {
            found = c.scalar("select 1 from " + t + " where " + where + " limit 1", key_params).has_value();
        }
        if (!found) {
            std::string cols, marks;
            Params p;
            for (const auto* group : {&key, &values, &when_added}) {
                for (const auto& [name, v] : *group) {
                    if (!cols.empty()) {
                        cols += ", ";
                        marks += ", ";
                    }
                    cols += quote_name(name);
                    marks += "?";
                    p.push_back(v);
                }
            }
            c.exec("insert into " + t + " (" + cols + ") values (" + marks + ")", p);
        }
        c.exec("release db_upsert");
        return !found;
    } catch (...) {
        try {
            c.exec("rollback to db_upsert");
            c.exec("release db_upsert");
        } catch (...) {}
        throw;
    }
}

void set_write_step_hook(std::function<void(WriteStep)> hook) {
    g_step_hooked = false;
    write_step_hook() = std::move(hook);
    g_step_hooked = static_cast<bool>(write_step_hook());
}

int open_connection_count() {
    std::lock_guard lock(g_kept_mutex);
    int idle = 0;
    for (const auto& [key, h] : kept()) idle += h.use_count() == 1 ? 1 : 0;
    return g_open_handles.load() - idle;
}

}  // namespace db
