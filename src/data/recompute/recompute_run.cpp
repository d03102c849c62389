#include "data/recompute/recompute_run.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "common/dates.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/read_ahead.h"
#include "data/db/user_errors.h"
#include "indicators/bars.h"
#include "indicators/recompute_bars.h"
#include "indicators/recompute_calc.h"
#include "indicators/recompute_marks.h"

namespace data {

namespace {

RecomputeRun* g_active = nullptr;

// The table whose days are the trading days of the range.
constexpr int kMinuteRows = 12 * ind::rc_min_slots;  // what the 60-minute series can hold

int32_t date_number_of(std::string_view key) { return common::date_number_from_key(key).value_or(0); }

// Drops the `count` oldest rows of a series (and of its chips and dates when given).
void drop_oldest(int count, ind::Bars& b, ind::Chips* chips = nullptr, std::vector<std::string>* keys = nullptr) {
    count = std::min(count, b.size());
    if (count <= 0) return;
    b.drop_oldest(static_cast<std::size_t>(count));
    auto drop = [count](auto& v) {
        if (static_cast<int>(v.size()) >= count) v.erase(v.begin(), v.begin() + count);
    };
    if (chips != nullptr) {
        for (auto* v : {&chips->f_diff, &chips->t_diff, &chips->s_diff, &chips->ts_today_qty, &chips->ch_today_qty,
                        &chips->ts_ch_baln, &chips->f_total})
            drop(*v);
    }
    if (keys != nullptr) drop(*keys);
}

// The from, where and order clauses of the query of the newest rows of a
// per-code table before a date (`before` "<") or up to it ("<="), oldest
// first; its parameters are newest_rows_params(). It reads every row from the
// date of the wanted oldest row on, in key order (`order`); a table keyed by
// date and time may give more rows of that date than wanted, and the caller
// drops the oldest of them. Reading forward rather than newest first matters:
// the rows of a day table usually lie in the table in date order, and SQLite
// steps from one row to the next instead of searching the table for each row.
std::string newest_rows_sql(const std::string& table, const char* before, const char* order) {
    return "from " + table + " where stk_date " + before + " ? and stk_date >= coalesce((select stk_date from " +
           table + " where stk_date " + before + " ? order by stk_date desc limit 1 offset ?), '') order by " + order;
}

// The parameters of newest_rows_sql(): the date and the number of rows wanted.
db::Params newest_rows_params(std::string_view date, int limit) { return {date, date, limit - 1}; }

// One share's rows, kept between shares so that their buffers are reused.
struct ShareData {
    ind::Bars day;
    ind::Chips chips;
    ind::Bars newest;  // the newest day rows, read before the older ones
    ind::Chips newest_chips;
    std::vector<std::string> newest_keys;  // their stk_date as stored
    ind::Bars week;
    ind::Bars five;
    ind::RcMinuteBars minute;
};

// The day rows' number columns the calculations read, after stk_date.
constexpr const char* kDayNumbers =
    "stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, f_diff, t_diff, s_diff, ts_today_qty, ch_today_qty, ts_ch_baln,"
    " f_total";

// The day rows of the query "select stk_date, kDayNumbers <rest>": each row's
// date and numbers come in one call, as Rows::text_view() and Rows::real()
// read them.
db::NumberRows day_rows(db::Connection& c, const std::string& rest, const db::Params& p) {
    return db::NumberRows(c, db::NumberRows::Texts{"stk_date"}, kDayNumbers, rest, p);
}

// Brings every column of `b` (and of `chips`) to `n` rows, with 0 in the
// rows added.
void even_out(ind::Bars& b, ind::Chips* chips, std::size_t n) {
    b.resize(n);
    if (chips != nullptr) chips->resize(n);
}

// Rows appended to a series (and its chips) cell by cell: each cell of the
// `N` columns read is written at its row's index, those columns sized ahead
// (for `expect` more rows, then in doubling steps), and at the end (also
// when a read throws) every column is cut or filled with 0 to the rows
// written, within the room reserved. Spares a capacity test and a call per
// cell.
template <std::size_t N>
class ColumnFill {
public:
    // `cols`: the columns of `bars` or `chips` the rows give, as long as all
    // the others; `dates`: whether the rows give dates too.
    ColumnFill(ind::Bars& bars, ind::Chips* chips, std::array<std::vector<float>*, N> cols, bool dates,
               std::size_t expect)
        : bars_(bars), chips_(chips), cols_(cols), dates_(dates), n_(bars.date.size()) {
        grow(n_ + std::max<std::size_t>(expect, 1));
    }
    ~ColumnFill() { even_out(bars_, chips_, n_); }
    ColumnFill(const ColumnFill&) = delete;
    ColumnFill& operator=(const ColumnFill&) = delete;

    // Makes room for the next row.
    void next_row() {
        if (n_ == room_) grow(2 * room_);
    }
    void set(std::size_t col, double v) { to_[col][n_] = static_cast<float>(v); }
    void set_date(int32_t d) { date_[n_] = d; }
    void end_row() { ++n_; }

private:
    void grow(std::size_t room) {
        // The other columns' room first: filling them at the end allocates nothing.
        even_out_room(room);
        room_ = room;
        for (std::size_t i = 0; i < N; ++i) {
            cols_[i]->resize(room_);
            to_[i] = cols_[i]->data();
        }
        if (dates_) {
            bars_.date.resize(room_);
            date_ = bars_.date.data();
        }
    }
    void even_out_room(std::size_t room) {
        bars_.reserve(room);
        if (chips_ != nullptr) chips_->reserve(room);
    }

