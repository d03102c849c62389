#pragma once
// Program lines of the strategy language: laid out, indented and listed as
// in both languages (script/line_layout.h), and moved between bar periods.

#include <string>

#include "script/line_layout.h"
#include "strategy/program/program.h"
#include "strategy/program/token.h"

namespace strategy {

using script::band_bottom;
using script::band_top;
using script::display_row_count;
using script::indent_listing_rows;
using script::indent_row;
using script::ItemPlace;
using script::kContinuationPrefix;
using script::kContinuationX;
using script::keyword_closes_block;
using script::keyword_opens_block;
using script::kRowFullMargin;
using script::kRowHeight;
using script::kRowSeparator;
using script::kRowStartX;
using script::last_used_row;
using script::lay_out_line;
using script::LineLayout;
using script::LineRows;
using script::listing_text;
using script::relabel_row;
using script::row_keyword;
using script::row_text_y;
using script::TextWidth;

// Bar periods. True for the codes whose period letter the period shift moves.
bool shifts_period(int code);
// The token with its period letter moved one step: step +1 longer (at most
// "N"), -1 shorter ("D" at least; letters before "E" become "D"). Tokens
// outside the period-shift set come back unchanged; the rest of the token is
// kept whole.
std::string shift_token_period(const std::string& token, int step);
// Every line of the program shifted.
void shift_program_periods(Program& program, int step);

}  // namespace strategy
