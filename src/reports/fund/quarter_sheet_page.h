#pragma once
// The pages of quarterly statements on the fundamentals frame: a year box,
// the stock and year bands and a table of label cells, row 0 the quarter
// header and rows 1..N the line items, column 0 the caption and columns 1..4
// quarters 1..4, each cell over a framed box. F_fu_tsai (balance sheet) and
// F_soon_ii (income statement) are built on it.
//
// The query finds the company and year (query_quarter_sheet, fund_queries.h),
// sets every quarter cell to "-", then writes each quarter's figures in the
// pattern the page gives for the line.

#include <string>
#include <vector>

#include "reports/fund/fund_page.h"
#include "reports/fund/fund_queries.h"

namespace reports::fund {

class QuarterSheetPage : public FundPage {
public:
    QuarterSheetPage(std::string name, const std::string& caption, double client_height, SheetTable table,
                     const std::vector<const char*>& row_labels);

    ui::Label Label3;
    ui::TextBox T_year;
    ui::Label L_year;
    ui::Label Label2;
    // Lb[r][c] over the box Sh[r][c]; r 0..N, c 0..4.
    std::vector<ControlArray<ui::Shape>> Sh;
    std::vector<ControlArray<ui::Label>> Lb;

    int line_count() const { return static_cast<int>(Lb.size()) - 1; }
    // Shows or hides row r (its caption, its quarter cells and their boxes).
    void set_row_visible(int r, bool on);

protected:
    bool query(db::Connection& c) override;
    // Before the cells are written: the page's layout of the found sheet.
    virtual void apply_layout(const QuarterSheet& s) { (void)s; }
    // The number pattern of line n.
    virtual const char* pattern(int line) const = 0;

private:
    SheetTable table_;
};

}  // namespace reports::fund
