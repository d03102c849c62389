#pragma once
// The report window: one class for every ranking and list window
// ("F_rep_1", "F_rep_2", ...), each built from its ReportDef and opened by
// name (ui::show_form("F_rep_1")).
//
// It computes the report into its page cache files (repN-1.txt, repN-2.txt
// in the data folder) and shows them in two grids, 25 rows a page in each,
// or, in the single-list option, one list over both grids, 50 rows a page.
// Load shows the report's default query (ReportDef: the latest trading day
// or a range ending on it, its ranking count and market). 另查 shows the report's query dialog and
// recomputes only when the answer differs from what is shown; a failed
// query is reported and leaves the window as it was. Paging and the page
// box read the cache files; they never query the database. 設定 shows the
// report-desk settings and applies repdesk.inf again.
//
// Inside the main window it opens maximized. The grids' font steps down
// from its design size until the widest text of every column (a four-digit
// price) shows whole in the column's width.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "reports/frame/report_def.h"
#include "reports/frame/report_run.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace reports {

class ReportWindow : public ui::Form {
public:
    explicit ReportWindow(const ReportDef& def);

    const ReportDef& def() const { return def_; }

    // Window state.
    std::string rep_date;
    std::string rep_range = "0";
    std::string rep_date2;
    int rep_top = 25;
    int rep_market = both_markets;
    float rep_ratio = 0;
    int rep_rows = 0;
    int rep_pages = 0;
    int rep_page = 0;
    // Selection store: two lists of entries 1 to 1,500 (index 0 unused), or
    // as many as the rows of a longer list; an entry holds the stock text of
    // a selected row, empty when not selected.
    std::array<std::vector<std::string>, 2> rep_sel;
    std::string rep_desk_mode;
    ui::Color rep_desk_color = ui::colors::white;
    ui::Color rep_title_color = ui::colors::navy;
    ui::Color rep_label_color = ui::colors::black;

    // Controls. The shadows stand behind the grids.
    ui::Shape Shape4{*this, "Shape4", ui::ShapeKind::rectangle, {930, 1035, 6705, 8190}};
    ui::Shape Shape3{*this, "Shape3", ui::ShapeKind::rectangle, {7710, 1035, 6750, 8190}};
    ui::Shape Shape1{*this, "Shape1", ui::ShapeKind::rectangle, {795, 900, 13605, 8250}};
    ui::Shape Shape2{*this, "Shape2", ui::ShapeKind::rectangle, {7545, 885, 90, 8145}};
    ui::Label L_title{*this, "L_title", "", {1215, 375, 12795, 375}};
    std::array<ui::Grid, 2> MSF{ui::Grid{*this, "MSF(0)", {825, 930, 6720, 8190}},
                                ui::Grid{*this, "MSF(1)", {7635, 930, 6720, 8190}}};
    ui::Label Label4{*this, "Label4", "頁:", {4155, 9435, 375, 255}};
    ui::TextBox T_page{*this, "T_page", {4560, 9405, 360, 270}};
    ui::Label Label2{*this, "Label2", "/", {5040, 9390, 120, 270}};
    ui::Label L_total_page{*this, "L_total_page", "", {5250, 9420, 465, 255}};
    ui::CommandButton C_req{*this, "C_req", "另查", {1320, 9360, 735, 375}};
    ui::CommandButton C_setup{*this, "C_setup", "設定", {2040, 9360, 735, 375}};
    ui::CommandButton C_exit{*this, "C_exit", "離開", {2760, 9360, 735, 375}};
    ui::CommandButton C_top{*this, "C_top", "|<", {5760, 9360, 735, 375}};
    ui::CommandButton C_forward{*this, "C_forward", "<", {6480, 9360, 735, 375}};
    ui::CommandButton C_next{*this, "C_next", ">", {7215, 9360, 735, 375}};
    ui::CommandButton C_last{*this, "C_last", ">|", {7920, 9360, 735, 375}};
    ui::CommandButton C_pnt{*this, "C_pnt", "列印", {9240, 9360, 735, 375}};
    ui::CommandButton C_tmp{*this, "C_tmp", "存檔", {9960, 9360, 735, 375}};
    ui::CommandButton C_all{*this, "C_all", "全選", {11400, 9360, 495, 375}};
    ui::CommandButton C_none{*this, "C_none", "清除", {11880, 9360, 495, 375}};
    ui::CommandButton C_page{*this, "C_page", "本頁", {12600, 9360, 495, 375}};
    ui::CommandButton C_cls{*this, "C_cls", "不選", {13080, 9360, 495, 375}};
    ui::CommandButton C_inv{*this, "C_inv", "反選", {13560, 9360, 495, 375}};

