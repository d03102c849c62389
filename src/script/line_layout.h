#pragma once
// How the program lines of both script languages are laid out as display
// rows, indented by their blocks and listed as text.
//
// A line is shown as one to ten display rows. Row 0 is the line's label
// (line_label), then every token's display text, each item followed by one
// ideographic space U+3000. A continuation row starts with
// kContinuationPrefix. Rows are filled item by item; a row is full once the
// print position across (twips, starting at kRowStartX on row 0 and
// kContinuationX on later rows) has reached the area's width less
// kRowFullMargin after an item, so an item wider than the area still takes a
// row of its own. A line whose tenth row fills is cut there (overflow).
//
// Blocks: the first token of a line opens a block when its text starts with
// "If", "Els" or "For" or "Sub", and closes one when it starts with "Els",
// "End" or "Nex" (so Else and ElseIf close and reopen). Indentation is one
// U+3000 per open block, put after the label of row 0 (before its separator)
// and after the prefix of continuation rows; a level below 0 indents nothing.
//
// Everything here is pure; text widths come from the caller.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/token_text.h"

namespace script {

inline constexpr const char* kRowSeparator = "\u3000";
inline constexpr const char* kContinuationPrefix = "\u3000\u3000 ";
inline constexpr double kRowStartX = 20;
inline constexpr double kContinuationX = 420;
inline constexpr double kRowFullMargin = 1000;

// A program area is a surface of screen rows kRowHeight twips apart: screen
// row s has its text printed at row_text_y(s), and its band, the part a
// redraw of the row clears first, runs from band_top(s) to band_bottom(s,
// text_height): from the top of the text for the font's full height
// (`text_height`, ascent and descent), and at least to the next row's text,
// so that no pixel of the row's old text is left after a redraw.
inline constexpr double kRowHeight = 250;
constexpr double row_text_y(int s) { return s * kRowHeight - 80; }
constexpr double band_top(int s) { return row_text_y(s); }
constexpr double band_bottom(int s, double text_height = kRowHeight) {
    return row_text_y(s) + (text_height > kRowHeight ? text_height : kRowHeight);
}

// The stored rows of one line; rows after the last used one are "".
using LineRows = std::array<std::string, kMaxLineRows>;

// Width in twips of a text printed in the program area's font.
using TextWidth = std::function<double(std::string_view)>;

// Where the cursor stands after an item: its row in the line and the print
// position across (an item that filled its row puts the cursor at the start
// of the next row).
struct ItemPlace {
    int row = 0;
    double x = 0;
};

struct LineLayout {
    LineRows rows;
    std::vector<ItemPlace> places;  // one per item laid out, item 0 the label
    bool overflow = false;          // the tenth row filled; later items are not shown
};

// Lays out the items (the label, then the tokens' display texts) in an area
// `area_width` twips wide.
LineLayout lay_out_line(const std::vector<std::string>& items, double area_width, const TextWidth& width);

// The number of display rows of a line: row 0 and the used rows after it.
int display_row_count(const LineRows& rows);

// Index of the last used row among rows 1 to 9, 0 when none.
int last_used_row(const LineRows& rows);

// Row 0 of a line moved from line `from` to line `to`: the old label replaced
// by the new one.
std::string relabel_row(const std::string& row0, int from, int to);

// The block keyword of a line's row 0 (label length by line number): the
// three characters after the label, the separator and any indentation,
// blanks trimmed.
std::string row_keyword(const std::string& row0, int line);
bool keyword_closes_block(std::string_view keyword);  // "Els", "End", "Nex"
bool keyword_opens_block(std::string_view keyword);   // "If", "Els", "For", "Sub"

// Row `row` of line `line` with its indentation replaced by `level` U+3000.
// Old indentation is the run of blanks (at most 15) after the label and
// separator, or after the prefix; `ascii_blanks` counts U+0020 as a blank as
// well as U+3000.
std::string indent_row(const std::string& text, int row, int line, int level, bool ascii_blanks);

// Indents the stored rows of every line for a listing, in place (running it
// again changes nothing). rows[i] belongs to line i + 1.
void indent_listing_rows(std::vector<LineRows>& rows);

// The listing: every used row of every line, in order, each followed by CR LF.
std::string listing_text(const std::vector<LineRows>& rows);

}  // namespace script
