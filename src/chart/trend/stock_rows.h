#pragma once
// The rows of the loaded stock's day table that drawings read besides its
// series: the in/out-flow columns (the in/out-flow pane and the main chart's
// in/out-flow marks), the chip columns (the chip pane in the day period) and,
// for the market index "000", the breadth counts h1_u and h1_d (the
// average-price divergence's index marks). They are read with the stock and
// kept in its document, so a drawing opens no database and a slow or locked
// user.fan never stalls a paint; the online refresh reads again the rows
// from the newest kept day on, after it wrote today's bar.
//
// A load keeps the newest rows, up to kHeldStockRows of them (in a table
// written day after day, those of its newest kHeldStockRows rowids), more
// than a view at the newest bar reaches; a view scrolled or zoomed back past
// them has the older rows read once, whole, before it is drawn
// (hold_view_rows(), which render/redraw.h's hold_drawn_rows() runs before
// the painters of every repaint), and then draws what a load of all rows
// draws.
//
// The rows a load keeps leave out the chip cells only the chip pane reads
// (all but ts_ch_baln, out_qty and in_qty): they are read, for the rows the
// chip pane reaches, before it first draws those rows (hold_chip_rows(),
// which then opens user.fan, as the week and month chips are read before
// their pane first draws).
//
// A row with an empty cell among the columns a drawing takes is kept with
// that cell marked; the drawing takes it as a day without those figures
// (the load itself does not fail). A read that fails keeps its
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

struct ChartView;

// The rows a load keeps at most, and how far back from the row of a view's
// last bar the drawings read (the in/out-flow marks: 850 rows; the
// in/out-flow pane: its days, 849 at most).
inline constexpr int kHeldStockRows = 1000;

// What the drawings say, in place of their figures, when the rows have none
// of a kind (a folder filled from the exchanges' public data: no public
// source gives inner and outer volume, nor the market's breadth counts).
inline constexpr char kNoInoutNotice[] = "此資料來源沒有內外盤資料";
inline constexpr char kNoBreadthNotice[] = "此資料來源沒有上漲下跌家數資料";
inline constexpr int kRowsBeforeLastBar = 850;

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
    // The load left out the chip cells but ts_ch_baln, out_qty and in_qty:
    // they read 0 until read_chip_rows() reads them (chips_empty says only
    // whether one of those three is empty).
    bool chips_later = false;
    // h1_u and h1_d of "000"; nothing when either is empty (or another table)
    std::optional<std::array<std::int64_t, 2>> breadth;
    bool breadth_empty = false;  // "000": h1_u or h1_d is empty
};

struct StockRows {
    std::string code;            // the day table read; empty: nothing read
    bool table = false;          // it exists
    std::string failure;         // the read's failure; empty when it was read
    std::vector<StockRow> rows;  // by stk_date, oldest first
    bool older = false;          // the table has rows before rows.front() that are not read yet
    bool by_rowid = false;       // the load's rows came in the table's order, which is their date order
    std::string chips_failure;   // a failed read of the chip cells the load left out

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

// For the stock's loader, which takes these rows in its own passes over the
// day table: the number columns it reads besides its own `own` (the names of
// its number cells in order), with the cell each of a row's columns is taken
// from (kStockRowColumns of them, the last two the index's); the row of
// those columns' values (`nulls`: bit c, column c is empty); and the rows its
// pass leaves out, those whose stk_date is empty or not after `key`, by
// stk_date (they come before the others). Without `chips` the chip cells
// only the chip pane reads are left out (their `at` is -1), and the rows
// added are left for read_chip_rows().
inline constexpr int kStockRowColumns = 25;
struct StockRowCells {
    std::string numbers;  // the columns added after its own, comma separated
    std::vector<int> at;  // the number cell of each of the row's columns (-1: left out)
    bool index = false;   // the breadth columns are among them ("000")
    bool chips = true;    // the chip cells are among them
};
StockRowCells stock_row_cells(const std::string& code, const std::vector<std::string>& own, bool chips = true);
void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date,
                   const std::array<double, kStockRowColumns>& values, std::uint32_t nulls, const StockRowCells& cells);
// The same from the current row of `q`, whose number cells `cells.at` names.
void add_stock_row(std::vector<StockRow>& rows, std::string_view key, int date, const db::NumberRows& q,
                   const StockRowCells& cells);
// The rows dated up to `key`, the empty dates first, without the chip cells
// only the chip pane reads.
std::vector<StockRow> read_stock_rows_to(db::Connection& user, const std::string& code, const std::string& key);

// Reads the rows before the oldest kept one when the table has more (`older`)
// and puts them first; does nothing otherwise. A failed read keeps its
// message and no rows, and is not tried again.
void read_older_stock_rows(StockRows& rows, db::Connection& user);

// Before the drawings of `view` showing bars first_bar .. end_bar: reads
// the older rows (from user.fan) when the view reaches past those kept. It
// reaches the rows from kRowsBeforeLastBar before the row of its last bar
// on, and in the day period (the chip pane) or for the index (its breadth
// marks) those of its first bar and the bar before it. A drawing reads only
// the rows held.
void hold_view_rows(StockRows& rows, const ChartView& view, int first_bar, int end_bar);

// Before the chip pane reads the rows dated first_key .. last_key: reads the
// chip cells of those the load left them out of (chips_later), in one
// statement over those rows (from the first one's rowid on when the load
// read them in the table's order, else by stk_date), each matched by its
// date to the kept row. A kept row the read does not find means the table
// changed since the load. A failed read keeps its message in chips_failure
// and is not tried again; it and every later call throw std::runtime_error
// with it. hold_chip_rows() opens user.fan only when a row lacks its cells.
void read_chip_rows(StockRows& rows, db::Connection& user, const std::string& first_key, const std::string& last_key);
void hold_chip_rows(StockRows& rows, const std::string& first_key, const std::string& last_key);
// For the chip pane's drawing, which reads no database: throws
// std::runtime_error with a failed read's message, or when a row dated
// first_key .. last_key lacks its chip cells (hold_chip_rows() was not run).
void check_chip_rows(const StockRows& rows, const std::string& first_key, const std::string& last_key);

// Reads again the rows from the newest kept day on (today's row written or
// changed since the load) and puts them in place of the kept ones from that
// day. A failed read leaves the rows as they were and keeps its message.
void refresh_stock_rows(StockRows& rows, db::Connection& user);

}  // namespace chart
