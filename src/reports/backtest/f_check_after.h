#pragma once
// F_check_after "股票自動驗算": the back-tester of a saved selection. The
// selection comes from the hand-over file check.inf (read when the window is
// created and on "接收"; each entry carries its own date) or from a
// stock-list file ("開啟檔案"; tested from the date button's day, at first the
// latest trading day). "開始驗算" fills the result grid MSF1 (one row a stock:
// base close, the changes after 1, 3, 5, 10 and 20 days, the 20-day high and
// low against the base, the last close) and the summary MSF2 (the shares of
// rising and falling stocks per horizon and per band of the extremes).
// "匯出Excel檔案" writes both grids into a workbook (back_test_sheet).
//
// Only codes of four digits are looked up; a stock without a day table or
// without rows shows just its stock cell and still counts in the summary's
// divisor. A selection holds at most 3000 entries: the rest of a longer file
// is left out, and the user is told.

#include <string>
#include <vector>

#include "platform/spreadsheet.h"
#include "reports/backtest/selection_check.h"
#include "reports/export/workbook_export.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace reports::backtest {

class F_check_after : public ui::Form {
public:
    F_check_after();

    ui::Label Label1{*this, "Label1", "選擇股票", {240, 90, 1215, 255}};
    ui::ListBox List1{*this, "List1", {240, 360, 2895, 8700}};
    ui::CommandButton C_recev{*this, "C_recev", "接收", {240, 9120, 915, 375}};
    ui::CommandButton C_open1{*this, "C_open1", "開啟檔案", {1230, 9120, 1035, 375}};
    ui::CommandButton C_cls1{*this, "C_cls1", "清除", {2340, 9120, 795, 375}};
    ui::Label Label2{*this, "Label2", "驗算日期", {3360, 90, 855, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {4260, 30, 1095, 300}};
    ui::CommandButton C_start{*this, "C_start", "開始驗算", {5520, 30, 1095, 300}};
    ui::CommandButton C_excel{*this, "C_excel", "匯出Excel檔案", {6780, 30, 1575, 300}};
    ui::Grid MSF1{*this, "MSF1", {3360, 360, 10095, 7875}};
    ui::Label Label3{*this, "Label3", "整體結算", {3360, 8280, 1215, 255}};
    ui::Label Label4{*this, "Label4", "總筆數:", {11280, 8280, 735, 255}};
    ui::Label L_num{*this, "L_num", "", {12060, 8280, 1395, 255}};
    ui::Grid MSF2{*this, "MSF2", {3360, 8520, 10185, 975}};

    // The selection in list order.
    const std::vector<Entry>& selection() const { return sel_; }
    const std::string& test_date() const { return test_date_; }

    void set_grid_head();

protected:
    void Form_Load() override;

private:
    void C_recev_Click();
    void C_open1_Click();
    void C_cls1_Click();
    void C_date_Click();
    void C_start_Click();
    void C_excel_Click();
    void List1_Click();
    void MSF1_Click();

    // Reads check.inf into the selection; false when it cannot be read.
    bool read_check_file(bool picked_form);
    void add_entry(const Entry& e, bool picked_form);
    void quick_view(const Entry& e);
    void run_stock(int row, const Entry& e, Tally& tally);

    std::vector<Entry> sel_;
    std::string test_date_;
    std::string test_date_shown_;
    bool over_limit_ = false;
};

// The workbook of the back-test: the result grid's cells from row 1 (columns
// A to J), two empty rows, then the summary grid's cells (columns A to I).
platform::Sheet back_test_sheet(const CellTexts& results, const CellTexts& summary);

}  // namespace reports::backtest
