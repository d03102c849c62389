#include "chart/trend/stock_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "chart/chart_state.h"
#include "chart/trend/day_table.h"
#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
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

// The chip values the chip pane alone reads, by their place in a row's
// chips (the rest, ts_ch_baln, out_qty and in_qty, are read with every row),
// and those columns with the balances after them.
constexpr int kLaterChips[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12};
constexpr const char* kLaterNumbers =
    "f_diff, t_diff, s_diff, m_diff, ts_today_qty, ch_today_qty, f_total, b_buy, n_buy, b_sale, n_sale, "
    "f_baln, t_baln, s_baln, m_baln";

// Whether chip value c is read with every row.
constexpr bool chip_read_now(int c) { return c == 6 || c == 10 || c == 13; }

// A chip value from its column's value: the sell sides (11..13) negative.
float chip_value(int c, double v) { return ind::single_lanes(c >= 11 ? -v : v); }

// Adds the row of `key` from the values of the row's columns (row_columns()):
// value(c) is the value of column c, read once each (the breadth columns
// only for the index, the chip columns the chip pane alone reads only with
// `with_chips`); bit c of `nulls` says column c is empty. The row is written
// where the vector keeps it, not built beside it and moved in.
template <class Value>
void emplace_row(std::vector<StockRow>& rows, std::string_view key, int date, const Value& value, std::uint32_t nulls,
                 bool index, bool with_chips) {
    StockRow& row = rows.emplace_back();
    try {
        row.key.assign(key);
    } catch (...) {
        rows.pop_back();
        throw;
    }
    row.date = date;
    // single_lanes() gives single()'s floats, and runs the values several at a time.
    for (int c = 0; c < 5; ++c) row.inout[static_cast<std::size_t>(c)] = ind::single_lanes(value(kInout + c));
    if (with_chips) {
        for (int c = 0; c < 14; ++c) row.chips[static_cast<std::size_t>(c)] = chip_value(c, value(kChips + c));
        for (int c = 0; c < 4; ++c) row.balances[static_cast<std::size_t>(c)] = ind::single_lanes(value(kBalances + c));
    } else {
        for (int c = 0; c < 14; ++c)
            if (chip_read_now(c)) row.chips[static_cast<std::size_t>(c)] = chip_value(c, value(kChips + c));
    }
    const auto empty = [&](int c) { return ((nulls >> c) & 1U) != 0; };
    if (nulls != 0) {
        for (int c = 0; c < 5; ++c) row.inout_empty = row.inout_empty || empty(kInout + c);
        for (int c = 0; c < 14; ++c) row.chips_empty = row.chips_empty || empty(kChips + c);
        for (int c = 0; c < 4; ++c) row.chips_empty = row.chips_empty || empty(kBalances + c);
    }
    row.chips_later = !with_chips;
    // Whole counts, halves to even as a read of an integer cell gives them.
    row.breadth_empty = index && (empty(kBreadth) || empty(kBreadth + 1));
    if (index && !row.breadth_empty)
        row.breadth = std::array<std::int64_t, 2>{static_cast<std::int64_t>(std::nearbyint(value(kBreadth))),
                                                  static_cast<std::int64_t>(std::nearbyint(value(kBreadth + 1)))};
}

// The rows of `code`'s table by stk_date, those after `where` (empty: all);
// without `chips` the chip cells only the chip pane reads are left out.
std::vector<StockRow> read_rows(db::Connection& user, const std::string& code, const std::string& where,
                                const db::Params& params, bool chips = true) {
    std::string rest = "from " + day_table_name(code);
    if (!where.empty()) rest += " where " + where;
    rest += " order by stk_date";
    std::vector<StockRow> out;
    const StockRowCells cells = stock_row_cells(code, {}, chips);
    db::NumberRows q(user, db::NumberRows::Texts{"stk_date"}, cells.numbers, rest, params);
    while (q.next()) {
        const std::string_view key = q.text(0);
        add_stock_row(out, key, common::date_number_from_key(key).value_or(0), q, cells);
    }
    return out;
}

}  // namespace

