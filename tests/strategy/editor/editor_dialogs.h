#pragma once
// Stand-ins for the dialogs the editor shows that belong to other window
// families, and the scripted answer of the copy-range dialog.

#include "common/dialog_protocol.h"
#include "strategy/editor/strategy_program_editor.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace strategy::test {

inline constexpr const char* kEditorDialogs[] = {kChooserDialog, kCopyRangeDialog, kTextFileDialog};

template <int N>
class EditorDialogStub : public ui::Form {
public:
    EditorDialogStub() : ui::Form(kEditorDialogs[N]) {}
};

inline void register_editor_dialogs() {
    ui::register_form<EditorDialogStub<0>>(kChooserDialog);
    ui::register_form<EditorDialogStub<1>>(kCopyRangeDialog);
    ui::register_form<EditorDialogStub<2>>(kTextFileDialog);
}

// The next copy-range dialog answers first ~ last, with 剪下 ticked or not.
inline void answer_copy_range(const std::string& first, const std::string& last, bool cut) {
    ui::test::on_modal(kCopyRangeDialog, [=](ui::Form& f) {
        common::DialogVars& d = common::dialog_vars();
        d.dlg_result = first;
        d.dlg_result2 = last;
        d.dlg_extra[0] = cut ? "1" : "0";
        f.unload();
    });
}

}  // namespace strategy::test
