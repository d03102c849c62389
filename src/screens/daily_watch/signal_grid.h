#pragma once
// The window pattern the daily signal lists share: two grids of equal size
// side by side under coloured heading bands, one fixed header row, rows of
// 280 twips, column 0 "股票代號" holding the row text ("code name") in white
// on the grid's stock colour, the day-bar cells coloured against the
// previous close, and the row actions: a click opens the quick view of a
// share's row (while it is switched on), a double-click hands the row's
// stock to the chart. Rows whose column 0 is empty take no action.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/db/databases.h"
#include "screens/daily_watch/signal_tables.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/palette.h"

namespace screens::daily_watch {

inline constexpr double kRowHeight = 280;
inline constexpr ui::Color kStockBlue = ui::RGB(0, 110, 160);

struct GridColumn {
    const char* header;
    double width;  // twips
};

// Column count, one fixed header row, no fixed column, the widths, rows of
// kRowHeight, then the headers.
void setup_grid(ui::Grid& g, const std::vector<GridColumn>& columns);
// Writes the headers into row 0, centred.
void write_headers(ui::Grid& g, const std::vector<GridColumn>& columns);
// Hides and clears the grid and sizes it for `rows` data rows.
void begin_fill(ui::Grid& g, int rows);
// Row `r` takes its height and the row text in column 0, white on `back`.
void write_stock_cell(ui::Grid& g, int r, const std::string& text, ui::Color back);

// The day-bar fields a list shows, in its column order from column 1.
enum class DayField { open, high, low, close, change, percent, volume, whole_volume };
// Writes the fields right-aligned from column `first`, coloured as the lists
// colour them.
void write_day_cells(ui::Grid& g, int r, int first, const std::vector<DayField>& fields, const DayQuote& q);
// A centred cell in colour `fore`.
void write_centred(ui::Grid& g, int r, int c, const std::string& text, ui::Color fore);

// A heading band: white, bold, 14.25-point, centred text on `back`.
void style_heading(ui::Label& band, ui::Color back);

// The quick view of a row text at a date_key: only while it is switched on
// and only for a share's row.
void open_quick_view(const std::string& row_text, const std::string& date);
// A double-click on a row of the grid hands the row's stock to the chart (an
// empty row hands nothing).
void hand_off_on_double_click(ui::Grid& g);

// A list's rows and the day row of each listed stock.
template <typename Row>
struct QuotedRows {
    std::vector<Row> rows;
    std::vector<std::optional<DayQuote>> quotes;  // [i] of rows[i]
};
// Reads a list from comb.fan (`read` takes the connection) and the day row
// of each listed stock at `date_of(row)` from user.fan, one connection to
// each for the whole read. When a database cannot be read the failure is
// shown and nothing is returned.
template <typename Row, typename Read, typename DateOf>
std::optional<QuotedRows<Row>> read_quoted(Read read, DateOf date_of);

// The marked-row painting of a list window: toggles the mark of row `r`
// (column 0's text) and repaints columns 1 to `last_col` with the backs
// `paint(now_marked, column, current_back)` gives. A full mark list shows a message
// and paints nothing. An empty row is left alone.
template <typename Paint>
void toggle_row_mark(MarkedStocks& marks, ui::Grid& g, int r, int last_col, Paint paint);

// Exports the marks into stk_list (entry 0 the first, 1.. the marks, the
// rest up to 1400 emptied) with the confirmation, or "無任何股票!!".
void export_marks(const MarkedStocks& marks);

// The message for a 501st mark.
void show_marks_full();
// The message for a list that could not be read (its grid stays as it was).
void show_read_failure(const std::exception& e);

template <typename Row, typename Read, typename DateOf>
std::optional<QuotedRows<Row>> read_quoted(Read read, DateOf date_of) {
    QuotedRows<Row> out;
    try {
        auto comb = db::open_db(db::Database::comb);
        out.rows = read(comb);
        auto user = db::open_db(db::Database::user);
        DayQuoteReader quotes(user);
        for (const Row& row : out.rows) out.quotes.push_back(quotes.read(row.code, date_of(row)));
    } catch (const std::exception& e) {
        show_read_failure(e);
        return std::nullopt;
    }
    return out;
}

template <typename Paint>
void toggle_row_mark(MarkedStocks& marks, ui::Grid& g, int r, int last_col, Paint paint) {
    const std::string text = g.text_matrix(r, 0);
    if (r < 1 || text.empty()) return;
    const auto t = marks.toggle(text);
    if (t == MarkedStocks::Toggle::full) {
        show_marks_full();
        return;
    }
    for (int c = 1; c <= last_col; ++c)
        g.set_cell_back_color(r, c, paint(t == MarkedStocks::Toggle::marked, c, g.cell_back_color(r, c)));
}

}  // namespace screens::daily_watch
