#include "reports/investor_lists/signal_cells.h"

#include "common/numbers.h"
#include "reports/frame/price_cells.h"

namespace reports {

ReportRow signal_price_cells(int n, const db::Rows& r) {
    const double close = common::single(r.real("stk_c"));
    const double change = r.real("stk_diff");
    const double base = base_price(close, change);
    return {rank_cell(n), stock_cell(r.text("stk_no"), r.text("stk_name")),
            r.is_null("stk_ud") ? price_cell(close, close) : close_cell(close, base, r.text("stk_ud")),
            change_cell(change, close, base)};
}

ReportCell signal_figure_cell(const db::Rows& r, const char* column, Rgb fore) {
    if (r.is_null(column)) return {"", fore, palette::white};
    return lots_cell(r.real(column), fore);
}

}  // namespace reports
