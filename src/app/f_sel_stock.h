#pragma once
// The stock-list picker: the chart window's working list (stk_list slots 1
// on) edited as a chosen list of at most 1,400 stocks, built from the source
// panel (concept groups, sector classes, stock-list files) and from codes or
// names typed into the code box. The chosen list can be saved as a ".stk"
// file or as a concept group of user.fan; OK writes it back into stk_list
// (slot 0 the first stock, slots 1 on the list) and Cancel leaves stk_list
// alone. stk_list_pos is never changed.
//
// Shown modally: ui::show_form_modal("F_sel_stock").

#include <cstddef>
#include <string>
#include <vector>

#include "app/stock_source_panel.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace app {

// The most stocks the chosen list holds.
inline constexpr int kMaxChosenStocks = 1400;

// What a list window tells the user when it stops at its bound: the bound and
// how many entries were left out.
std::string left_out_text(int limit, std::size_t left_out);
// Shows left_out_text in a message box (title "注意").
void tell_left_out(int limit, std::size_t left_out);

// Registers the stock pickers, the scratch lists and the stock-code entry
// (F_sel_stock, F_sel_stock2, F_stk_tmp, F_stk_tmp2, F_keyin_stk) with the
// window registry. Safe to call more than once.
void register_picker_windows();

class F_sel_stock : public ui::Form {
public:
    F_sel_stock();

    // The chosen list as it stands (positions 0 to chosen_count - 1).
    const std::vector<std::string>& chosen() const { return chosen_stks_; }

    // Source panel.
    ui::Label Label1{*this, "Label1", "概念族群集團股", {120, 120, 2175, 255}};
    ui::ListBox List1{*this, "List1", {120, 360, 2175, 1800}};
    ui::CommandButton C_del_concept{*this, "C_del_concept", "刪除概念股", {120, 2220, 2175, 375}};
    ui::Label Label2{*this, "Label2", "分類股票", {120, 2700, 2175, 255}};
    ui::ListBox List2{*this, "List2", {120, 2940, 2175, 1800}};
    ui::Label Label3{*this, "Label3", "自選股", {120, 4800, 2175, 255}};
    ui::FileList File1{*this, "File1", {120, 5040, 2175, 1440}};
    ui::ComboBox Combo1{*this, "Combo1", {120, 6540, 2175, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_delete{*this, "C_delete", "刪除自選股", {120, 6960, 2175, 375}};
    ui::Label Label4{*this, "Label4", "股票", {2400, 120, 2400, 255}};
    ui::ListBox List3{*this, "List3", {2400, 360, 2400, 6975}, ui::MultiSelect::simple};

    // Transfer buttons.
    ui::CommandButton C_all{*this, "C_all", "全選", {4920, 360, 735, 375}};
    ui::CommandButton C_none{*this, "C_none", "不選", {4920, 780, 735, 375}};
    ui::CommandButton C_inv{*this, "C_inv", "反選", {4920, 1200, 735, 375}};
    ui::CommandButton C_right{*this, "C_right", "->", {4920, 1860, 735, 375}};
    ui::CommandButton C_ins{*this, "C_ins", "插入>", {4920, 2280, 735, 375}};
    ui::CommandButton C_left{*this, "C_left", "<-", {4920, 2700, 735, 375}};

    // The chosen list.
    ui::Label Label5{*this, "Label5", "股票暫存區", {5760, 120, 1500, 255}};
    ui::CommandButton C_cls{*this, "C_cls", "清除", {7425, 60, 735, 315}};
    ui::ListBox List4{*this, "List4", {5760, 420, 2400, 6015}};
    ui::CommandButton C_save{*this, "C_save", "存檔", {5760, 6540, 1155, 375}};
    ui::CommandButton C_save_concept{*this, "C_save_concept", "存成概念股", {7005, 6540, 1155, 375}};

    // Code box, order buttons, OK and Cancel.
    ui::Label Label6{*this, "Label6", "股票代號", {8340, 120, 1335, 255}};
    ui::TextBox Text1{*this, "Text1", {8340, 360, 1335, 330}};
    ui::CommandButton C_key{*this, "C_key", "<-加入", {8340, 780, 1335, 375}};
    ui::CommandButton C_up{*this, "C_up", "^", {8340, 1800, 615, 375}};
    ui::CommandButton C_down{*this, "C_down", "v", {9060, 1800, 615, 375}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {8340, 6540, 1335, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {8340, 6960, 1335, 375}};

protected:
    void Form_Load() override;

private:
    void List3_MouseDown(int button);
    void List4_MouseDown(int button);
    void List4_Click();
    void List4_MouseUp();
    void C_all_Click();
    void C_none_Click();
    void C_inv_Click();
    void C_right_Click();
    void C_ins_Click();
    void C_left_Click();
    void C_up_Click();
    void C_down_Click();
    void C_cls_Click();
    void C_save_Click();
    void C_save_concept_Click();
    void C_del_concept_Click();
    void C_ok_Click();
    void C_cancle_Click();
    void Text1_KeyPress(int& key_ascii);
    void C_key_Click();

    void show_chosen_list();
    void show_chosen_end();
    bool is_chosen(const std::string& entry) const;
    // Index of the selected chosen row, or -1.
    int selected_chosen() const;
    // Appends entries not chosen yet, up to the bound; tells the user how
    // many were left out by it.
    void append_new(const std::vector<std::string>& entries);
    void remove_selected_chosen();
    void select_chosen(int index);
    bool nothing_to_save();

    std::vector<std::string> chosen_stks_;
    std::string last_chosen_click_;
    bool chosen_toggle_on_ = true;
    // A click that took the selection away during a mouse press: the list
    // selects the pressed row again as the button is released, so the
    // selection is taken away once more after the release.
    bool pressing_chosen_ = false;
    int deselect_after_release_ = -1;
    StockSourcePanel panel_{{List1, List2, File1, Combo1, List3, Text1, C_delete, &C_del_concept}};
};

}  // namespace app
