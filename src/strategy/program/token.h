#pragma once
// Tokens of the strategy language: the text format both languages share
// (script/token_text.h) under the strategy's names, the strategy's period
// letters and its program capacity.

#include <string>
#include <string_view>

#include "script/code_table.h"
#include "script/token_text.h"

namespace strategy {

// Capacities of the program model.
inline constexpr int kMaxLines = 2000;  // lines of a program
using script::kMaxCustomNameChars;
using script::kMaxLineRows;
using script::kMaxLineTokens;
using script::kMaxNames;
using script::kMaxSlashParts;
using script::kNameListChars;

using script::check_entry_text;
using script::code_text;
using script::EntryKind;
using script::fixed_part;
using script::get_bar_pos_char;
using script::get_bars_ago_text;
using script::join_line_tokens;
using script::line_label;
using script::make_period_suffix;
using script::name_list;
using script::pad_left;
using script::reserved_char_in;
using script::split_bracket_params;
using script::split_hash_params;
using script::split_line_tokens;
using script::split_slash_params;
using script::token_code;

// The field that holds a token's period letter: period, but 256 keeps its
// letter after a one-character bars-ago part (history_period).
const script::FieldSpec& period_letter_field(int code);

// Period letters. get_period_letter: "5分" -> "D" ... "135分" -> "K", "日"
// -> "L", "週" -> "M", "月" -> "N", any other text -> "". get_period_name:
// "D".."N" by the same table, "A" "B" "C" read as "日" "週" "月", any other
// letter -> "".
std::string get_period_letter(std::string_view period_name);
std::string get_period_name(std::string_view letter);

}  // namespace strategy
