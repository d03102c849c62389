#include "chart/shell/stock_loader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "chart/shell/bar_dates.h"
#include "chart/shell/min_series.h"
#include "chart/trend/day_table.h"
#include "chart/trend/stock_rows.h"
#include "chart/trend/week_arrows.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "indicators/calendar_bars.h"
#include "indicators/period_bars.h"
#include "data/db/user_errors.h"

namespace chart {

namespace {

// Extra columns of the week and month bars: the trades, then (unless only
// the prices are built) the chip columns in their table order (flows summed,
// balances and holdings the last day's).
constexpr int kTradesExtra = 0;
constexpr int kChipExtras = 1;

int period_extra_count(DayColumns columns) {
    return columns == DayColumns::prices ? kChipExtras : kChipExtras + chip::filled;
}

std::vector<ind::ExtraRule> period_extra_rules(DayColumns columns) {
    std::vector<ind::ExtraRule> rules(static_cast<std::size_t>(period_extra_count(columns)), ind::ExtraRule::sum);
    if (columns != DayColumns::prices) {
        for (int c : {chip::ts_today_qty, chip::ch_today_qty, chip::f_total})
            rules[static_cast<std::size_t>(kChipExtras + c)] = ind::ExtraRule::last;
    }
    return rules;
}

float single(double v) { return static_cast<float>(v); }

std::string fail_message(std::string_view code, std::string_view reason) {
    return "無法載入股票 " + std::string(code) + "：" + std::string(reason) + "!!";
}

// Runs a read of the stock `shown`; what fails comes out as a StockLoadError
// with the message for the user.
template <class Read>
void read_for_user(std::string_view shown, Read read) {
    try {
        read();
    } catch (const StockLoadError& e) {
        throw StockLoadError(fail_message(shown, e.what()));
    } catch (const db::Error& e) {
        // The file, what is wrong with it and what to do; SQLite's text to the log.
        throw StockLoadError("無法載入股票 " + std::string(shown) + "!!\n" + db::logged_message(e));
    } catch (const std::invalid_argument& e) {
        // A library's own English goes to the log.
        if (!common::in_own_words(e.what())) common::log_failure(e);
        throw StockLoadError(fail_message(
            shown, common::in_own_words(e.what()) ? std::string("資料內容錯誤 (") + e.what() + ")" : "資料內容錯誤"));
    }
}

// The numbers of the date keys of rows in date order. A key is parsed in
// full when its year and month differ from the row before; the week key is
// worked out when a day falls outside the week of the day before (weeks run
// Sunday to Saturday and end at the year's end).
class DateKeys {
public:
    struct Day {
        int number = 0;  // date_number
        int week = 0;    // calendar_week_key
        int month = 0;   // month_number
    };

    // False for a key that is no valid date.
    bool read(std::string_view key, Day& out) {
        if (key.size() != 6) return false;
        std::uint32_t head = 0;  // the year and month characters
        std::memcpy(&head, key.data(), sizeof head);
        int day = 0;
        if (month_days_ > 0 && head == year_month_ && digit(key[4]) && digit(key[5])) {
            day = (key[4] - '0') * 10 + (key[5] - '0');
            if (day < 1 || day > month_days_) return false;
        } else {
            const auto date = common::date_from_key(key);
            if (!date) return false;
            year_month_ = head;
            month_days_ = common::days_in_month(date->year, date->month);
            month_first_ = common::day_serial(common::Date{date->year, date->month, 1});
            if (date->year != year_) {
                year_ = date->year;
                year_first_ = common::day_serial(common::Date{year_, 1, 1});
                year_last_ = common::day_serial(common::Date{year_, 12, 31});
            }
            month_ = common::month_number(*date);
            day = date->day;
        }
        out.number = month_ * 100 + day;
        out.month = month_;
        const int serial = month_first_ + day - 1;
        if (serial < week_first_ || serial > week_last_) {
            // Weeks of the year counted from the one of 1 January, as
            // ind::calendar_week_key() counts them.
            const int since_sunday = days_since_sunday(serial);
            week_ = year_ * 100 + (serial - year_first_ + days_since_sunday(year_first_)) / 7 + 1;
            week_first_ = std::max(serial - since_sunday, year_first_);
            week_last_ = std::min(serial - since_sunday + 6, year_last_);
        }
        out.week = week_;
        return true;
    }

private:
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // Day 0 (30 Dec 1899) was a Saturday.
    static int days_since_sunday(int serial) {
        const int r = (serial + 6) % 7;
        return r < 0 ? r + 7 : r;
    }

    std::uint32_t year_month_ = 0;
    int month_days_ = 0;  // 0: no month read yet
    int month_first_ = 0;
    int year_ = 0;
    int year_first_ = 0;  // serials of 1 January and 31 December
    int year_last_ = 0;
    int month_ = 0;
    int week_ = 0;
    int week_first_ = 1;
    int week_last_ = 0;  // serials of the week's days of this year
};

// The day bars as they are built, column by column: more rows than the
// table keeps, so that a longer history drops its oldest rows a batch at a
// time (kDayRowsHeld of them at most, at least the newest kMaxDays).
constexpr int kDayRowsHeld = kMaxDays + kMaxDays / 4;

struct DayColumnsHeld {
    std::unique_ptr<float[]> cells{new float[static_cast<std::size_t>(kDayRowsHeld) * kDayCols]};
    int rows = 0;   // held
    int added = 0;  // rows added since the start (more than held once the oldest were dropped)

