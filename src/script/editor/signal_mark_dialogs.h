#pragma once
// The dialogs of the signal mark that the Show statement (024) carries: its
// side of the bar, its colour and its one-character symbol.
//   F_inputB27  the strategy platform's: side, colour, symbol from a list
//               or typed
//   F_input27   the screening radar's: side, colour, symbol typed
//   F_inputA27  symbol only (opened by no window)
// Unlike the other parameter dialogs they leave the answers as they were
// on opening and answer "X" in dlg_result when cancelled. OK answers
// dlg_result "U" (above the bar) or "D" (below), dlg_result2 the colour
// number and dlg_extra[0] the symbol's first character (longer texts are
// cut, an empty one answered empty). Leaving an empty symbol field for
// another field says "訊號符號無資料!!" and puts the focus back into it.

#include <string>
#include <vector>

#include "script/editor/drawing_dialog.h"

namespace script::editor {

inline constexpr const char* kMarkCancelled = "X";
inline constexpr const char* kEmptySymbolMessage = "訊號符號無資料!!";

// The symbols offered, in list order.
const std::vector<std::string>& sig_symbols();

class SignalMarkDialog : public DrawingDialog {
public:
    ui::Label Label2{*this, "Label2"};

protected:
    SignalMarkDialog(const std::string& name, const char* title, int rows);
    // The answers of a confirmed mark; the dialog unloads.
    void answer_mark(const std::string& side, const std::string& colour, const std::string& symbol);
    // Cancel answers "X".
    void dlg_cancel() override;
    // The symbol field's leave check.
    void check_symbol_on_leave(ui::Control& field, const std::string& text);
    // "◎" first, then the other symbols.
    static void fill_symbols(ui::ComboBox& c);

private:
    bool closing_ = false;
};

// The side, colour and symbol rows of the two mark dialogs.
class SideColourMarkDialog : public SignalMarkDialog {
public:
    ui::Label Label1{*this, "Label1", "訊號位置", caption_place(0)};
    ui::OptionButton Opt1{*this, "Opt1", "K線上方"};
    ui::OptionButton Opt2{*this, "Opt2", "K線下方"};
    ui::CommandButton C_clr{*this, "C_clr", "", field_place(1)};
    ui::Label Label3{*this, "Label3", "訊號符號", caption_place(2)};

    void C_clr_Click() { pick_button_colour(C_clr); }

protected:
    explicit SideColourMarkDialog(const std::string& name);
    // Side and colour as the controls show them, and the symbol text.
    void answer_side_colour(const std::string& symbol_text);
};

class F_inputB27 : public SideColourMarkDialog {
public:
    F_inputB27();
    ui::ComboBox Cb_mark{*this, "Cb_mark", field_place(2)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_input27 : public SideColourMarkDialog {
public:
    F_input27();
    ui::TextBox T_mark{*this, "T_mark", field_place(2)};

protected:
    // The radar's dialog has no load step: its defaults are those of a new window.
    void dlg_form_load() override {}
    void dlg_ok() override;
};

class F_inputA27 : public SignalMarkDialog {
public:
    F_inputA27();
    ui::Label Label3{*this, "Label3", "訊號符號", caption_place(0)};
    ui::ComboBox Cb_mark{*this, "Cb_mark", field_place(0)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace script::editor
