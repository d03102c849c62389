#pragma once
// Opens a radar dialog modally with a title and spec and lets a script drive
// it as a user would; the script must close it.

#include <functional>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace radar::test {

class RadarDialogTest : public ui::test::WindowTest {
protected:
    RadarDialogTest() {
        dialogs::register_radar_dialogs();
        common::dialog_vars() = {};
    }
};

template <class T>
void run(const char* name, const std::string& title, const std::string& spec, std::function<void(T&)> script) {
    auto& d = common::dialog_vars();
    d.dlg_title = title;
    d.dlg_spec = spec;
    ui::test::on_modal(name, [script](ui::Form& f) { script(static_cast<T&>(f)); });
    ui::show_form_modal(name);
}

inline std::vector<std::string> items(const ui::ComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.list_count(); ++i) out.push_back(box.list(i));
    return out;
}

}  // namespace radar::test
