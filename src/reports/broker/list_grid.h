#pragma once
// The list grids of the broker and group windows: one fixed header row of
// white, centred captions on each column's colour (270 twips high), data
// rows added one per result row, every cell painted with its own colours
// and the column's alignment. A grid is hidden while it is filled, so it is
// drawn once.

#include <span>
#include <string>
#include <vector>

#include "reports/frame/report_def.h"
#include "ui/grid.h"

namespace reports::broker {

struct ListColumn {
    std::string header;
    Rgb header_back;
    double width;  // twips
    ui::CellAlign align = ui::CellAlign::right_center;
};

// Sets the column count and widths and the fixed first column and header
// row; leaves `rows` rows (the header included).
void shape_list_grid(ui::Grid& g, std::span<const ListColumn> cols, int rows = 1);

// set_grid_head: clears the grid's texts and colours (its row count stays)
// and writes the header row.
void write_grid_head(ui::Grid& g, std::span<const ListColumn> cols);

// Cuts the grid back to its header row and adds one row per list row.
void fill_list_grid(ui::Grid& g, std::span<const ListColumn> cols, const std::vector<ReportRow>& rows);

}  // namespace reports::broker
