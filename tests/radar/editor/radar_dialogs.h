#pragma once
// Stand-ins for the windows the radar shows by name (parameter dialogs,
// file dialogs, the back-tester), and the answers a test gives through them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/f_multi2.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace radar::test {

inline constexpr const char* kStandInNames[] = {
    kTextDialog,        kVarDialog,      kPrintDialog,    kDataItemDialog, kInstitutionDialog,
    kIndicatorDialog,   kRoundDialog,    kShowDialog,     kProgramFileDialog, kTextSaveDialog,
    kTextOpenDialog,    "F_save_stock",  kBackTester};

template <int N>
class StandIn : public ui::Form {
public:
    StandIn() : ui::Form(kStandInNames[N]) {}
};

template <int... N>
void register_each(std::integer_sequence<int, N...>) {
    ((ui::is_form_registered(kStandInNames[N]) ? void() : ui::register_form<StandIn<N>>(kStandInNames[N])), ...);
}

inline void register_stand_ins() {
    register_each(std::make_integer_sequence<int, std::size(kStandInNames)>{});
}

// What a dialog answers. params[i] go to dlg_params[i] (elements 0 to 9).
struct Answer {
    Answer() = default;
    Answer(std::string r, std::string r2 = {}, std::vector<std::string> p = {}, std::string e = {})
        : result(std::move(r)), result2(std::move(r2)), params(std::move(p)), extra(std::move(e)) {}

    std::string result;
    std::string result2;
    std::vector<std::string> params;
    std::string extra;
};

// The next showing of the dialog answers so; `seen` first looks at what it
// was handed.
inline void answer(const char* dialog, Answer a, std::function<void(const common::DialogVars&)> seen = {}) {
    ui::test::on_modal(dialog, [a = std::move(a), seen = std::move(seen)](ui::Form& f) {
        common::DialogVars& d = common::dialog_vars();
        if (seen) seen(d);
        d.dlg_result = a.result;
        d.dlg_result2 = a.result2;
        for (std::size_t i = 0; i < 10; ++i) d.dlg_params[i] = i < a.params.size() ? a.params[i] : "";
        d.dlg_extra[0] = a.extra;
        f.unload();
    });
}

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
