#pragma once
// F_inputA5: several variables (Max, Min). The prompt is dlg_title. 91
// check boxes Chk_var(0..90) stand in seven columns of thirteen, top to
// bottom then left to right: two narrow columns (boxes 0..25) and five wide
// ones. The entries of dlg_spec go on the boxes from box 0 on; the custom
// names of dlg_result follow, each shown as the name followed by "#", on
// boxes that start disabled and are enabled as a name is put on them. At
// most 91 boxes are used. The window is as wide as the columns in use
// (3900 twips up to 39 entries, then 1950 more for each further column);
// the boxes of the columns beyond are hidden.
//
// Answers (確定): dlg_result = for each ticked box in box order its number
// as two digits ("00".."25"), or "##" for a box from 26 on; dlg_params[1] =
// the captions of those boxes (each name with its "#") one after the other.
// No box ticked leaves dlg_result empty: the openers read that as cancelled.
// Enter and Esc act in every box.

#include <memory>
#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_inputA5 : public ParamDialog {
public:
    static constexpr int kBoxCount = 91;
    static constexpr int kBoxesPerColumn = 13;

    F_inputA5();

    ui::CheckBox& Chk_var(int i) { return *boxes_.at(static_cast<std::size_t>(i)); }
    // The number of boxes holding an entry.
    int entry_count() const { return static_cast<int>(entries_.size()); }

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::unique_ptr<ui::CheckBox>> boxes_;
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
