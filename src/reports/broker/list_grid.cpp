#include "reports/broker/list_grid.h"

#include <algorithm>

#include "reports/broker/broker_lists.h"

namespace reports::broker {

namespace {
constexpr double kHeadHeight = 270;
}

void shape_list_grid(ui::Grid& g, std::span<const ListColumn> cols, int rows) {
    g.set_cols(static_cast<int>(cols.size()));
    g.set_rows(std::max(rows, 1));
    g.set_fixed_rows(1);
    g.set_fixed_cols(1);
    for (std::size_t c = 0; c < cols.size(); ++c) {
        g.set_col_width(static_cast<int>(c), cols[c].width);
        g.set_col_alignment(static_cast<int>(c), cols[c].align);
    }
    g.set_left_col(1);
}

void write_grid_head(ui::Grid& g, std::span<const ListColumn> cols) {
    g.clear();
    g.set_row_height(0, kHeadHeight);
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const int col = static_cast<int>(c);
        g.set_cell_alignment(0, col, ui::CellAlign::center_center);
        g.set_cell_fore_color(0, col, colour::white);
        g.set_cell_back_color(0, col, cols[c].header_back);
        g.set_text_matrix(0, col, cols[c].header);
    }
}

void fill_list_grid(ui::Grid& g, std::span<const ListColumn> cols, const std::vector<ReportRow>& rows) {
    g.set_visible(false);
    g.set_redraw(false);
    g.set_rows(1 + static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        for (std::size_t c = 0; c < cols.size() && c < rows[i].size(); ++c) {
            const ReportCell& cell = rows[i][c];
            const int col = static_cast<int>(c);
            g.set_cell_alignment(r, col, cols[c].align);
            g.set_cell_fore_color(r, col, cell.fore);
            g.set_cell_back_color(r, col, cell.back);
            g.set_text_matrix(r, col, cell.text);
        }
    }
    g.set_redraw(true);
    g.set_visible(true);
}

}  // namespace reports::broker
