#pragma once
// What the dialogs of the array and drawing statements share: the look (a
// borderless dark blue window, white bold labels, the yellow title centred
// on top, a green 確定 and a pink 取消), their field kinds and the reading
// of those fields, and the colour button.
//
// Field kinds (editable lists offer "Va".."Vz"; a reference is "V" and a
// lower-case letter, anything after it ignored):
//   array list       "陣列1".."陣列10"; answers the number ("1".."10")
//   position         a number rounded (halves to even), its absolute value,
//                    at most 250; or the reference's var_code (901..926)
//   signed position  the same without the absolute value, at least `lowest`
//   value            a single-precision number, as its shortest text of at
//                    most seven digits; or the reference's var_value
//                    (9999901..9999926). Numbers of 9999900 and more would
//                    read back as references, and texts longer than the
//                    token's ten-character field would be cut: both refused
//   result code      a whole number (halves to even) of at most 899 and at
//                    least `lowest`, sign kept; or the reference's var_code
//
// The confirm step reads its fields top to bottom through one FieldChecks;
// the first failure shows its message (OK only) and the later reads give
// nothing, so nothing is answered.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "script/editor/param_dialog.h"
#include "ui/list_controls.h"

namespace script::editor {

inline constexpr const char* kFieldErrorMessage = "欄位資料輸入錯誤，請檢查確認!!";
inline constexpr const char* kPositionRangeMessage = "欄位資料必須小於250，請檢查確認!!";
inline constexpr const char* kCodeRangeMessage = "欄位資料必須小於900，請檢查確認!!";

inline constexpr int kArrayCount = 10;
inline constexpr int kVarCodeBase = 900;          // Va is 901
inline constexpr double kVarValueBase = 9999900;  // Va is 9999901
inline constexpr std::size_t kValueFieldWidth = 10;
// The lowest whole number of a 16-bit field.
inline constexpr int kLowestWhole = -32768;

// A field's answer, or the message that refuses it.
struct FieldRead {
    std::string answer;
    std::string message;
    bool ok() const { return message.empty(); }
};

FieldRead read_position(std::string_view text);
FieldRead read_signed_position(std::string_view text, int lowest);
FieldRead read_value(std::string_view text);
FieldRead read_result_code(std::string_view text, int lowest);

// The rule of a whole-number field, for languages with fewer variables: a
// number is rounded (halves to even), made positive when `absolute`, and
// refused above `highest` (with `over_message`) and below `lowest`; "V" and
// a letter from "a" to `last_letter` gives its var_code.
struct WholeField {
    bool absolute = true;
    int highest = 250;
    const char* over_message = kPositionRangeMessage;
    int lowest = kLowestWhole;
    char last_letter = 'z';
};
FieldRead read_whole_field(std::string_view text, const WholeField& field);
// A value field whose references run from "Va" to "V" + `last_letter`.
FieldRead read_value_field(std::string_view text, char last_letter);
// The number after "陣列" ("陣列10" -> "10").
std::string array_answer(std::string_view list_text);

// Reads a dialog's fields in order, stopping at the first failure.
class FieldChecks {
public:
    std::string position(const ui::ComboBox& c) { return take(read_position(c.text())); }
    std::string signed_position(const ui::ComboBox& c, int lowest = kLowestWhole) {
        return take(read_signed_position(c.text(), lowest));
    }
    std::string value(const ui::ComboBox& c) { return take(read_value(c.text())); }
    std::string result_code(const ui::ComboBox& c, int lowest = kLowestWhole) {
        return take(read_result_code(c.text(), lowest));
    }
    // True when every field read passed; else shows the first failure's
    // message and gives false.
    bool passed() const;
    // Any other field read: its answer, or nothing after a failure.
    std::string take(const FieldRead& r);

private:
    std::string message_;
};

// The colour button: the colour dialog starts from the button's colour; a
// chosen colour becomes the button's back colour, a cancelled dialog leaves
// it as it was.
void pick_button_colour(ui::CommandButton& button);
// The button's colour as its answer: red + 256 × green + 65536 × blue.
std::string colour_answer(const ui::CommandButton& button);

// The lowest numbers the token's fields of three and four characters hold.
inline constexpr int kLowestThreeCharacterField = -99;
inline constexpr int kLowestFourCharacterField = -999;

// The common frame of these dialogs.
class ArrayDialog : public ParamDialog {
protected:
    ArrayDialog(const std::string& name, double client_width, double client_height);

    // The statement's title: yellow, centred across the top.
    void style_title(ui::Label& title);
    // Labels, option buttons and check boxes: white bold 9-point type on the
    // dialog's ground.
    void style_captions(std::initializer_list<ui::Control*> controls);

    // "陣列1".."陣列10", showing "陣列" + `shown`.
    static void fill_arrays(ui::ComboBox& c, int shown);
    // "Va".."Vz", showing `shown`.
    static void fill_variables(ui::ComboBox& c, const std::string& shown);
    // Empties the answers dlg_result, dlg_result2 and dlg_extra[0..extra_count-1].
    static void clear_answers(int extra_count);
    // Empties dlg_result, dlg_result2 and dlg_params[0..count-1].
    static void clear_params(int count);
};

// Rows of the array dialogs (twips): a caption on the left, a field or a
// "from ~ to" pair on the right.
inline constexpr ui::Rect caption_at(int row) { return {120, 600.0 + 420 * row, 1260, 300}; }
inline constexpr ui::Rect field_at(int row) { return {1440, 540.0 + 420 * row, 1980, 315}; }
inline constexpr ui::Rect from_at(int row) { return {1440, 540.0 + 420 * row, 840, 315}; }
inline constexpr ui::Rect tilde_at(int row) { return {2340, 600.0 + 420 * row, 180, 300}; }
inline constexpr ui::Rect to_at(int row) { return {2580, 540.0 + 420 * row, 840, 315}; }

// The frame with its rows of fields and the two buttons beneath them.
class ArrayRowsDialog : public ArrayDialog {
protected:
    ArrayRowsDialog(const std::string& name, int rows);
};

}  // namespace script::editor
