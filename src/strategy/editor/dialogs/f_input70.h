#pragma once
// F_input70: 聲音播放設定, the sound file a statement plays. Text1 (the file's
// name, the focus; Enter and Esc act there), File1 (the files of the data
// folder's wav folder; clicking one puts its name in Text1), 測試 (Command1)
// plays Text1's file from that folder (a name with a folder part, a missing
// file or no sound device plays nothing and tells nothing), Cb_tms 播放次數
// (單次, 不限). Loading empties dlg_result and dlg_result2.
//
// 確定: dlg_result = Text1 and dlg_result2 = Cb_tms when Text1 is not
// empty; the dialog closes either way (an empty name is a cancel).

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input70 : public ParamDialog {
public:
    F_input70();

    ui::Label Label5{*this, "Label5", "聲音播放設定", {240, 120, 3600, 255}};
    ui::TextBox Text1{*this, "Text1", {240, 480, 3600, 300}};
    ui::FileList File1{*this, "File1", {240, 840, 3600, 1500}};
    ui::Label Label1{*this, "Label1", "播放次數", {240, 2460, 1000, 255}};
    ui::ComboBox Cb_tms{*this, "Cb_tms", {1320, 2400, 1200, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton Command1{*this, "Command1", "測試", {2640, 2400, 1200, 375}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
