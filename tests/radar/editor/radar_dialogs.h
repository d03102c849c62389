#pragma once
// Stand-ins for the windows the radar shows by name (parameter dialogs,
// file dialogs, the back-tester), and the answers a test gives through them.

#include <string>
#include <utility>

#include "common/dialog_protocol.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/f_multi2.h"
#include "strategy/editor/palette/builder_dialogs.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace radar::test {

inline constexpr const char* kStandInNames[] = {kTextDialog,        kVarDialog,       kPrintDialog,    kDataItemDialog,
                                                kInstitutionDialog, kIndicatorDialog, kRoundDialog,    kShowDialog,
                                                kProgramFileDialog, kTextSaveDialog,  kTextOpenDialog, "F_save_stock",
                                                kBackTester};

template <int N>
class StandIn : public ui::Form {
public:
    StandIn() : ui::Form(kStandInNames[N]) {}
};

template <int... N>
void register_each(std::integer_sequence<int, N...>) {
    ((ui::is_form_registered(kStandInNames[N]) ? void() : ui::register_form<StandIn<N>>(kStandInNames[N])), ...);
}

inline void register_stand_ins() { register_each(std::make_integer_sequence<int, std::size(kStandInNames)>{}); }

// Dialog answers (dlg_result, dlg_result2, dlg_params 0 to 9, dlg_extra 0),
// as the strategy palette's tests give them.
using Answer = strategy::test::Answers;
using strategy::test::answer;

// The next showing of a program-file or text-file dialog answers the path
// (Windows form); "" cancels.
inline void answer_path(const char* dialog, const std::string& path) {
    ui::test::on_modal(dialog, [path](ui::Form& f) {
        common::dialog_vars().prg_dlg_path = path;
        f.unload();
    });
}

// The same for the stock-list file dialog.
inline void answer_list_file(const std::string& path) {
    ui::test::on_modal("F_save_stock", [path](ui::Form& f) {
        common::dialog_vars().file_dlg_path = path;
        f.unload();
    });
}

}  // namespace radar::test
