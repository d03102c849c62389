#pragma once
// Driving a parameter dialog in a test: its next modal showing runs a script
// that works its controls as a user would and closes it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/windows.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace strategy::test {

// The next modal showing of the dialog `name` (of class D) runs the script.
template <class D>
void on_dialog(const char* name, std::function<void(D&)> script) {
    ui::test::on_modal(name, [script = std::move(script)](ui::Form& f) { script(static_cast<D&>(f)); });
}

// The fixture of the dialog tests: the real dialogs registered and the
// dialog variables empty.
class DialogTest : public ui::test::WindowTest {
protected:
    DialogTest() {
        dialogs::register_parameter_dialogs();
        common::dialog_vars() = {};
    }

    static common::DialogVars& d() { return common::dialog_vars(); }

    // Shows the dialog modally; the script drives it as a user would and closes it.
    template <class D>
    static void drive(const char* name, std::function<void(D&)> script) {
        on_dialog<D>(name, std::move(script));
        ui::show_form_modal(name);
    }

    // The texts of the message boxes shown so far.
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const ui::test::Message& m : ui::test::messages()) out.push_back(m.text);
        return out;
    }

    static std::vector<std::string> items(const ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.list_count(); ++i) out.push_back(c.list(i));
        return out;
    }
};

// Chooses the list entry of that text as a click on it does.
inline void pick(ui::ComboBox& c, const std::string& text) {
    for (int i = 0; i < c.list_count(); ++i)
        if (c.list(i) == text) return ui::test::choose(c, i);
    ADD_FAILURE() << "no entry " << text;
}

// The dialog is open, visible at a readable size with every shown control
// inside its client area; a picture of it is kept as strategy_<name>.png
// beside the test program.
inline void expect_readable(ui::Form& f) {
    EXPECT_TRUE(f.visible());
    EXPECT_GE(f.client_width(), 2600);
    EXPECT_GE(f.client_height(), 1400);
    EXPECT_GE(f.window_widget()->width(), f.client_width() / 15 - 1);
    for (QObject* o : f.client_widget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden()) continue;
        EXPECT_LE(w->geometry().right(), f.client_widget()->width()) << w->objectName().toStdString();
        EXPECT_LE(w->geometry().bottom(), f.client_widget()->height()) << w->objectName().toStdString();
    }
    const QString png = QCoreApplication::applicationDirPath() + "/strategy_" + f.name().c_str() + ".png";
    EXPECT_TRUE(ui::test::save_png(f, png.toStdString()));
}

}  // namespace strategy::test
