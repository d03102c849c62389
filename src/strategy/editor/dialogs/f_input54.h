#pragma once
// F_input54: 目前部位: one item of the strategy's position. The option
// buttons Opt1(0..11) stand in one column in the order of items 0, 10, 1..9,
// 11 (Opt1(0) chosen); the captions of the per-entry items are "第", 31
// blanks and the rest, and their entry-number combo Cb(k) sits in the gap
// (items 4..9 use Cb(0..5), item 11 Cb(6)). Each Cb offers the value list:
// the entries of dlg_spec ("|") and then the custom names of dlg_result
// ("/") followed by "#", at most 200; "1" each. Enter and Esc act on the
// option buttons. Loading empties dlg_result and sets dlg_params(1) to "1".
//
// 確定: for a per-entry item its Cb must be an entry of the value list or a
// number ("次數必須是數字!!"), the other Cb are not looked at; then
// dlg_result = the item's code ("0".."9", "A", "B") followed by its caption,
// and dlg_params(1) = the Cb's text for the per-entry items.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

// The caption of a position item (0..11), "第" + 31 blanks + the rest for
// the per-entry items.
std::string position_item_caption(int item);

class F_input54 : public ParamDialog {
public:
    static constexpr int kItems = 12;
    static constexpr std::size_t kCapacity = 200;

    F_input54();

    ControlArray<ui::OptionButton> Opt1{"Opt1"};
    ControlArray<ui::ComboBox> Cb{"Cb"};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
