#include "chart/trend/stock_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "chart/trend/day_table.h"
#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/user_errors.h"
#include "indicators/single.h"

namespace chart {

namespace {

// The five in/out-flow columns, the fourteen chip values and the four
// balances after stk_date; h1_u and h1_d for the market index.
constexpr const char* kNumbers =
    "stk_c, stk_diff, stk_qty, in_qty, out_qty, f_diff, t_diff, s_diff, m_diff, ts_today_qty, ch_today_qty, "
    "ts_ch_baln, f_total, b_buy, n_buy, out_qty, b_sale, n_sale, in_qty, f_baln, t_baln, s_baln, m_baln";
constexpr int kInout = 0, kChips = 5, kBalances = 19, kBreadth = 23;

bool is_index(const std::string& code) { return code == "000"; }

// The number columns of a row (kNumbers, then h1_u and h1_d for the index).
std::vector<std::string> row_columns(const std::string& code) {
    std::vector<std::string> out;
    std::string_view rest = kNumbers;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(", ");
        out.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    if (is_index(code)) out.insert(out.end(), {"h1_u", "h1_d"});
    return out;
}

// Fills `r` from the cells `cells.at` names, one for each of row_columns().
void fill_row(StockRow& r, std::string_view key, int date, const db::NumberRows& q, const StockRowCells& cells) {
    const double* v = q.cells();
    const int* at = cells.at.data();
    std::array<double, kBreadth> x;
    for (int c = 0; c < kBreadth; ++c) x[static_cast<std::size_t>(c)] = v[at[c]];
    for (int c = kChips + 11; c < kChips + 14; ++c) x[static_cast<std::size_t>(c)] = -x[static_cast<std::size_t>(c)];
    r.key.assign(key);
    r.date = date;
    // single_lanes() gives single()'s floats, and runs the values several at a time.
    for (int c = 0; c < 5; ++c) r.inout[static_cast<std::size_t>(c)] = ind::single_lanes(x[kInout + c]);
    for (int c = 0; c < 14; ++c) r.chips[static_cast<std::size_t>(c)] = ind::single_lanes(x[kChips + c]);
    for (int c = 0; c < 4; ++c) r.balances[static_cast<std::size_t>(c)] = ind::single_lanes(x[kBalances + c]);
    // An empty cell reads as 0; only a row with one asks which.
    const bool any_empty = q.null_at() >= 0;
    const auto empty = [&](int c) { return any_empty && v[at[c]] == 0 && q.is_null(at[c]); };
    bool inout_empty = false, chips_empty = false;
    if (any_empty) {
        for (int c = 0; c < 5; ++c) inout_empty = inout_empty || empty(kInout + c);
        for (int c = 0; c < 14; ++c) chips_empty = chips_empty || empty(kChips + c);
        for (int c = 0; c < 4; ++c) chips_empty = chips_empty || empty(kBalances + c);
    }
    r.inout_empty = inout_empty;
    r.chips_empty = chips_empty;
    // Whole counts, halves to even as a read of an integer cell gives them.
    r.breadth.reset();
    r.breadth_empty = cells.index && (empty(kBreadth) || empty(kBreadth + 1));
    if (cells.index && !r.breadth_empty)
        r.breadth = std::array<std::int64_t, 2>{static_cast<std::int64_t>(std::nearbyint(v[at[kBreadth]])),
                                                static_cast<std::int64_t>(std::nearbyint(v[at[kBreadth + 1]]))};
}

// The rows of `code`'s table by stk_date, those after `where` (empty: all).
std::vector<StockRow> read_rows(db::Connection& user, const std::string& code, const std::string& where,
                                const db::Params& params) {
    std::string rest = "from " + day_table_name(code);
    if (!where.empty()) rest += " where " + where;
    rest += " order by stk_date";
    std::vector<StockRow> out;
    const StockRowCells cells = stock_row_cells(code, {});
    db::NumberRows q(user, db::NumberRows::Texts{"stk_date"}, cells.numbers, rest, params);
    while (q.next()) {
        const std::string_view key = q.text(0);
        add_stock_row(out, key, common::date_number_from_key(key).value_or(0), q, cells);
    }
    return out;
}

}  // namespace

StockRowCells stock_row_cells(const std::string& code, const std::vector<std::string>& own) {
    StockRowCells out;
    out.index = is_index(code);
    std::vector<std::string> read = own;
    for (const std::string& name : row_columns(code)) {
        // A column of the caller's own is taken from its cell; the rest are
        // added once each.
        const auto it = std::find(own.begin(), own.end(), name);
        if (it != own.end()) {
            out.at.push_back(static_cast<int>(it - own.begin()));
            continue;
        }
        const auto added = std::find(read.begin() + static_cast<std::ptrdiff_t>(own.size()), read.end(), name);
        if (added != read.end()) {
            out.at.push_back(static_cast<int>(added - read.begin()));
            continue;
        }
        out.numbers += (out.numbers.empty() ? "" : ", ") + name;
        out.at.push_back(static_cast<int>(read.size()));
        read.push_back(name);
    }
    return out;
}

void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date, const db::NumberRows& q,
                   const StockRowCells& cells) {
    fill_row(rows.emplace_back(), key, date, q, cells);
}

std::vector<StockRow> read_stock_rows_to(db::Connection& user, const std::string& code, const std::string& key) {
    // The empty dates sort first. Each part is a search of the date index,
    // where "is null or <=" would walk all of it.
    std::vector<StockRow> out = read_rows(user, code, "stk_date is null", {});
    std::vector<StockRow> dated = read_rows(user, code, "stk_date <= ?", {key});
    if (out.empty()) return dated;
    out.reserve(out.size() + dated.size());
    for (StockRow& r : dated) out.push_back(std::move(r));
    return out;
}

bool StockRows::of(const std::string& table_code) const {
    if (code != table_code) return false;
    if (!failure.empty()) throw std::runtime_error(failure);
    return table;
}

int StockRows::at_or_before(const std::string& key) const {
    const auto it = std::upper_bound(rows.begin(), rows.end(), key,
                                     [](const std::string& k, const StockRow& r) { return k < r.key; });
    return static_cast<int>(it - rows.begin()) - 1;
}

const StockRow* StockRows::find(const std::string& key) const {
    const int i = at_or_before(key);
    return i >= 0 && rows[static_cast<std::size_t>(i)].key == key ? &rows[static_cast<std::size_t>(i)] : nullptr;
}

StockRows read_stock_rows(db::Connection& user, const std::string& code) {
    StockRows out;
    out.code = code;
    try {
        out.table = user.table_exists(code);
        if (out.table) out.rows = read_rows(user, code, {}, {});
    } catch (const std::exception& e) {
        out.rows.clear();
        out.failure = db::logged_message(e);
    }
    return out;
}

void refresh_stock_rows(StockRows& rows, db::Connection& user) {
    if (rows.code.empty() || !rows.failure.empty()) return;
    try {
        if (!rows.table) {
            rows = read_stock_rows(user, rows.code);
            return;
        }
        const std::string from = rows.rows.empty() ? std::string() : rows.rows.back().key;
        std::vector<StockRow> tail =
            from.empty() ? read_rows(user, rows.code, {}, {}) : read_rows(user, rows.code, "stk_date >= ?", {from});
        if (!from.empty()) rows.rows.pop_back();
        for (StockRow& r : tail) rows.rows.push_back(std::move(r));
    } catch (const std::exception& e) {
        rows.failure = db::logged_message(e);
    }
}

}  // namespace chart
