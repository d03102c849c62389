#include "strategy/editor/dialogs/f_inputa30.h"

#include <cstdio>

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr const char* kCaptions[F_inputA30::kOptions] = {"西元年4碼", "西元年2碼", "民國年", "季", "月",     "星期",
                                                         "日",        "時",        "分",     "秒", "太陽週", "太陽日"};
constexpr int kRows = 6;
}  // namespace

F_inputA30::F_inputA30() : ParamDialog("F_inputA30", 3360, 3540) {
    L_title.move(120, 120, 2760, 255);
    L_title.set_caption("目前時間選項");
    L_title.set_font_bold(true);
    for (int i = 0; i < kOptions; ++i) {
        const double left = i < kRows ? 240 : 1800;
        const double top = 480 + 390.0 * (i % kRows);
        Opt_tme.add(*this, kCaptions[i], ui::Rect{left, top, 1440, 315});
    }
    dlg_enter_esc(Opt_tme(kPreset));
    for (int i = 0; i < kOptions; ++i) dlg_enter_esc(Opt_tme(i));
    C_ok.move(480, 2940, 1035, 375);
    C_cancle.move(1845, 2940, 1035, 375);
    C_x.on_click = [this] { unload(); };
}

void F_inputA30::dlg_form_load() {
    Opt_tme(kPreset).set_value(true);
    common::dialog_vars().dlg_result.clear();
}

void F_inputA30::dlg_ok() {
    for (int i = 0; i < kOptions; ++i) {
        if (!Opt_tme(i).value()) continue;
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", i);
        common::dialog_vars().dlg_result = digits + std::string(kCaptions[i]);
        break;
    }
    unload();
}

}  // namespace strategy::dialogs
