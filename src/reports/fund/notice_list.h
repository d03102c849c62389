#pragma once
// The frame of the notice lists (ex-rights notices F_div, shareholder
// meetings F_stk_meet, major-shareholder transfers F_msale): a child window
// of the main window with a title label Label1 over the grid MSF1.
//
// The grid has one header row of centred headers and never fewer than 28
// data rows (blank below the list); a longer list adds rows. Stock cells are
// an ideographic space, the code, a blank and the name; with the quick view
// on, a click on a row of a four-character code shows that stock in the
// quick-view popup around latest_date. A database that cannot be read is
// reported in a message box and leaves an empty grid.

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace reports::fund {

// Trims blanks and ideographic spaces (U+3000) at both ends.
std::string trim_wide(const std::string& s);

class NoticeList : public ui::Form {
public:
    struct Column {
        const char* header;
        double width;
    };
    // stock_col: the column whose stock a click hands to the quick view; -1
    // for a list without the quick-view click.
    NoticeList(std::string name, const std::string& caption, const std::string& title, ui::Color title_color,
               const ui::Rect& title_rect, const ui::Rect& grid_rect, std::vector<Column> columns, int stock_col);

    ui::Label Label1;
    ui::Grid MSF1;

    // The newest day of the trading calendar (a date_key); "" when unknown.
    std::string latest_date;

    // The quick-view click (lists with a stock column to hand on).
    void MSF1_Click();

protected:
    // Empties the grid and sizes it for `count` data rows, headers written.
    void size_rows(int count);
    // The newest `count` days of the trading calendar, newest first; sets
    // latest_date (empty for an empty calendar). Throws db::Error.
    std::vector<std::string> read_calendar(int count);
    // A stock cell, left-aligned, in its colours; a date cell, centred.
    void put_stock_cell(int row, int col, const std::string& code, const std::string& name, ui::Color fore,
                        std::optional<ui::Color> back);
    void put_date_cell(int row, int col, const std::string& date);
    // Reports a failed read of the list.
    void report_failure(const std::exception& e);

private:
    std::vector<Column> columns_;
    int stock_col_;
};

}  // namespace reports::fund
