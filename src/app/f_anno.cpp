#include "app/f_anno.h"

#include "common/records.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"

namespace app {

namespace {
std::string anno_file() { return db::folders().native_data_file("anno.inf").string(); }
}  // namespace

std::optional<bool> anno_setting() {
    try {
        common::RecordReader r = common::RecordReader::from_file(anno_file());
        return r.read_text() == "ON";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

F_anno::F_anno() : ui::Form("F_anno") {
    set_caption("免責聲明");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(9255, 6885);
    RTB_1.set_locked(true);
    Chk_anno.on_click = [this] { Chk_anno_Click(); };
    C_exit.on_click = [this] { C_exit_Click(); };
}

void F_anno::Form_Load() {
    loading_ = true;
    center_on_screen();
    if (!RTB_1.load_file(db::folders().data_file("anno.txt")))
        RTB_1.set_text("找不到免責聲明檔 " + db::folders().data_file("anno.txt") + "。");
    Chk_anno.set_value(anno_setting().value_or(true) ? 1 : 0);
    loading_ = false;
}

void F_anno::Chk_anno_Click() {
    if (loading_) return;
    try {
        common::RecordWriter w;
        w.text_line(Chk_anno.value() == 1 ? "ON" : "OFF");
        w.save(anno_file());
    } catch (const std::exception& e) {
        ui::message_box("無法儲存設定：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
    }
}

}  // namespace app