    ind::Bars& bars_;
    ind::Chips* chips_;
    std::array<std::vector<float>*, N> cols_;
    const bool dates_;
    std::array<float*, N> to_{};
    int32_t* date_ = nullptr;
    std::size_t n_;
    std::size_t room_ = 0;
};

// Appends the rows of a day_rows() query, in the query's order (room made
// for `expect` of them); their dates as stored into `keys` when given.
void read_day_rows(db::NumberRows& r, ind::Bars& day, ind::Chips& chips, std::vector<std::string>* keys,
                   std::size_t expect = 64) {
    // In kDayNumbers order.
    ColumnFill<13> fill(
        day, &chips,
        {&day.open, &day.high, &day.low, &day.close, &day.change, &day.volume, &chips.f_diff, &chips.t_diff,
         &chips.s_diff, &chips.ts_today_qty, &chips.ch_today_qty, &chips.ts_ch_baln, &chips.f_total},
        true, expect);
    while (r.next()) {
        fill.next_row();
        const double* v = r.cells();
        const std::string_view key = r.text(0);
        if (keys != nullptr) keys->emplace_back(key);
        fill.set_date(date_number_of(key));
        for (std::size_t i = 0; i < 13; ++i) fill.set(i, v[i]);
        fill.end_row();
    }
}

// The day rows the daily items read: the recomputed day's slot and the 150
// before it. Rows older than these are read only by the weekly bars, which
// take their date, high, low and close (kWeekNumbers); their other columns
// stay 0. Their record's header is read only up to its fifth column, and
// three cells are read instead of thirteen.
constexpr int kFullDayRows = ind::rc_day_slots + 1;
constexpr const char* kWeekNumbers = "stk_h, stk_l, stk_c";

// Of those slots, the older ones are read by the daily items too only for
// their high, low and close (the averages, KD, W%R, MACD and BIAS): the
// other columns are read from slot 50 on (the margin, short and foreign
// holding marks), 142 - n (RSI of period n, the stored change), 151 - n
// (hostage volume of n days, the institutional net buying), 141 (the 10-day
// average volume) and the recomputed day (its open, volume and balances).
// The rows read whole: the slots from the oldest of these on. Without the
// weekly KD no older row is read, and the older slots are read whole too: a
// second statement for them would cost what their narrower rows save.
int whole_day_rows(const ind::RcParams& p) {
    if (!p.wkd) return kFullDayRows;
    const int oldest = std::max(0, std::min({50, 142 - p.rsi_n, 151 - p.hus_n}));
    return kFullDayRows - oldest;
}

// Appends the rows of the query "select stk_date, kWeekNumbers <rest>", in
// the query's order (their date and numbers come in one call; room made for
// `expect` of them).
void read_week_rows(db::Connection& c, const std::string& rest, const db::Params& p, ind::Bars& day, ind::Chips& chips,
                    std::size_t expect) {
    db::NumberRows r(c, db::NumberRows::Texts{"stk_date"}, kWeekNumbers, rest, p);
    ColumnFill<3> fill(day, &chips, {&day.high, &day.low, &day.close}, true, expect);
    while (r.next()) {
        fill.next_row();
        const double* v = r.cells();
        fill.set_date(date_number_of(r.text(0)));
        fill.set(0, v[0]);
        fill.set(1, v[1]);
        fill.set(2, v[2]);
        fill.end_row();
    }
}

// Appends the rows of `from` (and of its chips) to `to`.
void append_rows(const ind::Bars& from, const ind::Chips& from_chips, ind::Bars& to, ind::Chips& to_chips) {
    auto add = [](auto& t, const auto& f) { t.insert(t.end(), f.begin(), f.end()); };
    add(to.date, from.date);
    add(to.hhmm, from.hhmm);
    add(to.open, from.open);
    add(to.high, from.high);
    add(to.low, from.low);
    add(to.close, from.close);
    add(to.change, from.change);
    add(to.volume, from.volume);
    for (auto [t, f] : {std::pair{&to_chips.f_diff, &from_chips.f_diff},
                        {&to_chips.t_diff, &from_chips.t_diff},
                        {&to_chips.s_diff, &from_chips.s_diff},
                        {&to_chips.ts_today_qty, &from_chips.ts_today_qty},
                        {&to_chips.ch_today_qty, &from_chips.ch_today_qty},
                        {&to_chips.ts_ch_baln, &from_chips.ts_ch_baln},
                        {&to_chips.f_total, &from_chips.f_total}})
        add(*t, *f);
}

// The trading day `back` days before the newest day of `calendar` up to
// `date` (`before` false) or before it (true); empty when the calendar is not
// given or does not reach back so far.
std::string_view calendar_day_back(const std::vector<std::string>* calendar, std::string_view date, bool before,
                                   int back) {
    if (calendar == nullptr) return {};
    const auto it = before ? std::lower_bound(calendar->begin(), calendar->end(), date)
                           : std::upper_bound(calendar->begin(), calendar->end(), date);
    const std::ptrdiff_t at = (it - calendar->begin()) - 1 - back;
    return at < 0 ? std::string_view() : std::string_view((*calendar)[static_cast<std::size_t>(at)]);
}

// The where and order clauses of a read of the rows from the trading day
// `from` up to the date (`to` "<=") or before it ("<"), oldest first; its
// parameters are {from, date}. A share that traded on every trading day has
// the wanted number of rows there, and they are the newest ones (every row
// older than `from` is older than each of them), found without the walk back
// over the date index that newest_rows_sql() takes first; one with rows on
// other days has more (the oldest are dropped), and one that missed days, or
// a calendar that does not reach back so far, is read through
// newest_rows_sql().
std::string calendar_rows_sql(const std::string& table, const char* to, const char* order = "stk_date") {
    return "from " + table + " where stk_date >= ? and stk_date " + to + " ? order by " + order;
}

// The newest `limit` day rows of a share's table up to `date`, oldest first:
// the newest `whole` of them whole, the older ones with date, high, low and
// close. `calendar`: the run's trading days up to its last day, oldest
// first, or nullptr. Returns the number of rows read.
int load_days(db::Connection& user, const std::string& table, std::string_view date, int limit, int whole,
              const std::vector<std::string>* calendar, ShareData& s) {
    const int full = std::min(limit, whole);
    s.newest.clear();
    s.newest_chips.clear();
    s.newest_keys.clear();
    auto read_newest = [&](db::NumberRows& r) {
        read_day_rows(r, s.newest, s.newest_chips, &s.newest_keys, static_cast<std::size_t>(full));
    };
    const std::string_view from = calendar_day_back(calendar, date, false, full - 1);
    if (!from.empty()) {
        db::NumberRows r = day_rows(user, calendar_rows_sql(table, "<="), {from, date});
        read_newest(r);
    }
    if (s.newest.size() < full) {
        s.newest.clear();
        s.newest_chips.clear();
        s.newest_keys.clear();
        db::NumberRows r = day_rows(user, newest_rows_sql(table, "<=", "stk_date"), newest_rows_params(date, full));
        read_newest(r);
    }
    drop_oldest(s.newest.size() - full, s.newest, &s.newest_chips, &s.newest_keys);
    const std::string_view oldest = s.newest_keys.empty() ? std::string_view() : s.newest_keys.front();
    s.day.clear();
    s.chips.clear();
    if (s.newest.size() == full && limit > full) {
        const int older = limit - full;
        const std::string_view older_from = calendar_day_back(calendar, oldest, true, older - 1);
        if (!older_from.empty()) {
            read_week_rows(user, calendar_rows_sql(table, "<"), {older_from, oldest}, s.day, s.chips,
                           static_cast<std::size_t>(older));
        }
        if (s.day.size() < older) {
            s.day.clear();
            s.chips.clear();
            read_week_rows(user, newest_rows_sql(table, "<", "stk_date"), newest_rows_params(oldest, older), s.day,
                           s.chips, static_cast<std::size_t>(older));
        }
        drop_oldest(s.day.size() - older, s.day, &s.chips);
    }
    append_rows(s.newest, s.newest_chips, s.day, s.chips);
    return s.day.size();
}

// How many of the newest five-minute rows the minute KD of the checked
// periods reads. The KD of period n starts at 60-minute slot max(95 - 4n,
// f60 + n): with at least 5n + 6 complete 60-minute bars (12 rows each) it
// starts at 95 - 4n whatever the older rows hold, and its window, n - 1 bars
// before that, lies inside those bars for every period. Fewer rows than that
// in the table: all of them are read.
int minute_rows_needed(const ind::RcParams& p) {
    int n = 0;
    if (p.k15) n = std::max(n, p.k15_n);
    if (p.k30) n = std::max(n, p.k30_n);
    if (p.k60) n = std::max(n, p.k60_n);
    return std::min(kMinuteRows, 12 * (5 * n + 6));
}

// The five-minute columns the minute KD reads: high, low and close (the
// minute bars' open and volume, built from them too, are read by no item and
// stay 0). A read for a window of days takes the dates as well. Three cells a
// row are read faster one by one than through db::NumberRows.
constexpr const char* kMinuteColumns = "select stk_h, stk_l, stk_c ";
constexpr const char* kMinuteDatedColumns = "select stk_date, stk_h, stk_l, stk_c ";
constexpr const char* kMinuteOrder = "stk_date, stk_hhmm";

// Appends the five-minute rows of a query on kMinuteColumns, in the query's
// order, or on kMinuteDatedColumns with their dates into `keys` (room made
// for `expect` of them). The minute KD uses no date or time.
void read_minute_rows(db::Rows& r, ind::Bars& five, std::vector<std::string>* keys, std::size_t expect) {
    const int c = keys != nullptr ? 1 : 0;
    ColumnFill<3> fill(five, nullptr, {&five.high, &five.low, &five.close}, false, expect);
    while (r.next()) {
        fill.next_row();
        if (keys != nullptr) keys->emplace_back(r.text_view(0));
        fill.set(0, r.real(c));
        fill.set(1, r.real(c + 1));
        fill.set(2, r.real(c + 2));
        fill.end_row();
    }
}

// Appends the newest `limit` five-minute rows up to `date` (`before` false)
// or before it (true), or more of them, oldest first; their dates into `keys`
// when given. A trading day has a row in each of its slots, so the rows from
// the trading day that many days back are read first (`calendar`, as in
// calendar_day_back()). They are all that is wanted when they are as many,
// or when the table has no older row. Otherwise (days with slots missing, a
// calendar that does not reach back so far) the rows are read through
// newest_rows_sql(), whose subquery costs as much to prepare and to walk as
// the rows of several days.
void read_newest_minutes(db::Connection& minuate, const std::string& table, bool before, std::string_view date,
                         int limit, const std::vector<std::string>* calendar, ind::Bars& five,
                         std::vector<std::string>* keys) {
    const char* to = before ? "<" : "<=";
    const char* columns = keys != nullptr ? kMinuteDatedColumns : kMinuteColumns;
    const int days = (limit + common::kFiveMinuteSlots - 1) / common::kFiveMinuteSlots;
    const std::string_view from = calendar_day_back(calendar, date, before, days - 1);
    const std::size_t rows = five.size(), dated = keys != nullptr ? keys->size() : 0;
    if (!from.empty()) {
        {
            db::Rows r = minuate.query(columns + calendar_rows_sql(table, to, kMinuteOrder), {from, date});
            read_minute_rows(r, five, keys, static_cast<std::size_t>(limit));
        }
        const std::size_t read = five.size() - rows;
        if (read >= static_cast<std::size_t>(limit)) return;
        if (read > 0 && !minuate.query("select 1 from " + table + " where stk_date < ? limit 1", {from}).next()) return;
        five.resize(rows);
        if (keys != nullptr) keys->resize(dated);
    }
    db::Rows r = minuate.query(columns + newest_rows_sql(table, to, kMinuteOrder), newest_rows_params(date, limit));
    read_minute_rows(r, five, keys, static_cast<std::size_t>(limit));
}

// The newest `limit` five-minute rows up to `date`, oldest first.
void load_minutes(db::Connection& minuate, const std::string& table, std::string_view date, int limit,
                  const std::vector<std::string>* calendar, ShareData& s) {
    s.five.clear();
    read_newest_minutes(minuate, table, false, date, limit, calendar, s.five, nullptr);
    drop_oldest(s.five.size() - limit, s.five);
}

// The day rows read first for the weekly KD of period n.
int week_day_rows(int n) {
    const int needed = std::min(ind::rc_week_bars_max, 5 * n + 5);
    return std::max(ind::rc_day_slots + 1, (needed + 2) * 5 + 5);
}

// Rows of one share over a block of the run's days (day rows with their
// chips, or five-minute rows), with the rows before the block the
// calculations read, oldest first. Each day of the block is cut from them
// instead of being read again.
struct RowWindow {
    std::string first, last;        // the block of days
    std::vector<std::string> keys;  // stk_date of each row
    ind::Bars bars;
    ind::Chips chips;
    bool from_start = false;  // the table has no row older than these
    // A read of the window failed part way: the share's days are read one by
    // one instead (each read fails or not as a run over that day alone).
    bool given_up = false;

