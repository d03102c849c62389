#include "strategy/editor/dialogs/f_input64.h"

#include <array>
#include <utility>

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

constexpr const char* kPoints = "點數必須是數字!!";

}  // namespace

F_input64::F_input64() : ParamDialog("F_input64", 5160, 2940) {
    L_title.move(240, 120, 4680, 255);
    L_title.set_caption("條件觸發");
    L_title.set_font_bold(true);
    for (int row = 0; row < 4; ++row) {
        Opt1.add(*this, "", ui::Rect{240, 600 + 420.0 * row, 300, 300});
        Opt1(row).on_click = [this, row] { Opt1_Click(row); };
    }
    C_ok.move(1020, 2400, 1035, 375);
    C_cancle.move(3105, 2400, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input64::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    const auto fill = [](ui::ComboBox& c, std::initializer_list<const char*> items) {
        for (const char* i : items) c.add_item(i);
        c.set_text(*items.begin());
    };
    fill(Cb1, {"單一筆單", "平均成本"});
    fill(Cb2, {"虧損", "獲利"});
    fill(Cb4, {"大於", "小於"});
    fill(Cb7, {"高點下跌", "低點上漲"});
    fill(Cb9, {"大於", "小於"});
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    const std::pair<ui::ComboBox*, const char*> values[] = {
        {&Cb3, "30"}, {&Cb5, "7000"}, {&Cb6, "10"}, {&Cb8, "30"}, {&Cb10, "10"}};
    for (const auto& [box, preset] : values) {
        for (const std::string& e : entries_) box->add_item(e);
        box->set_text(preset);
    }
    Opt1(0).set_value(true);
    Opt1_Click(0);
    d.dlg_result.clear();
}

void F_input64::Opt1_Click(int row) {
    ui::ComboBox* const rows[4][3] = {
        {&Cb1, &Cb2, &Cb3}, {&Cb4, &Cb5, nullptr}, {&Cb6, &Cb7, &Cb8}, {&Cb9, &Cb10, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (ui::ComboBox* c : rows[r])
            if (c) c->set_enabled(r == row);
}

void F_input64::dlg_ok() {
    int row = 0;
    while (row < 3 && !Opt1(row).value()) ++row;
    const auto refused = [this](const ui::ComboBox& c, const char* message) {
        if (is_entry_or_number(entries_, c.text())) return false;
        ui::message_box(message);
        return true;
    };
    std::array<std::string, 3> answers;
    switch (row) {
    case 0:
        if (refused(Cb3, kPoints)) return;
        answers = {Cb1.text(), Cb2.text(), Cb3.text()};
        break;
    case 1:
        if (refused(Cb5, kPoints)) return;
        answers = {Cb4.text(), Cb5.text(), "0"};
        break;
    case 2:
        if (refused(Cb6, "K線數必須是數字!!") || refused(Cb8, kPoints)) return;
        answers = {Cb6.text(), Cb7.text(), Cb8.text()};
        break;
    default:
        if (refused(Cb10, "均線必須是數字!!")) return;
        answers = {Cb9.text(), Cb10.text(), "0"};
        break;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = std::to_string(row);
    for (std::size_t i = 0; i < answers.size(); ++i) d.dlg_params[i + 1] = answers[i];
    unload();
}

}  // namespace strategy::dialogs
