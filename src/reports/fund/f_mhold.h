#pragma once
// The directors' and supervisors' holdings page F_mhold ("董監事持股"): for
// one company code (matched exactly, no name search) its directors and
// supervisors with title, name, lots held and holding ratio, in the grid
// MSF1 ordered by title, never fewer than 25 data rows.

#include "reports/fund/fund_page.h"
#include "ui/grid.h"

namespace reports::fund {

class F_mhold : public FundPage {
public:
    F_mhold();

    ui::Grid MSF1;

    // Empties the grid and leaves the headers and 25 empty data rows.
    void set_grid_head();

protected:
    void Form_Load() override;
    bool query(db::Connection& c) override;
};

}  // namespace reports::fund
