#include "radar/editor/dialogs/price_dialogs.h"
#include "ui/palette.h"

#include <QWidget>

namespace radar::dialogs {

namespace {

constexpr int kFlatLevel = 10;

std::vector<std::string> level_names() {
    std::vector<std::string> names;
    for (int n = kFlatLevel; n >= 1; --n) names.push_back("上" + std::to_string(n) + "檔");
    names.emplace_back("平盤");
    for (int n = 1; n <= kFlatLevel; ++n) names.push_back("下" + std::to_string(n) + "檔");
    return names;
}

}  // namespace

F_input11::F_input11() : RadarDialog("F_input11", kDialogWidth, rows_height(1)) {
    L_title.set_caption("價位");
    Cb1.move(kFieldLeft, row_top(0), 1200, kRowHeight);
}

void F_input11::dlg_form_load() {
    fill(Cb1, level_names(), "平盤");
    dv().dlg_result.clear();
}

void F_input11::C_ok_Click() {
    const std::vector<std::string> names = level_names();
    int p = kFlatLevel;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == Cb1.text()) {
            p = static_cast<int>(i);
            break;
        }
    dv().dlg_result = std::to_string(p - kFlatLevel);
    unload();
}

F_input12::F_input12() : RadarDialog("F_input12", kDialogWidth, rows_height(2)) {
    L_title.set_caption("K線距離");
    Cb3.move(kLabelLeft, row_top(0), kDialogWidth - 2 * kLabelLeft, kRowHeight);
    Cb1.move(kLabelLeft, row_top(1), 1440, kRowHeight);
    Cb2.move(kDialogWidth - kLabelLeft - 1440, row_top(1), 1440, kRowHeight);
}

void F_input12::dlg_form_load() {
    fill(Cb3, period_entries("m"), "日");
    fill(Cb1, variable_entries(), "Va");
    fill(Cb2, variable_entries(), "Vb");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra[0].clear();
}

void F_input12::C_ok_Click() {
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    dv().dlg_extra[0] = Cb3.text();
    unload();
}

F_input24::F_input24() : RadarDialog("F_input24", kDialogWidth, rows_height(2)) {
    set_yellow_title("支撐壓力線");
    Frame1.move(kLabelLeft, row_top(0) - 30, kDialogWidth - 2 * kLabelLeft, 360);
    Frame1.set_border(false);
    Frame1.set_back_color(ui::colors::deep_blue);
    Opt1.move(0, 30, 1300, kRowHeight);
    Opt2.move(1560, 30, 1300, kRowHeight);
    style_label(Opt1);
    style_label(Opt2);
    double left = kLabelLeft;
    for (ui::CheckBox* c : {&Chk1, &Chk2, &Chk3}) {
        c->move(left, row_top(1), 1000, kRowHeight);
        style_label(*c);
        left += 1040;
    }
    QWidget::setTabOrder(Opt1.widget(), Opt2.widget());
    QWidget::setTabOrder(Opt2.widget(), Chk1.widget());
}

void F_input24::dlg_form_load() {
    Opt1.set_value(true);
    for (ui::CheckBox* c : {&Chk1, &Chk2, &Chk3}) c->set_value(1);
    dv().dlg_result.clear();
    for (int i = 0; i < 3; ++i) dv().dlg_params[i] = "0";
}

void F_input24::C_ok_Click() {
    dv().dlg_result = Opt1.value() ? "1" : "2";
    const ui::CheckBox* boxes[] = {&Chk1, &Chk2, &Chk3};
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->checked()) dv().dlg_params[i] = "1";
    unload();
}

F_input25::F_input25() : RadarDialog("F_input25", kDialogWidth, rows_height(2)) {
    set_yellow_title("盤整區塊");
    place_row(Label1, Cb2, 0);
    place_row(Label2, Cb3, 1);
    QWidget::setTabOrder(Cb3.widget(), Cb2.widget());
    set_first_field(Cb3);
}

void F_input25::dlg_form_load() {
    fill(Cb2, variable_entries(), "40");
    fill(Cb3, variable_entries(), "12");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input25::C_ok_Click() {
    const FieldValue distance = read_position_field(Cb2.text());
    if (!distance.refusal.empty()) return refuse(distance.refusal);
    const FieldValue width = read_position_field(Cb3.text());
    if (!width.refusal.empty()) return refuse(width.refusal);
    dv().dlg_result = std::to_string(distance.value);
    dv().dlg_result2 = std::to_string(width.value);
    unload();
}

}  // namespace radar::dialogs
