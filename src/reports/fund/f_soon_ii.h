#pragma once
// The income statement page F_soon_ii ("損益表"): one company's quarterly
// income statement for one year from report3, 15 fixed lines, the last the
// earnings per share with two decimals.

#include "reports/fund/quarter_sheet_page.h"

namespace reports::fund {

class F_soon_ii : public QuarterSheetPage {
public:
    F_soon_ii();

protected:
    const char* pattern(int line) const override;
};

}  // namespace reports::fund
