#pragma once
// Variables of a strategy program.
//
// Numeric variables: 26, numbered 0..25, letter chr(97 + i) ("a".."z"),
// default name "V" + letter. Variable i is the token (and palette button) of
// code 100 + i for i < 12 and 300 + i from 12 on. Tokens always name a
// numeric variable by letter or number; the display name the user gives it
// (VarNames) only changes how it is shown.
// String variables: S1$..S10$, codes 300..309; no editable names.
// Custom variables: named by the program itself through the assignment of
// code 270 (the name is characters 4 to 23 of that token), referred to as
// name + "#" or through a token's "[" name list.
//
// CustomSlots is the run-time table of one run over one stock; the
// evaluator owns one per run, so runs never share values.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/code_table.h"
#include "strategy/program/program.h"

namespace strategy {

inline constexpr int kScalarCount = 26;
inline constexpr int kStringCount = 10;
inline constexpr int kCustomVarCode = script::code::custom_variable;

// "a".."z" for 0..25.
char var_letter(int i);
// "Va".."Vz".
std::string default_var_name(int i);
// The palette code of numeric variable i: 100 + i below 12, 300 + i from 12.
int scalar_palette_code(int i);
// The numeric variable of a palette code (100..111, 312..325), or nothing.
std::optional<int> scalar_of_palette_code(int code);

// The display names of the numeric variables: the captions of their palette
// buttons, which the renderers read.
struct VarNames {
    std::array<std::string, kScalarCount> scalar;

    VarNames() { reset_scalar_names(); }
    // Every name back to its default "Va".."Vz".
    void reset_scalar_names();
    // The caption of a variable button: 100..111 and 312..325 the numeric
    // variable's name, 300..309 "S1$".."S10$"; nothing for any other code.
    std::optional<std::string> caption(int palette_code) const;
};

// Outcome of a rename typed into the name box of variable i.
struct RenameOutcome {
    enum Kind { applied, emptied, refused } kind;
    std::string message;  // "" for applied
};
// Applies the typed name: empty -> the default name comes back ("變數名稱不可
// 空白"); a character other than A-Z, a-z, 0-9 -> refused ("變數名稱請勿使用
// [c] 字元", the name stays); a name that reads as a number or as another
// variable's default name -> refused (taken_name_message, the name stays);
// otherwise the name is taken. A user's names may repeat.
RenameOutcome rename_scalar(VarNames& names, int i, std::string_view typed);

// A name that a field of the program could read otherwise: a number, a
// default numeric variable name (Va..Vz), a string variable (S1$..S10$), a
// bar offset (前1..前9) or a period name. Blanks around it do not count.
bool is_builtin_name(std::string_view name);
// The message refusing a variable name that is blank or built in.
std::string taken_name_message(std::string_view name);

// The distinct custom-variable names of the program's code-270 tokens, in
// first-seen order, compared exactly.
std::vector<std::string> collect_custom_names(const Program& program);
// Those names joined with "/" ("" without any).
std::string list_custom_names(const Program& program);
// The 26 display names joined with "|".
std::string list_scalar_names(const VarNames& names);
// "S1$|S2$|...|S10$".
std::string list_str_names();
// The numeric names, then the string names, all joined with "|".
std::string list_all_names(const VarNames& names);

// The message refusing a program whose custom variables exceed kMaxNames.
std::string too_many_custom_names_message();

// The message refusing a name typed for a custom variable of the program,
// or nothing: the name must pass check_entry_text as a name, and a name the
// program does not use yet is refused once it already has kMaxNames.
std::optional<std::string> check_custom_name_entry(const Program& program, std::string_view name);

// The custom variables of one run and their values (single precision).
class CustomSlots {
public:
    // Empties the table (each stock's run starts with it empty).
    void clear() {
        names_.clear();
        values_.clear();
    }
    int count() const { return static_cast<int>(names_.size()); }
    // Stores the value under the name (characters beyond 20 do not count),
    // appending the name when new. False, and nothing stored, when the table
    // already holds kMaxNames names and the name is new.
    bool assign(std::string_view name, float value);
    // The value of the variable named by the argument without its last
    // character (callers pass name + "#"); 0 when absent.
    float find_custom_slot(std::string_view name_hash) const;
    // The values of the names of a "["-separated list, in order; 0 for a name
    // not assigned yet.
    std::vector<float> map_bracket_names(std::string_view list) const;
    // The slot of the variable of exactly that name (0 the first assigned),
    // the row of its value history; nothing when absent.
    std::optional<std::size_t> index_of(std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::vector<float> values_;
};

}  // namespace strategy
