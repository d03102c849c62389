#include "strategy/editor/dialogs/f_inputa3.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {

constexpr const char* kStockCodeEntry = "股票代號";
constexpr std::size_t kCapacity = 37;  // 股票代號 and the 36 variables

// The token code of entry a: 股票代號, Va..Vl, Vm..Vz, S1$..S10$.
int print_code(int a) {
    if (a == 0) return 99;
    if (a <= 12) return 99 + a;
    if (a <= 26) return 299 + a;
    return 273 + a;
}

}  // namespace

F_inputA3::F_inputA3() : ParamDialog("F_inputA3", 3600, 2280) {
    L_title.move(120, 120, 3000, 255);
    L_title.set_caption("變數名稱");
    C_ok.move(600, 1740, 1035, 375);
    C_cancle.move(1965, 1740, 1035, 375);
    dlg_enter_esc(Text1);
    set_tab_order({&Cb1, &Text1, &C_ok, &C_cancle});
}

void F_inputA3::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    entries_ = {kStockCodeEntry};
    for (const std::string& e : choice_entries(d.dlg_spec)) entries_.push_back(e);
    if (entries_.size() > kCapacity) entries_.resize(kCapacity);
    for (const std::string& e : entries_) Cb1.add_item(e);
    Cb1.set_list_index(0);
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA3::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    const int found = find_entry(entries_, Cb1.text());
    d.dlg_result = std::to_string(print_code(found >= 0 ? found : 1));
    d.dlg_result2 = Text1.text();
    unload();
}

}  // namespace strategy::dialogs
