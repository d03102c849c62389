#pragma once
// The revenue and earnings page F_report1 ("月/季報營收資料"): a bar chart of
// one company's newest 24 months of revenue, the monthly revenue of the
// previous and the current year against the year before and the year's
// forecast, and the quarterly pre-tax and after-tax profit of the same two
// years. The figures come from query_revenue() (fund_queries.h).
//
// Value arrays are numbered from 1 as the months (1..12) and quarters (1..4)
// are; element 0 of those arrays does not exist (nullptr). The year headers
// L_y0 / L_y1 have elements 0..2, one per table.

#include "reports/fund/fund_page.h"
#include "reports/fund/fund_queries.h"
#include "ui/canvas.h"

namespace reports::fund {

class F_report1 : public FundPage {
public:
    F_report1();

    ui::Canvas P_mon;
    ControlArray<ui::Label> L_y0, L_y1;
    ControlArray<ui::Label> L_mon0, L_yrate1, L_mon1, L_yrate2, L_ttl, L_yrate3, L_arv1;
    ControlArray<ui::Label> L_btex0, L_yrate4, L_btex1, L_yrate5, L_arv2;
    ControlArray<ui::Label> L_atex0, L_yrate6, L_atex1, L_yrate7, L_arv3;
    // Titles, units, column headers and the month and quarter numbers.
    ControlArray<ui::Label> fixed_labels;

protected:
    bool query(db::Connection& c) override;

private:
    void build_tables();
    void draw_chart(const RevenueReport& r);
    void fill_tables(const RevenueReport& r);
};

// The colour of a signed figure: red above zero, black at zero, green below.
ui::Color sign_color(double v);
// A growth or achievement text: "###0.00" and "%", or "-" for zero.
std::string rate_text(double v);

}  // namespace reports::fund
