#include "strategy/eval/stock_rows.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "strategy/eval/eval_error.h"

namespace strategy::eval {

namespace {

// The number columns of the day rows: the six prices, then with the chips
// the chip store columns (in kChipOfColumn's order) and the big orders' two
// sides. The date is read apart, and with the chips the limit state.
constexpr const char* kPriceColumns = "stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty";
constexpr const char* kChipColumns =
    "stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, stk_amt, f_diff, t_diff, s_diff, f_baln, t_baln, s_baln, in_qty,"
    " out_qty, ts_today_qty, ch_today_qty, ts_ch_baln, stk_brate, f_total, f_rate, b_buy, b_sale";

// Chip store columns of the number cells 6 onward, in query order; the
// limit state and the big orders are read apart.
constexpr int kChipOfColumn[] = {chip::amount,     chip::f_diff,    chip::t_diff, chip::s_diff,  chip::f_baln,
                                 chip::t_baln,     chip::s_baln,    chip::in_qty, chip::out_qty, chip::margin,
                                 chip::short_sale, chip::day_trade, chip::per,    chip::f_total, chip::f_rate};
constexpr int kChipCells = static_cast<int>(std::size(kChipOfColumn));

float real_of(const db::Rows& r, int c) { return static_cast<float>(r.real(c)); }

// The date bounds of a request as a where clause, with their parameters
// ahead of the row limit.
std::string date_bounds(const RowRequest& req, db::Params& params) {
    std::string where;
    if (!req.last_key.empty()) {
        where = " where stk_date <= ?";
        params.emplace_back(req.last_key);
    }
    if (!req.skip_key.empty()) {
        where += where.empty() ? " where stk_date <> ?" : " and stk_date <> ?";
        params.emplace_back(req.skip_key);
    }
    return where;
}

void read_days(std::string_view code, const RowRequest& req, StockRows& out) {
    const int limit = std::clamp(req.day_rows, 0, kMaxSourceRows);
    if (limit == 0 || !db::is_valid_name(code)) return;
    db::Connection c = db::open_db(db::Database::user);
    if (!c.table_exists(code)) return;
    db::Params params;
    const std::string where = date_bounds(req, params);
    params.emplace_back(limit);
    db::NumberRows day(c, req.chips ? "stk_date, stk_ud" : "stk_date", req.chips ? kChipColumns : kPriceColumns,
                       "from " + db::quote_name(code) + where + " order by stk_date desc limit ?", params);
    const db::Rows& r = day.rows();
    // The dates, for the turnover rates only.
    const bool with_turnover = req.chips && req.turnover;
    std::vector<std::string> keys;
    while (day.next()) {
        ind::Bar b;
        const std::string_view key = r.text_view(0);
        if (with_turnover) keys.emplace_back(key);
        b.date = common::date_number_from_key(key).value_or(0);
        const double* v = day.cells();
        b.open = static_cast<float>(v[0]);
        b.high = static_cast<float>(v[1]);
        b.low = static_cast<float>(v[2]);
        b.close = static_cast<float>(v[3]);
        b.change = static_cast<float>(v[4]);
        b.volume = static_cast<float>(v[5]);
        out.day.append(b);
        if (!req.chips) continue;
        ChipCells cells{};
        for (int i = 0; i < kChipCells; ++i)
            cells[static_cast<std::size_t>(kChipOfColumn[i])] = static_cast<float>(v[6 + i]);
        cells[chip::limit] = static_cast<float>(common::val(r.text_view(1)));
        cells[chip::big_order] = static_cast<float>(common::single(v[6 + kChipCells] - v[7 + kChipCells]));
        out.chips.push_back(cells);
    }
    ind::reverse_bars(out.day);
    std::reverse(out.chips.begin(), out.chips.end());
    if (!with_turnover || keys.empty()) return;

    // The turnover rate of each day, kept with the screening flags.
    std::unordered_map<std::string, float> rates;
    db::Connection comb = db::open_db(db::Database::comb);
    db::Rows w = comb.query("select stk_date, cycle_rate from wisescan where stk_no = ? and stk_date >= ?",
                            {std::string(code), keys.back()});
    while (w.next()) rates.emplace(std::string(w.text_view(0)), real_of(w, 1));
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto it = rates.find(keys[i]);
        if (it != rates.end()) out.chips[n - 1 - i][chip::turnover] = it->second;
    }
}

void read_minutes(std::string_view code, const RowRequest& req, StockRows& out) {
    const int limit = std::clamp(req.minute_rows, 0, kMaxSourceRows);
    if (limit == 0 || !db::stk_table_exists(code, db::Database::minuate)) return;
    db::Connection c = db::open_db(db::Database::minuate);
    db::Params params;
    const std::string where = date_bounds(req, params);
    params.emplace_back(limit);
    db::NumberRows five(c, "stk_date, stk_hhmm", "stk_o, stk_h, stk_l, stk_c, qty",
                        "from " + db::quote_name(code) + where + " order by stk_date desc, stk_hhmm desc limit ?",
                        params);
    const db::Rows& r = five.rows();
    while (five.next()) {
        // The table names a slot by its start; the language by its end.
        const auto slot = common::slot_from_start_hhmm(r.text_view(1));
        if (!slot) continue;
        ind::Bar b;
        b.date = common::date_number_from_key(r.text_view(0)).value_or(0);
        b.hhmm = static_cast<int16_t>(common::val(common::slot_end_hhmm(*slot)));
        const double* v = five.cells();
        b.open = static_cast<float>(v[0]);
        b.high = static_cast<float>(v[1]);
        b.low = static_cast<float>(v[2]);
        b.close = static_cast<float>(v[3]);
        b.volume = static_cast<float>(v[4]);
        out.five.append(b);
    }
    ind::reverse_bars(out.five);
}

}  // namespace

