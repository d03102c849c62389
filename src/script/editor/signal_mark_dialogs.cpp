#include "script/editor/signal_mark_dialogs.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace script::editor {

namespace {

constexpr const char* kWhiteAnswer = "16777215";

}  // namespace

const std::vector<std::string>& sig_symbols() {
    static const std::vector<std::string> symbols{"◎", "↑", "↓", "多", "空", "▲", "▼",
                                                  "△", "▽", "★", "☆",  "◆",  "◇", "※"};
    return symbols;
}

SignalMarkDialog::SignalMarkDialog(const std::string& name, const char* title, int rows) : DrawingDialog(name, rows) {
    Label2.set_caption(title);
    style_title(Label2);
}

void SignalMarkDialog::answer_mark(const std::string& side, const std::string& colour, const std::string& symbol) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = side;
    d.dlg_result2 = colour;
    d.dlg_extra[0] = first_char(symbol);
    closing_ = true;
    unload();
}

void SignalMarkDialog::dlg_cancel() {
    common::dialog_vars().dlg_result = kMarkCancelled;
    closing_ = true;
    unload();
}

void SignalMarkDialog::check_symbol_on_leave(ui::Control& field, const std::string& text) {
    // Leaving for 取消, or as the dialog closes, asks nothing.
    if (!text.empty() || closing_ || !visible() || C_cancle.has_focus()) return;
    ui::message_box(kEmptySymbolMessage);
    field.set_focus();
}

void SignalMarkDialog::fill_symbols(ui::ComboBox& c) {
    for (const std::string& s : sig_symbols()) c.add_item(s);
    c.set_text(sig_symbols().front());
}

SideColourMarkDialog::SideColourMarkDialog(const std::string& name) : SignalMarkDialog(name, "自訂訊號選項", 3) {
    const ui::Rect side = field_place(0);
    Opt1.move(side.left, side.top, side.width, side.height);
    Opt2.move(note_place(0).left, side.top, side.width, side.height);
    L_title.set_caption("訊號顏色");
    L_title.set_alignment(ui::Align::left);
    L_title.move(caption_place(1));
    style_captions({&Label1, &Opt1, &Opt2, &L_title, &Label3});
    C_clr.set_back_color(ui::colors::magenta);
    Opt1.set_value(true);
    C_clr.on_click = [this] { C_clr_Click(); };
}

void SideColourMarkDialog::answer_side_colour(const std::string& symbol_text) {
    answer_mark(Opt1.value() ? "U" : "D", colour_answer(C_clr), symbol_text);
}

F_inputB27::F_inputB27() : SideColourMarkDialog("F_inputB27") {
    Cb_mark.on_lost_focus = [this] { check_symbol_on_leave(Cb_mark, Cb_mark.text()); };
    dlg_enter_esc(Cb_mark);
    set_tab_order({&Cb_mark, &Opt1, &Opt2, &C_clr, &C_ok, &C_cancle});
}

void F_inputB27::dlg_form_load() { fill_symbols(Cb_mark); }

void F_inputB27::dlg_ok() { answer_side_colour(Cb_mark.text()); }

F_input27::F_input27() : SideColourMarkDialog("F_input27") {
    T_mark.set_text(sig_symbols().front());
    T_mark.on_lost_focus = [this] { check_symbol_on_leave(T_mark, T_mark.text()); };
    set_tab_order({&Opt1, &Opt2, &C_clr, &T_mark, &C_ok, &C_cancle});
}

void F_input27::dlg_ok() { answer_side_colour(T_mark.text()); }

F_inputA27::F_inputA27() : SignalMarkDialog("F_inputA27", "顯示股票代號名稱", 1) {
    L_title.set_visible(false);
    style_captions({&Label3});
    Cb_mark.on_lost_focus = [this] { check_symbol_on_leave(Cb_mark, Cb_mark.text()); };
    dlg_enter_esc(Cb_mark);
}

void F_inputA27::dlg_form_load() { fill_symbols(Cb_mark); }

void F_inputA27::dlg_ok() { answer_mark("D", kWhiteAnswer, Cb_mark.text()); }

}  // namespace script::editor
