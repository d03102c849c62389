#pragma once
// What the dialogs of the chart-drawing, text and information statements
// share, on the look of the array dialogs (ArrayDialog): rows of a caption,
// a field and an optional note, the two buttons beneath; the list of names a
// field accepts; the drawing choices; the ordered checks of the confirm step.
//
// Name list: the "|" pieces of dlg_spec in order, then each "/" piece of
// dlg_result followed by "#" (how a statement names a custom variable), at
// most kMaxNameEntries. A field's text is a name when it equals an entry
// exactly (case-sensitive). Fields take a name or a number and answer the
// text as typed: nothing is encoded.
//
// Free texts (a value's name, a shown text) stand in "/"-separated token
// fields: one holding "/", "|" or a character the program file reserves is
// refused with check_entry_text's message, so no statement gets a broken
// token.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/editor/array_fields.h"
#include "ui/controls.h"
#include "ui/list_controls.h"

namespace script::editor {

inline constexpr std::size_t kMaxNameEntries = 200;
inline constexpr const char* kRelativeBarNote = "(與目前K線之相對位置)";
inline constexpr const char* kRadianNote = "(弳度量)";

// The name list of a drawing dialog (see above) from a "|" list and a "/" list.
std::vector<std::string> drawing_names(std::string_view spec, std::string_view custom_names);

// The first character of a text ("" for an empty one).
std::string first_char(std::string_view text);

// "1" for a ticked check box, else "0".
std::string flag_of(const ui::CheckBox& c);

// One check of a confirm step: `ok`, or the message refusing it.
struct FieldCheck {
    bool ok;
    std::string message;
};
// The refusal of a free text standing in a "/"-separated field (its message
// in `message`), or a passing check.
FieldCheck free_text_check(std::string_view text);

// Shows the message of the first failing check (OK only) and gives false;
// true when all pass.
bool all_pass(const std::vector<FieldCheck>& checks);

// dlg_params element i.
std::string& dlg_param(int i);

// The frame of the drawing dialogs: the title L_title (yellow, centred) on
// top, `rows` rows, and the buttons beneath.
class DrawingDialog : public ArrayDialog {
protected:
    DrawingDialog(const std::string& name, int rows);

    // Places of a row's caption, field and note (twips).
    static ui::Rect caption_place(int row);
    static ui::Rect field_place(int row);
    static ui::Rect note_place(int row);
    // A field of the row running across the caption column (check boxes).
    static ui::Rect wide_place(int row);

    // Builds the name list from dlg_spec and dlg_result.
    void load_names();
    const std::vector<std::string>& names() const { return names_; }
    // The name list as a field's items, then its text.
    void fill_names(ui::ComboBox& c, const std::string& shown) const;
    // The field holds a name of the list or a text that reads as a number;
    // else `message` refuses it.
    FieldCheck entry_check(const ui::ComboBox& c, const char* message) const;
    bool is_name(const std::string& text) const { return find_entry(names_, text) >= 0; }

    // Line width "1".."9", line style "0.實線".."6.內實線", pane
    // "0.主畫面".."3.技術指標#3", value order "1".."3"; each at its first item.
    static void fill_widths(ui::ComboBox& c);
    static void fill_styles(ui::ComboBox& c);
    static void fill_panes(ui::ComboBox& c);
    static void fill_orders(ui::ComboBox& c);

    // The value display: the order and the name are enabled while the box
    // is ticked (their texts stay either way); it starts cleared, with the
    // order "1" and the name "數值".
    static void wire_value_display(ui::CheckBox& show, ui::ComboBox& order, ui::TextBox& name);
    static void reset_value_display(ui::CheckBox& show, ui::ComboBox& order, ui::TextBox& name);
    // dlg_params 11 (shown "1"/"0"), 12 (the order) and 13 (the name).
    static void answer_value_display(const ui::CheckBox& show, const ui::ComboBox& order, const ui::TextBox& name);
    // The line's width, style, colour (white) and pane at their defaults.
    static void reset_line(ui::ComboBox& width, ui::ComboBox& style, ui::CommandButton& colour, ui::ComboBox& pane);

    // Notes beside fields: white plain 9-point type on the dialog's ground.
    void style_notes(std::initializer_list<ui::Label*> notes);

private:
    std::vector<std::string> names_;
};

}  // namespace script::editor
