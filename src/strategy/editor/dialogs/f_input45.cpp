#include "strategy/editor/dialogs/f_input45.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace strategy::dialogs {

namespace {

struct Choice {
    const char* caption;
    int rows;
    const char* names[F_input45::kRows];
    const char* defaults[F_input45::kRows];
};

const Choice kChoices[] = {
    {"0.成交量", 1, {"均量線"}, {"10"}},
    {"1.KD", 1, {"參數"}, {"9"}},
    {"2.MACD", 3, {"MACD", "快速線", "慢速線"}, {"10", "10", "20"}},
    {"3.RSI", 2, {"指標1", "指標2"}, {"9", "9"}},
    {"4.wRSI", 2, {"指標1", "指標2"}, {"9", "9"}},
    {"5.W%R", 1, {"參數"}, {"9"}},
    {"6.BIAS", 1, {"參數"}, {"9"}},
    {"7.MTM", 2, {"MTM", "均線"}, {"15", "10"}},
    {"8.OBV", 0, {}, {}},
    {"9.PSY", 1, {"參數"}, {"10"}},
    {"10.DMI", 1, {"參數"}, {"15"}},
    {"11.VK", 1, {"參數"}, {"9"}},
    {"12.CCI", 1, {"參數"}, {"9"}},
};
constexpr int kPreset = 1;  // 1.KD

// The indicator number at the front of a choice ("10.DMI" -> 10).
int choice_number(const std::string& caption) {
    const bool one_digit = common::mid_chars(caption, 2, 1) == ".";
    return static_cast<int>(common::val(common::left_chars(caption, one_digit ? 1 : 2)));
}

}  // namespace

F_input45::F_input45() : ParamDialog("F_input45", 3600, 3000) {
    L_title.move(240, 120, 3000, 255);
    L_title.set_caption("設定系統指標");
    L_title.set_font_bold(true);
    for (int i = 0; i < kRows; ++i) {
        L_par.add(*this, "", ui::Rect{240, 1440 + 420.0 * i, 1320, 255});
        T_par.add(*this, ui::Rect{1620, 1380 + 420.0 * i, 840, 315});
    }
    C_ok.move(360, 2520, 1035, 375);
    C_cancle.move(1965, 2520, 1035, 375);
    Cb2.on_click = [this] { Cb2_Click(); };
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &T_par(0), &T_par(1), &T_par(2), &C_ok, &C_cancle});
}

void F_input45::dlg_form_load() {
    for (const char* row : {"1", "2", "3"}) Cb1.add_item(row);
    Cb1.set_list_index(0);
    for (const Choice& c : kChoices) Cb2.add_item(c.caption);
    Cb2.set_list_index(kPreset);  // shows its rows
    common::dialog_vars().dlg_result.clear();
}

void F_input45::Cb2_Click() {
    const int number = choice_number(Cb2.text());
    if (number < 0 || number >= static_cast<int>(std::size(kChoices))) return;
    const Choice& c = kChoices[number];
    for (int i = 0; i < kRows; ++i) {
        const bool shown = i < c.rows;
        L_par(i).set_visible(shown);
        T_par(i).set_visible(shown);
        if (!shown) continue;
        L_par(i).set_caption(c.names[i]);
        T_par(i).set_text(c.defaults[i]);
    }
}

void F_input45::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_params[1] = Cb1.text();
    d.dlg_params[2] = Cb2.text();
    for (int i = 0; i < kRows; ++i) d.dlg_params[static_cast<std::size_t>(3 + i)] = T_par(i).text();
    unload();
}

}  // namespace strategy::dialogs
