#include "radar/screening_run.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "common/dates.h"
#include "common/format.h"
#include "common/records.h"
#include "common/stock.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/read_ahead.h"
#include "platform/paths.h"
#include "radar/min_bars.h"
#include "radar/screening_program.h"
#include "radar/stock_program_run.h"
#include "radar/stock_days.h"

namespace radar {

namespace {

const std::string kDashes(52, '-');
const std::string kEquals(52, '=');

// One stock of the universe.
struct Member {
    std::string item;  // as written to mul2.dat
    std::string code, name;
    std::string key;  // replay: the stock's own day
    std::unique_ptr<StockDays> days;
    int row = -1;  // the row of the day evaluated last
    bool failed = false;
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

class Run {
public:
    Run(RunState& s, const RunInputs& in, RunHost& window, const RunFolders& f, bool full_reads)
        : s_(s), in_(in), host_(window, f.work / kRunLogFile), f_(f), full_reads_(full_reads) {}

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
            out_.message = e.what();
            host_.error_box(e.what());
        }
        if (scanning_) finish_scan();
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
        // A program of bounded daily reads holds no term that fills or reads
        // the indicator work rows or the last cross: cleared once for the
        // run, they stay clear from stock to stock.
        clears_each_stock_ = !needs.day_reach.has_value();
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
        // reads on this thread).
        std::optional<db::ReadAhead<std::unique_ptr<StockDays>>> ahead;
        if (!replay_) {
            ahead.emplace(reader_threads(), members_.size(), db::worker_count(kReadThreads),
                          [this](std::size_t i) { return read_days(members_[i]); });
        }
        for (const std::string& day : days) {
            ++out_.days;
            Day d{day, common::date_number_from_key(day), shown_of_key(day), {}};
            d.progress = "掃描股票  " + slashed(d.shown) + "  ";
            for (std::size_t i = 0; i < members_.size(); ++i) {
                Member& m = members_[i];
                if (s_.stop_scan == -1) break;
                if (replay_ && m.key != day) continue;
                if (i + 2 < members_.size() && members_[i + 2].days) members_[i + 2].days->prefetch_self();
                if (i + 1 < members_.size() && members_[i + 1].days)
                    members_[i + 1].days->prefetch_row(members_[i + 1].row + 1, s_.day_columns_read, reads_.older_rows);
                evaluate(user, m, d, ahead && out_.days == 1 ? &*ahead : nullptr, i);
            }
        }
        if (s_.stop_scan == -1) out_.end = RunEnd::stopped;
    }

    // The hits not yet in rda_ans.dat; a file that cannot be written is told.
    void finish_scan() {
        try {
            save_new_hits();
        } catch (const std::exception& e) {
            out_.end = RunEnd::failed;
            out_.message = e.what();
            host_.error_box(e.what());
        }
    }

    // Adds the hits found since the last call to rda_ans.dat, so a run that
    // dies keeps what it found up to the last stock evaluated.
    void save_new_hits() {
        if (saved_hits_ >= s_.hit_rows.size()) return;
        common::RecordWriter w;
        for (std::size_t i = saved_hits_; i < s_.hit_rows.size(); ++i) w.text_line(s_.hit_rows[i]);
        std::string text = w.str();
        if (text.size() >= 2) text.resize(text.size() - 2);  // append_lines ends the last line
        saved_hits_ = s_.hit_rows.size();                    // a batch that fails is told once, not again at the end
        hits_file_->append({text});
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
                mul2.push_back(code + " " + common::trim(r.text(1)));
                add_member(user, listed, mul2.back(), "");
            }
        }
        save_items(f_.work / "mul2.dat", mul2);
        if (replay_) save_items(f_.work / "mul1.dat", mul1);
        return std::nullopt;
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

    // `ahead`: the first day's reads, member `index`'s among them.
    void evaluate(db::Connection& user, Member& m, const Day& day, db::ReadAhead<std::unique_ptr<StockDays>>* ahead,
                  std::size_t index) {
        if (m.failed) return;
        s_.scan_date = day.key;
        s_.scan_date_shown = day.shown;
        s_.scan_stk = m.code;
        s_.scan_stk_name = m.name;
        progress_.assign(day.progress).append(m.code);
        host_.set_progress(progress_);
        host_.do_events();
        try {
            const bool first = !m.days;
            if (first) {
                m.days = ahead != nullptr ? ahead->take(index) : read_days(user, m);
                if (const int bad = m.days->non_finite_cells(); bad > 0)
                    host_.log(m.code + " 日資料有" + std::to_string(bad) + "個數值無效（無限大或非數值），當作缺值");
            }
            m.row = m.days->index_up_to(day.number.value(), m.row);
            m.days->set_series(s_, m.row, periods_, first);
            if (min_flags_ != "00000000") load_min_bars(s_, min_flags_);
            if (clears_each_stock_) s_.start_stock();
            ++out_.evaluations;
            run_stock_program(s_);
        } catch (const std::exception& e) {
            m.failed = true;
            skip(m.code, std::string("執行錯誤，略過：") + e.what());
        }
        save_new_hits();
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
    const bool full_reads_;
    PeriodNeeds periods_;
    DayReads reads_;
    std::string min_flags_ = "00000000";
    bool clears_each_stock_ = true;
    mutable DayArena arena_;  // the members' day rows (destroyed after them)
    std::vector<Member> members_;
    std::map<std::string, double> capital_;
    std::string first_key_, last_key_;
};

}  // namespace

bool is_stock_code(std::string_view code) {
    if (code.size() < 3 || code.size() > 4) return false;
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RunFolders RunFolders::standard() { return {db::folders().native_data, db::folders().native_data / kRunWorkFolder}; }

RunOutcome ScreeningRun::C_exec_Click(const RunInputs& in, RunHost& host, const RunFolders& folders) {
    return Run(state_, in, host, folders, full_reads_).go();
}

}  // namespace radar
