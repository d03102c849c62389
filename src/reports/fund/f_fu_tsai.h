#pragma once
// The balance sheet page F_fu_tsai ("資產負債表"): one company's quarterly
// balance sheet for one year from report2, in the row layout of its bank
// code: general (16 rows, a client area 7200 twips high) or financial and
// bank (21 rows, 8985 twips).

#include "reports/fund/quarter_sheet_page.h"

namespace reports::fund {

class F_fu_tsai : public QuarterSheetPage {
public:
    F_fu_tsai();

    // The layout of the company shown (general before the first query).
    BalanceLayout layout() const { return layout_; }

protected:
    void no_stock_on_load() override;
    void apply_layout(const QuarterSheet& s) override;
    const char* pattern(int line) const override;

private:
    void show_layout_rows(bool all);
    BalanceLayout layout_ = BalanceLayout::general;
};

}  // namespace reports::fund
