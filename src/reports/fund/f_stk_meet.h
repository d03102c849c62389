#pragma once
// The shareholder meetings list F_stk_meet ("股東會資訊"): every meeting on or
// after the latest trading day (company, date, place, purpose, kind) by
// date, built once when the window opens. A click on a row shows its stock
// in the quick view while that is on.

#include "reports/fund/notice_list.h"

namespace reports::fund {

class F_stk_meet : public NoticeList {
public:
    F_stk_meet();

protected:
    void Form_Load() override;
};

}  // namespace reports::fund
