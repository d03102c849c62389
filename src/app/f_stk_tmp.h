#pragma once
// The stock scratch list: two twin modal windows over the working list of
// stk_list (slots 1 to 2000) and the chart's place in it, stk_list_pos.
//   F_stk_tmp  ("股票暫存區", the chart's "暫存區" button): "確定" also sets
//              stk_list_pos to the current entry; a list file loads at most
//              1,499 entries.
//   F_stk_tmp2 ("選擇股票", the real-time panel's "股票" button): "確定"
//              keeps stk_list_pos; a list file loads at most 1,999 entries.
// The user adds stocks by exact code or name (the stock master of user.fan),
// removes, clears and reorders entries (buttons, or by dragging an entry onto
// another), loads a list file of the data folder (which sets slot 0 to its
// first entry at once) and saves the list as a ".stk" file. Accepting ("確定"
// or a double-click on an entry) writes the list back into stk_list with the
// chosen entry in slot 0; "取消" or the close box put stk_list back as it was
// when the window opened, slot 0 included.
//
// Shown modally: ui::show_form_modal("F_stk_tmp") / ("F_stk_tmp2").

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/stock_sources.h"
#include "common/bounds.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace app {

// The drag state of a reorderable list, shared by the windows that let the
// user drag list entries (one modal window uses it at a time).
struct ListDrag {
    int drag_index = 0;
    std::string drag_text;
    int drag_on = 0;  // 1 while an entry is being dragged
};
ListDrag& list_drag();

// The first stock of the stock master (stkname of user.fan) whose code or
// name equals the text exactly; nothing for an empty text.
std::optional<FoundStock> find_stk_exact(const std::string& text);

// The shared implementation of the twins.
class StkTmpWindow : public ui::Form {
public:
    ui::ListBox List1{*this, "List1", {120, 120, 3000, 5400}};
    ui::TextBox Text1{*this, "Text1", {3240, 120, 1095, 330}};
    ui::CommandButton C_add{*this, "C_add", "+", {4440, 120, 495, 330}};
    ui::CommandButton C_del{*this, "C_del", "刪", {3240, 540, 495, 375}};
    ui::CommandButton C_cls{*this, "C_cls", "清", {3840, 540, 495, 375}};
    ui::CommandButton C_prev{*this, "C_prev", "^", {3240, 960, 495, 375}};
    ui::CommandButton C_next{*this, "C_next", "v", {3840, 960, 495, 375}};
    ui::ImageBox Image1{*this, "Image1", {4440, 540, 480, 480}};
    ui::CommandButton C_save{*this, "C_save", "存檔", {3240, 1380, 1695, 375}};
    ui::FileList File1{*this, "File1", {3240, 1860, 1695, 2700}};
    ui::ComboBox Combo1{*this, "Combo1", {3240, 4620, 1695, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {3240, 5145, 795, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {4140, 5145, 795, 375}};

    // The most entries a list file loads into this window.
    int file_limit() const { return file_limit_; }

protected:
    StkTmpWindow(std::string name, std::string caption, int file_limit, bool ok_sets_pos);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void C_add_Click();
    void Text1_KeyPress(int& key_ascii);
    void C_del_Click();
    void C_cls_Click();
    void C_prev_Click();
    void C_next_Click();
    void C_save_Click();
    void C_ok_Click();
    void C_cancle_Click();
    void List1_Click();
    void List1_DblClick();
    void List1_MouseDown(int button, double y);
    void List1_MouseMove();
    void List1_MouseUp(double y);
    void File1_Click();
    void Combo1_Click();

    std::vector<std::string> entries() const;
    void make_drag_picture();

    int file_limit_;
    bool ok_sets_pos_;
    bool loading_ = false;
    std::array<std::string, common::kStockListSlots> cancel_copy_;
    bool dbl_click_ = false;
    bool accepted_ = false;
};

class F_stk_tmp : public StkTmpWindow {
public:
    F_stk_tmp();
};

class F_stk_tmp2 : public StkTmpWindow {
public:
    F_stk_tmp2();
};

}  // namespace app
