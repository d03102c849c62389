#include "radar/editor/f_multi2.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/f_save_stock.h"
#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace radar {

namespace {

constexpr const char* kDatePicker = "F_monview";
constexpr int kVarColumns = 4;
constexpr int kFirstVariable = 100, kSetIncludeList = 112, kClearIncludeList = 113;
constexpr std::size_t kLogLinesShown = 20;  // log lines the message after a run lists
// How often a run shows its progress and lets the window's events run.
constexpr std::chrono::milliseconds kProgressEvery{100};

// The palette codes that still act while a hidden program is loaded.
bool include_list_code(int index) { return index == kSetIncludeList || index == kClearIncludeList; }

}  // namespace

std::string date_caption_of_key(const std::string& key) {
    if (!key.empty() && static_cast<unsigned char>(key[0]) >= 'A')
        return std::to_string(static_cast<unsigned char>(key[0]) - 55) + common::mid_chars(key, 2, 5);
    return common::trim(key);
}

F_multi2::F_multi2() : ui::Form("F_multi2", ui::FormKind::floating) {
    for (int i = 0; i < kScalarNames; ++i) {
        const std::string idx = "(" + std::to_string(i) + ")";
        const double left = 60 + (i % kVarColumns) * 1720, top = 60 + (i / kVarColumns) * 345;
        var_labels[i] = std::make_unique<ui::Label>(P_var, "L_var" + idx, "變數 " + std::to_string(i + 1),
                                                    ui::Rect{left, top + 45, 720, 255});
        T_var[i] = std::make_unique<ui::TextBox>(P_var, "T_var" + idx, ui::Rect{left + 740, top, 900, 300});
        T_var[i]->on_lost_focus = [this, i] { T_var_LostFocus(i); };
    }
    for (int i = 0; i < 10; ++i)
        array_labels[i] =
            std::make_unique<ui::Label>(P_var, "L_arr(" + std::to_string(i) + ")", "陣列 " + std::to_string(i + 1),
                                        ui::Rect{60.0 + (i % 5) * 1370, 1110.0 + (i / 5) * 255, 1300, 255});
    C_refresh.on_click = [this] { editor.C_refresh_Click(); };
    C_del.on_click = [this] { editor.C_del_Click(); };
    C_delln.on_click = [this] { editor.C_delln_Click(); };
    C_insln.on_click = [this] { editor.C_insln_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_exec.on_click = [this] { C_exec_Click(); };
    C_stop.on_click = [this] { C_stop_Click(); };
    C_new.on_click = [this] { C_new_Click(); };
    C_open.on_click = [this] { C_open_Click(); };
    C_file.on_click = [this] { C_file_Click(); };
    C_txt.on_click = [this] { C_txt_Click(); };
    C_savetxt.on_click = [this] { C_savetxt_Click(); };
    C_loadtxt.on_click = [this] { C_loadtxt_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_exp.on_click = [this] { C_exp_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_cucl.on_click = [this] { C_cucl_Click(); };
    Command4.on_click = [this] { Command4_Click(); };
    C_var.on_click = [this] { C_var_Click(); };
    List1.on_click = [this] { List1_Click(); };
    List1.on_dbl_click = [this] { List1_DblClick(); };
    T_stk0.on_key_press = [this](int& k) { T_stk0_KeyPress(k); };
    T_stk1.on_key_press = [this](int& k) { T_stk1_KeyPress(k); };
    P_prg.on_key_down = [this](int& key_code, int) { editor.P_prg_KeyDown(key_code); };
    Timer1.on_tick = [this] { editor.Timer1_Timer(); };
}

void F_multi2::Form_Load() {
    set_caption("zadu");
    set_client_size(19170, 10620);
    palette_area.set_border(false);
    P_tmp.set_visible(false);
    T_stk0.set_text("1101");
    T_stk1.set_text("9999");

    // The newest trading date of the calendar stock, both date buttons.
    std::string caption = kDesignDate;
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto d = db::newest_day_table_date(user)) caption = date_caption_of_key(*d);
    } catch (const std::exception& e) {
        ui::message_box(std::string("無法讀取最新交易日，日期維持 ") + kDesignDate + "：" + db::logged_message(e),
                        ui::Buttons::ok, ui::Icon::none, "錯誤");
    }
    C_date.set_caption(caption);
    C_date2.set_caption(caption);

    editor.hidden_flag = 0;
    L_hide.set_visible(false);
    L_hide.set_fore_color(ui::colors::red);
    editor.text_color = kTextColor;
    P_prg.set_back_color(ui::colors::white);
    P_prg.set_font({"新細明體", 9});
    P_prg.set_fore_color(editor.text_color);
    P_tmp.set_font({"新細明體", 9});
    reset_scalar_names();
    editor.reset();
}

void F_multi2::reset_scalar_names() {
    editor.names.reset();
    for (int i = 0; i < kScalarNames; ++i) T_var[i]->set_text(editor.names.name(i));
    show_variable_captions();
}

void F_multi2::show_variable_captions() {
    palette.show_captions([this](int code) -> std::optional<std::string> {
        if (code < kFirstVariable || code >= kFirstVariable + kScalarNames) return std::nullopt;
        return editor.names.name(code - kFirstVariable);
    });
}

void F_multi2::C_op_Click(int index) {
    const bool refused = editor.run_flag == -1 || (editor.hidden_flag == -1 && !include_list_code(index));
    if (!refused) {
        if (include_list_code(index)) {
            set_include_list(index);
        } else if (editor.edit_count >= kMaxLineTokens) {
            // A full line takes no token: say so before asking for one.
            ui::message_box(too_many_tokens_message(), ui::Buttons::ok, ui::Icon::none, "錯誤");
        } else if (const auto built = build_palette_token(index, editor.names)) {
            editor.insert_token(built->token, built->display);
        }
    }
    P_prg.set_focus();
}

void F_multi2::set_include_list(int index) {
    if (index == kClearIncludeList) {
        T_include.set_text("");
        return;
    }
    if (!ui::is_form_registered("F_save_stock")) return;
    if (const auto path = app::ask_list_file_to_open("*.stk;*.sel;*.txt")) T_include.set_text(*path);
}

void F_multi2::T_var_LostFocus(int index) {
    ui::TextBox& box = *T_var[index];
    const std::string name = box.text();
    const auto refusal = check_scalar_name(name);
    if (refusal) ui::message_box(*refusal, ui::Buttons::ok, ui::Icon::none, "錯誤");
    if (name.empty()) {
        editor.names.set_name(index, ScalarNames::default_name(index));
        box.set_text(editor.names.name(index));
        return;
    }
    if (refusal) {
        box.set_focus();
        return;
    }
    editor.names.set_name(index, name);
    show_variable_captions();
    if (ui::message_box("是否重新整理程式?", ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes)
        editor.C_refresh_Click();
    P_prg.set_focus();
}

void F_multi2::pick_date(ui::CommandButton& button) {
    if (editor.run_flag != -1) {
        common::DialogVars& d = common::dialog_vars();
        d.picked_date.clear();
        d.picker_start = button.caption();
        if (ui::is_form_registered(kDatePicker)) ui::show_form_modal(kDatePicker);
        if (!d.picked_date.empty()) button.set_caption(d.picked_date);
    }
    P_prg.set_focus();
}

void F_multi2::T_stk0_KeyPress(int& key_ascii) {
    if (key_ascii == ui::keys::enter) P_prg.set_focus();
}

void F_multi2::C_exec_Click() {
    if (editor.run_flag == -1) return;
    editor.run_flag = -1;
    RunInputs in;
    in.C_date = C_date.caption();
    in.C_date2 = C_date2.caption();
    in.T_stk0 = T_stk0.text();
    in.T_stk1 = T_stk1.text();
    in.T_include = T_include.text();
    in.line_toks = editor.program_lines();
    run_log_.clear();
    const RunFolders folders = RunFolders::standard();
    run.C_exec_Click(in, *this, folders);
    editor.run_flag = 0;
    tell_run_log(folders.work / kRunLogFile);
    P_prg.set_focus();
}

void F_multi2::tell_run_log(const std::filesystem::path& file) {
    if (run_log_.empty()) return;
    const std::string count = std::to_string(run_log_.size());
    const std::string log_name = platform::shown_path(file);
    L_stk.set_caption("略過 " + count + " 筆，詳見記錄檔 " + log_name);
    std::string text = "本次執行略過 " + count + " 筆：\n";
    const std::size_t shown = std::min<std::size_t>(run_log_.size(), kLogLinesShown);
    for (std::size_t i = 0; i < shown; ++i) text += run_log_[i] + "\n";
    if (shown < run_log_.size()) text += "……\n";
    text += "完整記錄：" + log_name;
    ui::message_box(text, ui::Buttons::ok, ui::Icon::none, "注意");
}

void F_multi2::fill_band(double top, double bottom) {
    P_prg.filled_box(0, top, P_prg.width(), bottom, ui::colors::white);
}

void F_multi2::print_text(double x, double y, const std::string& text, ui::Color color) {
    P_prg.set_fore_color(color);
    P_prg.set_current_x(x);
    P_prg.set_current_y(y);
    P_prg.print(text, false);
}

void F_multi2::invert_box(double x1, double y1, double x2, double y2) {
    P_prg.set_draw_mode(ui::DrawMode::xor_pen);
    P_prg.filled_box(x1, y1, x2, y2, ui::colors::white);
    P_prg.set_draw_mode(ui::DrawMode::copy_pen);
}

void F_multi2::set_progress(const std::string& caption) {
    progress_ = caption;
    progress_shown_ = false;
    if (caption.empty()) {
        L_stk.set_caption(caption);
        progress_shown_ = true;
    }
}

void F_multi2::do_events() {
    const auto now = std::chrono::steady_clock::now();
    if (now - events_at_ < kProgressEvery) return;
    if (!progress_shown_) L_stk.set_caption(progress_);
    progress_shown_ = true;
    ui::do_events();
    events_at_ = std::chrono::steady_clock::now();
}

void F_multi2::error_box(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::none, "錯誤"); }

void register_windows() {
    install_catalogue();
    dialogs::register_radar_dialogs();
    if (!ui::is_form_registered("F_multi2")) ui::register_form<F_multi2>("F_multi2");
}

}  // namespace radar
