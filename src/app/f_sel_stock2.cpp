#include "app/f_sel_stock2.h"

#include <exception>

#include "app/stock_sources.h"
#include "common/dialog_protocol.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace app {

F_sel_stock2::F_sel_stock2() : ui::Form("F_sel_stock2") {
    set_caption("選擇股票");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4935, 7095);
    panel_.connect();
    List3.on_click = [this] { List3_Click(); };
    Text1.on_key_press = [this](int& k) { Text1_KeyPress(k); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_sel_stock2::Form_Load() {
    panel_.load();
    common::dialog_vars().picked_stk.clear();
    center_on_screen();
    Text1.set_focus();
}

void F_sel_stock2::List3_Click() {
    if (List3.list_index() >= 0) Text1.set_text(List3.text());
}

void F_sel_stock2::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    try {
        if (!find_stk(Text1.text()))
            ui::message_box("股票代號錯誤!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
    }
    Text1.set_focus();
}

void F_sel_stock2::C_ok_Click() {
    common::dialog_vars().picked_stk = Text1.text();
    unload();
}

void F_sel_stock2::C_cancle_Click() { unload(); }

}  // namespace app