    bool covers(const std::string& date) const { return date >= first && date <= last; }

    // The newest `limit` rows up to `date` into `out` (and `chips_out`), as a
    // read of the table gives them; false when the window cannot tell (fewer
    // rows than asked for, and older ones in the table).
    bool cut(const std::string& date, int limit, ind::Bars& out, ind::Chips* chips_out) const {
        const int count = static_cast<int>(std::upper_bound(keys.begin(), keys.end(), date) - keys.begin());
        if (count < limit && !from_start) return false;
        const int a = std::max(0, count - limit);
        auto cut_one = [&](auto& to, const auto& from) { to.assign(from.begin() + a, from.begin() + count); };
        cut_one(out.date, bars.date);
        cut_one(out.hhmm, bars.hhmm);
        cut_one(out.open, bars.open);
        cut_one(out.high, bars.high);
        cut_one(out.low, bars.low);
        cut_one(out.close, bars.close);
        cut_one(out.change, bars.change);
        cut_one(out.volume, bars.volume);
        if (chips_out != nullptr) {
            for (auto [to, from] : {std::pair{&chips_out->f_diff, &chips.f_diff},
                                    {&chips_out->t_diff, &chips.t_diff},
                                    {&chips_out->s_diff, &chips.s_diff},
                                    {&chips_out->ts_today_qty, &chips.ts_today_qty},
                                    {&chips_out->ch_today_qty, &chips.ch_today_qty},
                                    {&chips_out->ts_ch_baln, &chips.ts_ch_baln},
                                    {&chips_out->f_total, &chips.f_total}})
                cut_one(*to, *from);
        }
        return true;
    }

