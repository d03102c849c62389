#pragma once
// The frame of the radar's array dialogs (陣列值 .. 陣列高低點): a radar
// dialog with its heading in yellow (L_head) and rows of a label and a field,
// or of a label and a "from ~ to" pair. L_title is hidden unless the dialog
// uses it as its "陣列" label.
//
// Field kinds (radar_dialog.h): array choosers offer "陣列1".."陣列10" and
// take no typing; number fields are editable and offer "Va".."Vl". A dialog
// reads its number fields in order through one FieldChecks: the first
// refusal shows its message and nothing is answered.

#include <string>

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

// The lowest number a four-character field of a token holds.
inline constexpr int kLowestFourCharacterValue = -999;

class ArrayDialog : public RadarDialog {
public:
    ui::Label L_head{*this, "L_head"};

protected:
    // A dialog of that many rows under its heading.
    ArrayDialog(const std::string& name, const std::string& heading, int rows);

    // A label and its field on a row (from 0 under the heading).
    void place_field(ui::Label& label, ui::Control& field, int row);
    // A label and a "from ~ to" pair on a row.
    void place_range(ui::Label& label, ui::Control& from, ui::Label& tilde, ui::Control& to, int row);
    // A caption (check box, option button, label) at the left of a row,
    // `width` wide from `left`.
    void place_caption(ui::Control& caption, int row, double left = kArrayLabelLeft, double width = 0);

    // L_title as the label "陣列" of the array chooser `box` on a row.
    void place_array_label(ui::ComboBox& box, int row);
    // The check box "輸出相對位置至" on a row and, under it, the array that
    // receives the positions; the array is enabled while the box is ticked
    // and keeps its choice either way.
    void place_positions_output(ui::CheckBox& tick, ui::ComboBox& box, int row);
    // Their state at opening: ticked, "陣列2".
    static void reset_positions_output(ui::CheckBox& tick, ui::ComboBox& box);

    // An array chooser showing "陣列" + `shown`.
    static void fill_arrays(ui::ComboBox& box, int shown);
    // A number field offering "Va".."Vl", showing `preset`.
    static void fill_numbers(ui::ComboBox& box, const std::string& preset);

    static constexpr double kArrayWidth = 4320;
    static constexpr double kArrayLabelLeft = 240;
    static constexpr double kArrayFieldLeft = 1800;
    static constexpr double kArrayFieldWidth = kArrayWidth - kArrayFieldLeft - 240;
};

}  // namespace radar::dialogs
