#pragma once
// F_input53 "載入資料陣列選項": the array-load statement. The user picks the
// K-line type (Cb_kind), one of 36 series (option buttons Opt1(0..35), the
// code being the index) with its parameters (T_var1..T_var3 beside the
// option), and the array that receives each output of the series
// (Cb_out(0..2), labelled L_out(0..2)). No L_title is shown.
//
// Inputs, unlike the other dialogs: dlg_title = the 26 numeric variables
// ("|"), dlg_spec = the program's custom names ("/"); Cb3 beside 變數 lists
// the first, then each custom name followed by "#" (at most 200).
//
// Types: a minute type enables only the series of every type; 日線 also the
// day, week and month series and the day-only ones (融資餘額, 融券餘額,
// 外資持股比, 進出貨指標 with its parameter); 週線 and 月線 the day, week and
// month series. Picking a type from the list applies that; typing changes
// nothing until 確定. Choosing 變數 disables Cb_kind until the dialog closes.
//
// 確定: a disabled series shows "錯誤的選項，請重新設定!!"; a parameter that
// is no number, or whose whole value is beyond 16 bits, "錯誤的參數，請重新
// 設定!!" (both with the application's title; the dialog stays open).
// Answers: dlg_result = the type code "4".."14" (the eleven types in order;
// "" for a typed text that is none of them, which the opener reads as a
// cancel); dlg_result2 = the code in two digits, each parameter as its
// rounded (halves to even) absolute value in at least three digits, then the
// series caption, or for 變數 Cb3's text; dlg_extra[0] = two digits per
// output array ("01".."10", "00" for 不輸出). Loading empties the three;
// 取消 leaves them so. Enter and Esc act in Cb_kind.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input53 : public ParamDialog {
public:
    static constexpr int kSeries = 36;
    static constexpr int kVariableSeries = 35;
    static constexpr std::size_t kVariableCapacity = 200;  // entries of Cb3

    F_input53();

    ui::Label L_kind{*this, "L_kind", "K線種類", {120, 180, 900, 255}};
    ui::ComboBox Cb_kind{*this, "Cb_kind", {1080, 120, 1800, 300}};
    ControlArray<ui::OptionButton> Opt1{"Opt1"};
    // The parameter boxes of a series (k = 1..3) and their labels; only the
    // series of the parameter table have them.
    ui::TextBox& T_var(int k, int code) { return *boxes_.at(k - 1).at(code); }
    ui::Label& L_var(int k, int code) { return *box_labels_.at(k - 1).at(code); }
    ui::ComboBox Cb3{*this, "Cb3", {5880, 0, 1500, 300}, ui::ComboStyle::dropdown_list};
    ControlArray<ui::Label> L_out{"L_out"};
    ControlArray<ui::ComboBox> Cb_out{"Cb_out"};

    // The code of the chosen series (the option that is on), or -1.
    int chosen_series() const;

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::array<std::map<int, std::unique_ptr<ui::TextBox>>, 3> boxes_;
    std::array<std::map<int, std::unique_ptr<ui::Label>>, 3> box_labels_;

    void Cb_kind_Click();
    void Opt1_Click(int code);
    void enable_series(int code, bool on);
};

// The code of a K-line type text ("5分鐘線" "4" ... "月線" "14"), "" for
// any other text.
std::string kline_type_code(const std::string& type_text);

}  // namespace strategy::dialogs