    // Fills the window: `read_before()` appends the newest `back` rows or
    // more before the block (oldest first, newest_rows_sql()), then
    // `read_block()` the block's rows (oldest first). A read that throws
    // db::Error gives the window up: the rows read before it would pass for
    // the block's, and a day after the failing row would be cut from the
    // days before it.
    template <class ReadBefore, class ReadBlock>
    void fill(const std::string& block_first, const std::string& block_last, int back, const ReadBefore& read_before,
              const ReadBlock& read_block) {
        first.clear();
        last.clear();
        keys.clear();
        bars.clear();
        chips.clear();
        try {
            read_before();
            from_start = static_cast<int>(keys.size()) < back;
            drop_oldest(static_cast<int>(keys.size()) - back, bars, &chips, &keys);
            read_block();
        } catch (const db::Error&) {
            keys.clear();
            bars.clear();
            chips.clear();
            given_up = true;
            return;
        }
        first = block_first;
        last = block_last;
    }
};

// Days of a range run that one window covers.
constexpr int kWindowDays = 20;

// Weekly bars the weekly KD of period n reads: the newest min(250, 5n + 5)
// weeks, each complete. Loads the day rows (at least 151) and, when the
// loaded rows start inside a week whose earlier days were not read, reads
// further back. Returns the number of day rows loaded.
template <class LoadDays>
int load_days_with_weeks(const LoadDays& load_days, int n, ShareData& s) {
    const int needed = std::min(ind::rc_week_bars_max, 5 * n + 5);
    int limit = week_day_rows(n);
    for (;;) {
        const int rows = load_days(limit);
        const bool all_rows = rows < limit;
        ind::rc_build_week_bars(s.day, rows - 1, ind::rc_week_bars_max + 1, s.week);
        // The oldest week may lack its first days (not read), and a week past
        // the newest 250 is not kept.
        if (!all_rows || s.week.size() > ind::rc_week_bars_max) drop_oldest(1, s.week);
        if (all_rows || s.week.size() >= needed) return rows;
        limit *= 2;
    }
}

// The upsert of one wisescan row with a given set of written columns, prepared
// once per set.
class WisescanWriter {
public:
    explicit WisescanWriter(db::Connection& comb) : comb_(comb) {}

    void store(const std::string& code, std::string_view date, const std::vector<ind::RcCell>& cells) {
        std::string key;
        for (const ind::RcCell& c : cells) {
            key += c.column;
            key += ',';
        }
        auto it = statements_.find(key);
        if (it == statements_.end()) it = statements_.emplace(key, prepare(cells)).first;
        db::Params p;
        p.reserve(cells.size() + 2);
        p.emplace_back(code);
        p.emplace_back(date);
        for (const ind::RcCell& c : cells) {
            std::visit([&](const auto& v) { p.emplace_back(v); }, c.value);
        }
        it->second.run(p);
    }

private:
    db::Statement prepare(const std::vector<ind::RcCell>& cells) {
        std::string cols = "stk_no, stk_date", marks = "?, ?", sets;
        for (const ind::RcCell& c : cells) {
            const std::string name = db::quote_name(c.column);
            cols += ", " + name;
            marks += ", ?";
            if (!sets.empty()) sets += ", ";
            sets += name + " = excluded." + name;
        }
        std::string sql =
            "insert into wisescan (" + cols + ") values (" + marks + ") on conflict (stk_no, stk_date) do ";
        sql += sets.empty() ? "nothing" : "update set " + sets;
        return comb_.prepare(sql);
    }