StockRowCells stock_row_cells(const std::string& code, const std::vector<std::string>& own, bool chips) {
    StockRowCells out;
    out.index = is_index(code);
    out.chips = chips;
    std::vector<std::string> read = own;
    const std::vector<std::string> columns = row_columns(code);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string& name = columns[c];
        const int at = static_cast<int>(c);
        if (!chips &&
            ((at >= kChips && at < kBalances && !chip_read_now(at - kChips)) || (at >= kBalances && at < kBreadth))) {
            out.at.push_back(-1);
            continue;
        }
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

void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date,
                   const std::array<double, kStockRowColumns>& values, std::uint32_t nulls,
                   const StockRowCells& cells) {
    emplace_row(
        rows, key, date, [&](int c) { return values[static_cast<std::size_t>(c)]; }, nulls, cells.index, cells.chips);
}

void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date, const db::NumberRows& q,
                   const StockRowCells& cells) {
    const double* v = q.cells();
    const std::size_t n = std::min<std::size_t>(cells.at.size(), kStockRowColumns);
    const int* at = cells.at.data();
    std::uint32_t nulls = 0;
    // An empty cell reads as 0; only a row with one asks which.
    if (q.null_at() >= 0) {
        for (std::size_t c = 0; c < n; ++c) {
            if (at[c] >= 0 && v[at[c]] == 0 && q.is_null(at[c])) nulls |= std::uint32_t{1} << c;
        }
    }
    // The cells name every column a row takes (the breadth ones for the
    // index): the row is made from them; fewer cells leave the columns past
    // them 0.
    if (n >= static_cast<std::size_t>(cells.index ? kStockRowColumns : kBreadth)) {
        emplace_row(
            rows, key, date, [&](int c) { return v[at[c]]; }, nulls, cells.index, cells.chips);
        return;
    }
    std::array<double, kStockRowColumns> values{};
    for (std::size_t c = 0; c < n; ++c)
        if (at[c] >= 0) values[c] = v[at[c]];
    add_stock_row(rows, key, date, values, nulls, cells);
}

namespace {

// The rows dated up to `key` (`before`: before it), the empty dates first.
std::vector<StockRow> read_rows_up_to(db::Connection& user, const std::string& code, const std::string& key,
                                      bool before, bool chips) {
    // The empty dates sort first. Each part is a search of the date index,
    // where "is null or <=" would walk all of it.
    std::vector<StockRow> out = read_rows(user, code, "stk_date is null", {}, chips);
    std::vector<StockRow> dated = read_rows(user, code, before ? "stk_date < ?" : "stk_date <= ?", {key}, chips);
    if (out.empty()) return dated;
    out.reserve(out.size() + dated.size());
    for (StockRow& r : dated) out.push_back(std::move(r));
    return out;
}

}  // namespace

std::vector<StockRow> read_stock_rows_to(db::Connection& user, const std::string& code, const std::string& key) {
    return read_rows_up_to(user, code, key, false, false);
}

void read_older_stock_rows(StockRows& rows, db::Connection& user) {
    if (!rows.older || !rows.failure.empty() || rows.rows.empty()) return;
    rows.older = false;  // read once, whatever comes of it
    try {
        std::vector<StockRow> out = read_rows_up_to(user, rows.code, rows.rows.front().key, true, true);
        out.reserve(out.size() + rows.rows.size());
        for (StockRow& r : rows.rows) out.push_back(std::move(r));
        rows.rows = std::move(out);
    } catch (const std::exception& e) {
        rows.rows.clear();
        rows.failure = db::logged_message(e);
    }
}

namespace {

// The date_key of bar `bar` of the view's series, or nothing.
std::optional<std::string> bar_key(const ChartView& view, int bar) {
    if (bar < 1 || bar >= view.disp_series.rows()) return std::nullopt;
    return common::date_key_from_number(static_cast<int>(std::lround(view.disp_series(bar, col::date))));
}

// Whether the kept rows serve every drawing of the view showing bars
// first_bar .. end_bar (see hold_view_rows()).
bool rows_serve(const StockRows& rows, const ChartView& view, int first_bar, int end_bar) {
    if (rows.rows.empty()) return false;
    const std::optional<std::string> end_key = bar_key(view, end_bar);
    if (!end_key) return true;  // no drawing reads rows for a view without its last bar
    if (rows.at_or_before(*end_key) < kRowsBeforeLastBar) return false;
    if (view.period_mode != 1 && rows.code != "000") return true;
    // A view whose first bar lies past its last reads from its last bar on.
    const std::optional<std::string> first_key = bar_key(view, std::clamp(first_bar - 1, 1, end_bar));
    return first_key && rows.rows.front().key <= *first_key;
}

}  // namespace

