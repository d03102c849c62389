#include "strategy/editor/dialogs/f_input54.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

struct PositionItem {
    const char* code;
    const char* text;
    int entry_field;  // the Cb of the entry number, -1 for none
};

constexpr PositionItem kPositionItems[F_input54::kItems] = {
    {"0", "平均成本價位", -1}, {"1", "批次", -1},          {"2", "倉位多空", -1},   {"3", "口數", -1},
    {"4", "次成本價位", 0},    {"5", "次建倉日期", 1},     {"6", "次建倉時間", 2},  {"7", "次剩餘口數", 3},
    {"8", "次建倉K線序號", 4}, {"9", "次建倉暫結績效", 5}, {"A", "總暫結績效", -1}, {"B", "次交易最大獲利", 6},
};

// Top to bottom.
constexpr int kLineOrder[F_input54::kItems] = {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};

constexpr double kLeft = 240;
constexpr double kTop = 540;
constexpr double kLineHeight = 360;
constexpr double kGapLeft = 720;  // where the entry number stands after "第"

}  // namespace

std::string position_item_caption(int item) {
    const PositionItem& p = kPositionItems[item];
    return p.entry_field < 0 ? std::string(p.text) : "第" + std::string(31, ' ') + p.text;
}

F_input54::F_input54() : ParamDialog("F_input54", 4200, kTop + kItems * kLineHeight + 660) {
    L_title.move(kLeft, 120, 3600, 255);
    L_title.set_caption("目前部位");
    L_title.set_font_bold(true);
    double line_top[kItems] = {};
    for (int line = 0; line < kItems; ++line) line_top[kLineOrder[line]] = kTop + line * kLineHeight;
    for (int i = 0; i < kItems; ++i) {
        Opt1.add(*this, position_item_caption(i), ui::Rect{kLeft, line_top[i], 3720, 300});
        dlg_enter_esc(Opt1(i));
    }
    // The entry-number boxes are made after the buttons so they lie on top.
    for (int i = 0; i < kItems; ++i) {
        const int k = kPositionItems[i].entry_field;
        if (k < 0) continue;
        while (Cb.size() <= k) Cb.add(*this, ui::Rect{});
        Cb(k).move(kLeft + kGapLeft, line_top[i], 780, 300);
    }
    const double buttons_top = kTop + kItems * kLineHeight + 120;
    C_ok.move(780, buttons_top, 1035, 375);
    C_cancle.move(2385, buttons_top, 1035, 375);
}

void F_input54::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (int k = 0; k < Cb.size(); ++k) {
        for (const std::string& e : entries_) Cb(k).add_item(e);
        Cb(k).set_text("1");
    }
    Opt1(0).set_value(true);
    d.dlg_result.clear();
    d.dlg_params[1] = "1";
}

void F_input54::dlg_ok() {
    int item = 0;
    while (item < kItems - 1 && !Opt1(item).value()) ++item;
    const PositionItem& p = kPositionItems[item];
    std::string count;
    if (p.entry_field >= 0) {
        count = Cb(p.entry_field).text();
        if (!is_entry_or_number(entries_, count)) {
            ui::message_box("次數必須是數字!!");
            return;
        }
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = p.code + position_item_caption(item);
    if (p.entry_field >= 0) d.dlg_params[1] = count;
    unload();
}

}  // namespace strategy::dialogs
