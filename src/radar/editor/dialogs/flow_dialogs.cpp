#include "radar/editor/dialogs/flow_dialogs.h"
#include "ui/palette.h"

#include <QWidget>

namespace radar::dialogs {

namespace {

constexpr int kVariableBase = 900;

}  // namespace

F_input26::F_input26() : RadarDialog("F_input26", kDialogWidth, rows_height(2)) {
    set_yellow_title("月營收");
    Cb1.move((kDialogWidth - 1200) / 2, row_top(0), 1200, kRowHeight);
    Cb2.move(kLabelLeft, row_top(1), kDialogWidth - 2 * kLabelLeft, kRowHeight);
    set_first_field(Cb1);
}

void F_input26::dlg_form_load() {
    std::vector<std::string> months = bars_ago_entries();
    months.erase(months.begin());  // no current month
    fill(Cb1, months, "前1");
    fill(Cb2, {"月營收", "月營收_年累計", "月營收_上月比較%", "月營收_去年同月比較%", "月營收_年累計比較%"}, "月營收");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input26::C_ok_Click() {
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    unload();
}

F_input28::F_input28() : RadarDialog("F_input28", kDialogWidth, rows_height(5)) {
    set_yellow_title("MFI指標");
    Frame1.move(kLabelLeft, row_top(0) - 30, kDialogWidth - 2 * kLabelLeft, kRowStep + 360);
    Frame1.set_border(false);
    Frame1.set_back_color(ui::colors::deep_blue);
    Opt1.move(0, 30, 2800, kRowHeight);
    Opt2.move(0, 30 + kRowStep, 2800, kRowHeight);
    style_label(Opt1);
    style_label(Opt2);
    ui::Label* labels[] = {&Label1, &Label2, &Label3};
    ui::ComboBox* boxes[] = {&Cb1, &Cb2, &Cb3};
    for (int i = 0; i < 3; ++i) place_row(*labels[i], *boxes[i], 2 + i);
    QWidget::setTabOrder(Opt1.widget(), Opt2.widget());
    QWidget::setTabOrder(Opt2.widget(), Cb2.widget());
    QWidget::setTabOrder(Cb2.widget(), Cb1.widget());
    QWidget::setTabOrder(Cb1.widget(), Cb3.widget());
    set_first_field(Opt1);
}

void F_input28::dlg_form_load() {
    Opt1.set_value(true);
    fill(Cb1, bars_ago_entries(), " ");
    fill(Cb2, period_entries("a"), "日");
    fill(Cb3, variable_entries(), "14");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input28::C_ok_Click() {
    const FieldValue count = read_position_field(Cb3.text());
    if (!count.refusal.empty()) return refuse(count.refusal);
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    dv().dlg_params[0] = Opt1.value() ? "1" : "2";
    dv().dlg_params[1] = count.value > kVariableBase ? Cb3.text().substr(0, 2) : std::to_string(count.value);
    unload();
}

}  // namespace radar::dialogs
