#pragma once
// The launchers of the exchange's disclosure pages: six small windows on the
// fundamentals frame (stock box, picker, 查詢) that each turn a stock, and in
// four of them a period, into a page address and open it in the browser.
//
//   F_profile1  company profile      stock: code or part of a name, listed or OTC only
//   F_report2   monthly revenue      same stock rule; latest month or year and month
//   F_fu_tsai1  balance sheet        stock as typed; latest quarter or year and quarter
//   F_soon_ii1  income statement     as F_fu_tsai1
//   F_news1     cash-flow statement  as F_fu_tsai1
//   F_mhold1    directors' holdings  stock as typed
//
// Opening without a browser shows "無IE瀏覽器，無法使用本功能!!" and closes the
// window; otherwise the stock handed to the chart is requested at once.
// Every request opens a new browser window. The period boxes are checked
// before an address is built: the statement windows need numbers in both
// boxes whichever option is chosen, the revenue window a whole year and a
// month from 1 to 12 when the period is chosen; leaving a box tests it too.

#include <memory>

#include "reports/fund/disclosure_address.h"
#include "reports/fund/fund_page.h"

namespace reports::fund {

enum class LauncherKind { profile, revenue, balance, income, cash_flow, holdings };

class DisclosureLauncher : public FundPage {
public:
    DisclosureLauncher(const std::string& name, LauncherKind kind);

    // The period controls (null in F_profile1 and F_mhold1).
    std::unique_ptr<ui::OptionButton> Opt1, Opt2;
    ControlArray<ui::TextBox> T_ym;

    void T_ym_LostFocus(int index);

protected:
    void Form_Load() override;
    bool request() override;
    bool query(db::Connection& c) override;
    bool empties_stock_box() const override { return false; }

private:
    // Shows the message, puts the focus on the box and returns true when a
    // box of the request is at fault.
    bool period_fault();
    void open(const std::string& address);

    LauncherKind kind_;
};

void register_disclosure_launchers();

}  // namespace reports::fund
