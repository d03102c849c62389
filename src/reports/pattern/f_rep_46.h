#pragma once
// The high-turnover window (F_rep_46 "週轉率偏高"): the report window of
// kHighTurnover with the asked rate beside the date. It opens at 3 % on the
// latest trading day; 另查 recomputes when the date or the rate of
// rep46.txt differs from what is shown (the rate in single precision, so
// "3.0" is 3). A file that is missing or holds no rate of 0 or more changes
// nothing.

#include "reports/frame/f_report.h"

namespace reports {

class F_rep_46 : public ReportWindow {
public:
    F_rep_46();

    float rep_rate = 3;

    void C_req_Click();

protected:
    void Form_Load() override;
};

// Registers the window under its name.
void register_high_turnover();

}  // namespace reports
