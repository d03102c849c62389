#pragma once
// The major-shareholder transfer list F_msale ("大股東申報轉讓"): the filings
// of the last 20 trading days (date, company, lots, filer, position) by date
// and code, scrolled so that the newest stand in view at the bottom. Built
// once when the window opens; a click on a row shows its stock in the quick
// view while that is on.

#include "reports/fund/notice_list.h"

namespace reports::fund {

class F_msale : public NoticeList {
public:
    F_msale();

protected:
    void Form_Load() override;
};

}  // namespace reports::fund
