#pragma once
// F_signal "每日系統選股 (快按兩下個股可顯示K線圖)": the daily system selection
// lists of one trading date, eight lists side by side (sys_lists.h). The
// date button picks another date; the filter row narrows every list by
// close, volume and trend; the day/week buttons choose a selection system's
// variant; a double-click hands the stock to the chart window; "exp" exports
// a list (at most 800 stocks) and the two merged buttons the union of the
// three long or the three short lists into the shared stock list. The chart
// window's button C_sig opens it topmost at a fixed place; it gives the
// keyboard back to the chart after every loading and double-click.
//
// Filter boxes that hold no number when a loading starts are set back to
// "0", "9999" and "0" and the filter goes off. A database that cannot be
// read shows its reason in the caption and leaves the lists empty.

#include <array>
#include <string>
#include <vector>

#include "screens/system_lists/sys_lists.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::system_lists {

class F_signal : public ui::Form {
public:
    F_signal();

    // ---- window state
    int filter_on = 0;
    std::vector<std::string> tw50_codes;
    std::array<std::vector<SysLine>, kSysLists> list_lines;  // list k: element k - 1
    std::array<int, kSysLists> list_counts{};

    ui::Label Label1{*this, "Label1", "查詢日期", {60, 120, 900, 255}};
    ui::CommandButton C_date{*this, "C_date", "941227", {960, 60, 1200, 360}};
    ui::Label Label14{*this, "Label14", "進階篩選:", {2400, 120, 1000, 255}};
    ui::Label Label15{*this, "Label15", "股價>=", {3400, 120, 700, 255}};
    ui::TextBox T_prc0{*this, "T_prc0", {4100, 75, 700, 300}};
    ui::Label Label4{*this, "Label4", "元", {4830, 120, 300, 255}};
    ui::Label Label16{*this, "Label16", "股價<=", {5160, 120, 700, 255}};
    ui::TextBox T_prc1{*this, "T_prc1", {5860, 75, 700, 300}};
    ui::Label Label18{*this, "Label18", "元", {6590, 120, 300, 255}};
    ui::Label Label17{*this, "Label17", "成交量>=", {6920, 120, 900, 255}};
    ui::TextBox T_qty{*this, "T_qty", {7820, 75, 800, 300}};
    ui::Label Label19{*this, "Label19", "張", {8650, 120, 300, 255}};
    ui::CheckBox Chk1{*this, "Chk1", "順向趨勢", {9000, 105, 1200, 285}};
    ui::CommandButton C_flt{*this, "C_flt", "啟動篩選", {10260, 60, 1000, 360}};
    ui::CommandButton C_exp1{*this, "C_exp1", "匯出多頭股", {11300, 60, 1000, 360}};
    ui::CommandButton C_exp0{*this, "C_exp0", "匯出空頭股", {12300, 60, 1000, 360}};

    // Header bars and lists, left to right: 1, 2, 3, 4, 6, 7, 5, 8.
    ui::Label Label2{*this, "Label2", "多 訊 個 股", column(0, 480, 300)};
    ui::Label Label3{*this, "Label3", "空 訊 個 股", column(1, 480, 300)};
    ui::Label Label6{*this, "Label6", "多 訊 個 股", column(2, 480, 300)};
    ui::Label Label5{*this, "Label5", "空 訊 個 股", column(3, 480, 300)};
    ui::Label Label12{*this, "Label12", "多 訊 個 股", column(4, 480, 300)};
    ui::Label Label13{*this, "Label13", "空 訊 個 股", column(5, 480, 300)};
    ui::Label Label10{*this, "Label10", "重點空訊", column(6, 480, 300)};
    ui::Label Label20{*this, "Label20", "弱空反多訊號", column(7, 480, 300)};
    ui::ListBox List1{*this, "List1", column(0, 780, 4500)};
    ui::ListBox List2{*this, "List2", column(1, 780, 4500)};
    ui::ListBox List3{*this, "List3", column(2, 780, 4500)};
    ui::ListBox List4{*this, "List4", column(3, 780, 4500)};
    ui::ListBox List6{*this, "List6", column(4, 780, 4500)};
    ui::ListBox List7{*this, "List7", column(5, 780, 4500)};
    ui::ListBox List5{*this, "List5", column(6, 780, 4500)};
    ui::ListBox List8{*this, "List8", column(7, 780, 4500)};

    // Bottom row: each list's export button, then the group labels with the
    // day/week pairs.
    std::array<ui::CommandButton, kSysLists> C_exp{{
        {*this, "C_exp(1)", "exp", exp_place(0)},
        {*this, "C_exp(2)", "exp", exp_place(1)},
        {*this, "C_exp(3)", "exp", exp_place(2)},
        {*this, "C_exp(4)", "exp", exp_place(3)},
        {*this, "C_exp(5)", "exp", exp_place(6)},
        {*this, "C_exp(6)", "exp", exp_place(4)},
        {*this, "C_exp(7)", "exp", exp_place(5)},
        {*this, "C_exp(8)", "exp", exp_place(7)},
    }};
    ui::Label Label7{*this, "Label7", "Tovek 1 選股", group_label(0)};
    ui::Label Label8{*this, "Label8", "Tovek 2 選股", group_label(2)};
    ui::Label Label11{*this, "Label11", "Tovek 3 選股", group_label(4)};
    ui::Label Label9{*this, "Label9", "重點空訊", {column_left(6), 5700, 1620, 255}};
    ui::Label Label21{*this, "Label21", "弱空反多", {column_left(7), 5700, 1620, 255}};
    std::array<ui::CommandButton, 3> C_day{{
        {*this, "C_day(0)", "日", pair_place(0, 0)},
        {*this, "C_day(1)", "日", pair_place(2, 0)},
        {*this, "C_day(2)", "日", pair_place(4, 0)},
    }};
    std::array<ui::CommandButton, 3> C_week{{
        {*this, "C_week(0)", "週", pair_place(0, 1)},
        {*this, "C_week(1)", "週", pair_place(2, 1)},
        {*this, "C_week(2)", "週", pair_place(4, 1)},
    }};

    // The list box of list k (1..8).
    ui::ListBox& list_box(int k);
    void load_sys_lists();
    void export_stk_list(int index);
    void export_merged(bool long_side);

protected:
    void Form_Load() override;

private:
    static double column_left(int place) { return 60 + 1650.0 * place; }
    static ui::Rect column(int place, double top, double height) { return {column_left(place), top, 1620, height}; }
    static ui::Rect exp_place(int place) { return {column_left(place), 5310, 495, 270}; }
    static ui::Rect group_label(int place) { return {column_left(place), 5700, 2200, 255}; }
    static ui::Rect pair_place(int place, int second) {
        return {column_left(place) + 2280 + 510.0 * second, 5640, 450, 330};
    }

    void C_date_Click();
    void C_flt_Click();
    void C_day_Click(int index);
    void C_week_Click(int index);
    void List_DblClick(int k);
    SysListRequest request();
    bool filter_boxes_numeric() const;
    void reset_filter_boxes();
};

}  // namespace screens::system_lists
