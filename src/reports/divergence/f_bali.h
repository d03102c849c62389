#pragma once
// F_bali "量價指標背離彙整": the day's volume-price divergence marks (table
// bali) summarised in two grids, MSF1 for the high-level (bearish) side and
// MSF2 for the low-level (bullish) side, with the day's close, change and
// volume of each stock from its day table. Two filters drop thinly traded and
// cheap shares; stocks of the large-cap list tw50.sel are marked. Rows are
// selected by clicks (one selection shared by both grids), handed to the
// shared stock list, to the chart window (double click) and to the quick view,
// and both grids are exported as an HTML table and a workbook.
//
// At most 2000 marked stocks are read per day; the user is told when a day
// holds more.

#include <string>
#include <vector>

#include "reports/divergence/bali_marks.h"
#include "reports/export/workbook_export.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace reports::divergence {

inline constexpr int kMaxRows = 2000;

class F_bali : public ui::Form {
public:
    F_bali();

    ui::Label Label5{*this, "Label5", "量價指標背離彙整", {5940, 300, 3495, 435}};
    ui::Frame Frame1{*this, "Frame1", "篩選條件", {540, 180, 4335, 555}};
    ui::CheckBox Chk_flt4{Frame1, "Chk_flt4", "成交量大於", {240, 240, 1215, 195}};
    ui::TextBox T_qty{Frame1, "T_qty", {1440, 180, 555, 315}};
    ui::Label Label1{Frame1, "Label1", "張", {1980, 240, 255, 195}};
    ui::CheckBox Chk_flt5{Frame1, "Chk_flt5", "股價大於", {2400, 240, 1035, 195}};
    ui::TextBox T_stkc{Frame1, "T_stkc", {3420, 180, 375, 315}};
    ui::Label Label2{Frame1, "Label2", "元", {3780, 240, 255, 195}};
    ui::CommandButton C_date{*this, "C_date", "", {9840, 300, 915, 375}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {10740, 300, 855, 375}};
    ui::CommandButton C_none{*this, "C_none", "清除選取", {11640, 300, 855, 375}};
    ui::CommandButton C_tmp{*this, "C_tmp", "匯至暫存區", {12480, 300, 1095, 375}};
    ui::CommandButton C_excel{*this, "C_excel", "匯出Excel檔案", {13560, 300, 1335, 375}};
    ui::Shape Shape1{*this, "Shape1", ui::ShapeKind::rectangle, {360, 900, 7215, 435}};
    ui::Label Label3{*this, "Label3", "高　　檔　　背　　離", {420, 960, 7035, 315}};
    ui::Label L_sell{*this, "L_sell", "", {6180, 1020, 1335, 195}};
    ui::Shape Shape2{*this, "Shape2", ui::ShapeKind::rectangle, {7740, 900, 7215, 435}};
    ui::Label Label4{*this, "Label4", "低　　檔　　背　　離", {7860, 960, 7035, 315}};
    ui::Label L_buy{*this, "L_buy", "", {13560, 1020, 1335, 195}};
    ui::Grid MSF1{*this, "MSF1", {360, 1320, 7215, 8295}};
    ui::Grid MSF2{*this, "MSF2", {7740, 1320, 7215, 8295}};

    const std::string& report_date_key() const { return report_date_key_; }
    const std::vector<std::string>& selection() const { return sel_stks_; }
    int bull_count() const { return bull_count_; }
    int bear_count() const { return bear_count_; }

    void set_grid_head();

protected:
    void Form_Load() override;

private:
    struct Entry {
        std::string stock;
        std::string marks;
        DayFigures day;
    };

    void C_start_Click();
    void C_date_Click();
    void C_tmp_Click();
    void C_excel_Click();
    void MSF_Click(ui::Grid& g);
    void MSF_DblClick(ui::Grid& g);
    void check_number(ui::TextBox& box, const char* message);

    void read_tw50();
    bool is_large_cap(const std::string& stock) const;
    void read_entries();
    bool passes_filters(const Entry& e) const;
    void fill(ui::Grid& g, Side side, const std::vector<std::size_t>& rows);

    std::string report_date_key_;
    std::string report_date_text_;
    std::vector<std::string> tw50_codes_;
    std::vector<Entry> entries_;
    std::vector<std::string> sel_stks_;
    int bull_count_ = 0;
    int bear_count_ = 0;
};

// What the export writes: the HTML table (D, the row count of MSF1 and its
// rows, then the same for MSF2) and the sheet (the title of each list above
// its rows, one empty row between). Each grid row's stock cell carries "▲" /
// "▼" for a bullish / bearish confirmation and, in the HTML only, one or two
// ideographic blanks for a bullish / bearish channel. Texts are HTML-escaped.
struct ExportRow {
    std::vector<std::string> cells;  // as shown; cells[0] with its prefix
    std::string channel_suffix;
};
struct ExportList {
    std::string title;
    std::vector<ExportRow> rows;  // the header row first
};
ExportRow export_row(const ui::Grid& g, int row);
ExportList export_list(const ui::Grid& g, const std::string& title);
std::string summary_html(const std::string& day, const ExportList& high, const ExportList& low);
platform::Sheet summary_sheet(const ExportList& high, const ExportList& low);

}  // namespace reports::divergence
