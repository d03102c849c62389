#pragma once
// F_multi_sel "技術資料複式篩選": the compound technical screen. 120 condition
// items (check box Ch_inf(n), not-button C_not(n), and for 51 of them a
// threshold box T_info(n)) in ten group boxes; "開始搜尋" lists every stock of
// the screening date that meets all ticked items (screen_items.h) in List2 as
// "code name". The hits go to the quick view, a .sel file, the shared stock
// list or the back-tester (check.inf + F_check_after). Patterns of the
// conditions are saved, loaded and deleted as .flt files (pattern_file.h).
//
// A search first checks the thresholds of the ticked items: one that is not
// a number is named and no search runs. The hit list grows with the hits.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "reports/compound/pattern_file.h"
#include "reports/compound/screen_items.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/palette.h"

namespace reports::compound {

inline constexpr ui::Color kNotOn = ui::colors::red;
inline constexpr ui::Color kNotOffOpened = ui::colors::silver;
inline constexpr ui::Color kNotOffCleared = ui::RGB(212, 208, 200);

class F_multi_sel : public ui::Form {
public:
    F_multi_sel();
    ~F_multi_sel() override;

    // Item controls by item number; T_info(n) and the labels exist only for
    // items with a threshold box.
    std::array<ui::CheckBox*, kItems> Ch_inf{};
    std::array<ui::CommandButton*, kItems> C_not{};
    std::array<ui::TextBox*, kItems> T_info{};
    ui::ComboBox* Cb_34 = nullptr;
    ui::ComboBox* Cb_35 = nullptr;

    ui::CommandButton C_cls{*this, "C_cls", "清除所有條件", {9240, 60, 2895, 330}};
    ui::Label Label1{*this, "Label1", "篩選日期", {12240, 90, 855, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {13140, 30, 1875, 330}};
    ui::Label Label2{*this, "Label2", "篩選條件", {12240, 480, 855, 255}};
    ui::CommandButton C_cls2{*this, "C_cls2", "清除", {14220, 420, 795, 330}};
    ui::ListBox List1{*this, "List1", {12240, 780, 2775, 2640}};
    ui::CommandButton C_import{*this, "C_import", "匯入條件", {12240, 3480, 1335, 375}};
    ui::CommandButton C_start{*this, "C_start", "開始搜尋", {13680, 3480, 1335, 375}};
    ui::Label Label3{*this, "Label3", "篩選條件樣板", {12240, 3990, 1335, 255}};
    ui::CommandButton C_del_pattern{*this, "C_del_pattern", "刪除樣式", {14040, 3930, 975, 330}};
    ui::ComboBox Combo1{*this, "Combo1", {12240, 4320, 2775, 300}, ui::ComboStyle::dropdown_combo};
    ui::CommandButton C_save{*this, "C_save", "儲存目前條件為篩選條件樣板", {12240, 4710, 2775, 375}};
    ui::Label Label4{*this, "Label4", "篩選結果", {12240, 5220, 855, 255}};
    ui::CommandButton C_cucl{*this, "C_cucl", "自動驗算", {14040, 5160, 975, 330}};
    ui::ListBox List2{*this, "List2", {12240, 5520, 2775, 4800}};
    ui::CommandButton C_save_data{*this, "C_save_data", "存檔", {12240, 10380, 855, 375}};
    ui::CommandButton C_stk_tmp{*this, "C_stk_tmp", "匯出至股票暫存區", {13200, 10380, 1815, 375}};

    const std::string& screen_date() const { return screen_date_; }
    const std::vector<std::string>& hit_texts() const { return hit_texts_; }
    // The check box value and threshold captured by "匯入條件".
    const std::array<std::pair<float, float>, kItems + 1>& item_vals() const { return item_vals_; }

    // What the controls hold, and the pattern of it; apply_pattern sets the
    // controls from a pattern (not-marks off first, face kNotOffCleared).
    ItemInputs item_inputs() const;
    Pattern current_pattern() const;
    void apply_pattern(const Pattern& p);
    void save_flt_file(const std::string& path);
    void fill_patterns();

protected:
    void Form_Load() override;

private:
    void build_items();
    void C_date_Click();
    void C_not_Click(int n);
    void T_info_KeyPress(int n);
    void C_import_Click();
    void C_start_Click();
    void List2_Click();
    void C_cls_Click();
    void C_cls2_Click();
    void C_save_data_Click();
    void C_stk_tmp_Click();
    void C_cucl_Click();
    void C_save_Click();
    void Combo1_Click();
    void C_del_pattern_Click();

    bool negated(int n) const { return C_not[n]->caption() == "x"; }
    void set_not(int n, bool on, ui::Color off_face);
    void clear_hits();
    bool warn_bad_limit(int n);

    std::vector<std::unique_ptr<ui::Control>> controls_;
    std::string screen_date_;
    std::string screen_date_text_;
    std::string today_date_;
    std::array<std::pair<float, float>, kItems + 1> item_vals_{};
    std::vector<std::string> hit_texts_;
};

}  // namespace reports::compound
