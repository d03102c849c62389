#pragma once
// The financial forecast page F_predic ("財務預測"): the forecast one
// company published for one year from report4, in its highest version or in
// the version picked in Cb_ver when 查詢 finds the same company and year
// again: a two-column table of labels (year, version, sales down to the
// pre-tax profit of each quarter). The stock box keeps its text after a
// query and the year box receives the year shown.

#include <string>
#include <vector>

#include "reports/fund/fund_page.h"
#include "ui/list_controls.h"

namespace reports::fund {

class F_predic : public FundPage {
public:
    F_predic();

    ui::Label Label3;
    ui::TextBox T_year;
    ui::Label Label4;
    ui::ComboBox Cb_ver;
    ui::Label Label2;
    // Lb[r][e] over the box Sh[r][e]: r 0 the year (e 0, 1) and version
    // (e 2, 3) rows, r 1..11 the figures (e 0 caption, e 1 value).
    std::vector<ControlArray<ui::Shape>> Sh;
    std::vector<ControlArray<ui::Label>> Lb;

protected:
    bool query(db::Connection& c) override;
    bool empties_stock_box() const override { return false; }

private:
    std::string shown_code_, shown_year_;
};

}  // namespace reports::fund
