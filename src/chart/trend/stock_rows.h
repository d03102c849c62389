#pragma once
// The rows of the loaded stock's day table that drawings read besides its
// series: the in/out-flow columns (the in/out-flow pane and the main chart's
// in/out-flow marks), the chip columns (the chip pane in the day period) and,
// for the market index "000", the breadth counts h1_u and h1_d (the
// average-price divergence's index marks). They are read with the stock,
// once, and kept in its document: a drawing opens no database, so a slow or
// locked user.fan never stalls a paint. The online refresh reads again the
// rows from the newest kept day on, after it wrote today's bar.
//
// A row with an empty cell among the columns a drawing takes is kept with
// that cell marked, and the drawing that reaches it fails as a read of the
// row would (the load itself does not fail). A read that fails keeps its
// message, and every drawing that would have read the table reports it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
class NumberRows;
}  // namespace db

namespace chart {

struct StockRow {
    std::string key;  // stk_date
    int date = 0;     // its date number (0 when it is not a date)
    // stk_c, stk_diff, stk_qty, in_qty, out_qty
    std::array<float, 5> inout{};
    bool inout_empty = false;  // one of them is empty
    // f_diff, t_diff, s_diff, m_diff, ts_today_qty, ch_today_qty,
    // ts_ch_baln, f_total, b_buy, n_buy, out_qty, -b_sale, -n_sale, -in_qty;
    // then f_baln, t_baln, s_baln, m_baln
    std::array<float, 14> chips{};
    std::array<float, 4> balances{};
    bool chips_empty = false;  // one of the 18 is empty
    // h1_u and h1_d of "000"; nothing when either is empty (or another table)
    std::optional<std::array<std::int64_t, 2>> breadth;
    bool breadth_empty = false;  // "000": h1_u or h1_d is empty
};

struct StockRows {
    std::string code;            // the day table read; empty: nothing read
    bool table = false;          // it exists
    std::string failure;         // the read's failure; empty when it was read
    std::vector<StockRow> rows;  // by stk_date, oldest first

    // Whether these are the rows of `code`'s table as a drawing asks for
    // them; throws std::runtime_error with the read's failure.
    bool of(const std::string& code) const;
    // The index of the newest row whose key is at or before `key`; -1 when
    // there is none.
    int at_or_before(const std::string& key) const;
    // The row of exactly `key`, or nothing.
    const StockRow* find(const std::string& key) const;
};

// The rows of `code`'s day table (a code day_table_code gives). Never
// throws: a failed read is kept in `failure`.
StockRows read_stock_rows(db::Connection& user, const std::string& code);

// For the stock's loader, which takes these rows in its own pass over the
// day table: the number columns it reads besides its own `own` (the names of
// its number cells in order), with the cell each of a row's columns is taken
// from; the row of the current query row from them; and the rows its pass
// leaves out, those whose stk_date is empty or not after `key`, by stk_date
// (they come before the others).
struct StockRowCells {
    std::string numbers;  // the columns added after its own, comma separated
    std::vector<int> at;  // the number cell of each of the row's columns
    bool index = false;   // the breadth columns are among them ("000")
};
StockRowCells stock_row_cells(const std::string& code, const std::vector<std::string>& own);
// Adds the row of the current query row to `rows`: `key` is its stk_date and
// `date` that key's date number.
void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date, const db::NumberRows& q,
                   const StockRowCells& cells);
std::vector<StockRow> read_stock_rows_to(db::Connection& user, const std::string& code, const std::string& key);

// Reads again the rows from the newest kept day on (today's row written or
// changed since the load) and puts them in place of the kept ones from that
// day. A failed read leaves the rows as they were and keeps its message.
void refresh_stock_rows(StockRows& rows, db::Connection& user);

}  // namespace chart
