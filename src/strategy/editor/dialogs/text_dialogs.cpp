#include "strategy/editor/dialogs/text_dialogs.h"

#include <cstdio>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

constexpr int kLastInfoRow = 21;
const ui::FontSpec kSampleFont{"新細明體", 9, false, false};

// The font size as three digits: 9 points give "009".
std::string size_field(double points) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(common::round_even(points)));
    return buf;
}

}  // namespace

TextSampleDialog::TextSampleDialog(const std::string& name, int rows, int sample_row) : DrawingDialog(name, rows) {
    const ui::Rect top = field_place(sample_row);
    const ui::Rect note = note_place(sample_row);
    const double height = field_place(sample_row + 1).top + top.height - top.top;
    Shape1.move(top.left, top.top, note.left + note.width - top.left, height);
    Shape1.set_opaque(true);
    L_sample.move(top.left + 60, top.top + 60, note.left + note.width - top.left - 120, height - 120);
    L_sample.set_transparent(true);
    L_sample.set_alignment(ui::Align::center);
    C_font.move(caption_place(sample_row));
    C_font.on_click = [this] { C_font_Click(); };
}

void TextSampleDialog::C_font_Click() {
    const auto chosen = ui::choose_font(L_sample.font());
    if (!chosen) return;
    ui::FontSpec f = L_sample.font();
    f.name = chosen->name;
    f.size = chosen->size;
    f.bold = chosen->bold;
    f.italic = chosen->italic;
    L_sample.set_font(f);
}

void TextSampleDialog::load_lists() {
    const common::DialogVars& d = common::dialog_vars();
    load_names();
    texts_ = drawing_names(d.dlg_title, d.dlg_result);
}

void TextSampleDialog::fill_texts(ui::ComboBox& c) const {
    for (const std::string& t : texts_) c.add_item(t);
    c.set_text("");
}

void TextSampleDialog::reset_sample(ui::Color text, ui::Color ground) {
    L_sample.set_font(kSampleFont);
    L_sample.set_fore_color(text);
    Shape1.set_back_color(ground);
}

void TextSampleDialog::answer_sample(const ui::ComboBox& text) const {
    const ui::FontSpec& f = L_sample.font();
    dlg_param(3) = size_field(f.size);
    dlg_param(4) = f.bold ? "1" : "0";
    dlg_param(5) = f.italic ? "1" : "0";
    dlg_param(6) = find_entry(texts_, text.text()) >= 0 ? "&" + text.text() : text.text();
    dlg_param(7) = f.name;
    dlg_param(8) = std::to_string(L_sample.fore_color());
}

F_inputA39::F_inputA39() : TextSampleDialog("F_inputA39", 6, 3) {
    L_title.set_caption("顯示文字");
    style_captions({&Label1, &Label2, &Label3, &Label5});
    style_notes({&Label4});
    C_color.on_click = [this] { C_color_Click(); };
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Cb3, &C_font, &C_color, &Cb7, &C_ok, &C_cancle});
}

void F_inputA39::C_color_Click() {
    if (const auto chosen = ui::choose_color(L_sample.fore_color())) L_sample.set_fore_color(*chosen);
}

void F_inputA39::dlg_form_load() {
    load_lists();
    fill_names(Cb1, "0");
    fill_names(Cb2, "6000");
    fill_texts(Cb3);
    C_color.set_back_color(ui::colors::white);
    reset_sample(ui::colors::white, ui::colors::gray);
    fill_panes(Cb7);
    common::dialog_vars().dlg_result.clear();
}

void F_inputA39::dlg_ok() {
    if (!all_pass({entry_check(Cb1, "定位X軸必須是數字!!"), entry_check(Cb2, "定位Y軸必須是數字!!"),
                   free_text_check(Cb3.text())}))
        return;
    common::dialog_vars().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    answer_sample(Cb3);
    dlg_param(10) = first_char(Cb7.text());
    unload();
}

F_inputA43::F_inputA43() : TextSampleDialog("F_inputA43", 8, 2) {
    L_title.set_caption("顯示資訊");
    const ui::Rect row = field_place(6);
    const char* places[] = {"靠左", "置中", "靠右"};
    for (int i = 0; i < 3; ++i) {
        ui::OptionButton& o = Opt1.add(*this, places[i]);
        o.move(row.left + 1020 * i, row.top, 960, row.height);
        style_captions({&o});
    }
    style_captions({&Label1, &Label3, &Label4, &Label5, &Label6, &Chk_last});
    C_color.on_click = [this] { C_color_Click(); };
    C_color2.on_click = [this] { C_color2_Click(); };
    dlg_enter_esc(Cb3);
    set_tab_order(
        {&Cb3, &Cb1, &C_font, &C_color, &C_color2, &Opt1(0), &Opt1(1), &Opt1(2), &Chk_last, &C_ok, &C_cancle});
}

void F_inputA43::C_color_Click() {
    if (const auto chosen = ui::choose_color(C_color.back_color())) {
        C_color.set_back_color(*chosen);
        L_sample.set_fore_color(*chosen);
    }
}

void F_inputA43::C_color2_Click() {
    if (const auto chosen = ui::choose_color(C_color2.back_color())) {
        C_color2.set_back_color(*chosen);
        Shape1.set_back_color(*chosen);
    }
}

void F_inputA43::dlg_form_load() {
    load_lists();
    fill_names(Cb1, "0");
    fill_texts(Cb3);
    C_color.set_back_color(ui::colors::black);
    C_color2.set_back_color(ui::colors::white);
    reset_sample(ui::colors::black, ui::colors::white);
    Opt1(0).set_value(true);
    Chk_last.set_value(1);
    common::dialog_vars().dlg_result.clear();
}

void F_inputA43::dlg_ok() {
    const std::string row = Cb1.text();
    FieldCheck row_check{true, {}};
    if (!is_name(row)) {
        if (!common::is_numeric(row)) row_check = {false, "資訊列序號必須是數字!!"};
        else if (const double v = common::val(row); !(v >= 0 && v <= kLastInfoRow))
            row_check = {false, "資訊列序號必須介於0~21之間!!"};
    }
    if (!all_pass({row_check, free_text_check(Cb3.text())})) return;
    auto& d = common::dialog_vars();
    d.dlg_result = row;
    d.dlg_result2 = flag_of(Chk_last);
    dlg_param(1) = row;
    answer_sample(Cb3);
    dlg_param(9) = std::to_string(Shape1.back_color());
    for (int i = 0; i < Opt1.size(); ++i)
        if (Opt1(i).value()) dlg_param(10) = std::to_string(i);
    unload();
}

}  // namespace strategy::dialogs
