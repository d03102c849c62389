#include "data/maintain/f_db_maintain.h"

#include "common/numbers.h"
#include "data/download/import_handover.h"
#include "data/maintain/db_maintain.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace data {

namespace {

const char* const captions[8] = {
    "分價分量資料  保留", "成交明細資料  保留", "分鐘線　資料  保留", "大盤走勢資料  保留",
    "智慧掃描資料  保留", "個人交易資料  保留", "報表查詢資料  保留", "主力進出資料  保留",
};

void warn_not_number() { ui::message_box("必須為數字!!", ui::Buttons::ok, ui::Icon::exclamation, "注意"); }

}  // namespace

F_db_maintain::F_db_maintain() : ui::Form("F_db_maintain") {
    set_caption("資料庫維護");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(6720, 3000);
    for (int i = 0; i < 8; ++i) {
        const double left = i < 4 ? 240 : 3480;
        const double top = 240 + (i % 4) * 480;
        const std::string idx = "(" + std::to_string(i) + ")";
        Label1[i] =
            std::make_unique<ui::Label>(*this, "Label1" + idx, captions[i], ui::Rect{left, top + 60, 1920, 300});
        T_day[i] = std::make_unique<ui::TextBox>(*this, "T_day" + idx, ui::Rect{left + 1980, top, 780, 360});
        Label2[i] = std::make_unique<ui::Label>(*this, "Label2" + idx, "天", ui::Rect{left + 2820, top + 60, 300, 300});
        T_day[i]->on_lost_focus = [this, i] { T_day_LostFocus(i); };
    }
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_db_maintain::Form_Load() {
    maint_today = data::maint_today();
    std::array<std::optional<std::int16_t>, 8> days;
    try {
        days = read_db_maintain();
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    for (int i = 0; i < 8; ++i) T_day[i]->set_text(days[i] ? std::to_string(*days[i]) : std::string());
}

void F_db_maintain::T_day_LostFocus(int index) {
    const std::string t = T_day[index]->text();
    if (!t.empty() && !common::is_numeric(t)) {
        warn_not_number();
        T_day[index]->set_focus();
    }
}

void F_db_maintain::C_ok_Click() {
    // Every box must hold a number, also one left empty.
    for (int i = 0; i < 8; ++i) {
        if (!common::is_numeric(T_day[i]->text())) {
            warn_not_number();
            T_day[i]->set_focus();
            return;
        }
    }
    if (ui::message_box("確定執行資料庫維護?", ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes)
        return;
    std::string why = check_maintenance_program();
    if (!why.empty() && is_unpinned_program(maintenance_program)) {
        // A program the server published no checksum for runs once the user agrees.
        std::string sum;
        try {
            sum = program_checksum(maintenance_program);
        } catch (const std::exception&) {}
        if (!sum.empty()) {
            if (ui::message_box(unpinned_program_question(maintenance_program, sum), ui::Buttons::yes_no,
                                ui::Icon::exclamation, "注意") != ui::Button::yes)
                return;
            pin_program(maintenance_program, sum);
            why = check_maintenance_program();
        }
    }
    if (!why.empty()) {
        ui::message_box(std::string(maintenance_program) + "程式遺失,請重新下載,或通知公司維護!", ui::Buttons::ok,
                        ui::Icon::critical, "錯誤");
        return;
    }
    try {
        std::array<std::string, 8> texts;
        for (int i = 0; i < 8; ++i) texts[i] = T_day[i]->text();
        write_db_maintain(texts);
        hand_over_maintenance(maint_today);
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
        return;
    }
    unload();
}

void F_db_maintain::C_cancle_Click() { unload(); }

void register_db_maintain_form() { ui::register_form<F_db_maintain>("F_db_maintain"); }

}  // namespace data
