#pragma once
// The quote grids of the market screens: a cell's text and look, the header
// row, and the change and percentage cells of the options and futures grids.
//
// Grid cells given no colour keep the grid's default colours (colour 0).

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ui/grid.h"

namespace db {
class Connection;
class Rows;
}  // namespace db

namespace screens::market {

struct CellLook {
    CellLook() = default;
    CellLook(std::string t, ui::Color f = 0, ui::Color b = 0, std::optional<ui::CellAlign> a = std::nullopt)
        : text(std::move(t)), fore(f), back(b), align(a) {}

    std::string text;
    ui::Color fore = 0;  // 0: the grid's default
    ui::Color back = 0;
    std::optional<ui::CellAlign> align;
};

// Writes a cell's text and look into the grid.
void put_cell(ui::Grid& g, int row, int col, const CellLook& cell);

struct GridColumn {
    const char* header;
    int width;  // twips
};
// Hides the grid, clears its texts and formats, gives it one fixed header
// row and one fixed first column, the columns' widths and their centred
// headers, and the font size (0 keeps the font).
void write_grid_head(ui::Grid& g, std::span<const GridColumn> columns, double font_size = 0);
// Rows of `count` contracts or indices plus the header, never fewer than
// `min_rows`, each `row_height` twips high.
void size_grid_rows(ui::Grid& g, int count, int min_rows, double row_height);

// Makes row k of a grid filled row by row exist (a row `row_height` high is
// appended when the grid is shorter).
void ensure_row(ui::Grid& g, int k, double row_height);

// The stk_date of the newest row of a table; nothing when it is empty.
// Throws db::Error.
std::optional<std::string> newest_stk_date(db::Connection& c, const std::string& table);

// The quote cells of an options or futures contract from the current row of
// a query, from column `first_col` on: open, high, low, close (single
// precision text, red above the previous close, green below), change, percentage, volume (rounded),
// settlement price (coloured by the close) and open interest (rounded).
// `prefix` names the price columns ("opt_", "fex_"); `change_pattern` as for
// contract_change_cell; with `high_marks_trades` a high of 0 (no trade)
// leaves the high and the low uncoloured.
void put_contract_quote(ui::Grid& g, int row, int first_col, const db::Rows& r, const std::string& prefix,
                        const char* change_pattern, bool high_marks_trades);

// The change cell of a contract: close above the reference "+" and the
// change, below it the change as it is, both in `pattern` (empty: the
// stored text `stored`), red or green; equal "0" without colour.
CellLook contract_change_cell(double close, double change, float reference, const std::string& stored,
                              const char* pattern);
// The percentage cell of a contract: change / reference * 100 in "###0.00"
// with "%", red when the close is at or above the reference, else green; a
// reference of 0 or below gives "0%" without colour.
CellLook contract_percent_cell(double close, double change, float reference);

// Tells the user that reading the databases failed ("錯誤訊息"); the window
// keeps what it shows.
void report_failure(const std::exception& e);

}  // namespace screens::market
