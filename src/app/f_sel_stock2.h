#pragma once
// The single-stock picker: the source panel of the stock pickers and a code
// box. A click on a row of the stock list puts its text into the code box,
// Enter checks the box's text against the stock master, and OK answers the
// box's text, unchanged, in picked_stk (common::dialog_vars()); Cancel or
// the close box leave picked_stk empty. The openers take the stock code from
// the answer's first four characters.
//
// Shown modally: ui::show_form_modal("F_sel_stock2").

#include "app/stock_source_panel.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace app {

class F_sel_stock2 : public ui::Form {
public:
    F_sel_stock2();

    ui::Label Label1{*this, "Label1", "概念族群集團股", {120, 120, 2175, 255}};
    ui::ListBox List1{*this, "List1", {120, 360, 2175, 1800}};
    ui::Label Label2{*this, "Label2", "分類股票", {120, 2280, 2175, 255}};
    ui::ListBox List2{*this, "List2", {120, 2520, 2175, 1800}};
    ui::Label Label3{*this, "Label3", "自選股", {120, 4440, 2175, 255}};
    ui::FileList File1{*this, "File1", {120, 4680, 2175, 1440}};
    ui::ComboBox Combo1{*this, "Combo1", {120, 6180, 2175, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_delete{*this, "C_delete", "刪除", {120, 6600, 2175, 375}};
    ui::Label Label4{*this, "Label4", "股票代號", {2400, 120, 2400, 255}};
    ui::TextBox Text1{*this, "Text1", {2400, 360, 2400, 330}};
    ui::ListBox List3{*this, "List3", {2400, 780, 2400, 5715}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {2400, 6600, 1155, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {3645, 6600, 1155, 375}};

protected:
    void Form_Load() override;

private:
    void List3_Click();
    void Text1_KeyPress(int& key_ascii);
    void C_ok_Click();
    void C_cancle_Click();

    StockSourcePanel panel_{{List1, List2, File1, Combo1, List3, Text1, C_delete, nullptr}};
};

}  // namespace app
