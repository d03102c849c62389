#pragma once
// The ex-rights and ex-dividend notices F_div ("除權息資訊公告"): every div
// row with a code, one notice a row (company, date, what it announces, the
// dividends, the capital increase and its underwriting price), sorted by
// date or by code as the user chooses in Frame1. No quick view.

#include "reports/fund/notice_list.h"

namespace reports::fund {

class F_div : public NoticeList {
public:
    F_div();

    ui::Frame Frame1;
    ui::OptionButton Option1;
    ui::OptionButton Option2;

    // Builds the whole list in the order chosen.
    void load_div_grid();

protected:
    void Form_Load() override;
};

}  // namespace reports::fund
