#pragma once
// F_array_input "載入資料陣列選項": the parameters of 載入陣列 (190). The user
// picks a bar period, one of 35 series (Opt1(0..34)) with up to three
// parameters (T_var1/T_var2/T_var3 of the option) and, for each output line
// of that series, the array that receives it (Cb_out(0..2)).
//
// Answers (emptied at load, written by 確定):
//   dlg_result    the period's place in Cb_kind, "1" (日線) .. "11" (120分鐘線)
//   dlg_result2   the option's index as two digits, then each parameter as
//                 three digits (series 20-33 one, 23 and 24 a second, 23 a
//                 third), then the option's caption ("23010010020MACD")
//   dlg_extra 0   per output line the array as two digits, "00" for 不輸出
// A parameter is the whole value of the entry (halves to even), its sign
// dropped, at most 250 (an array holds 250 bars), so it always fits its
// three digits. The period and output lists take no typing.
//
// Picking a minute period disables the series that have no minute data
// (5-19, 31, 34), 週線 and 月線 those that exist by day only (7, 8, 15, 31);
// an option left selected while disabled makes 確定 refuse. The window is a
// small tool window: its close box cancels like 取消.

#include <array>
#include <memory>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace radar::dialogs {

class F_array_input : public ui::Form {
public:
    static constexpr int kSeries = 35;

    F_array_input();

    ui::Label L_kind{*this, "L_kind", "K線種類"};
    ui::ComboBox Cb_kind{*this, "Cb_kind", {}, ui::ComboStyle::dropdown_list};
    std::array<std::unique_ptr<ui::Label>, 3> L_out;
    std::array<std::unique_ptr<ui::ComboBox>, 3> Cb_out;
    std::array<std::unique_ptr<ui::OptionButton>, kSeries> Opt1;
    // The parameter fields of each option and their labels; null where the
    // option has fewer parameters.
    std::array<std::unique_ptr<ui::TextBox>, kSeries> T_var1, T_var2, T_var3;
    std::array<std::unique_ptr<ui::Label>, kSeries> L_var1, L_var2, L_var3;
    ui::CommandButton C_ok{*this, "C_ok", "確定"};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消"};

    void Opt1_Click(int index);
    void Cb_kind_Click();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;

private:
    // The option chosen: the lowest index that is enabled and selected.
    int chosen_option() const;
};

}  // namespace radar::dialogs
