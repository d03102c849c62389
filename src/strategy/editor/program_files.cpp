#include "strategy/editor/program_files.h"

#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace strategy {

namespace {

void show_dialog(const char* name) {
    if (ui::is_form_registered(name)) ui::show_form_modal(name);
}

}  // namespace

ProgramFiles::ProgramFiles(ProgramState& state, Host& host, Random random)
    : s_(state), host_(host), random_(std::move(random)) {}

void ProgramFiles::C_open_Click() {
    if (s_.interp_busy == -1) {
        host_.focus_program_area();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    d.prg_dlg_mode = -1;
    show_dialog(kOpenDialog);
    if (!d.prg_dlg_path.empty()) read_oda_file(d.prg_dlg_path);
    host_.focus_program_area();
}

void ProgramFiles::open_oda() {
    const std::string path = common::dialog_vars().prg_dlg_path;
    if (s_.interp_busy != -1 && !path.empty()) read_oda_file(path);
    host_.focus_program_area();
}

bool ProgramFiles::read_oda_file(std::string path) {
    if (path.find('.') == std::string::npos) {
        path = complete_oda_path(path);
        common::dialog_vars().prg_dlg_path = path;
    }
    OdaProgram read;
    try {
        read = strategy::read_oda_file(path);
    } catch (const OdaError& e) {
        ui::message_box(std::string("程式檔無法開啟!!\n") + e.what(), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return false;
    }

    s_.program = std::move(read.program);
    s_.prg_title = read.title;
    s_.oda_path = path;
    s_.prg_hidden = read.hidden ? -1 : 0;
    if (read.hidden) s_.prg_text_color = ui::colors::white;
    host_.show_program_caption(program_area_caption(path));
    host_.show_hidden_label(read.hidden);
    host_.relayout_program();
    return true;
}

void ProgramFiles::C_file_Click() {
    if (s_.interp_busy == -1 || s_.prg_hidden == -1) {
        host_.focus_program_area();
        return;
    }
    if (s_.oda_path.empty()) return;
    write_oda_file(s_.oda_path, s_.prg_title);
}

void ProgramFiles::C_saveas_Click() {
    if (s_.interp_busy == -1 || s_.prg_hidden == -1) {
        host_.focus_program_area();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    show_dialog(kSaveDialog);
    host_.focus_program_area();
    const std::string path = d.prg_dlg_path;
    if (path.empty()) return;
    if (common::file_exists(path) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes)
        return;
    write_oda_file(path, d.dlg_params[1]);
}

bool ProgramFiles::write_oda_file(const std::string& path, const std::string& title) {
    host_.enable_save(false);
    try {
        strategy::write_oda_file(path, s_.program, title, random_);
    } catch (const OdaError& e) {
        host_.enable_save(true);
        ui::message_box(std::string("存檔失敗!!\n") + e.what(), ui::Buttons::ok, ui::Icon::none, "錯誤");
        return false;
    } catch (const common::EncodingError& e) {
        host_.enable_save(true);
        ui::message_box("存檔失敗!!\n" + common::save_error_text(e, platform::shown_path(path)), ui::Buttons::ok,
                        ui::Icon::none, "錯誤");
        return false;
    }
    s_.oda_path = path;
    s_.prg_title = title;
    host_.show_program_caption(program_area_caption(path));
    ui::message_box("存檔完畢!!");
    host_.enable_save(true);
    return true;
}

}  // namespace strategy
