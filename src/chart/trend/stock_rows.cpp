#include "chart/trend/stock_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "chart/trend/day_table.h"
#include "common/dates.h"
#include "data/db/connection.h"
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

StockRow row_of(std::string_view key, const db::NumberRows& q, int first, bool index) {
    const double* cell = q.cells() + first;
    StockRow r;
    r.key = std::string(key);
    r.date = common::date_number_from_key(r.key).value_or(0);
    for (int c = 0; c < 5; ++c) {
        r.inout_empty = r.inout_empty || q.is_null(first + kInout + c);
        r.inout[static_cast<std::size_t>(c)] = ind::single(cell[kInout + c]);
    }
    for (int c = 0; c < 14; ++c) {
        r.chips_empty = r.chips_empty || q.is_null(first + kChips + c);
        const double x = cell[kChips + c];
        r.chips[static_cast<std::size_t>(c)] = ind::single(c >= 11 ? -x : x);
    }
    for (int c = 0; c < 4; ++c) {
        r.chips_empty = r.chips_empty || q.is_null(first + kBalances + c);
        r.balances[static_cast<std::size_t>(c)] = ind::single(cell[kBalances + c]);
    }
    // Whole counts, halves to even as a read of an integer cell gives them.
    if (index && !q.is_null(first + kBreadth) && !q.is_null(first + kBreadth + 1))
        r.breadth = std::array<std::int64_t, 2>{static_cast<std::int64_t>(std::nearbyint(cell[kBreadth])),
                                                static_cast<std::int64_t>(std::nearbyint(cell[kBreadth + 1]))};
    return r;
}

// The rows of `code`'s table by stk_date, those after `where` (empty: all).
std::vector<StockRow> read_rows(db::Connection& user, const std::string& code, const std::string& where,
                                const db::Params& params) {
    std::string rest = "from " + day_table_name(code);
    if (!where.empty()) rest += " where " + where;
    rest += " order by stk_date";
    std::vector<StockRow> out;
    db::NumberRows q(user, db::NumberRows::Texts{"stk_date"}, stock_row_numbers(code), rest, params);
    while (q.next()) out.push_back(row_of(q.text(0), q, 0, is_index(code)));
    return out;
}

}  // namespace

std::string stock_row_numbers(const std::string& code) {
    return std::string(kNumbers) + (is_index(code) ? ", h1_u, h1_d" : "");
}

StockRow stock_row(std::string_view key, const db::NumberRows& q, int first, const std::string& code) {
    return row_of(key, q, first, is_index(code));
}

std::vector<StockRow> read_stock_rows_to(db::Connection& user, const std::string& code, const std::string& key) {
    return read_rows(user, code, "stk_date is null or stk_date <= ?", {key});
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
        out.failure = e.what();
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
        rows.failure = e.what();
    }
}

}  // namespace chart
