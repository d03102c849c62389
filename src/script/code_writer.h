#pragma once
// Writing tokens by field name: the writer of the layouts in code_table.h.
//
// A builder names the fields it fills and their texts; the writer places each
// text at its field's position, so the places a token's fields are read from
// (read_field) and written to are stated once, in the FieldSpec constants.
//
//   write_token(34, {{field::bars_ago, "2"}, {field::period, "L"}})  -> "0342L"
//   TokenWriter(60).put(field::bars_ago, "0").put(field::period, "L")
//       .put(field::length, "010").put(field::ema_flag, "1").text()     -> "0600L0101"
//
// Fields are written in order of position. Blanks fill the characters in
// front of a field that no text holds; put never pads a field behind its
// text, so the last field ends the token where its text ends (fill does, for
// a slot that text follows). A text longer
// than its field is kept whole and the fields after it follow it directly:
// the writer never cuts what it is given.
//
// A "/" list (the statements' parameters) is written whole at its field:
//   TokenWriter(222).put_list(field::params, {"1", "KD", "9"}).text()   -> "2221/KD/9"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "script/code_table.h"

namespace script {

class TokenWriter {
public:
    // A token of the code: its characters 1 to 3 (0 <= code <= 999).
    explicit TokenWriter(int code);

    // The field's text at the field's position.
    TokenWriter& put(const FieldSpec& f, std::string_view text);
    // The field's one character at its position (the bars-ago character,
    // the period letter, a flag).
    TokenWriter& put(const FieldSpec& f, char c) { return put(f, std::string_view(&c, 1)); }
    // The text padded with blanks to the field's width: a slot written whole,
    // so that text after it (a name list) stands behind the slot.
    TokenWriter& fill(const FieldSpec& f, std::string_view text);
    // The items joined by "/" at the field's position ("a", "", "b" -> "a//b").
    TokenWriter& put_list(const FieldSpec& f, std::initializer_list<std::string_view> items);
    TokenWriter& put_list(const FieldSpec& f, std::span<const std::string> items);
    // Text after the fields: a name list ("[" and its names), an end mark.
    TokenWriter& append(std::string_view text);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    std::size_t chars_ = 0;  // characters of text_
    std::uint8_t last_pos_ = 0;
};

struct FieldText {
    const FieldSpec& field;
    std::string_view text;
};

// The token of the code with the fields given, in order of position.
std::string write_token(int code, std::initializer_list<FieldText> fields);

}  // namespace script