    // The place of column c in the row being added.
    float* next_row() {
        if (rows == kDayRowsHeld) {
            const int drop = kDayRowsHeld - kMaxDays;
            for (int c = 0; c < kDayCols; ++c) {
                float* column = cells.get() + static_cast<std::size_t>(c) * kDayRowsHeld;
                std::copy(column + drop, column + rows, column);
            }
            rows -= drop;
        }
        ++added;
        return cells.get() + rows++;
    }
    static float& at(float* row, int c) { return row[static_cast<std::ptrdiff_t>(c) * kDayRowsHeld]; }
    // The newest `keep` rows of column c.
    const float* newest(int c, int keep) const {
        return cells.get() + static_cast<std::size_t>(c) * kDayRowsHeld + (rows - keep);
    }
};

// The day bars' cells of the last builder, kept for the next one: a load
// then writes into pages the process holds, where fresh cells came from the
// heap, whose freed pages the program gives back after a window opens, one
// page fault at a time.
struct SpareDayColumns {
    std::mutex m;
    std::unique_ptr<DayColumnsHeld> held;
};
SpareDayColumns& spare_day_columns() {
    static auto* s = new SpareDayColumns;  // outlives the builders of the statics
    return *s;
}

std::unique_ptr<DayColumnsHeld> take_day_columns() {
    SpareDayColumns& s = spare_day_columns();
    std::unique_lock lock(s.m);
    std::unique_ptr<DayColumnsHeld> days = std::move(s.held);
    lock.unlock();
    if (!days) return std::make_unique<DayColumnsHeld>();
    days->rows = days->added = 0;
    return days;
}

void keep_day_columns(std::unique_ptr<DayColumnsHeld> days) {
    SpareDayColumns& s = spare_day_columns();
    const std::lock_guard lock(s.m);
    s.held = std::move(days);
}
}  // namespace

struct SeriesBuilder::Impl {
    explicit Impl(DayColumns c, std::unique_ptr<DayColumnsHeld> held = {})
        : columns(c),
          days(std::move(held)),
          weeks(ind::NoTradeDay::flat_at_previous_close, period_extra_rules(c)),
          months(ind::NoTradeDay::flat_at_previous_close, period_extra_rules(c)) {
        if (c != DayColumns::chips && !days) days = take_day_columns();
        // Ten years of bars before a column grows.
        weeks.reserve(kWeeksReserved);
        months.reserve(kMonthsReserved);
        if (c != DayColumns::chips) trend_weeks.reserve(kWeeksReserved);
    }
    ~Impl() {
        if (days) keep_day_columns(std::move(days));
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    static constexpr std::size_t kWeeksReserved = 530;
    static constexpr std::size_t kMonthsReserved = 121;
    DayColumns columns;
    std::unique_ptr<DayColumnsHeld> days;  // none for the chips
    float last_close = 0;                  // of the last day bar
    ind::PeriodBarsByKeyChange weeks;
    ind::PeriodBarsByKeyChange months;
    // The weekly trend arrows' weeks: highs and lows from the rows' own.
    ind::PeriodBarsByKeyChange trend_weeks{ind::NoTradeDay::as_stored};
    bool started = false;
    int last_day = 0;
    char last_key[6] = {};  // the last row's date key (a valid key has six characters)
    DateKeys keys;
    std::string empty_cell;  // the first empty cell read as no data: "<date> 的 <column>"
};

SeriesBuilder::SeriesBuilder(DayColumns columns) : d_(std::make_unique<Impl>(columns)) {}

SeriesBuilder::~SeriesBuilder() = default;

void SeriesBuilder::clear() {
    std::unique_ptr<DayColumnsHeld> days = std::move(d_->days);
    if (days) days->rows = days->added = 0;
    d_ = std::make_unique<Impl>(d_->columns, std::move(days));
}

DayColumns SeriesBuilder::columns() const { return d_->columns; }

int SeriesBuilder::last_day() const { return d_->last_day; }

void SeriesBuilder::note_empty_cell(std::string_view stk_date, std::string_view column) {
    if (d_->empty_cell.empty()) d_->empty_cell = std::string(stk_date) + " 的 " + std::string(column);
}

void SeriesBuilder::add(const DayRow& r) {
    Impl& s = *d_;
    DateKeys::Day day;
    if (!s.keys.read(r.stk_date, day)) throw StockLoadError("資料日期錯誤 \"" + std::string(r.stk_date) + "\"");
    const int day_no = day.number;
    s.started = true;
    s.last_day = day_no;

    const ind::DayPrices prices{r.stk_o, r.stk_h, r.stk_l, r.stk_c, r.stk_qty};
    const double trades = r.stk_num ? *r.stk_num : 1.0;
    std::array<double, kChipExtras + chip::filled> extras;
    extras[kTradesExtra] = trades;
    if (s.columns != DayColumns::prices) {
        extras = {trades,    r.f_diff, r.t_diff, r.s_diff,  r.m_diff, r.ts_today_qty, r.ch_today_qty, r.ts_ch_baln,
                  r.f_total, r.b_buy,  r.n_buy,  r.out_qty, r.b_sale, r.n_sale,       r.in_qty};
    }
    const std::span<const double> taken(extras.data(), static_cast<std::size_t>(period_extra_count(s.columns)));
    s.weeks.add(day.week, day_no, prices, taken);
    s.months.add(day.month, day.month, prices, taken);
    std::memcpy(s.last_key, r.stk_date.data(), sizeof s.last_key);
    if (s.columns == DayColumns::chips) return;
    s.trend_weeks.add(day.week, day_no, prices);

    const ind::DayBarPrices p = ind::flat_at_previous_close(prices, s.last_close);
    DayColumnsHeld& days = *s.days;
    float* b = days.next_row();
    days.at(b, col::date) = static_cast<float>(day_no);
    days.at(b, col::open) = p.open;
    days.at(b, col::high) = p.high;
    days.at(b, col::low) = p.low;
    days.at(b, col::close) = p.close;
    days.at(b, col::change) = single(r.stk_diff);
    const float mark = single(r.ts_ch_baln + 1);
    days.at(b, col::mark) = r.ex_rights ? -mark : mark;
    days.at(b, col::volume) = single(r.stk_qty);
    days.at(b, col::trades) = single(trades);
    s.last_close = p.close;
}

void SeriesBuilder::finish(StockLoad& out) {
    Impl& s = *d_;
    if (!s.started) throw StockLoadError("沒有日資料");
    s.weeks.finish();
    s.months.finish();

    std::vector<std::string> cut;
    auto copy_days = [&] {
        const DayColumnsHeld& days = *s.days;
        const int keep = std::min(days.added, kMaxDays);
        if (keep < days.added) cut.push_back("日線 " + std::to_string(keep) + " 根");
        for (int c = 0; c < kDayCols; ++c) {
            float* dst = out.day_series.write_col(c, keep + 1);
            dst[0] = 0;
            std::copy_n(days.newest(c, keep), keep, dst + 1);
        }
        out.day_count = keep;
    };
    // Rows 1..keep of a table from the newest `keep` values of a column.
    auto copy_column = [](Series& table, int c, const auto& values, int keep) {
        float* dst = table.write_col(c, keep + 1);
        const std::size_t from = values.size() - static_cast<std::size_t>(keep);
        for (int i = 0; i < keep; ++i) dst[i + 1] = static_cast<float>(values[from + static_cast<std::size_t>(i)]);
    };
    // The dates of the bars go into the price table whatever the columns:
    // they say which bars the chips belong to.
    auto copy_periods = [&](const ind::PeriodBarsByKeyChange& built, int capacity, Series& prices, Series& chips,
                            int& count, const char* what) {
        const ind::Bars& bars = built.bars();
        const int n = bars.size();
        const int keep = std::min(n, capacity);
        if (keep < n) cut.push_back(std::string(what) + " " + std::to_string(keep) + " 根");
        count = keep;
        copy_column(prices, col::date, bars.date, keep);
        if (s.columns != DayColumns::prices) {
            for (int c = 0; c < chip::filled; ++c) copy_column(chips, c, built.extra(kChipExtras + c), keep);
        }
        if (s.columns == DayColumns::chips) return;
        copy_column(prices, col::open, bars.open, keep);
        copy_column(prices, col::high, bars.high, keep);
        copy_column(prices, col::low, bars.low, keep);
        copy_column(prices, col::close, bars.close, keep);
        copy_column(prices, col::change, bars.change, keep);
        std::fill_n(prices.write_col(col::mark, keep + 1) + 1, keep, 0.0f);
        copy_column(prices, col::volume, bars.volume, keep);
        copy_column(prices, col::trades, built.extra(kTradesExtra), keep);
    };
    if (s.columns != DayColumns::chips) {
        copy_days();
        s.trend_weeks.finish();
        out.trend_week_count = newest_trend_weeks(s.trend_weeks.bars(), out.trend_week_bars);
    }
    copy_periods(s.weeks, kMaxWeeks, out.week_series, out.week_chip_series, out.week_count, "週線");
    copy_periods(s.months, kMaxMonths, out.month_series, out.month_chip_series, out.month_count, "月線");
    out.last_bar_date.assign(s.last_key, sizeof s.last_key);
    out.empty_cell_notice.clear();
    if (!s.empty_cell.empty()) out.empty_cell_notice = "資料欄位沒有數值（" + s.empty_cell + "），以無資料計";
    out.load_notice.clear();
    if (!cut.empty()) {
        out.load_notice = "資料超過圖表容量，只顯示最近的";
        for (std::size_t i = 0; i < cut.size(); ++i) out.load_notice += (i ? "、" : "") + cut[i];
    }
}

std::string code_of_stock(std::string_view cur_stk) { return common::stock_code_of(cur_stk); }

bool is_stock_code(std::string_view code) {
    if (code.size() < 3 || code.size() > 4) return false;
    return std::all_of(code.begin(), code.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

namespace {

// The cells of a day row that must hold numbers, by the columns read: the
// prices and the balance of the mark, then the chip columns (the balance is
// one of them too).
struct NumberColumn {
    const char* name;
    double DayRow::*cell;
};
constexpr NumberColumn kPriceNumbers[] = {{"stk_o", &DayRow::stk_o},          {"stk_h", &DayRow::stk_h},
                                          {"stk_l", &DayRow::stk_l},          {"stk_c", &DayRow::stk_c},
                                          {"stk_diff", &DayRow::stk_diff},    {"stk_qty", &DayRow::stk_qty},
                                          {"ts_ch_baln", &DayRow::ts_ch_baln}};
constexpr NumberColumn kChipNumbers[] = {{"f_diff", &DayRow::f_diff},
                                         {"t_diff", &DayRow::t_diff},
                                         {"s_diff", &DayRow::s_diff},
                                         {"m_diff", &DayRow::m_diff},
                                         {"ts_today_qty", &DayRow::ts_today_qty},
                                         {"ch_today_qty", &DayRow::ch_today_qty},
                                         {"f_total", &DayRow::f_total},
                                         {"b_buy", &DayRow::b_buy},
                                         {"b_sale", &DayRow::b_sale},
                                         {"n_buy", &DayRow::n_buy},
                                         {"n_sale", &DayRow::n_sale},
                                         {"out_qty", &DayRow::out_qty},
                                         {"in_qty", &DayRow::in_qty}};

// What read_day_rows() reads for one kind of builder: the text columns (the
// date, and with the prices the mark) and the number cells (with the prices
// the trades first, which may be empty).
struct DayQuery {
    std::string texts;
    std::string numbers;             // comma separated
    std::vector<std::string> names;  // of the number cells, in order
    std::vector<double DayRow::*> cells;
    int optional = 0;  // the leading number cells that may be null
    // The cells from `optional` on that must hold numbers (the prices and
    // the volume); an empty one after them reads as 0, no data.
    int required = 0;
};

DayQuery make_day_query(DayColumns columns) {
    DayQuery q;
    q.texts = columns == DayColumns::chips ? "stk_date" : "stk_date, stk_mark";
    if (columns != DayColumns::chips) {
        q.numbers = "stk_num";
        q.names.emplace_back("stk_num");
        q.optional = 1;
    }
    auto take = [&](const NumberColumn& c) {
        q.numbers += (q.numbers.empty() ? "" : ", ") + std::string(c.name);
        q.names.emplace_back(c.name);
        q.cells.push_back(c.cell);
    };
    if (columns != DayColumns::chips) {
        for (const NumberColumn& c : kPriceNumbers) take(c);
        q.required = static_cast<int>(std::size(kPriceNumbers)) - 1;  // all but ts_ch_baln
    } else {
        take(kPriceNumbers[std::size(kPriceNumbers) - 1]);  // ts_ch_baln
    }
    if (columns != DayColumns::prices) {
        for (const NumberColumn& c : kChipNumbers) take(c);
    }
    return q;
}

const DayQuery& day_query(DayColumns columns) {
    static const DayQuery all = make_day_query(DayColumns::all);
    static const DayQuery prices = make_day_query(DayColumns::prices);
    static const DayQuery chips = make_day_query(DayColumns::chips);
    switch (columns) {
    case DayColumns::prices: return prices;
    case DayColumns::chips: return chips;
    case DayColumns::all: break;
    }
    return all;
}

void write_today_bar(db::Connection& user, const std::string& code, const std::array<float, 8>& t) {
    const std::string key = key_of_day_number(t[0]);
    db::upsert_day_row(
        user, code, key,
        {{"stk_o", t[1]}, {"stk_h", t[2]}, {"stk_l", t[3]}, {"stk_c", t[4]}, {"stk_diff", t[5]}, {"stk_qty", t[7]}});
}

// A number for a caption: its general text, or nothing when the row holds none.
std::string caption_number(const db::Rows& rows, int index) {
    return rows.is_null(index) ? std::string() : common::number_text(rows.real(index));
}

void read_comb(const std::string& code, StockLoad& out) {
    auto comb = db::open_db(db::Database::comb);
    db::ReadTransaction reads(comb);

    out.pres_count = 0;
    {
        auto rows = comb.query_kept("select price, wt, f_hold, t_hold, s_hold from pres where stk_no = ?", {code});
        while (rows.next() && out.pres_count < kMaxPresLevels) {
            const int k = ++out.pres_count;
            for (int c = 0; c < 5; ++c) out.pres_levels(k, c) = single(rows.real(c));
            out.pres_levels(k, pres_col::hold_sum) = single(rows.real(2) + rows.real(3) + rows.real(4));
        }
    }
    {
        auto rows = comb.query_kept("select fd1 from profile where stk_no = ?", {code});
        const std::string capital = rows.next() ? caption_number(rows, 0) : "0";
        out.stk_num = "個股股本: " + capital + "億";
    }
    {
        const std::string key = key_of_day_number(std::as_const(out).day_series(out.day_count, col::date));
        auto rows =
            comb.query_kept("select stk_brate, f_rate from alldata where stk_no = ? and stk_date = ?", {code, key});
        if (rows.next()) {
            out.eps = "本益比值: " + caption_number(rows, 0);
            out.f_rate = "外資持股: " + caption_number(rows, 1) + "%";
        } else {
            out.eps = "本益比值:";
            out.f_rate = "外資持股:";
        }
    }
    {
        // Several rows of one stock: the newest is shown.
        auto rows = comb.query_kept("select stk_val, stk_ern from wise where stk_no = ? order by stk_date desc limit 1",
                                    {code});
        if (rows.next()) {
            out.net_val = "每股淨值: " + caption_number(rows, 0) + "元";
            out.ips = "每股盈餘: " + caption_number(rows, 1);
        } else {
            out.net_val = "每股淨值:";
            out.ips = "每股盈餘:";
        }
    }
    {
        auto rows = comb.query_kept("select market from stkname where stk_no = ?", {code});
        if (rows.next()) {
            const auto market = rows.is_null(0) ? 0 : rows.integer(0);
            out.mon_incm = market == 1 ? "上市／櫃: 上市" : market == 2 ? "上市／櫃: 上櫃" : "上市／櫃: ";
        } else {
            out.mon_incm.reset();
        }
    }
}

}  // namespace

namespace {

// The rows are read from day.next() on, first to last (`in_table_order`: only
// those dated after "800101", and only while they come in date order).
// Stops at a row that came out of date order, or at a row met in the table's
// order that refuses the load (it may not be the first such row in date order).
enum class RowsRead { all, out_of_order, refused };

// The newest rows of the pass for the drawings (stock_rows.h): the cells of
// the builder's own columns that their rows take, kept for the last
// kHeldStockRows rows the builder took; the second statement reads the
// other columns of those rows only (held_stock_rows()). A pass in the
// table's order counts the rows up to 800101 it meets.
struct HeldTail {
    struct Day {
        char key[6] = {};
        int date = 0;
    };
    explicit HeldTail(const StockRowCells& row_cells, std::size_t own_count) {
        for (std::size_t c = 0; c < row_cells.at.size(); ++c) {
            if (row_cells.at[c] < 0 || static_cast<std::size_t>(row_cells.at[c]) >= own_count) continue;
            columns.push_back(static_cast<int>(c));
            own.push_back(row_cells.at[c]);
        }
        days.resize(kHeldStockRows);
        cells.resize(static_cast<std::size_t>(kHeldStockRows) * own.size());
    }
    void add(std::string_view key, int date, const double* v) {
        const std::size_t at = static_cast<std::size_t>(count % kHeldStockRows);
        Day& d = days[at];
        key.copy(d.key, sizeof d.key);
        d.date = date;
        double* out = cells.data() + at * own.size();
        for (std::size_t i = 0; i < own.size(); ++i) out[i] = v[own[i]];
        ++count;
    }
    void clear() { count = 0, early = 0; }
    std::size_t held() const { return static_cast<std::size_t>(std::min<std::int64_t>(count, kHeldStockRows)); }
    // Held row k, oldest first.
    std::size_t slot(std::size_t k) const {
        return static_cast<std::size_t>((count - static_cast<std::int64_t>(held()) + static_cast<std::int64_t>(k)) %
                                        kHeldStockRows);
    }

    std::vector<int> columns;   // the row's columns taken from the builder's cells
    std::vector<int> own;       // the builder's cell of each
    std::vector<Day> days;      // kHeldStockRows, a ring
    std::vector<double> cells;  // own.size() a row, a ring
    std::int64_t count = 0;     // rows the builder took
    int early = 0;              // rows up to 800101 met in the table's order
};

// A key of six characters as a number that sorts as the text does.
std::uint64_t key_order(std::string_view key) {
    std::uint32_t head = 0;
    std::uint16_t tail = 0;
    std::memcpy(&head, key.data(), sizeof head);
    std::memcpy(&tail, key.data() + sizeof head, sizeof tail);
    if constexpr (std::endian::native == std::endian::little) {
        head = __builtin_bswap32(head);
        tail = __builtin_bswap16(tail);
    }
    return std::uint64_t{head} << 16 | tail;
}

// What add_day_rows() takes from the rows besides the builder's cells: the
// newest rows' cells (`tail`), or the drawings' rows from the same query
// row (`cells` names their cells: `rows` the builder's rows, `early` those
// up to 800101 in the table's order); in the table's order the rows met and
// the date of the last row, carried from one statement to the next.
struct RowTake {
    HeldTail* tail = nullptr;
    const StockRowCells* cells = nullptr;
    std::vector<StockRow>* rows = nullptr;
    std::vector<StockRow>* early = nullptr;
    int seen = 0;
    std::uint64_t last = key_order("800101");
};

RowsRead add_day_rows(db::NumberRows& day, const DayQuery& q, SeriesBuilder& builder, bool in_table_order,
                      RowTake& take) {
    static const std::uint64_t oldest = key_order("800101");
    const std::size_t n = q.cells.size();
    DayRow r;
    const auto take_early = [&] {
        if (take.early)
            add_stock_row(*take.early, r.stk_date, common::date_number_from_key(r.stk_date).value_or(0), day,
                          *take.cells);
        if (take.tail) ++take.tail->early;
    };
    while (day.next()) {
        r.stk_date = day.text(0);
        if (in_table_order) {
            ++take.seen;
            if (!day.is_text(0)) return RowsRead::out_of_order;  // a number or blob sorts apart
            if (r.stk_date.size() != 6) {
                if (r.stk_date > "800101") return RowsRead::refused;  // no date key
                take_early();
                continue;
            }
            const std::uint64_t order = key_order(r.stk_date);
            if (order <= oldest) {
                take_early();
                continue;
            }
            if (order <= take.last) return RowsRead::out_of_order;
            take.last = order;
        }
        const double* v = day.cells();
        if (q.optional > 0) {
            const std::string_view mark = day.text(1);
            r.ex_rights = mark.size() == 1 && mark[0] == 'X';
            r.stk_num.reset();
            if (!day.is_null(0)) r.stk_num = v[0];
        }
        const int own = q.optional + static_cast<int>(n);
        if (day.null_at() >= 0 && day.null_at() < own) {
            for (int i = q.optional; i < own; ++i) {
                if (!day.is_null(i)) continue;
                // A chip cell or the day-trade volume no source filled: no
                // data (it reads 0), named once for the load.
                if (i >= q.optional + q.required) {
                    builder.note_empty_cell(r.stk_date, day.number_name(i));
                    continue;
                }
                if (in_table_order) return RowsRead::refused;
                throw StockLoadError("資料內容錯誤（" + std::string(r.stk_date) + " 的 " + day.number_name(i) +
                                     " 沒有數值）");
            }
        }
        for (std::size_t i = 0; i < n; ++i) r.*q.cells[i] = v[q.optional + static_cast<int>(i)];
        if (in_table_order) {
            try {
                builder.add(r);
            } catch (const StockLoadError&) {
                return RowsRead::refused;
            }
        } else {
            builder.add(r);
        }
        if (take.tail) take.tail->add(r.stk_date, builder.last_day(), v);
        if (take.rows) add_stock_row(*take.rows, r.stk_date, builder.last_day(), day, *take.cells);
    }
    return RowsRead::all;
}

// The codes whose day tables came out of date order in a read (days filled
// in later): they are read through the date index from then on, so that such
// a table is not read twice at every load.
class UnorderedTables {
public:
    bool has(const std::string& code) {
        const std::lock_guard lock(mutex_);
        return codes_.count(code) > 0;
    }
    void add(const std::string& code) {
        const std::lock_guard lock(mutex_);
        codes_.insert(code);
    }

private:
    std::mutex mutex_;
    std::unordered_set<std::string> codes_;
};

UnorderedTables& unordered_tables() {
    static UnorderedTables tables;
    return tables;
}

}  // namespace

namespace {

// read_day_rows(), and with `tail` the newest rows' cells for the drawings
// (a whole table only). Whether the rows were read in the table's order.
bool read_rows(db::Connection& user, const std::string& code, SeriesBuilder& builder, const std::string& from_key,
               const std::string& to_key, HeldTail* tail) {
    const DayQuery& q = day_query(builder.columns());
    const db::NumberRows::Texts texts{q.texts};
    // A whole table is read in its own order when that is the date order (the
    // rows are written day after day), which spares a look-up through the date
    // index for each row; otherwise through the index, in date order.
    if (from_key.empty() && to_key.empty() && !unordered_tables().has(code)) {
        const std::string from = "from " + db::quote_name(code) + " not indexed";
        db::NumberRows day(user, texts, q.numbers, db::NumberRows::TableOrder{from, {}});
        RowTake take{tail};
        const RowsRead read = add_day_rows(day, q, builder, true, take);
        if (read == RowsRead::all) return true;
        if (read == RowsRead::out_of_order) unordered_tables().add(code);
        builder.clear();
        if (tail) tail->clear();
    }
    std::string rest = "from " + db::quote_name(code) + " where stk_date > '800101'";
    db::Params params;
    if (!from_key.empty()) {
        rest += " and stk_date >= ?";
        params.emplace_back(from_key);
    }
    if (!to_key.empty()) {
        rest += " and stk_date <= ?";
        params.emplace_back(to_key);
    }
    rest += " order by stk_date";
    db::NumberRows day(user, texts, q.numbers, rest, params);
    RowTake take{tail};
    add_day_rows(day, q, builder, false, take);
    return false;
}

// The drawings' rows of the rows `tail` holds: their other columns read in
// a second statement over those rows only (in the table's order from the
// oldest one's row on when the pass went in that order, else from its date
// on), the builder's cells from the tail.
std::vector<StockRow> held_stock_rows(db::Connection& user, const std::string& code, const HeldTail& tail,
                                      const StockRowCells& cells, std::size_t own_count, bool by_rowid) {
    std::vector<StockRow> out;
    const std::size_t held = tail.held();
    if (held == 0) return out;
    out.reserve(held);
    std::array<double, kStockRowColumns> values{};
    // The row of held row k from its tail cells (and the second statement's).
    const auto add = [&](std::size_t k, const db::NumberRows* q) {
        const std::size_t at = tail.slot(k);
        const HeldTail::Day& d = tail.days[at];
        const double* own = tail.cells.data() + at * tail.own.size();
        for (std::size_t i = 0; i < tail.columns.size(); ++i)
            values[static_cast<std::size_t>(tail.columns[i])] = own[i];
        std::uint32_t nulls = 0;
        if (q != nullptr) {
            const double* v = q->cells();
            for (std::size_t c = 0; c < cells.at.size(); ++c) {
                const int cell = cells.at[c] - static_cast<int>(own_count);
                if (cell < 0) continue;
                values[c] = v[cell];
                // An empty cell reads as 0; only a row with one asks which.
                if (q->null_at() >= 0 && v[cell] == 0 && q->is_null(cell)) nulls |= std::uint32_t{1} << c;
            }
        }
        add_stock_row(out, std::string_view(d.key, sizeof d.key), d.date, values, nulls, cells);
    };
    // The builder's cells hold every column the rows take.
    if (cells.numbers.empty()) {
        for (std::size_t k = 0; k < held; ++k) add(k, nullptr);
        return out;
    }
    const HeldTail::Day& first = tail.days[tail.slot(0)];
    const std::string table = db::quote_name(code);
    const std::string rest =
        by_rowid ? "from " + table + " where rowid >= (select rowid from " + table + " where stk_date = ?)"
                 : "from " + table + " where stk_date >= ? order by stk_date";
    db::NumberRows q(user, db::NumberRows::Texts{"stk_date"}, cells.numbers, rest,
                     {std::string_view(first.key, sizeof first.key)});
    std::size_t k = 0;
    while (k < held && q.next()) {
        const HeldTail::Day& d = tail.days[tail.slot(k)];
        // In the table's order a row the pass left out (up to 800101) may lie among them.
        if (q.text(0) != std::string_view(d.key, sizeof d.key)) continue;
        add(k, &q);
        ++k;
    }
    if (k < held) throw db::Error("the day rows changed between two reads of one state");
    return out;
}

// The load's pass in the table's order with the drawings' rows of its
// table: the rows before the newest kHeldStockRows rowids with the
// builder's columns, those from there on with the drawings' columns too, so
// that no cell is read twice (a table of fewer rows is one statement). False
// when the rows are not in date order or one refuses the load: the builder
// is cleared, and the pass goes through the date index.
bool read_in_table_order(db::Connection& user, const std::string& code, const DayQuery& q, const StockRowCells& cells,
                         SeriesBuilder& builder, StockRows& rows) {
    const std::string table = db::quote_name(code);
    // The statements read one state of the table: this one stays on its row
    // meanwhile, which holds the connection's read transaction.
    db::Rows state = user.query("select max(rowid) from " + table);
    if (!state.next() || state.is_null(0)) return false;
    const std::int64_t top = state.integer(0);
    const std::int64_t from = top - kHeldStockRows + 1;
    const bool split = from > 1;
    const db::NumberRows::Texts texts{q.texts};
    RowTake take;
    const auto failed = [&](RowsRead read) {
        if (read == RowsRead::out_of_order) unordered_tables().add(code);
        builder.clear();
        return false;
    };
    if (split) {
        db::NumberRows older(user, texts, q.numbers, db::NumberRows::TableOrder{"from " + table, "rowid < ?"}, {from});
        if (const RowsRead read = add_day_rows(older, q, builder, true, take); read != RowsRead::all)
            return failed(read);
    }
    const bool older_rows = take.seen > 0;
    const std::string newest_from = split ? "from " + table : "from " + table + " not indexed";
    const db::NumberRows::TableOrder newest_rows{newest_from, split ? "rowid >= ?" : ""};
    const db::Params params = split ? db::Params{from} : db::Params{};
    std::vector<StockRow> held, early;
    held.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(top, 0, kHeldStockRows)));
    std::optional<db::NumberRows> newest;
    try {
        newest.emplace(user, texts, cells.numbers.empty() ? q.numbers : q.numbers + ", " + cells.numbers, newest_rows,
                       params);
        take.cells = &cells;
        take.rows = &held;
        take.early = &early;
    } catch (const db::Error& e) {
        // A column of the drawings' missing: the load goes on, and their rows keep the failure.
        rows.failure = db::logged_message(e);
        newest.emplace(user, texts, q.numbers, newest_rows, params);
    }
    if (const RowsRead read = add_day_rows(*newest, q, builder, true, take); read != RowsRead::all) {
        rows.failure.clear();
        return failed(read);
    }
    rows.code = code;
    rows.table = true;
    rows.by_rowid = true;
    if (!rows.failure.empty()) return true;
    // The rows met before the newest are older than those kept, and so are
    // those up to 800101 (they come first, by stk_date).
    rows.older = older_rows;
    if (older_rows || early.empty()) {
        rows.rows = std::move(held);
        return true;
    }
    std::stable_sort(early.begin(), early.end(), [](const StockRow& a, const StockRow& b) { return a.key < b.key; });
    rows.rows = std::move(early);
    rows.rows.reserve(rows.rows.size() + held.size());
    for (StockRow& r : held) rows.rows.push_back(std::move(r));
    return true;
}

// The load's pass over the day table, with the rows for the drawings of the
// table `rows_code` names (stock_rows.h) when there is one: the newest
// kHeldStockRows of them when it is the loaded table, all of them otherwise.
// The loaded table is read in its own order when that is the date order
// (read_in_table_order()); otherwise through the date index, where the pass
// keeps the newest rows' cells of its own columns and a second statement
// reads their other columns. A table whose columns for them cannot be read is
// loaded, and its rows keep the failure.
void read_load_rows(db::Connection& user, const std::string& code, const std::optional<std::string>& rows_code,
                    SeriesBuilder& builder, StockRows& rows) {
    if (!rows_code || *rows_code != code) {
        read_rows(user, code, builder, {}, {}, nullptr);
        if (rows_code) rows = read_stock_rows(user, *rows_code);
        return;
    }
    const DayQuery& q = day_query(builder.columns());
    // The chip cells only the chip pane reads are left for it (read_chip_rows()).
    const StockRowCells cells = stock_row_cells(code, q.names, false);
    if (!unordered_tables().has(code) && read_in_table_order(user, code, q, cells, builder, rows)) return;
    HeldTail tail(cells, q.names.size());
    // The statements read one state of the table: a third one stays on its
    // first row meanwhile, which holds the connection's read transaction.
    db::Rows state = user.query("select 1 from " + db::quote_name(code) + " limit 1");
    state.next();
    const bool in_table_order = read_rows(user, code, builder, {}, {}, &tail);
    if (tail.count == 0) return;  // no days: the load fails
    rows.code = code;
    rows.table = true;
    rows.by_rowid = in_table_order;
    try {
        std::vector<StockRow> held = held_stock_rows(user, code, tail, cells, q.names.size(), in_table_order);
        rows.older = tail.count > kHeldStockRows;
        // Those up to 800101 come first, by stk_date; a pass in the table's
        // order counted them.
        std::vector<StockRow> early;
        if (!rows.older && (!in_table_order || tail.early > 0)) early = read_stock_rows_to(user, code, "800101");
        if (early.empty()) {
            rows.rows = std::move(held);
            return;
        }
        rows.rows = std::move(early);
        rows.rows.reserve(rows.rows.size() + held.size());
        for (StockRow& r : held) rows.rows.push_back(std::move(r));
    } catch (const std::exception& e) {
        rows.rows.clear();
        rows.older = false;
        rows.failure = db::logged_message(e);
    }
}

}  // namespace

void read_day_rows(db::Connection& user, const std::string& code, SeriesBuilder& builder, const std::string& from_key,
                   const std::string& to_key) {
    read_rows(user, code, builder, from_key, to_key, nullptr);
}

StockLoad load_stock(const StockLoadRequest& request) {
    const std::string code = code_of_stock(request.cur_stk);
    const std::string shown = code.empty() ? std::string("(空白)") : code;
    if (!is_stock_code(code)) throw StockLoadError(fail_message(shown, "股票代號錯誤"));

    StockLoad out;
    read_for_user(shown, [&] {
        auto user = db::open_db(db::Database::user);
        // Online: today's bar from the feed goes into the day table first;
        // the reads after it are one read transaction (all of them when
        // nothing is written).
        const bool write_bar =
            request.online && request.period_mode < 5 && request.today_bar[0] > 0 &&
            request.today_bar[6] == static_cast<float>(common::val(common::left_chars(request.cur_stk, 4)));
        std::optional<db::ReadTransaction> reads;
        if (!write_bar) reads.emplace(user);
        {
            // The key first (the stored code is usually the code itself),
            // then the codes stored with blanks (a scan of the table).
            auto listed = [&](const char* sql) {
                db::Rows n = user.query_kept(sql, {code});
                return n.next() && n.integer(0) > 0;
            };
            if (!listed("select count(*) from stkname where stk_no = ?") &&
                !listed("select count(*) from stkname where trim(stk_no) = ?"))
                throw StockLoadError("股票代號錯誤");
        }
        if (!user.table_exists(code)) throw StockLoadError("沒有日資料表");

        if (write_bar) {
            write_today_bar(user, code, request.today_bar);
            reads.emplace(user);
        }

        // A week or month chart shows its chip pane at once: its chips are
        // read in the same pass.
        const bool chips_now = !request.chips_later || request.period_mode == 2 || request.period_mode == 3;
        SeriesBuilder builder(chips_now ? DayColumns::all : DayColumns::prices);
        read_load_rows(user, code, day_table_code(request.cur_stk), builder, out.stock_rows);
        reads->end();
        builder.finish(out);
        out.chips_read = chips_now;
        out.code = code;
        user.close();

        out.stkno = common::left_chars(request.cur_stk, 4);
        out.stkname = common::mid_chars(request.cur_stk, 6, 10);
        read_comb(code, out);
    });
    return out;
}

namespace {

// Whether the document still holds the tables of the load that left its
// chips out (the same last day and counts).
bool chips_left_for(const ChartState& s) {
    const ChartDocument::PendingChips& p = s.pending_chips;
    return !p.code.empty() && p.last_bar_date == s.last_bar_date && p.week_count == s.week_count &&
           p.month_count == s.month_count;
}

// Whether the bars `built` has are the first `count` bars of `shown`, date for date.
bool same_bars(const Series& built, const Series& shown, int count) {
    return std::equal(built.col(col::date) + 1, built.col(col::date) + 1 + count, shown.col(col::date) + 1);
}

}  // namespace

void apply_stock_load(ChartState& state, StockLoad& load) {
    std::swap(static_cast<StockTables&>(state), static_cast<StockTables&>(load));
    state.last_bar_date = load.last_bar_date;
    if (load.trend_week_count > 0) {
        state.trend_week_bars.swap(load.trend_week_bars);
        state.trend_week_count = load.trend_week_count;
        state.trend_week_key = week_bars_key(load.code, load.last_bar_date);
    }
    state.rev_gap = 0;
    state.rev_hold = 0;
    state.rev_applied = 0;
    state.pending_chips = {};
    if (!load.chips_read) state.pending_chips = {load.code, load.last_bar_date, state.week_count, state.month_count};
}

bool period_chips_left(const ChartState& state) { return chips_left_for(state); }

void read_period_chips(ChartState& state) {
    if (!chips_left_for(state)) return;
    const ChartDocument::PendingChips p = state.pending_chips;
    state.pending_chips = {};  // read once, whatever comes of it
    StockLoad chips;
    read_for_user(p.code, [&] {
        auto user = db::open_db(db::Database::user);
        SeriesBuilder builder(DayColumns::chips);
        read_day_rows(user, p.code, builder, {}, p.last_bar_date);
        builder.finish(chips);
    });
    // Days changed since the load (rows removed or added before its last
    // day) give other bars: the chips are then not shown.
    if (chips.week_count != state.week_count || chips.month_count != state.month_count ||
        !same_bars(chips.week_series, state.week_series, state.week_count) ||
        !same_bars(chips.month_series, state.month_series, state.month_count))
        throw StockLoadError(fail_message(p.code, "日資料已變更，請重新載入"));
    state.week_chip_series.swap(chips.week_chip_series);
    state.month_chip_series.swap(chips.month_chip_series);
    // The chart says once which cell it took as no data first.
    if (state.empty_cell_notice.empty()) state.empty_cell_notice = chips.empty_cell_notice;
}

}  // namespace chart