    db::Connection& comb_;
    std::map<std::string, db::Statement> statements_;
};

// Loads one share's rows up to a day and runs the checked items on them. Given
// the run's days (more than one), a share's rows are read once for a block of
// them and each day is cut from those (RowWindow).
class ShareReader {
public:
    // `one_minute_read`: minuate.fan is read in one read transaction, begun
    // when it is opened and ended with the reader (a worker's reader, whose
    // user.fan connection is held the same way).
    // `calendar`: the trading days up to the run's last day, oldest first.
    explicit ShareReader(db::Connection& user, const std::vector<std::string>* run_days = nullptr,
                         const std::vector<std::string>* calendar = nullptr, bool one_minute_read = false)
        : user_(user), run_days_(run_days), calendar_(calendar), one_minute_read_(one_minute_read) {}

    ~ShareReader() {
        if (minuate_ && one_minute_read_) {
            try {
                minuate_->exec("rollback");
            } catch (const std::exception&) {
                // Nothing was written; the connection ends with its thread.
            }
        }
    }
    ShareReader(const ShareReader&) = delete;
    ShareReader& operator=(const ShareReader&) = delete;

    // The connection keeps the names of its tables (read at its first use).
    bool has_day_table(const std::string& code) const { return user_.table_exists(code); }

    // Whether a minute item found minuate.fan unopenable: the shares read
    // since got no minute values.
    bool minutes_missing() const { return minuate_tried_ && !minuate_; }

    // The row of the share on `date`, or nothing when the share has no day up
    // to it. Throws db::Error when a table cannot be read.
    std::optional<ind::RcRow> recompute(const std::string& code, const std::string& date, const ind::RcParams& p) {
        const std::string table = db::quote_name(code);
        const RowWindow* days = nullptr;
        if (sliding()) {
            RowWindow& w = day_windows_[code];
            if (!w.given_up && !w.covers(date)) {
                const int back = p.wkd ? week_day_rows(p.wkd_n) : ind::rc_day_slots + 1;
                const std::string last = block_last(date);
                w.fill(
                    date, last, back,
                    [&] {
                        db::NumberRows before =
                            day_rows(user_, newest_rows_sql(table, "<", "stk_date"), newest_rows_params(date, back));
                        read_day_rows(before, w.bars, w.chips, &w.keys);
                    },
                    [&] {
                        db::NumberRows block = day_rows(
                            user_, "from " + table + " where stk_date >= ? and stk_date <= ? order by stk_date",
                            {date, last});
                        read_day_rows(block, w.bars, w.chips, &w.keys);
                    });
            }
            if (!w.given_up) days = &w;
        }
        auto load = [&](int limit) {
            if (days != nullptr && days->cut(date, limit, s_.day, &s_.chips)) return s_.day.size();
            return load_days(user_, table, date, limit, whole_day_rows(p), calendar_, s_);
        };
        const int rows = p.wkd ? load_days_with_weeks(load, p.wkd_n, s_) : load(ind::rc_day_slots + 1);
        if (rows == 0) return std::nullopt;
        if (p.any_minute()) {
            s_.five.clear();
            if (db::Connection* m = minuate(); m != nullptr && m->table_exists(code)) {
                const int limit = minute_rows_needed(p);
                bool cut = false;
                if (sliding()) {
                    RowWindow& w = minute_windows_[code];
                    if (!w.given_up && !w.covers(date)) {
                        const std::string last = block_last(date);
                        w.fill(
                            date, last, limit,
                            [&] { read_newest_minutes(*m, table, true, date, limit, calendar_, w.bars, &w.keys); },
                            [&] {
                                db::Rows block =
                                    m->query(kMinuteDatedColumns + ("from " + table) +
                                                 " where stk_date >= ? and stk_date <= ? order by " + kMinuteOrder,
                                             {date, last});
                                read_minute_rows(block, w.bars, &w.keys, 64);
                            });
                    }
                    cut = !w.given_up && w.cut(date, limit, s_.five, nullptr);
                }
                if (!cut) load_minutes(*m, table, date, limit, calendar_, s_);
            }
            ind::rc_build_minute_bars(s_.five, s_.five.size() - 1, s_.minute);
        }
        ind::RcStock stock = ind::rc_stock(s_.day, &s_.chips, rows - 1);
        stock.week = p.wkd ? &s_.week : nullptr;
        stock.minute = p.any_minute() ? &s_.minute : nullptr;
        return ind::rc_recompute(stock, p);
    }

private:
    // minuate.fan, opened when a minute item first needs it; nullptr when it
    // cannot be opened (the minute items then give no value).
    db::Connection* minuate() {
        if (!minuate_tried_) {
            minuate_tried_ = true;
            try {
                minuate_.emplace(db::open_db(db::Database::minuate));
                if (one_minute_read_) minuate_->exec("begin");
            } catch (const std::exception&) {
                minuate_.reset();
            }
        }
        return minuate_ ? &*minuate_ : nullptr;
    }

    bool sliding() const { return run_days_ != nullptr && run_days_->size() > 1; }

    // The last of the run's days in the block that starts at `date`.
    std::string block_last(const std::string& date) const {
        auto it = std::lower_bound(run_days_->begin(), run_days_->end(), date);
        const auto left = std::distance(it, run_days_->end());
        return left == 0 ? date : *(it + std::min<std::ptrdiff_t>(left, kWindowDays) - 1);
    }

