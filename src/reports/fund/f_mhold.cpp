#include "reports/fund/f_mhold.h"

#include <algorithm>

#include "reports/fund/fund_queries.h"

namespace reports::fund {

namespace {

// Rows of 310 twips come out at 21 whole pixels, and 26 of them with the
// grid's border leave room for 24 data rows only; at 20 pixels 25 show.
constexpr double kRowHeight = 300;
constexpr int kMinDataRows = 25;

const FrameLayout kLayout{
    .label1 = {120, 240, 1215, 255},
    .t_stk = {1320, 180, 975, 330},
    .c_find = {2280, 180, 375, 375},
    .c_start = {2760, 180, 1215, 375},
    .band = {120, 660, 6495, 375},
    .l_stk = {240, 690, 6375, 315},
};

}  // namespace

F_mhold::F_mhold()
    : FundPage("F_mhold", "董監事持股", 6765, 9570, kLayout), MSF1{*this, "MSF1", {120, 1020, 6495, 8235}} {
    MSF1.set_cols(4);
    MSF1.set_fixed_rows(1);
    MSF1.set_fixed_cols(0);
}

void F_mhold::Form_Load() {
    const double widths[] = {1550, 2400, 1100, 1100};
    for (int col = 0; col < 4; ++col) MSF1.set_col_width(col, widths[col]);
    set_grid_head();
    FundPage::Form_Load();
}

void F_mhold::set_grid_head() {
    MSF1.clear();
    const char* heads[] = {"職　稱", "董監事", "持股張數", "持股比例"};
    MSF1.set_rows(kMinDataRows + 1);
    for (int col = 0; col < 4; ++col) {
        MSF1.set_text_matrix(0, col, heads[col]);
        MSF1.set_cell_alignment(0, col, ui::CellAlign::center_center);
    }
    MSF1.set_row_height(-1, kRowHeight);
}

bool F_mhold::query(db::Connection& c) {
    set_grid_head();
    const auto h = query_holdings(c, T_stk.text());
    if (!h) {
        L_stk.set_caption("");
        return false;
    }
    MSF1.set_redraw(false);
    const int count = static_cast<int>(h->rows.size());
    MSF1.set_rows(std::max(count, kMinDataRows) + 1);
    MSF1.set_row_height(-1, kRowHeight);
    L_stk.set_caption(T_stk.text() + " " + h->name);
    for (int i = 0; i < count; ++i) {
        const Holding& row = h->rows[static_cast<std::size_t>(i)];
        const int r = i + 1;
        MSF1.set_text_matrix(r, 0, " " + row.position);
        MSF1.set_cell_alignment(r, 0, ui::CellAlign::left_center);
        MSF1.set_cell_fore_color(r, 0, ui::colors::royal_blue);
        MSF1.set_cell_back_color(r, 0, ui::colors::white);
        MSF1.set_text_matrix(r, 1, row.person);
        MSF1.set_cell_alignment(r, 1, ui::CellAlign::left_center);
        MSF1.set_text_matrix(r, 2, row.qty);
        MSF1.set_cell_fore_color(r, 2, ui::colors::red);
        MSF1.set_text_matrix(r, 3, row.rate.empty() ? "" : row.rate + "%");
        MSF1.set_cell_fore_color(r, 3, ui::RGB(160, 80, 30));
    }
    MSF1.set_top_row(1);
    MSF1.set_redraw(true);
    return true;
}

}  // namespace reports::fund
