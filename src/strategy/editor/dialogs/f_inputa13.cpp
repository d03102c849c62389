#include "strategy/editor/dialogs/f_inputa13.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "strategy/program/variables.h"

namespace strategy::dialogs {

namespace {

const std::vector<std::string> kOperators = {">=", ">", "=", "<=", "<", "<>"};
const char* const kItems[] = {"開盤價", "最高價",     "最低價",     "收盤價",       "漲跌",     "漲跌幅",
                              "成交量", "成交金額",   "內盤量",     "外盤量",       "融資增減", "融券增減",
                              "當沖量", "外資買賣超", "投信買賣超", "自營商買賣超", "進出貨量"};

}  // namespace

std::string operator_code(const std::string& op) {
    const int found = find_entry(kOperators, op);
    return found < 0 ? "" : std::to_string(found + 1);
}

F_inputA13::F_inputA13() : ParamDialog("F_inputA13", 3720, 4500) {
    L_title.move(120, 120, 3480, 255);
    L_title.set_caption("區間條件排序");
    L_title.set_font_bold(true);
    struct Place {
        const char* caption;
        ui::Rect r;
    };
    const Place labels[] = {{"K線數", {120, 1380, 900, 255}}, {"條件", {120, 1800, 900, 255}},
                            {"排序", {120, 3060, 900, 255}},  {"取前", {120, 3540, 900, 255}},
                            {"位", {1740, 3540, 300, 255}},   {"日", {2640, 540, 300, 255}}};
    for (std::size_t k = 0; k < std::size(labels); ++k) L_name.add(*this, labels[k].caption, labels[k].r);
    const ui::Rect boxes[] = {{1080, 1320, 1200, 300},
                              {1980, 1740, 1200, 300},
                              {1980, 2580, 1200, 300},
                              {1080, 1740, 840, 300},
                              {1080, 2580, 840, 300}};
    for (std::size_t k = 0; k < std::size(boxes); ++k)
        Cb_par.add(*this, boxes[k], k >= 3 ? ui::ComboStyle::dropdown_list : ui::ComboStyle::dropdown_combo);
    const char* captions[] = {"And", "Or", "遞減", "遞增"};
    for (int k = 0; k < 4; ++k) {
        ui::Frame& frame = k < 2 ? Frame1 : Frame2;
        Opt.add(frame, captions[k], ui::Rect{60.0 + 1140 * (k % 2), 60, 1080, 255});
    }
    C_ok.move(600, 3960, 1035, 375);
    C_cancle.move(2085, 3960, 1035, 375);
    set_tab_order({&C_ok, &C_cancle, &Cb1, &Cb2, &Cb_par(0), &Cb_par(3), &Cb_par(1), &Cb_par(4), &Cb_par(2), &T_num});
}

void F_inputA13::dlg_form_load() {
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    Cb1.set_list_index(0);
    for (const char* item : kItems) Cb2.add_item(item);
    Cb2.set_list_index(static_cast<int>(std::size(kItems)) - 1);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < kScalarCount; ++i) Cb_par(k).add_item(default_var_name(i));
    Cb_par(2).add_item(" ");
    for (int k = 3; k < 5; ++k) {
        for (const std::string& op : kOperators) Cb_par(k).add_item(op);
        Cb_par(k).set_list_index(0);
    }
    Cb_par(0).set_text("40");
    Cb_par(1).set_text("0");
    Cb_par(2).set_text(" ");
    Opt(0).set_value(true);
    Opt(2).set_value(true);
    T_num.set_text("5");
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    C_ok.set_focus();
}

void F_inputA13::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    d.dlg_params[0] = Cb_par(0).text();
    d.dlg_params[1] = operator_code(Cb_par(3).text()) + Cb_par(1).text();
    d.dlg_params[2] = operator_code(Cb_par(4).text()) + Cb_par(2).text();
    const std::string places = common::is_numeric(T_num.text()) ? T_num.text() : "5";
    d.dlg_params[3] = std::string(Opt(1).value() ? "1" : "0") + (Opt(3).value() ? "1" : "0") + places;
    unload();
}

void F_inputA13::dlg_cancel() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    for (int k = 0; k < 4; ++k) d.dlg_params[static_cast<std::size_t>(k)].clear();
    unload();
}

}  // namespace strategy::dialogs
