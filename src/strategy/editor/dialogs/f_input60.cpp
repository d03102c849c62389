#include "strategy/editor/dialogs/f_input60.h"

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

constexpr const char* kDateTime[20] = {
    "y (太陽曰)",     "yy (西元2碼)",     "yyyy (西元4碼)", "e (民國年)",     "m (月,不補0)",
    "mm (月,2碼補0)", "mmm (月,Jan~Dec)", "mmmm (月,英文)", "d (日,不補0)",   "dd (日,2碼補0)",
    "ddd (Sun~Sat)",  "dddd (星期英文)",  "h (時,不補0)",   "hh (時,2碼補0)", "n (分,不補0)",
    "nn (分,2碼補0)", "s (秒,不補0)",     "ss (秒,2碼補0)", "w (星期,1~7)",   "ww (第幾週)",
};
constexpr const char* kPunctuation[25] = {"□", "/", ",", "+", "-", "_", "$", "%", "*", "\"", "'",  "<", ">",
                                          ".", "=", "(", ")", "#", "@", ";", "?", "!", "^",  "\\", ":"};

constexpr double kLeft = 240;
constexpr double kTop = 1080;
constexpr double kRowHeight = 360;
constexpr double kDateWidth = 1800;
constexpr double kVarWidth = 720;
constexpr double kCharWidth = 540;
constexpr double kNameWidth = 1080;

std::string caption_of(int index) {
    if (index < 20) return kDateTime[index];
    if (index < 32) return std::string("V") + static_cast<char>('a' + index - 20);
    if (index < 42) return "S" + std::to_string(index - 31) + "$";
    if (index == 42) return "←";
    if (index == 43) return "Enter";
    if (index < 69) return kPunctuation[index - 44];
    if (index == 69) return "股票代號";
    if (index == 70) return "股票名稱";
    return std::to_string(index - 71);
}

// The entry a button adds: "Z" + the token's name, or the character.
std::string entry_of(int index) {
    const std::string caption = caption_of(index);
    if (index < 20) return "Z" + caption.substr(0, caption.find(' '));
    if (index < 44 || index == 69 || index == 70) return "Z" + caption;
    return caption;
}

ui::Rect place_of(int index) {
    if (index < 20) return {kLeft + (index / 4) * kDateWidth, kTop + (index % 4) * kRowHeight, kDateWidth, kRowHeight};
    if (index < 44) {
        const int k = index - 20;
        return {kLeft + 5 * kDateWidth + (k / 4) * kVarWidth, kTop + (k % 4) * kRowHeight, kVarWidth, kRowHeight};
    }
    const double row5 = kTop + 4 * kRowHeight + 60;
    if (index < 69) return {kLeft + (index - 44) * kCharWidth, row5, kCharWidth, kRowHeight};
    const double row6 = row5 + kRowHeight;
    if (index < 71) return {kLeft + (index - 69) * kNameWidth, row6, kNameWidth, kRowHeight};
    return {kLeft + 2 * kNameWidth + (index - 71) * kCharWidth, row6, kCharWidth, kRowHeight};
}

}  // namespace

F_input60::F_input60() : ParamDialog("F_input60", 13800, 4860) {
    L_title.move(kLeft, 120, 6000, 255);
    L_title.set_caption("輸出命令檔");
    L_title.set_font_bold(true);
    Label2.move(kLeft, 540, 1200, 255);
    L_format.move(kLeft + 1260, 480, 12060, 360);
    L_format.set_back_color(ui::colors::white);
    L_format.set_border(true);
    for (int i = 0; i < kButtons; ++i) {
        C_op.add(*this, caption_of(i), place_of(i)).on_click = [this, i] { C_op_Click(i); };
    }
    const double below = kTop + 6 * kRowHeight + 180;
    Label1.move(kLeft, below + 60, 1200, 255);
    T_path.move(kLeft + 1260, below, 6000, 300);
    Chk_addstk.move(kLeft + 7440, below, 2700, 300);
    Label3.move(kLeft, below + 480, 1800, 255);
    Cb1.move(kLeft + 1860, below + 420, 1200, 300);
    C_ok.move(9000, below + 420, 1035, 375);
    C_cancle.move(10500, below + 420, 1035, 375);
    dlg_enter_esc(T_path);
}

std::string F_input60::format() const {
    std::string text;
    for (const std::string& e : entries_)
        text += e.starts_with('Z') && e.size() > 1 ? "[" + common::left_chars(e.substr(1), 5) + "]" : e;
    return text;
}

void F_input60::C_op_Click(int index) {
    if (index == 42) {
        if (!entries_.empty()) entries_.pop_back();
    } else if (entries_.size() < kMaxEntries) {
        entries_.push_back(entry_of(index));
    }
    L_format.set_caption(format());
}

void F_input60::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    entries_.clear();
    L_format.set_caption("");
    Cb1.add_item("單次");
    Cb1.add_item("不限");
    Cb1.set_list_index(0);
}

void F_input60::dlg_ok() {
    if (T_path.text().empty()) {
        ui::message_box("尚未輸入命令檔路徑!!");
        T_path.set_focus();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = format();
    d.dlg_result2 = T_path.text();
    d.dlg_extra[0] = Cb1.text();
    d.dlg_extra[1] = Chk_addstk.checked() ? "1" : "0";
    unload();
}

}  // namespace strategy::dialogs
