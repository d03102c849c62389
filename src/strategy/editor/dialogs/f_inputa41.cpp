#include "strategy/editor/dialogs/f_inputa41.h"

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

constexpr int kNamedRemarks = 36;  // Va..Vz, S1$..S10$: answered as their value

}  // namespace

F_inputA41::F_inputA41() : ParamDialog("F_inputA41", 3480, 2760) {
    L_title.move(240, 120, 3000, 255);
    L_title.set_caption("操作訊號");
    L_title.set_font_bold(true);
    C_ok.move(480, 2220, 1035, 375);
    C_cancle.move(1965, 2220, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_inputA41::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const char* k : {"1.多單建倉", "2.空單建倉", "3.多單平倉", "4.空單平倉"}) Cb1.add_item(k);
    Cb1.set_text("1.多單建倉");
    values_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    remarks_ = variable_choices(d.dlg_result2, d.dlg_result, kCapacity);
    Cb2.add_item("全數");
    for (const char* p : {"收盤價", "開盤價", "最高價", "最低價"}) Cb3.add_item(p);
    for (const std::string& v : values_) {
        Cb2.add_item(v);
        Cb3.add_item(v);
    }
    for (const std::string& r : remarks_) Cb4.add_item(r);
    Cb2.set_text("1");
    Cb3.set_text("收盤價");
    Cb4.set_text("");
    d.dlg_result.clear();
}

void F_inputA41::dlg_ok() {
    const std::string kind = Cb1.text();
    const std::string lots = Cb2.text();
    const bool exit_kind = kind.starts_with('3') || kind.starts_with('4');
    if (!is_entry_or_number(values_, lots) && !(lots == "全數" && exit_kind)) {
        ui::message_box("操作口數必須是數字!!");
        return;
    }
    const std::string price = Cb3.text();
    if (!is_entry_or_number(values_, price) && common::mid_chars(price, 3, 1) != "價") {
        ui::message_box("參考價位必須是數字!!");
        return;
    }
    const std::string remark = Cb4.text();
    const int found = find_entry(remarks_, remark);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = kind;
    d.dlg_params[1] = lots;
    d.dlg_params[2] = price;
    d.dlg_params[3] = (!remark.empty() && found >= 0 && found < kNamedRemarks ? "&" : "") + remark;
    unload();
}

}  // namespace strategy::dialogs
