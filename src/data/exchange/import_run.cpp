#include "data/exchange/import_run.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "common/stock.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/exchange/day_writer.h"
#include "data/exchange/reports.h"
#include "data/recompute/recompute_run.h"

namespace data::exchange {

namespace fs = std::filesystem;
using common::Date;

namespace {

constexpr int kFirstSeq = 5100;
constexpr int kLastSeq = 5999;
// A report without data for a trading day this many days before today or
// later may still be published; an older one has none.
constexpr int kPublishDays = 3;
// The trading days before the newest asked again for the corrected reports.
constexpr int kReaskBefore = 3;

constexpr std::string_view kHoliday = "holiday:";
constexpr std::string_view kEarly = "early:";

bool is_quotes(ReportId id) { return id == ReportId::twse_quotes || id == ReportId::tpex_quotes; }
// The reports the exchanges correct after the day.
bool is_corrected(ReportId id) {
    return id == ReportId::twse_margin || id == ReportId::tpex_margin || id == ReportId::twse_day_trade ||
           id == ReportId::tpex_day_trade;
}
// Reports that have no rows on most days.
bool is_sparse(ReportId id) { return id == ReportId::twse_ex_rights || id == ReportId::tpex_ex_rights; }

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
// "112/01/30": the log's form of a date.
std::string roc_text(const Date& d) {
    return std::to_string(d.year - common::kRocYearOffset) + "/" + two(d.month) + "/" + two(d.day);
}
std::string ad_slash(const Date& d) { return std::to_string(d.year) + "/" + two(d.month) + "/" + two(d.day); }

Date years_before(const Date& d, int years) {
    Date r{d.year - years, d.month, d.day};
    if (!common::is_valid(r)) r.day = common::days_in_month(r.year, r.month);
    return r;
}

std::string market_site(Site s) { return s == Site::twse ? "twse" : "tpex"; }

}  // namespace

ind::RcOptions default_recompute_options() {
    ind::RcOptions o;
    for (std::size_t i = 0; i < ind::rc_item_count; ++i) {
        const auto id = static_cast<ind::RcItemId>(i);
        o.items[i].checked = id != ind::RcItemId::k15 && id != ind::RcItemId::k30 && id != ind::RcItemId::k60;
    }
    return o;
}

// One logged row of this import.
struct LoggedRow {
    bool done = false;
    std::string how;  // p_prg
};

struct ImportRun::State {
    std::optional<Date> oldest, newest;  // of the reference stock in alldata
    std::vector<Date> last_days;         // its newest trading days, newest first
    std::map<Date, std::map<int, LoggedRow>> log;
    std::map<int, Date> early;  // per item number: the latest date answered as too early

