#include "strategy/editor/dialogs/circle_dialogs.h"

#include <cmath>
#include <limits>

#include "common/dialog_protocol.h"
#include "common/numbers.h"

namespace strategy::dialogs {

namespace {

constexpr int kFixedRows = 6;  // centre, radius, shapes, two angles
constexpr double kShapeWidth = 1020;

}  // namespace

CircleDialog::CircleDialog(const std::string& name, std::vector<std::string> shapes, int extra_rows,
                           const char* x_message)
    : DrawingDialog(name, kFixedRows + extra_rows + 4), line_row_(kFixedRows + extra_rows), x_message_(x_message) {
    const ui::Rect row = wide_place(3);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        ui::OptionButton& o = Opt_shp.add(*this, shapes[i]);
        o.move(row.left + kShapeWidth * static_cast<double>(i), row.top, kShapeWidth - 60, row.height);
        o.on_click = [this, i] { Opt_shp_Click(static_cast<int>(i)); };
        style_captions({&o});
    }
    Label6.move(caption_place(line_row_));
    Cb5.move(field_place(line_row_));
    Label7.move(caption_place(line_row_ + 1));
    Cb6.move(field_place(line_row_ + 1));
    Label8.move(caption_place(line_row_ + 2));
    C_color.move(field_place(line_row_ + 2));
    Label12.move(caption_place(line_row_ + 3));
    style_captions({&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label12});
    style_notes({&Label9, &Label10, &Label11});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    dlg_enter_esc(Cb1);
}

void CircleDialog::Opt_shp_Click(int index) {
    Cb4.set_enabled(index != 0);
    Cb7.set_enabled(index != 0);
}

void CircleDialog::load_shape(ui::ComboBox& pane) {
    L_title.set_caption(common::dialog_vars().dlg_title);
    load_names();
    fill_names(Cb1, "0");
    fill_names(Cb2, "6000");
    fill_names(Cb3, "50");
    fill_names(Cb4, "0");
    fill_names(Cb7, "0");
    Opt_shp(0).set_value(true);
    Opt_shp_Click(0);
    reset_line(Cb5, Cb6, C_color, pane);
    common::dialog_vars().dlg_result.clear();
}

FieldCheck CircleDialog::size_check(const ui::ComboBox& c, const char* not_number, const char* below_zero) const {
    const std::string text = c.text();
    if (is_name(text)) return {true, {}};
    if (!common::is_numeric(text)) return {false, not_number};
    const double v = common::val(text);
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return {false, not_number};
    return {static_cast<float>(v) >= 0, below_zero};
}

std::vector<FieldCheck> CircleDialog::shape_checks() const {
    return {entry_check(Cb1, x_message_), entry_check(Cb2, "Y軸必須是數字!!"),
            size_check(Cb3, "半徑必須是數字!!", "半徑必須是正整數!!"), entry_check(Cb4, "角度1必須是數字!!"),
            entry_check(Cb7, "角度2必須是數字!!")};
}

void CircleDialog::answer_shape() const {
    common::dialog_vars().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    dlg_param(3) = Cb3.text();
    for (int i = 0; i < Opt_shp.size(); ++i)
        if (Opt_shp(i).value()) dlg_param(4) = std::to_string(i);
    dlg_param(5) = Cb4.text();
    dlg_param(6) = Cb7.text();
}

F_inputA37::F_inputA37() : CircleDialog("F_inputA37", {"圓", "圓弧", "扇形"}, 0, "X軸數必須是數字!!") {
    Cb8.move(field_place(line_row() + 3));
    set_tab_order({&Cb1, &Cb2, &Cb3, &Opt_shp(0), &Opt_shp(1), &Opt_shp(2), &Cb4, &Cb7, &Cb5, &Cb6, &C_color, &Cb8,
                   &C_ok, &C_cancle});
}

void F_inputA37::dlg_form_load() { load_shape(Cb8); }

void F_inputA37::dlg_ok() {
    if (!all_pass(shape_checks())) return;
    answer_shape();
    dlg_param(7) = Cb5.text();
    dlg_param(8) = first_char(Cb6.text());
    dlg_param(9) = colour_answer(C_color);
    dlg_param(10) = first_char(Cb8.text());
    unload();
}

F_inputA38::F_inputA38() : CircleDialog("F_inputA38", {"橢圓", "橢圓弧"}, 1, "X軸必須是數字!!") {
    Cb9.move(field_place(line_row() + 3));
    style_captions({&Label13});
    style_notes({&Label14});
    set_tab_order(
        {&Cb1, &Cb2, &Cb3, &Opt_shp(0), &Opt_shp(1), &Cb4, &Cb7, &Cb8, &Cb5, &Cb6, &C_color, &Cb9, &C_ok, &C_cancle});
}

void F_inputA38::dlg_form_load() {
    load_shape(Cb9);
    fill_names(Cb8, "1");
}

void F_inputA38::dlg_ok() {
    std::vector<FieldCheck> checks = shape_checks();
    checks.push_back(size_check(Cb8, "軸向比必須是數字!!", "軸向比必須是正整數!!"));
    if (!all_pass(checks)) return;
    answer_shape();
    dlg_param(7) = Cb8.text();
    dlg_param(8) = Cb5.text();
    dlg_param(9) = first_char(Cb6.text());
    dlg_param(10) = colour_answer(C_color);
    dlg_param(11) = first_char(Cb9.text());
    unload();
}

}  // namespace strategy::dialogs
