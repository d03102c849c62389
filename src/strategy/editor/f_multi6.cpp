#include "strategy/editor/f_multi6.h"

#include <vector>

#include "common/numbers.h"
#include "common/records.h"
#include "data/db/folders.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/editor/var_names_box.h"
#include "ui/dialogs.h"

namespace strategy {

namespace {

// A caption readable on a button of that colour.
ui::Color caption_color_on(ui::Color back) {
    const int light = ui::red_of(back) * 299 + ui::green_of(back) * 587 + ui::blue_of(back) * 114;
    return light < 128000 ? ui::colors::white : ui::colors::black;
}

// The last two values of multi6.inf: the program area's text and back colours.
std::optional<std::pair<ui::Color, ui::Color>> read_area_colors() {
    if (!db::folders().is_set()) return std::nullopt;
    try {
        common::RecordReader r = common::RecordReader::from_file(db::folders().native_data_file("multi6.inf").string());
        std::vector<std::string> values;
        while (!r.at_end()) values.push_back(r.read_text());
        if (values.size() < 2) return std::nullopt;
        const std::string& fore = values[values.size() - 2];
        const std::string& back = values.back();
        if (!common::is_numeric(fore) || !common::is_numeric(back)) return std::nullopt;
        return std::pair{static_cast<ui::Color>(common::val(fore)), static_cast<ui::Color>(common::val(back))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

F_multi6::F_multi6() : ui::Form("F_multi6", ui::FormKind::document) {
    C_refresh.on_click = [this] { editor.C_refresh_Click(); };
    C_del.on_click = [this] { editor.C_del_Click(); };
    C_delln.on_click = [this] { editor.C_delln_Click(); };
    C_insln.on_click = [this] { editor.C_insln_Click(); };
    C_copy.on_click = [this] { editor.C_copy_Click(); };
    C_paste.on_click = [this] { editor.C_paste_Click(); };
    C_edit.on_click = [this] { editor.C_edit_Click(); };
    C_kup.on_click = [this] { editor.C_kup_Click(); };
    C_kdown.on_click = [this] { editor.C_kdown_Click(); };
    C_new.on_click = [this] { editor.C_new_Click(); };
    C_open.on_click = [this] { files.C_open_Click(); };
    C_file.on_click = [this] { files.C_file_Click(); };
    C_saveas.on_click = [this] { files.C_saveas_Click(); };
    C_txt.on_click = [this] { editor.C_txt_Click(); };
    C_fore.on_click = [this] { C_fore_Click(); };
    C_back.on_click = [this] { C_back_Click(); };
    C_func.on_click = [this] { C_func_Click(); };
    C_ans.on_click = [this] { C_ans_Click(); };
    C_perm.on_click = [this] { C_perm_Click(); };
    Chk_hide.on_click = [this] { Chk_hide_Click(); };
    P_prg.on_key_down = [this](int& key_code, int) { editor.P_prg_KeyDown(key_code); };
    Timer1.on_tick = [this] { editor.Timer1_Timer(); };
    Timer3.on_tick = [this] { Timer3_Timer(); };

    ui::Container& page = palette.var_names_page();
    constexpr int kRows = 13;
    for (int i = 0; i < kScalarCount; ++i) {
        const double left = 60 + (i / kRows) * 2640.0, top = 60 + (i % kRows) * 420.0;
        const auto k = static_cast<std::size_t>(i);
        L_var[k] = std::make_unique<ui::Label>(page, "L_var(" + std::to_string(i) + ")",
                                               std::string("V") + static_cast<char>('a' + i) + " :",
                                               ui::Rect{left, top + 45, 540, 255});
        T_var[k] = std::make_unique<ui::TextBox>(page, "T_var(" + std::to_string(i) + ")",
                                                 ui::Rect{left + 600, top, 1900, 330});
        T_var[k]->on_lost_focus = [this, i] { T_var_LostFocus(i); };
    }
}

void F_multi6::show_var_names() {
    for (int i = 0; i < kScalarCount; ++i)
        T_var[static_cast<std::size_t>(i)]->set_text(state.names.scalar[static_cast<std::size_t>(i)]);
    palette.show_var_names(state.names);
}

void F_multi6::T_var_LostFocus(int i) {
    ui::TextBox& box = *T_var[static_cast<std::size_t>(i)];
    if (box.text() == state.names.scalar[static_cast<std::size_t>(i)]) return;  // nothing changed
    VarBoxHooks hooks;
    hooks.show_palette_caption = [this](int) { palette.show_var_names(state.names); };
    hooks.refresh_program = [this] { editor.C_refresh_Click(); };
    hooks.focus_program_area = [this] { P_prg.set_focus(); };
    strategy::T_var_LostFocus(state, i, box, hooks);
}

void F_multi6::Form_Load() {
    set_caption("股票即時篩選");
    set_client_size(19140, 11220);
    palette_area.set_border(false);
    P_prg.set_font({"新細明體", 9});
    P_prg.set_back_color(state.prg_back_color);
    L_hide.set_visible(false);
    L_hide.set_fore_color(ui::colors::red);
    C_refresh.set_caption(program_area_caption(state.oda_path));
    MSF1.set_cols(6);
    MSF1.set_rows(2);
    editor.reset_view();
    show_var_names();
    C_func_Click();
    Timer3.set_enabled(true);
}

void F_multi6::Timer3_Timer() {
    Timer3.set_enabled(false);
    if (const auto colors = read_area_colors()) {
        state.prg_text_color = colors->first;
        state.prg_back_color = colors->second;
    } else {
        state.prg_text_color = kDefaultPrgTextColor;
        state.prg_back_color = kDefaultPrgBackColor;
    }
    show_color(C_fore, state.prg_text_color);
    show_color(C_back, state.prg_back_color);
    P_prg.set_back_color(state.prg_back_color);
    editor.wrap_line_rows();
}

void F_multi6::C_op_Click(int code) {
    // With a hidden program loaded only the codes of the scan list act.
    const bool scan_list_code = code == 112 || code == 113 || code == 326;
    if (state.interp_busy == -1 || (state.prg_hidden == -1 && !scan_list_code)) {
        P_prg.set_focus();
        return;
    }
    builders.build(code);
    P_prg.set_focus();
}

void F_multi6::C_fore_Click() {
    if (const auto c = ui::choose_color(state.prg_text_color)) {
        state.prg_text_color = *c;
        show_color(C_fore, *c);
        editor.C_refresh_Click();
    }
}

void F_multi6::C_back_Click() {
    if (const auto c = ui::choose_color(state.prg_back_color)) {
        state.prg_back_color = *c;
        show_color(C_back, *c);
        P_prg.set_back_color(*c);
        editor.C_refresh_Click();
    }
}

void F_multi6::show_color(ui::CommandButton& button, ui::Color c) {
    button.set_back_color(c);
    button.set_fore_color(caption_color_on(c));
}

void F_multi6::Chk_hide_Click() {
    const bool black = Chk_hide.checked();
    List1.set_back_color(black ? ui::colors::black : ui::colors::white);
    List1.set_fore_color(black ? ui::colors::white : ui::colors::black);
    editor.C_refresh_Click();
}

void F_multi6::show_area(bool results, bool back_test) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&List1, &C_save, &C_exp, &C_cls, &Pic_1})
        c->set_visible(results);
    P_perm.set_visible(back_test);
    const bool palette = !results && !back_test;
    C_ans.set_back_color(results ? kChosenTabColor : ui::colors::button_face);
    C_func.set_back_color(palette ? kChosenTabColor : ui::colors::button_face);
    C_perm.set_back_color(back_test ? kChosenTabColor : ui::colors::button_face);
    ui::do_events();
    P_prg.set_focus();
}

void F_multi6::C_func_Click() { show_area(false, false); }
void F_multi6::C_ans_Click() { show_area(true, false); }
void F_multi6::C_perm_Click() { show_area(false, true); }

void F_multi6::clear_area() { P_prg.cls(); }

void F_multi6::fill_band(double top, double bottom) {
    P_prg.filled_box(0, top, P_prg.width(), bottom, state.prg_back_color);
}

void F_multi6::print_text(double x, double y, const std::string& text) {
    P_prg.set_fore_color(state.prg_text_color);
    P_prg.set_current_x(x);
    P_prg.set_current_y(y);
    P_prg.print(text, false);
}

void F_multi6::invert_box(double x1, double y1, double x2, double y2) {
    P_prg.set_draw_mode(ui::DrawMode::xor_pen);
    P_prg.filled_box(x1, y1, x2, y2, ui::colors::white);
    P_prg.set_draw_mode(ui::DrawMode::copy_pen);
}

void register_windows() {
    if (!ui::is_form_registered("F_multi6")) ui::register_form<F_multi6>("F_multi6");
    dialogs::register_parameter_dialogs();
}

}  // namespace strategy