StockRows read_stock_rows(std::string_view code, const RowRequest& request) {
    StockRows out;
    read_days(code, request, out);
    read_minutes(code, request, out);
    return out;
}

namespace {

constexpr int kReadThreads = 8;

// Their connections to user.fan are opened at start-up
// (db::warm_kept_connections()).
db::WorkerThreads& g_readers =
    db::WorkerThreads::make_kept(db::worker_count(kReadThreads), [] { db::warm_own_connection(db::Database::user); });

db::WorkerThreads& reader_threads() { return g_readers; }

}  // namespace

StockRowsAhead::StockRowsAhead(std::vector<std::string> codes, RowRequest request)
    : codes_(std::move(codes)),
      request_(std::move(request)),
      ahead_(reader_threads(), codes_.size(), db::worker_count(kReadThreads),
             [this](std::size_t i) { return read_stock_rows(codes_[i], request_); }) {}

std::optional<int> DbFundamentals::market_of(std::string_view code) {
    try {
        db::Connection c = db::open_db(db::Database::user);
        const auto v = c.scalar("select market from stkname where stk_no = ?", {std::string(code)});
        if (!v) return std::nullopt;
        return static_cast<int>(v->as_integer());
    } catch (const db::Error& e) {
        throw EvalError(EvalError::database, "股票名稱表無法讀取: " + db::logged_message(e));
    }
}

namespace {

[[noreturn]] void table_failure(const char* table, const db::Error& e) {
    throw EvalError(EvalError::database, std::string(table) + " 無法讀取: " + db::logged_message(e));
}

}  // namespace

std::optional<double> DbFundamentals::capital_of(std::string_view code) {
    try {
        db::Connection c = db::open_db(db::Database::comb);
        db::Rows r = c.query("select fd1 from profile where stk_no = ?", {std::string(code)});
        // An empty fd1 is no data, as no row is.
        if (!r.next()) return std::nullopt;
        return r.number(0);
    } catch (const db::Error& e) {
        table_failure("profile", e);
    }
}

std::optional<float> DbFundamentals::concentration_at(std::string_view code, double price) {
    try {
        db::Connection c = db::open_db(db::Database::comb);
        db::Rows r = c.query("select wt from pres where stk_no = ? and round(price, 2) = round(?, 2)",
                             {std::string(code), price});
        if (!r.next()) return std::nullopt;
        const auto v = r.number(0);
        if (!v) throw EvalError(EvalError::database, "pres 集中指數欄位沒有資料");
        return static_cast<float>(*v);
    } catch (const db::Error& e) {
        table_failure("pres", e);
    }
}

std::vector<std::optional<float>> DbFundamentals::index_changes(std::string_view date_key, int rows) {
    try {
        db::Connection c = db::open_db(db::Database::user);
        db::Rows r = c.query("select stk_diff from \"000\" where stk_date <= ? order by stk_date desc limit ?",
                             {std::string(date_key), rows < 0 ? -1 : rows});
        std::vector<std::optional<float>> out;
        while (r.next()) {
            const auto v = r.number(0);
            out.push_back(v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt);
        }
        return out;
    } catch (const db::Error& e) {
        table_failure("000", e);
    }
}

std::vector<Fundamentals::RevenueReport> DbFundamentals::revenue_reports(std::string_view code, int key, int rows) {
    try {
        db::Connection c = db::open_db(db::Database::comb);
        // stk_ym is the ROC year and two month digits ("9912", "11306"): compared as a number.
        db::Rows r = c.query(
            "select incm_this, total_year, rate_mon, rate_year, rate_total from report1"
            " where stk_no = ? and cast(stk_ym as integer) <= ? order by cast(stk_ym as integer) desc limit ?",
            {std::string(code), key, rows});
        std::vector<RevenueReport> out;
        while (r.next()) out.push_back({r.number(0), r.number(1), r.number(2), r.number(3), r.number(4)});
        return out;
    } catch (const db::Error& e) {
        table_failure("report1", e);
    }
}

}  // namespace strategy::eval