    const LoggedRow* row(const Date& d, const ReportDef& r) const {
        auto it = log.find(d);
        if (it == log.end()) return nullptr;
        auto jt = it->second.find(r.seq);
        return jt == it->second.end() ? nullptr : &jt->second;
    }
    bool done(const Date& d, const ReportDef& r) const {
        const LoggedRow* x = row(d, r);
        return x && x->done;
    }
    bool applicable(const Date& d, const ReportDef& r) const {
        if (d < r.first_day) return false;
        auto it = early.find(r.seq);
        return it == early.end() || d > it->second;
    }
    bool date_done(const Date& d) const {
        for (const ReportDef& r : reports())
            if (applicable(d, r) && !done(d, r)) return false;
        return true;
    }
};

struct ImportRun::Plan {
    std::vector<Date> dates;  // in the order asked
    std::set<Date> reask;     // dates whose corrected reports are asked again
};

ImportRun::ImportRun(fs::path data_dir, RequestQueue& queue, Date today)
    : data_dir_(std::move(data_dir)), queue_(queue), today_(today) {}

bool ImportRun::read_state(State& st, std::string& error) {
    const fs::path comb = data_dir_ / "comb.fan";
    const fs::path user = data_dir_ / "user.fan";
    std::error_code ec;
    if (!fs::exists(comb, ec) || !fs::exists(user, ec)) {
        error = "資料夾 " + data_dir_.string() + " 沒有資料庫（comb.fan、user.fan），無法匯入";
        return false;
    }
    try {
        db::Connection c = db::Connection::open_file(comb);
        {
            auto r = c.query("select stk_date from alldata where stk_no = ? order by stk_date desc limit ?",
                             {common::kReferenceStock, kReaskBefore + 1});
            while (r.next())
                if (auto d = common::date_from_key(r.text(0))) st.last_days.push_back(*d);
        }
        if (!st.last_days.empty()) {
            st.newest = st.last_days.front();
            auto v = c.scalar("select min(stk_date) from alldata where stk_no = ?", {common::kReferenceStock});
            if (v) st.oldest = common::date_from_key(v->as_text());
            if (!st.oldest) st.oldest = st.last_days.back();
        }
        auto r =
            c.query("select p_date, p_seq, p_ok, p_prg from dload where p_seq between ? and ?", {kFirstSeq, kLastSeq});
        while (r.next()) {
            const auto d = common::date_from_key(r.text(0));
            const int seq = static_cast<int>(r.integer(1));
            if (!d || !report_by_seq(seq)) continue;
            LoggedRow row{r.text(2) == "Y", r.text(3)};
            if (row.done && row.how.starts_with(kEarly)) {
                auto [it, added] = st.early.emplace(seq, *d);
                if (!added && it->second < *d) it->second = *d;
            }
            st.log[*d][seq] = std::move(row);
        }
    } catch (const std::exception& e) {
        error = "無法讀取資料庫：" + db::logged_message(e);
        return false;
    }
    return true;
}

ImportRun::Plan ImportRun::make_plan(const State& st) const {
    Plan p;
    Date first_quotes = today_;
    for (const ReportDef& r : reports())
        if (is_quotes(r.id)) first_quotes = std::min(first_quotes, r.first_day);
    const Date start =
        std::max(options.first_date ? *options.first_date : years_before(today_, std::max(0, options.history_years)),
                 first_quotes);

    std::vector<Date> forward, backward;
    std::set<Date> seen;
    auto add = [&](std::vector<Date>& to, const Date& d) {
        if (d > today_ || !seen.insert(d).second) return;
        to.push_back(d);
    };
    if (!st.newest) {
        for (Date d = start; d <= today_; d = common::add_days(d, 1)) add(forward, d);
    } else {
        // The newest days again, the dates of the held range left pending,
        // then the days after the newest.
        for (auto it = st.last_days.rbegin(); it != st.last_days.rend(); ++it) {
            p.reask.insert(*it);
            add(forward, *it);
        }
        for (const auto& [d, rows] : st.log)
            if (d >= *st.oldest && d <= *st.newest && !st.date_done(d)) add(forward, d);
        std::sort(forward.begin(), forward.end());
        for (Date d = common::add_days(*st.newest, 1); d <= today_; d = common::add_days(d, 1)) add(forward, d);
        for (Date d = common::add_days(*st.oldest, -1); d >= start; d = common::add_days(d, -1)) add(backward, d);
    }
    for (const auto* part : {&forward, &backward})
        for (const Date& d : *part)
            if (p.reask.contains(d) || !st.date_done(d)) p.dates.push_back(d);
    return p;
}

std::vector<Date> ImportRun::planned_dates() {
    State st;
    std::string error;
    if (!read_state(st, error)) return {};
    return make_plan(st).dates;
}

void ImportRun::log(ImportResult& r, const std::string& line) {
    r.log.push_back(line);
    if (on_log) on_log(line);
}

void ImportRun::progress() {
    if (on_progress) on_progress(shown_);
}

ImportResult ImportRun::run() {
    ImportResult result;
    shown_ = {};
    State st;
    if (!read_state(st, result.error)) {
        result.end = ImportEnd::no_folder;
        log(result, result.error);
        return result;
    }

    // The addresses; a folder without sources.inf gets every default in it.
    Sources sources = read_sources(data_dir_);
    for (const std::string& p : sources.problems) log(result, p);
    if (!fs::exists(data_dir_ / kSourcesFile)) {
        try {
            write_sources(data_dir_, sources);
        } catch (const std::exception& e) {
            log(result, std::string(kSourcesFile) + " 無法寫入：" + e.what());
        }
    }

    const Plan plan = make_plan(st);
    shown_.dates_total = static_cast<int>(plan.dates.size());
    const Pace pace = queue_.pace();
    const auto stop = [this] { return stop_.load(); };
    std::string waiting;  // the notice of the wait going on
    const WaitNotice notice = [&](const std::string& text, std::chrono::milliseconds) {
        shown_.notice = text;
        if (text != waiting) {
            waiting = text;
            log(result, (shown_.date.empty() ? std::string() : shown_.date + " ") + text);
        }
        progress();
    };

    // Time left: a request per report still to ask, at the pace; a weekend
    // date is counted with its two quotes only.
    auto estimate = [&](std::size_t next_date, int left_today) {
        long long requests = left_today;
        for (std::size_t i = next_date; i < plan.dates.size(); ++i) {
            const Date& d = plan.dates[i];
            const int wd = common::weekday(d);
            int n = 0;
            for (const ReportDef& r : reports())
                if (st.applicable(d, r) && (!st.done(d, r) || (plan.reask.contains(d) && is_corrected(r.id)))) ++n;
            requests += (wd == 1 || wd == 7) ? std::min(n, 2) : n;
        }
        shown_.left = std::chrono::duration_cast<std::chrono::seconds>(pace.per_site * requests);
    };

    // One request through the queue, asked again after a block; nullopt
    // when the run was stopped.
    auto ask = [&](const std::string& site, const std::string& address, std::uint64_t limit) -> std::optional<Fetched> {
        const RequestAddress a = request_address(address);
        for (;;) {
            ++result.requests;
            Fetched f = a.post ? queue_.post(site, a.url, a.form, stop, notice, limit)
                               : queue_.get(site, a.url, stop, notice, limit);
            waiting.clear();
            shown_.notice.clear();
            if (f.end == FetchEnd::stopped || stop_) return std::nullopt;
            if (f.end != FetchEnd::blocked) return f;
            ++result.blocks;
        }
    };

    bool stopped = false;

    // The current-state lists, once.
    if (options.lists) {
        std::vector<SecurityInfo> securities;
        std::vector<CompanyProfile> profiles;
        struct ListAsk {
            Market market;
            const std::string* isin;
            const std::string* profile;
            const char* caption;
        };
        const ListAsk lists[] = {{Market::listed, &sources.isin_listed, &sources.profile_listed, "上市"},
                                 {Market::otc, &sources.isin_otc, &sources.profile_otc, "上櫃"}};
        for (const ListAsk& l : lists) {
            if (stopped) break;
            for (int part = 0; part < 2 && !stopped; ++part) {
                const std::string caption = std::string(l.caption) + (part == 0 ? "證券代號清單" : "公司基本資料");
                shown_.report = caption;
                progress();
                const std::string site = part == 0 ? "isin" : (l.market == Market::listed ? "twse" : "tpex");
                auto f = ask(site, part == 0 ? *l.isin : *l.profile, kMaxAnswerBytes);
                if (!f) {
                    stopped = true;
                    break;
                }
                if (f->end != FetchEnd::answer) {
                    log(result, caption + " 失敗：" + f->message);
                    continue;
                }
                const ListAnswer a = part == 0 ? read_isin_list(f->body, l.market, securities)
                                               : read_company_profiles(f->body, l.market, profiles);
                if (a.kind == AnswerKind::data) {
                    log(result, caption + " 完成（" + std::to_string(a.rows) + " 筆）");
                } else {
                    log(result, caption + " 未採用：" + (a.message.empty() ? std::string("沒有資料") : a.message));
                }
            }
        }
        if (!stopped && (!securities.empty() || !profiles.empty())) {
            try {
                write_lists(data_dir_, securities, profiles);
            } catch (const std::exception& e) {
                log(result, "證券清單無法寫入：" + db::logged_message(e));
            }
        }
    }

    // The dates, written through one writer: the databases stay open from
    // the first date to the last, and the log is copied back at the end.
    std::vector<Date> written;  // trading days written, for the recompute
    DayWriter writer(data_dir_);
    for (std::size_t di = 0; di < plan.dates.size() && !stopped; ++di) {
        const Date date = plan.dates[di];
        const bool reask = plan.reask.contains(date);
        const bool recent = common::day_serial(date) >= common::day_serial(today_) - kPublishDays;
        shown_.date = ad_slash(date);
        const std::string day_text = roc_text(date);

        // What to ask for this date, in the reports' order (the quotes first).
        std::vector<const ReportDef*> to_ask;
        for (const ReportDef& r : reports())
            if (st.applicable(date, r) && (!st.done(date, r) || (reask && is_corrected(r.id)))) to_ask.push_back(&r);
        int left_today = static_cast<int>(to_ask.size());

        MarketDay days[2];
        days[0].market = Market::listed;
        days[1].market = Market::otc;
        for (MarketDay& m : days) m.date = date;
        std::vector<LogMark> marks;
        std::vector<const ReportDef*> pending;
        // Whether each market traded: from the log, or from this date's quotes.
        enum class Trading { unknown, yes, no };
        Trading trading[2] = {Trading::unknown, Trading::unknown};
        // A market's "no trading" that may still change (its page for a
        // recent date not out yet).
        bool no_open[2] = {false, false};
        bool quotes_final = true;  // a "no data" of the quotes may be taken as no trading
        // The codes each market's reports of the date left out (longer than
        // four characters): the most any one report left out, as the quotes
        // list every security of the market and the other reports the same
        // codes or fewer (a code is counted once, not once a report).
        int left_out[2] = {0, 0};
        for (const ReportDef& r : reports()) {
            if (!is_quotes(r.id)) continue;
            const int m = r.market == Market::listed ? 0 : 1;
            if (!st.applicable(date, r)) {
                trading[m] = Trading::no;
            } else if (const LoggedRow* row = st.row(date, r); row && row->done) {
                trading[m] =
                    row->how.starts_with(kHoliday) || row->how.starts_with(kEarly) ? Trading::no : Trading::yes;
            }
        }

        auto fetch_report = [&](const ReportDef& r) -> std::optional<Answer> {
            shown_.report = r.caption;
            estimate(di + 1, left_today);
            progress();
            auto f = ask(market_site(r.site), report_address(sources, r.id, date), kMaxAnswerBytes);
            --left_today;
            if (!f) return std::nullopt;
            if (f->end != FetchEnd::answer) {
                Answer a;
                a.kind = AnswerKind::refused;
                a.message = f->message;
                a.rows = -1;  // not read: a failed transfer
                return a;
            }
            const int m = r.market == Market::listed ? 0 : 1;
            Answer a = r.read(f->body, date, days[m]);
            if (a.kind == AnswerKind::data) left_out[m] = std::max(left_out[m], a.left_out);
            return a;
        };
        auto note_early = [&](const ReportDef& r) {
            marks.push_back({r.id, std::string(kEarly) + r.key});
            auto [it, added] = st.early.emplace(r.seq, date);
            if (!added && it->second < date) it->second = date;
            log(result, day_text + " " + r.caption + " 早於本報表的起始日，不再往前查詢");
        };
        auto note_failed = [&](const ReportDef& r, const Answer& a) {
            pending.push_back(&r);
            log(result, day_text + " " + r.caption + (a.rows == -1 ? " 失敗：" : " 資料有誤，未採用：") + a.message);
        };

        // The quotes first: they tell whether the date was a trading day.
        for (const ReportDef* r : to_ask) {
            if (!is_quotes(r->id) || stopped) continue;
            const int m = r->market == Market::listed ? 0 : 1;
            auto a = fetch_report(*r);
            if (!a) {
                stopped = true;
                break;
            }
            switch (a->kind) {
            case AnswerKind::data:
                trading[m] = Trading::yes;
                marks.push_back({r->id, r->key});
                log(result, day_text + " " + r->caption + " 完成");
                break;
            case AnswerKind::no_data:
                trading[m] = Trading::no;
                no_open[m] = recent;
                if (date >= today_) quotes_final = false;
                break;
            case AnswerKind::too_early:
                trading[m] = Trading::no;
                note_early(*r);
                break;
            case AnswerKind::too_late:
                pending.push_back(r);
                quotes_final = false;
                log(result, day_text + " " + r->caption + " 網站表示日期大於今日，留待下次");
                break;
            default: note_failed(*r, *a); break;
            }
        }
        if (stopped) break;

        const bool traded = trading[0] == Trading::yes || trading[1] == Trading::yes;
        if (!traded) {
            const bool closed = trading[0] == Trading::no && trading[1] == Trading::no;
            if (closed && quotes_final) {
                // A day without trading: every report of the date is logged so.
                marks.clear();
                for (const ReportDef& r : reports()) {
                    if (!st.applicable(date, r)) continue;
                    const bool early_now = st.early.contains(r.seq) && st.early.at(r.seq) == date;
                    marks.push_back({r.id, std::string(early_now ? kEarly : kHoliday) + r.key});
                }
                try {
                    writer.write(date, {}, marks);
                } catch (const std::exception& e) {
                    result.end = ImportEnd::failed;
                    result.error = day_text + " 無法寫入：" + db::logged_message(e);
                    log(result, result.error);
                    return result;
                }
                for (const LogMark& mk : marks) st.log[date][report(mk.report).seq] = {true, mk.how};
                ++result.holidays;
                log(result, day_text + " 休市");
            } else if (closed) {
                log(result, day_text + " 尚無收盤行情（可能尚未公佈），留待下次");
            } else {
                result.pending += static_cast<int>(pending.size());
                log(result, day_text + " 收盤行情未取得，此日留待下次");
            }
            ++shown_.dates_done;
            progress();
            continue;
        }

        // A market without trading on a day the other traded: its reports
        // have nothing for the day, unless its page may not be out yet.
        for (const ReportDef* r : to_ask) {
            const int m = r->market == Market::listed ? 0 : 1;
            if (trading[m] != Trading::no) continue;
            if (no_open[m]) {
                if (is_quotes(r->id)) {
                    pending.push_back(r);
                    log(result, day_text + " " + r->caption + " 尚未公佈，留待下次");
                }
            } else if (!(st.early.contains(r->seq) && st.early.at(r->seq) == date)) {
                marks.push_back({r->id, std::string(kHoliday) + r->key});
            }
        }

        // The other reports of the markets that traded.
        for (const ReportDef* r : to_ask) {
            if (is_quotes(r->id)) continue;
            const int m = r->market == Market::listed ? 0 : 1;
            if (trading[m] == Trading::no) {
                --left_today;
                continue;  // a market without trading that day (or before its first day)
            }
            if (trading[m] == Trading::unknown) {
                --left_today;
                pending.push_back(r);  // asked with its market's quotes next time
                continue;
            }
            auto a = fetch_report(*r);
            if (!a) {
                stopped = true;
                break;
            }
            switch (a->kind) {
            case AnswerKind::data:
                marks.push_back({r->id, r->key});
                log(result, day_text + " " + r->caption + " 完成");
                break;
            case AnswerKind::no_data:
                if (is_sparse(r->id)) {
                    marks.push_back({r->id, r->key});
                    log(result, day_text + " " + r->caption + " 完成（本日無資料）");
                } else if (!recent) {
                    marks.push_back({r->id, std::string(kHoliday) + r->key});
                    log(result, day_text + " " + r->caption + " 本日無資料");
                } else {
                    pending.push_back(r);
                    log(result, day_text + " " + r->caption + " 尚未公佈，留待下次");
                }
                break;
            case AnswerKind::too_early: note_early(*r); break;
            case AnswerKind::too_late:
                pending.push_back(r);
                log(result, day_text + " " + r->caption + " 網站表示日期大於今日，留待下次");
                break;
            default: note_failed(*r, *a); break;
            }
        }
        if (stopped) break;  // a date is written whole or not at all

        // The pending rows first (never over a done one), then the date
        // with the rows of its reports in one transaction per database.
        std::vector<MarketDay> write;
        for (MarketDay& m : days)
            if (m.has_quotes || m.has_institutional || m.has_margin || m.has_day_trade || m.has_valuation ||
                m.has_foreign || m.has_ex_rights || m.has_indices || m.has_index_snapshots || m.has_totals ||
                m.has_margin_totals || m.has_institutional_amounts)
                write.push_back(std::move(m));
        try {
            if (!pending.empty()) {
                // The writer's connection (the kept one), so that the log
                // stays with the run's.
                db::Connection c = db::Connection::open_kept(data_dir_ / "comb.fan");
                db::Transaction t(c);
                for (const ReportDef* r : pending)
                    c.exec("insert or ignore into dload (p_date, p_seq, p_ok) values (?, ?, 'N')",
                           {common::date_key(date), r->seq});
                t.commit();
            }
            if (!write.empty() || !marks.empty()) {
                const DayWritten w = writer.write(date, write, marks);
                // The readers leave the codes out before the writer sees them.
                const int left = std::max(w.left_out, left_out[0] + left_out[1]);
                result.left_out += left;
                std::string line = day_text + " 寫入 " + std::to_string(w.shares) + " 檔股票、" +
                                   std::to_string(w.indices) + " 筆指數";
                if (left > 0) line += "，略過 " + std::to_string(left) + " 個五碼以上代號";
                if (w.new_listings > 0) line += "，新增 " + std::to_string(w.new_listings) + " 檔";
                log(result, line);
            }
        } catch (const std::exception& e) {
            result.end = ImportEnd::failed;
            result.error = day_text + " 無法寫入：" + db::logged_message(e);
            log(result, result.error);
            return result;
        }
        for (const LogMark& mk : marks) st.log[date][report(mk.report).seq] = {true, mk.how};
        for (const ReportDef* r : pending)
            if (!st.done(date, *r)) st.log[date][r->seq] = {false, {}};
        result.pending += static_cast<int>(pending.size());
        ++result.dates_written;
        if (trading[0] == Trading::yes || trading[1] == Trading::yes) written.push_back(date);
        ++shown_.dates_done;
        progress();
    }
    shown_.date.clear();
    shown_.report.clear();
    shown_.left = std::chrono::seconds{0};
    progress();
    writer.close();  // before the recompute's threads read the files

    if (stopped || stop_) {
        result.end = ImportEnd::stopped;
        log(result, "匯入已中止，已寫入的日期保留，下次由中止處繼續");
    }

    // The recompute over the new days: the newer part and the older part of
    // the history each as one range.
    if (options.recompute && !written.empty()) {
        std::error_code ec;
        const bool ours = db::folders().is_set() && fs::equivalent(db::folders().native_data, data_dir_, ec);
        if (!ours) {
            log(result, "重算略過：匯入的資料夾不是程式目前的資料夾");
        } else {
            ind::RcOptions items = options.recompute_options ? options.recompute_options() : ind::RcOptions{};
            if (!items.any_checked()) items = default_recompute_options();
            std::vector<std::pair<Date, Date>> ranges;
            std::vector<Date> newer, older;
            for (const Date& d : written) (st.oldest && d < *st.oldest ? older : newer).push_back(d);
            for (const auto* part : {&newer, &older})
                if (!part->empty())
                    ranges.emplace_back(*std::min_element(part->begin(), part->end()),
                                        *std::max_element(part->begin(), part->end()));
            for (const auto& [first, last] : ranges) {
                if (stop_) break;
                RecomputeRun rc;
                shown_.report = "技術資料重算";
                progress();
                log(result, "技術資料重算 " + roc_text(first) + " ~ " + roc_text(last));
                const RecomputeResult rr = rc.run(common::date_key(first), common::date_key(last), items);
                if (rr.end == RecomputeEnd::finished) {
                    result.recomputed = true;
                    log(result, "技術資料重算完成（" + std::to_string(rr.stored) + " 筆）");
                } else {
                    log(result, "技術資料重算未完成" + (rr.error.empty() ? std::string() : "：" + rr.error));
                }
            }
            shown_.report.clear();
        }
    }

    // The platform's universe lists follow the stock master and the newest day.
    if (!written.empty() || (options.lists && result.end == ImportEnd::finished)) {
        try {
            write_universe_lists(data_dir_);
        } catch (const std::exception& e) {
            log(result, "選股清單無法寫入：" + db::logged_message(e));
        }
    }

    if (result.end == ImportEnd::finished) {
        log(result, "匯入完成：寫入 " + std::to_string(result.dates_written) + " 日，休市 " +
                        std::to_string(result.holidays) + " 日" +
                        (result.pending > 0 ? "，" + std::to_string(result.pending) + " 項留待下次" : std::string()));
    }
    return result;
}

}  // namespace data::exchange
