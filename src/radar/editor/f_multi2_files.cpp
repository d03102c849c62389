// F_multi2: the program-file buttons 開新檔案, 開啟舊檔, 存檔 and 轉存文字檔.

#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "radar/editor/f_multi2.h"
#include "radar/editor/rda_file.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "common/errors.h"

namespace radar {

namespace {

bool ask_yes(const std::string& question) {
    return ui::message_box(question, ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes;
}

void tell_error(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::none, "錯誤"); }

}  // namespace

std::string F_multi2::ask_program_path(const char* dialog, int open_mode) {
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    d.prg_dlg_mode = open_mode;
    if (ui::is_form_registered(dialog)) ui::show_form_modal(dialog);
    return d.prg_dlg_path;
}

void F_multi2::set_hidden(bool on) {
    editor.hidden_flag = on ? -1 : 0;
    editor.text_color = on ? ui::colors::white : kTextColor;
    L_hide.set_visible(on);
}

void F_multi2::C_new_Click() {
    if (editor.run_flag != -1 && ask_yes("是否放棄目前程式?")) {
        set_hidden(false);
        C_refresh.set_caption(kUnnamedProgram);
        reset_scalar_names();
        P_prg.cls();
        C_cls_Click();
        T_include.set_text("");
        editor.reset();
        saved_lines_ = editor.program_lines();
    }
    P_prg.set_focus();
}

void F_multi2::C_open_Click() {
    P_prg.set_focus();
    if (editor.run_flag == -1) return;
    if (program_dirty() && !ask_yes("是否放棄目前程式?")) return;
    const std::string path = ask_program_path(kProgramFileDialog, -1);
    if (path.empty()) return;
    RdaProgram read;
    try {
        read = read_rda_file(platform::native_path(path).string());
    } catch (const std::exception& e) {
        tell_error("程式檔無法開啟!!\n" + db::logged_message(e));
        return;
    }
    if (read.hidden && !ask_yes("本檔案為隱藏檔，無法顯示程式內文，執行時將執行看不到的程式。是否開啟?")) return;
    set_hidden(read.hidden);
    C_refresh.set_caption(kProgramTitle + path + "]");
    editor.set_program(read.lines);
    saved_lines_ = editor.program_lines();
    P_prg.set_focus();
}

void F_multi2::C_file_Click() {
    P_prg.set_focus();
    if (editor.run_flag == -1 || editor.hidden_flag == -1) return;
    const std::string path = ask_program_path(kProgramFileDialog, 0);
    P_prg.set_focus();
    if (path.empty()) return;
    C_file.set_enabled(false);
    C_refresh.set_caption(kProgramTitle + path + "]");
    try {
        const std::vector<std::string> lines = editor.program_lines();
        write_rda_file(platform::native_path(path).string(), lines);
        saved_lines_ = lines;
        ui::message_box("存檔完畢!!");
    } catch (const std::exception& e) {
        tell_error("存檔失敗!!\n" + common::save_error_text(e, path));
    }
    C_file.set_enabled(true);
}

void F_multi2::C_txt_Click() {
    P_prg.set_focus();
    if (editor.run_flag == -1 || editor.hidden_flag == -1) return;
    const std::string path = ask_program_path(kTextSaveDialog, common::dialog_vars().prg_dlg_mode);
    P_prg.set_focus();
    if (path.empty()) return;
    try {
        const std::vector<LineRows> rows(editor.line_rows.begin() + 1,
                                         editor.line_rows.begin() + 1 + editor.line_count);
        common::write_text_file(platform::native_path(path).string(), listing_text(rows));
        ui::message_box("存檔完畢!!");
    } catch (const std::exception& e) {
        tell_error("存檔失敗!!\n" + common::save_error_text(e, path));
    }
}

}  // namespace radar