    db::Connection& user_;
    const std::vector<std::string>* run_days_;  // nullptr or one day: every day is read on its own
    const std::vector<std::string>* calendar_;
    std::map<std::string, RowWindow> day_windows_, minute_windows_;
    std::optional<db::Connection> minuate_;
    bool minuate_tried_ = false;
    bool one_minute_read_ = false;
    ShareData s_;  // buffers reused from share to share
};

// One alldata row of the run: a share on a day.
struct Task {
    const std::string* date = nullptr;
    std::string raw;   // stk_no as alldata holds it
    std::string code;  // trimmed
    bool fit = false;  // a code the run recomputes (four characters, a day table)
};

// A share recomputed on a worker, with the parameters it used.
struct Outcome {
    ind::RcParams params;
    std::optional<ind::RcRow> row;
};

// Recomputes a share; a table that cannot be read gives no row (the share is skipped).
std::optional<ind::RcRow> recompute_or_skip(ShareReader& reader, const Task& t, const ind::RcParams& p) {
    try {
        return reader.recompute(t.code, *t.date, p);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Worker threads that recompute the fit tasks ahead of the run, in task
// order, at most a window of tasks ahead of the one the run waits for. Over
// several days each share belongs to one worker (its rows are read once for
// a block of days); over one day the workers, and the run's own thread while
// it waits, take the next task as they come free. Each worker reads through
// connections of its own thread.
db::WorkerThreads& g_workers = db::WorkerThreads::make_kept(db::worker_count(kMaxRecomputeThreads), [] {
    db::warm_own_connection(db::Database::user);
    db::warm_own_connection(db::Database::minuate);
});

// Opens thread `owner`'s kept connection to `file` on a thread of its own,
// while the owner opens another (db::warm_kept_connection): a connection that
// is not open yet reads the schema of thousands of tables first. Nothing is
// opened when the owner holds one already; an empty `file`: nothing at all.
class OpenBeside {
public:
    explicit OpenBeside(std::filesystem::path file) : file_(std::move(file)) {
        if (!file_.empty())
            t_ = std::thread([owner = std::this_thread::get_id(), this] { db::warm_kept_connection(owner, file_); });
    }
    OpenBeside(const OpenBeside&) = delete;
    OpenBeside& operator=(const OpenBeside&) = delete;
    ~OpenBeside() {
        if (t_.joinable()) t_.join();
    }

private:
    const std::filesystem::path file_;
    std::thread t_;
};

// minuate.fan of the data folder when a minute item is checked, else empty.
std::filesystem::path minute_file_for(bool minutes) {
    if (!minutes || !db::folders().is_set()) return {};
    return db::folders().native_data_file(db::file_name(db::Database::minuate));
}

class ShareWorkers {
public:
    // Starts the workers, which open their connections (minuate.fan too when
    // `minutes`) while the run's thread reads the days and the tasks, and
    // wait for begin() before their first share.
    ShareWorkers(const std::vector<Task>& tasks, const std::vector<std::string>& days,
                 const std::vector<std::string>& calendar, int threads, bool minutes)
        : tasks_(tasks),
          days_(days),
          calendar_(calendar),
          minute_file_(minute_file_for(minutes)),
          window_(static_cast<std::size_t>(kAheadPerWorker * threads)),
          job_([this, threads](int i) { work(i, threads); }),
          pool_([this, threads] { pool().run(threads, job_); }) {}
    ShareWorkers(const ShareWorkers&) = delete;
    ShareWorkers& operator=(const ShareWorkers&) = delete;
    ~ShareWorkers() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        ahead_cv_.notify_all();
        pool_.join();
    }

    // The tasks and days are read: the workers begin, with these parameters.
    void begin(const ind::RcParams& p) {
        {
            std::lock_guard lock(m_);
            slots_.resize(tasks_.size());
            params_ = p;
            ready_ = true;
        }
        ahead_cv_.notify_all();
    }

    // The parameters for the tasks not begun yet.
    void set_params(const ind::RcParams& p) {
        std::lock_guard lock(m_);
        params_ = p;
    }

    // Waits for task i (a fit one) and hands over its outcome; nothing when no
    // worker could compute it (its connection to user.fan, or for a minute
    // item to minuate.fan, would not open). Over one day
    // the caller computes the next shares no worker has begun with `own`
    // meanwhile, as one more worker.
    std::optional<Outcome> take(std::size_t i, ShareReader& own) {
        std::unique_lock lock(m_);
        waiting_for_ = i;
        Slot& s = slots_[i];
        // Workers waiting for the window to move are woken every few shares,
        // and whenever the run is about to wait itself.
        if (blocked_ > 0 && (!s.done || i % kWakeStep == 0)) ahead_cv_.notify_all();
        while (!s.done) {
            const std::optional<std::size_t> j = days_.size() > 1 ? std::nullopt : next_task();
            if (!j) {
                done_cv_.wait(lock, [&] { return s.done; });
                break;
            }
            Outcome o{params_, {}};
            lock.unlock();
            o.row = recompute_or_skip(own, tasks_[*j], o.params);
            lock.lock();
            slots_[*j].outcome = std::move(o);
            slots_[*j].done = true;
        }
        return std::move(s.outcome);
    }

private:
    // How far the workers may run ahead of the run's own thread, in shares
    // per worker. The run's thread stores a share in a fraction of the time a
    // worker takes to compute one, but a busy system may hold it back for
    // milliseconds at a time: the window lets the workers go on meanwhile. A
    // change of the parameters recomputes at most the window's shares on the
    // run's own thread.
    static constexpr int kAheadPerWorker = 64;
    static constexpr std::size_t kWakeStep = 16;

    // The recomputation's worker threads, kept from run to run: a thread keeps
    // its connections (open_db), so the schema SQLite reads when a connection
    // first runs a statement (thousands of tables in user.fan and minuate.fan)
    // is read once per thread, not once per run.
    // Their connections to user.fan and minuate.fan are opened at start-up
    // (db::warm_kept_connections()), or at the start of a run that finds
    // them closed (OpeningAhead).
    static db::WorkerThreads& pool() { return g_workers; }

    struct Slot {
        bool done = false;
        std::optional<Outcome> outcome;
    };

    void work(int worker, int workers) {
        std::optional<db::Connection> user;
        std::optional<ShareReader> reader;
        {
            const OpenBeside minutes(minute_file_);
            try {
                user.emplace(db::open_db(db::Database::user));
                // One read transaction for all the worker's shares: no lock
                // traffic on the shared log index per share.
                user->exec("begin");
                reader.emplace(*user, &days_, &calendar_, true);
            } catch (const std::exception&) {
                // The run's own thread computes what the workers cannot.
            }
        }
        // The read transaction ends with the run: the connection stays with
        // the thread for the next run.
        struct EndRead {
            std::optional<db::Connection>& c;
            ~EndRead() {
                if (!c) return;
                try {
                    c->exec("rollback");
                } catch (const std::exception&) {
                    // Nothing was written.
                }
            }
        } end_read{user};
        std::unique_lock lock(m_);
        ahead_cv_.wait(lock, [&] { return ready_ || stop_; });
        if (stop_) return;
        // Over several days each share belongs to one worker, which reads its
        // rows once for a block of days; over one day the next share goes to
        // whichever worker is free, so that a worker the system holds back
        // delays no other.
        std::vector<std::size_t> mine;
        const bool own_shares = days_.size() > 1;
        if (own_shares) {
            const std::hash<std::string> hash;
            for (std::size_t i = 0; i < tasks_.size(); ++i) {
                if (tasks_[i].fit &&
                    hash(tasks_[i].code) % static_cast<std::size_t>(workers) == static_cast<std::size_t>(worker))
                    mine.push_back(i);
            }
        }
        std::size_t own = 0;
        for (;;) {
            std::size_t i = 0;
            if (own_shares) {
                if (own == mine.size()) return;
                i = mine[own++];
            } else {
                const std::optional<std::size_t> next = next_task();
                if (!next) return;
                i = *next;
            }
            while (!stop_ && i >= waiting_for_ + window_) {
                ++blocked_;
                ahead_cv_.wait(lock);
                --blocked_;
            }
            if (stop_) return;
            // A worker that could not open minuate.fan (an outside program
            // replacing it just then) leaves its shares to the run's own
            // thread, whose connection decides for every such share whether
            // the minute items have their rows.
            std::optional<Outcome> o;
            if (reader && !(params_.any_minute() && reader->minutes_missing())) {
                o.emplace(Outcome{params_, {}});
                lock.unlock();
                o->row = recompute_or_skip(*reader, tasks_[i], o->params);
                lock.lock();
                if (o->params.any_minute() && reader->minutes_missing()) o.reset();
            }
            slots_[i].outcome = std::move(o);
            slots_[i].done = true;
            if (i == waiting_for_) done_cv_.notify_all();
        }
    }

    // Over one day: the next fit task no one has begun, taken (under m_).
    std::optional<std::size_t> next_task() {
        while (next_ < tasks_.size() && !tasks_[next_].fit) ++next_;
        if (next_ == tasks_.size()) return std::nullopt;
        return next_++;
    }

    const std::vector<Task>& tasks_;            // filled by the run's thread before begin()
    const std::vector<std::string>& days_;      // likewise
    const std::vector<std::string>& calendar_;  // likewise
    const std::filesystem::path minute_file_;
    std::mutex m_;
    std::condition_variable done_cv_, ahead_cv_;
    std::vector<Slot> slots_;  // each task's outcome, once done
    ind::RcParams params_;
    std::size_t waiting_for_ = 0;  // the task the run waits for
    std::size_t next_ = 0;         // over one day: the next task no worker has taken
    const std::size_t window_;
    int blocked_ = 0;  // workers waiting for the run to catch up
    bool ready_ = false;
    bool stop_ = false;
    const std::function<void(int)> job_;
    std::thread pool_;  // hands the job to the worker threads and waits for them
};

int worker_count(int asked) {
    if (asked > 0) return std::min(asked, kMaxRecomputeThreads);
    return db::worker_count(kMaxRecomputeThreads);
}

// Marks the run as the program's active one for its lifetime.
class ActiveRun {
public:
    explicit ActiveRun(RecomputeRun* r, bool& running) : running_(running) {
        g_active = r;
        running_ = true;
    }
    ~ActiveRun() {
        g_active = nullptr;
        running_ = false;
    }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;

private:
    bool& running_;
};

// Hands the memory the run's threads freed back to the system when a run
// over several days ends. Such a run holds each worker's rows of a block of
// days (some hundred megabytes on a whole market); the allocator keeps what
// its threads free in heaps of their own, so without this the idle program
// would keep that size until it ends. After a run over one day there is
// little to hand back, and the pages would only be taken again by the next
// run.
struct FreedMemoryBack {
    bool wanted = false;
    FreedMemoryBack() = default;
    FreedMemoryBack(const FreedMemoryBack&) = delete;
    FreedMemoryBack& operator=(const FreedMemoryBack&) = delete;
    ~FreedMemoryBack() {
#ifdef __GLIBC__
        if (wanted) malloc_trim(0);
#endif
    }
};

// Ends the run's writes to comb.fan (`comb`, whose statements are gone):
// the log is written back into the file and emptied, so that nothing of it
// is read with a file that another program puts under the name later. When
// the file under the name is no longer the one written (a commit was
// refused, `replaced`, or the check at the end finds it so), the run ends
// `replaced`, and every connection of this program to the file written is
// closed before anything opens the file now under the name.
void end_writes(std::optional<db::Connection>& comb, std::optional<db::FileReplaced> replaced,
                RecomputeResult& result) {
    if (!replaced) {
        try {
            comb->check_file();
        } catch (const db::FileReplaced& e) {
            replaced = e;
        }
    }
    try {
        comb->empty_log();
    } catch (const db::FileReplaced& e) {
        if (!replaced) replaced = e;
    } catch (const std::exception&) {
        // The log stays until the last connection to the file closes, which
        // writes it back.
    }
    if (!replaced) return;
    const std::filesystem::path file = comb->file();
    comb.reset();
    db::close_connections_to(file);
    const std::string& name = replaced->name();
    result.end = RecomputeEnd::replaced;
    result.error = replaced->removed()
                       ? name + " 在重算中被其他程式刪除，重算已中止!!\n請將 " + name + " 放回資料夾後重新執行重算。"
                       : name + " 在重算中被其他程式換成另一個檔案，重算已中止!!\n重算的結果未寫入資料夾中現在的 " +
                             name + "；請確認該檔案後重新執行重算。";
}

}  // namespace

int read_recompute_days(db::Connection& user, const std::string& code, std::string_view date, int limit, int whole,
                        ind::Bars& day, ind::Chips& chips, const std::vector<std::string>* calendar) {
    ShareData s;
    const int rows = load_days(user, db::quote_name(code), date, limit, whole, calendar, s);
    day = std::move(s.day);
    chips = std::move(s.chips);
    return rows;
}

int recompute_whole_day_rows(const ind::RcParams& p) { return whole_day_rows(p); }

RecomputeRun* RecomputeRun::active() { return g_active; }

RecomputeResult RecomputeRun::run(std::string_view first, std::string_view last, const ind::RcOptions& options) {
    RecomputeResult result;
    if (running_) {
        result.end = RecomputeEnd::failed;
        result.error = "重算正在進行中!!";
        return result;
    }
    // Declared first: it runs after the workers have ended and their rows gone.
    FreedMemoryBack memory_back;
    ActiveRun active_guard(this, running_);
    stop_ = false;

    // The parameters of the first share; a refused reading later keeps these.
    // The options as last read: they are read again before each share and
    // parsed again only when they changed.
    ind::RcOptions options_read = read_options ? read_options() : options;
    const ind::RcParseResult start = ind::rc_parse_options(options_read);
    if (!start.ok()) {
        result.end = RecomputeEnd::bad_options;
        result.error = start.error->message;
        return result;
    }
    ind::RcParams params = start.params;
    const std::string first_key(first), last_key(last);
    std::vector<std::string> days, calendar;
    std::vector<Task> tasks;
    // The workers open their connections while this thread opens its own
    // (and its minuate.fan beside them) and reads the days and the tasks.
    const int workers = worker_count(threads);
    std::optional<ShareWorkers> ahead;
    if (workers > 1) ahead.emplace(tasks, days, calendar, workers, params.any_minute());
    const OpenBeside own_minutes(ahead ? minute_file_for(params.any_minute()) : std::filesystem::path());
    std::optional<db::Connection> comb, user;
    std::optional<ShareReader> reader;
    try {
        comb.emplace(db::open_db(db::Database::comb));
        user.emplace(db::open_db(db::Database::user));

        // The code range is tested on each row of the range's days ("+"
        // keeps SQLite from walking the key's index over the codes instead:
        // every row of alldata, when the range is one day of many).
        const auto count = comb->scalar(
            "select count(*) from alldata where stk_date >= ? and stk_date <= ?"
            " and +stk_no >= ? and +stk_no <= ?",
            {first_key, last_key, kRecomputeFirstCode, kRecomputeLastCode});
        result.total = count ? static_cast<int>(count->as_integer()) : 0;
        if (result.total == 0) {
            result.end = RecomputeEnd::no_data;
            return result;
        }

        reader.emplace(*user, &days, &calendar);
        if (!reader->has_day_table(kRecomputeCalendarTable)) {
            result.end = RecomputeEnd::no_calendar;
            return result;
        }
        db::Rows r = user->query(std::string("select stk_date from ") + db::quote_name(kRecomputeCalendarTable) +
                                     " where stk_date <= ? order by stk_date",
                                 {last_key});
        while (r.next()) {
            calendar.push_back(r.text(0));
            if (calendar.back() >= first_key) days.push_back(calendar.back());
        }
    } catch (const std::exception& e) {
        result.end = RecomputeEnd::failed;
        result.error = db::logged_message(e);
        return result;
    }
    memory_back.wanted = days.size() > 1;

    try {
        for (const std::string& date : days) {
            db::Rows r = comb->query(
                "select stk_no from alldata where stk_date = ? and stk_no >= ? and stk_no <= ?"
                " order by stk_no",
                {date, kRecomputeFirstCode, kRecomputeLastCode});
            while (r.next()) {
                Task t;
                t.date = &date;
                t.raw = r.text(0);
                t.code = common::trim(t.raw);
                t.fit = t.code.size() == 4 && db::is_valid_name(t.code) && reader->has_day_table(t.code);
                tasks.push_back(std::move(t));
            }
        }
    } catch (const std::exception& e) {
        result.end = RecomputeEnd::failed;
        result.error = db::logged_message(e);
        return result;
    }

    if (ahead) ahead->begin(params);
    std::optional<WisescanWriter> writer(std::in_place, *comb);
    std::optional<db::FileReplaced> replaced;
    try {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const Task& t = tasks[i];
            if (read_options) {
                ind::RcOptions now_read = read_options();
                if (!(now_read == options_read)) {
                    options_read = std::move(now_read);
                    const ind::RcParseResult now = ind::rc_parse_options(options_read);
                    if (now.ok() && !(now.params == params)) {
                        params = now.params;
                        if (ahead) ahead->set_params(params);
                    }
                }
            }
            std::optional<ind::RcRow> row;
            if (t.fit) {
                std::optional<Outcome> o;
                if (ahead) o = ahead->take(i, *reader);
                if (o && o->params == params) row = std::move(o->row);
                else row = recompute_or_skip(*reader, t, params);
            }
            if (row) {
                writer->store(t.code, *t.date, row->cells());
                ++result.stored;
            } else {
                ++result.skipped;
                result.skipped_codes.push_back(t.raw);
            }
            ++result.done;
            if (on_progress) on_progress(result.done, result.total);
            if (stop_) {
                result.end = RecomputeEnd::stopped;
                break;
            }
        }
    } catch (const db::FileReplaced& e) {
        replaced = e;
    } catch (const std::exception& e) {
        // A store that failed: the rows stored before it stay.
        result.end = RecomputeEnd::failed;
        result.error = db::logged_message(e);
    }
    writer.reset();
    end_writes(comb, replaced, result);
    return result;
}

}  // namespace data
