#pragma once
// F_cross_filter "交叉篩選": combines the main list ("主篩選股票") and the
// filtered list ("被篩選股票"), each loaded from a stock-list file (.sel,
// .stk) or a screening-radar result file (.txt, its stock lines only), by
// the operation chosen in Combo1 (cross_lists.h). The result can be saved
// (as a radar result file when its first record is one) or handed to the
// shared stock list, each record by its own kind. Every list holds at most
// 3000 records; the user is told when a file or a result had more.

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::cross_filter {

class F_cross_filter : public ui::Form {
public:
    F_cross_filter();

    ui::Label Label1{*this, "Label1", "主篩選股票", {240, 240, 975, 255}};
    ui::Label L_a{*this, "L_a", "", {1500, 240, 1395, 255}};
    ui::ListBox List1{*this, "List1", {240, 480, 2655, 7260}};
    ui::CommandButton C_open1{*this, "C_open1", "開啟檔案", {240, 7800, 1695, 375}};
    ui::CommandButton C_cls1{*this, "C_cls1", "清除", {2040, 7800, 855, 375}};
    ui::Label Label2{*this, "Label2", "篩選指令", {3120, 240, 855, 255}};
    ui::ComboBox Combo1{*this, "Combo1", {3120, 480, 1095, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "被篩選股票", {4440, 240, 975, 255}};
    ui::Label L_b{*this, "L_b", "", {5700, 240, 1395, 255}};
    ui::ListBox List2{*this, "List2", {4440, 480, 2655, 7260}};
    ui::CommandButton C_open2{*this, "C_open2", "開啟檔案", {4440, 7800, 1695, 375}};
    ui::CommandButton C_cls2{*this, "C_cls2", "清除", {6240, 7800, 855, 375}};
    ui::CommandButton C_start{*this, "C_start", "啟動篩選", {7200, 480, 975, 615}};
    ui::Label Label4{*this, "Label4", "篩選結果", {8280, 240, 795, 255}};
    ui::Label L_c{*this, "L_c", "", {9480, 240, 1395, 255}};
    ui::ListBox List3{*this, "List3", {8280, 480, 2655, 7260}};
    ui::CommandButton C_save{*this, "C_save", "儲存結果", {8280, 7800, 1095, 375}};
    ui::CommandButton C_stk_tmp{*this, "C_stk_tmp", "匯出", {9360, 7800, 855, 375}};
    ui::CommandButton C_cls3{*this, "C_cls3", "清除", {10200, 7800, 735, 375}};

    const std::vector<std::string>& stks_a() const { return stks_a_; }
    const std::vector<std::string>& stks_b() const { return stks_b_; }
    const std::vector<std::string>& stks_c() const { return stks_c_; }

protected:
    void Form_Load() override;

private:
    void open_list(std::vector<std::string>& stks, ui::ListBox& list, ui::Label& count);
    void clear_list(std::vector<std::string>& stks, ui::ListBox& list, ui::Label& count);
    void C_start_Click();
    void C_save_Click();
    void C_stk_tmp_Click();

    std::vector<std::string> stks_a_, stks_b_, stks_c_;
    std::string today_roc_;
};

}  // namespace reports::cross_filter
