#pragma once
// The company profile page F_profile ("公司基本資料"): one company's
// standing data from the profile table (capital, dates, officers, revenue
// mix, telephone, web address, share registrar, factory) in a table of
// labels under the fundamentals frame.

#include <memory>
#include <vector>

#include "reports/fund/fund_page.h"

namespace reports::fund {

class F_profile : public FundPage {
public:
    F_profile();

    // Caption cells of the table, in reading order.
    std::vector<std::unique_ptr<ui::Label>> captions;
    std::unique_ptr<ui::Label> L_val, L_date1, L_date2, L_top1, L_top2, L_top3, L_items, L_tel, L_www, L_take, L_comp;

protected:
    bool query(db::Connection& c) override;
};

}  // namespace reports::fund
