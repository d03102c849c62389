#include "app/f_keyin_stk.h"

#include <exception>
#include <optional>

#include "app/stock_sources.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace app {

F_keyin_stk::F_keyin_stk() : ui::Form("F_keyin_stk") {
    set_caption("輸入股票代號或名稱");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(3255, 1155);
    center_on_screen();
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
    Text1.on_key_press = [this](int& k) { Text1_KeyPress(k); };
    Command1.on_key_press = [this](int& k) { Form_KeyPress(k); };
    Command2.on_key_press = [this](int& k) { Form_KeyPress(k); };
}

// Esc, wherever the focus is, is "取消".
void F_keyin_stk::Form_KeyPress(int& key_ascii) {
    if (key_ascii != 27) return;
    key_ascii = 0;
    Command2_Click();
}

void F_keyin_stk::Text1_KeyPress(int& key_ascii) {
    if (key_ascii == 27) return Form_KeyPress(key_ascii);
    if (key_ascii != 13) return;
    key_ascii = 0;
    Command1_Click();
}

void F_keyin_stk::Command1_Click() {
    std::string text = Text1.text();
    std::optional<FoundStock> found;
    if (common::char_count(text) >= 2) {
        try {
            found = find_stk(text, db::Database::user);
        } catch (const std::exception& e) {
            // The file, what is wrong with it and what to do; SQLite's text to the log.
            ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
            unload();
            return;
        }
    }
    if (found) common::stock_list().stk_list[0] = found->text();
    else ui::message_box("股票代號錯誤!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
    unload();
}

void F_keyin_stk::Command2_Click() { unload(); }

}  // namespace app
