#pragma once
// The radar's parameter dialogs: small modal windows that F_multi2's palette
// opens by name to ask for a token's parameters. A dialog knows nothing of
// tokens; it reads dlg_title, dlg_spec and dlg_ema_opt (common::dialog_vars())
// and answers in dlg_result, dlg_result2, dlg_params and dlg_extra. The
// palette checks the answers and builds the token.
//
// Every dialog follows one skeleton (RadarDialog):
//   load     fills the lists and presets, then empties the answers it gives,
//            so that an empty dlg_result after the show means cancelled;
//   確定     (C_ok) writes the answers and unloads; a dialog that checks a
//            field shows the field's message (OK only, the application's
//            title) and stays open with every field as it was, nothing written;
//   取消     (C_cancle) unloads without answering.
// The window has no title bar and no close box: it is left through its two
// buttons only, and no control answers Esc. Labels are bold 9-point white on
// dark blue; 確定 is light green at the bottom left, 取消 pink at the bottom
// right. The focus starts on the first field of the tab order (mostly 確定).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialog_protocol.h"
#include "script/editor/array_fields.h"
#include "script/editor/dialog_entry.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/palette.h"

namespace radar::dialogs {

inline constexpr const char* kOverLimitMessage = "欄位資料必須小於250，請檢查確認!!";
inline constexpr const char* kBadFieldMessage = "欄位資料輸入錯誤，請檢查確認!!";

// The twelve variable entries "Va".."Vl".
std::vector<std::string> variable_entries();
// The bars-ago list: " ", "前1".."前9", "Va".."Vl".
std::vector<std::string> bars_ago_entries();
// The periods a class letter offers: "d" 日; "m" 日 週 月; any other all eleven
// from 日 to 120分.
std::vector<std::string> period_entries(std::string_view period_class);
// The pieces of a "|" list (an empty piece between two bars counts), at most
// twelve.
std::vector<std::string> name_entries(std::string_view spec);

// A position field (a number of bars, a cell or a count): a number is
// rounded half to even and its sign dropped, up to 250; "V" with a-l is the
// variable reference 901..912 (further characters unread). The refusal's
// message otherwise.
struct FieldValue {
    int value = 0;
    std::string refusal;  // empty when read
};
FieldValue read_position_field(const std::string& text);

// The fields of the array dialogs, read in the same way and answered as
// text (script::editor::FieldRead: the answer, or the refusal's message).
using script::editor::FieldChecks;
using script::editor::FieldRead;
inline constexpr const char* kValueOverLimitMessage = script::editor::kCodeRangeMessage;
// A cell field: a cell or a count, as the position field ("0".."250",
// "901".."912").
FieldRead read_cell_field(std::string_view text);
// A cell field that keeps its sign, refused below `lowest`.
FieldRead read_signed_cell_field(std::string_view text, int lowest);
// A value field: the sign kept, up to 900 and not below `lowest`; "Va".."Vl"
// give 901..912.
FieldRead read_value_field(std::string_view text, int lowest);
// An operand field: a single-precision number as its shortest text of at
// most seven digits, or "Va".."Vl" as 9999901..9999912. Numbers from 9999900
// on (they would read back as variables) and texts longer than the token's
// ten characters are refused with the input-error message.
FieldRead read_operand_field(std::string_view text);

// The array chooser's items "陣列1".."陣列10"; the array number of an item
// is script::editor::array_answer.
std::vector<std::string> array_entries();
using script::editor::array_answer;

// A number laid into a fixed-width part of an answer: zeros on the left up
// to the width; wider numbers whole.
std::string pad_number(int value, int width);

// The layout most dialogs share (twips): rows of a label at the left and a
// field beside it, from the row under the heading down.
inline constexpr double kDialogWidth = 3600;
inline constexpr double kLabelLeft = 240;
inline constexpr double kFieldLeft = 1320;
inline constexpr double kFieldWidth = 2040;
inline constexpr double kRowHeight = 300;
inline constexpr double kRowStep = 400;
inline constexpr double kFirstRow = 540;
constexpr double row_top(int row) { return kFirstRow + kRowStep * row; }
// The client height of a dialog of that many rows, its buttons included.
constexpr double rows_height(int rows) { return row_top(rows) + 600; }

// The program's dialog variables.
inline common::DialogVars& dv() { return common::dialog_vars(); }

// The look of every radar dialog: no title bar or border, the dark blue
// ground, that client size (twips).
void set_dialog_look(ui::Form& form, double client_width, double client_height);
// A label, check box or option button of the look: bold 9-point white.
void style_label(ui::Control& label);
// A row: the label (styled) at the left, the field beside it.
void place_row(ui::Control& label, ui::Control& field, int row);

class RadarDialog : public ui::Form {
public:
    ui::Label L_title{*this, "L_title"};
    ui::CommandButton C_ok{*this, "C_ok", "確定"};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消"};

protected:
    // A dialog of that client size (twips); the buttons sit on its bottom row.
    RadarDialog(const std::string& name, double client_width, double client_height);

    // Fills the fields and empties the answers.
    virtual void dlg_form_load() = 0;
    // Checks, writes the answers and unloads.
    virtual void C_ok_Click() = 0;
    virtual void C_cancle_Click() { unload(); }

    // A fixed heading, centred in yellow.
    void set_yellow_title(const std::string& caption);
    // Fills a list and shows the entry given.
    static void fill(ui::ComboBox& box, const std::vector<std::string>& entries, const std::string& shown);
    // Enter (13) in this field runs 確定; other keys type as usual.
    void enter_confirms(ui::Control& field);
    // Shows a refused field's message; the dialog stays as it is.
    static void refuse(const std::string& message);
    // The control that has the focus when the dialog opens (確定 unless set).
    void set_first_field(ui::Control& field) { first_field_ = &field; }

private:
    void Form_Load() final;
    ui::Control* first_field_ = nullptr;
};

// The radar's numbered dialogs (F_input1, F_input73, ...) in one index
// table, in registration order: name, heading and what each asks.
using script::editor::DialogEntry;
std::span<const DialogEntry> radar_dialogs();

// Registers every radar parameter dialog by its name.
void register_radar_dialogs();

}  // namespace radar::dialogs
