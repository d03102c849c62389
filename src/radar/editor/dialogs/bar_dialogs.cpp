#include "radar/editor/dialogs/bar_dialogs.h"

#include "common/numbers.h"
#include "common/strings.h"

namespace radar::dialogs {

namespace {

constexpr int kBlockChars = 8;
constexpr std::size_t kMaxBlockText = 50;
constexpr int kEmaSlot = 9;

}  // namespace

F_input4::F_input4() : RadarDialog("F_input4", kDialogWidth, rows_height(1)) {
    Cb1.move(kLabelLeft, kFirstRow, 1440, kRowHeight);
    Cb2.move(kDialogWidth - kLabelLeft - 1440, kFirstRow, 1440, kRowHeight);
}

void F_input4::dlg_form_load() {
    L_title.set_caption(dv().dlg_title);
    fill(Cb1, bars_ago_entries(), " ");
    fill(Cb2, period_entries(dv().dlg_spec), "日");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input4::C_ok_Click() {
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    unload();
}

ParameterDialog::ParameterDialog(const std::string& name, int rows)
    : RadarDialog(name, kDialogWidth, rows_height(3 + rows)), rows_(rows) {
    place_row(Label1, Cb1, 0);
    place_row(Label2, Cb2, 1);
    for (int k = 0; k < kRows; ++k) {
        const std::string index = "(" + std::to_string(k) + ")";
        L_name[k] = std::make_unique<ui::Label>(*this, "L_name" + index);
        Cb_par[k] = std::make_unique<ui::ComboBox>(*this, "Cb_par" + index);
        place_row(*L_name[k], *Cb_par[k], 2 + k);
        L_name[k]->set_enabled(false);
        Cb_par[k]->set_enabled(false);
        L_name[k]->set_visible(k < rows);
        Cb_par[k]->set_visible(k < rows);
    }
}

void ParameterDialog::load_lists(char period_class) {
    fill(Cb1, bars_ago_entries(), " ");
    for (int k = 0; k < rows_; ++k) fill(*Cb_par[k], variable_entries(), "");
    fill(Cb2, period_entries(std::string(1, period_class)), "日");
}

void ParameterDialog::set_row(int k, const std::string& label, const std::string& preset) {
    L_name[k]->set_enabled(true);
    Cb_par[k]->set_enabled(true);
    L_name[k]->set_caption(label);
    Cb_par[k]->set_text(preset);
}

void ParameterDialog::write_answers() {
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    for (int k = 0; k < rows_; ++k) dv().dlg_params[k] = Cb_par[k]->enabled() ? Cb_par[k]->text() : "";
}

void ParameterDialog::C_cancle_Click() {
    for (int k = 0; k < rows_; ++k) dv().dlg_params[k].clear();
    unload();
}

F_input7::F_input7() : ParameterDialog("F_input7", kRows) {
    style_label(Chk_ema);
    Chk_ema.move(kLabelLeft, row_top(2 + kRows), 1200, kRowHeight);
    Chk_ema.set_visible(false);
}

void F_input7::dlg_form_load() {
    const std::string spec = dv().dlg_spec;
    L_title.set_caption(dv().dlg_title);
    Chk_ema.set_visible(dv().dlg_ema_opt == -1);
    load_lists(spec.empty() ? ' ' : spec[0]);
    const std::string blocks = common::mid_chars(spec, 2, kMaxBlockText);
    const std::size_t length = common::char_count(blocks);
    for (int k = 0; k < kRows && std::size_t(k) * kBlockChars < length; ++k) {
        const std::string block = common::mid_chars(blocks, k * kBlockChars + 1, kBlockChars);
        const std::string preset = common::mid_chars(block, 1, 2);
        set_row(k, common::trim(common::mid_chars(block, 3, 6)),
                std::to_string(static_cast<int>(common::fix(common::val(preset)))));
    }
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input7::C_ok_Click() {
    write_answers();
    dv().dlg_params[kEmaSlot] = Chk_ema.checked() ? "1" : "0";
    unload();
}

F_input8::F_input8() : ParameterDialog("F_input8", 3) {}

void F_input8::dlg_form_load() {
    L_title.set_caption(dv().dlg_title);
    load_lists(dv().dlg_spec.empty() ? ' ' : dv().dlg_spec[0]);
    set_row(0, "參考日數", "3");
    set_row(1, "調整係數", "0.02");
    set_row(2, "最大值", "0.2");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input8::C_ok_Click() {
    write_answers();
    unload();
}

}  // namespace radar::dialogs