void hold_view_rows(StockRows& rows, const ChartView& view, int first_bar, int end_bar) {
    if (!rows.older || !rows.failure.empty() || rows_serve(rows, view, first_bar, end_bar)) return;
    try {
        auto user = db::open_db(db::Database::user);
        read_older_stock_rows(rows, user);
    } catch (const std::exception& e) {
        rows.older = false;
        rows.rows.clear();
        rows.failure = db::logged_message(e);
    }
}

namespace {

// The kept rows dated first_key .. last_key, as [first, end).
std::pair<std::size_t, std::size_t> dated_rows(const StockRows& rows, const std::string& first_key,
                                               const std::string& last_key) {
    int first = rows.at_or_before(first_key);
    if (first < 0 || rows.rows[static_cast<std::size_t>(first)].key != first_key) ++first;
    const int end = std::max(first, rows.at_or_before(last_key) + 1);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(end)};
}

bool chips_wanted(const StockRows& rows, const std::string& first_key, const std::string& last_key) {
    const auto [first, end] = dated_rows(rows, first_key, last_key);
    return std::any_of(rows.rows.begin() + static_cast<std::ptrdiff_t>(first),
                       rows.rows.begin() + static_cast<std::ptrdiff_t>(end),
                       [](const StockRow& r) { return r.chips_later; });
}

[[noreturn]] void chips_failed(StockRows& rows, const std::exception& e) {
    rows.chips_failure = db::logged_message(e);
    throw std::runtime_error(rows.chips_failure);
}

}  // namespace

void read_chip_rows(StockRows& rows, db::Connection& user, const std::string& first_key, const std::string& last_key) {
    if (!rows.chips_failure.empty()) throw std::runtime_error(rows.chips_failure);
    const auto [first, end] = dated_rows(rows, first_key, last_key);
    std::vector<StockRow*> wanted;
    for (std::size_t i = first; i < end; ++i)
        if (rows.rows[i].chips_later) wanted.push_back(&rows.rows[i]);
    if (wanted.empty()) return;
    try {
        const std::string table = day_table_name(rows.code);
        const std::string rest =
            rows.by_rowid ? "from " + table + " where rowid >= (select rowid from " + table + " where stk_date = ?)"
                          : "from " + table + " where stk_date >= ? and stk_date <= ? order by stk_date";
        db::Params params{wanted.front()->key};
        if (!rows.by_rowid) params.emplace_back(wanted.back()->key);
        db::NumberRows q(user, db::NumberRows::Texts{"stk_date"}, kLaterNumbers, rest, params);
        std::size_t k = 0;
        while (k < wanted.size() && q.next()) {
            StockRow& r = *wanted[k];
            const std::string_view key = q.text(0);
            if (key != r.key) {
                // In the table's order the rows the load left out (up to
                // 800101) may lie among them; by date a row written since.
                if (rows.by_rowid || key < r.key) continue;
                break;
            }
            const double* v = q.cells();
            for (std::size_t i = 0; i < std::size(kLaterChips); ++i)
                r.chips[static_cast<std::size_t>(kLaterChips[i])] = chip_value(kLaterChips[i], v[i]);
            for (std::size_t i = 0; i < r.balances.size(); ++i)
                r.balances[i] = ind::single_lanes(v[std::size(kLaterChips) + i]);
            // Every cell read is a chip cell: an empty one marks the row.
            if (q.null_at() >= 0) r.chips_empty = true;
            r.chips_later = false;
            ++k;
        }
        if (k < wanted.size()) throw std::runtime_error("無法載入股票 " + rows.code + "：日資料已變更，請重新載入!!");
    } catch (const std::exception& e) {
        chips_failed(rows, e);
    }
}

void hold_chip_rows(StockRows& rows, const std::string& first_key, const std::string& last_key) {
    if (!rows.chips_failure.empty()) throw std::runtime_error(rows.chips_failure);
    if (!chips_wanted(rows, first_key, last_key)) return;
    try {
        auto user = db::open_db(db::Database::user);
        read_chip_rows(rows, user, first_key, last_key);
    } catch (const std::exception& e) {
        if (!rows.chips_failure.empty()) throw;
        chips_failed(rows, e);  // user.fan could not be opened
    }
}

void check_chip_rows(const StockRows& rows, const std::string& first_key, const std::string& last_key) {
    if (!rows.chips_failure.empty()) throw std::runtime_error(rows.chips_failure);
    if (chips_wanted(rows, first_key, last_key)) throw std::runtime_error("chip cells not read for the view");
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