    void C_req_Click();
    void C_setup_Click();
    void C_exit_Click();
    void T_page_KeyPress(int& key_ascii);

    // Row commands. A click selects or unselects the grid's current row (and,
    // with the quick view on, shows the row's share in F_fast_show); a double
    // click hands the row's stock to the chart (stk_list slot 0, pan_command
    // "rep_dbclick") and leaves the row's selection as it was. The selection
    // commands change rep_sel, then redraw the page: 全選 every row of the
    // cache files, 本頁 / 不選 / 反選 the rows of the
    // shown page, 清除 all.
    void MSF_Click(int index);
    void MSF_DblClick(int index);
    void C_all_Click();
    void C_page_Click();
    void C_cls_Click();
    void C_none_Click();
    void C_inv_Click();
    // Saves the selected stocks of both lists (list 1 first, each stock
    // once) as a stock list (.sel), named through the list-file dialog.
    void C_tmp_Click();
    // Prints the window without its buttons, on white when the user asks for
    // no background; the window's look comes back whatever happens, and a
    // failed printout is told to the user.
    void C_pnt_Click();
    // Prints the page, without its background when the user asks so; false
    // when printing failed.
    bool print_page_plain_or_not();

    // Report-desk look, title and headers, runs, pages.
    void apply_rep_desk();
    void set_rep_heads();
    // Computes the lists of the shown query into the cache files and sets
    // rep_rows and rep_pages. Throws db::Error, common::FileError.
    void run_rep();
    // mode 0 first page, 1 previous, 2 next, 3 last; nothing at either end.
    void go_rep_page(int mode);
    void fill_rep_page(int k);
    void fill_rep_page_merged();
    // Redraws the shown page after a selection command.
    void redraw_rep_page();

    // The query the window shows.
    RepQuery shown_query() const;
    bool single_list() const;

protected:
    void Form_Load() override;

private:
    void take_query(const RepQuery& q);
    // The entries of each side of the selection store (1 to this), and
    // growing it to the rows of the lists shown.
    int rep_sel_size() const;
    void fit_rep_sel();
    // Steps the grids' font down from its design size until the widest text
    // of every column shows whole.
    void fit_grid_font();
    void show_page(int page, bool hide_grids);
    void fill_cells(ui::Grid& g, int grid_row, const ReportRow& row, const std::string& entry);
    std::string data_file(const std::string& name) const;
    // The selection entry of grid row j (1 to 25) of the shown page, or
    // nullptr beyond the store.
    std::string* sel_entry(int grid, int j);
    // Selects or unselects grid row r of grid `index` (its white cells and
    // its selection entry).
    void toggle_row(int index, int r);
    // Paints the background as rep_desk_mode, rep_desk_color and
    // rep_wallpaper hold it; false when the picture cannot be read (the
    // background is then white).
    bool paint_desk();

    const ReportDef& def_;
    // The grid and row the last click toggled, until another event.
    std::pair<int, int> last_toggle_{-1, 0};
    // The folder has none of the report's figures: the title says so.
    bool no_figures_ = false;
};

// Registers the report window under the report's window name. Throws
// std::logic_error for a description without columns, with more than
// kMaxReportCols, or without a computation.
void register_report(const ReportDef& def);

}  // namespace reports
