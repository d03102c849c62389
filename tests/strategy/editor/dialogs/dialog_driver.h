#pragma once
// Driving a parameter dialog in a test: its next modal showing runs a script
// that works its controls as a user would and closes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui_support/harness.h"

namespace strategy::test {

// The next modal showing of the dialog `name` (of class D) runs the script.
template <class D>
void on_dialog(const char* name, std::function<void(D&)> script) {
    ui::test::on_modal(name, [script = std::move(script)](ui::Form& f) { script(static_cast<D&>(f)); });
}

// Chooses the list entry of that text as a click on it does.
inline void pick(ui::ComboBox& c, const std::string& text) {
    for (int i = 0; i < c.list_count(); ++i)
        if (c.list(i) == text) return ui::test::choose(c, i);
    ADD_FAILURE() << "no entry " << text;
}

}  // namespace strategy::test
