#pragma once
// The listing view of a program area, as both languages' program editors
// show it: the stored display rows of the lines drawn on screen rows, the
// edited line laid out again on each edit, the token cursor placed on it,
// moved a row up or down across lines, and the view scrolled a row at a
// time to keep the cursor on screen.
//
// Screen row s is the band from band_top(s) to band_bottom(s) (line_layout.h);
// shown_rows rows show. Display row d of the listing is on screen row
// d - top_row + 1. Lines count from 1.
//
// The cursor stands after token cur_tok of the edited line (0: before the
// first). Negative values ask wrap_line_rows to place it: -1 on the row
// above its last place (Up), -3 on the row it was moved to (Down within the
// line), -4 on the line's first row (Down onto the next line); each takes
// the last place on that row not right of the cursor's column (with a
// little slack), or the line's start when none qualifies.
//
// What differs between the languages stays in each editor: its program
// model and display texts (the stored rows of a line, the edited line's
// items and layout), how a row is printed, which lines are drawn again
// when an edit changes a line's rows, and the syntax check of a line left.

#include <string>
#include <string_view>

#include "script/line_layout.h"

namespace script::editor {

// The program area an editor paints on, and its measures.
class ListingHost {
public:
    virtual ~ListingHost() = default;
    // The program area: size in twips and the width of a text in its font.
    virtual double area_width() const = 0;
    virtual double area_height() const = 0;
    virtual double text_width(std::string_view text) const = 0;
    // The full height (ascent and descent) of a text line in the area's font.
    virtual double text_height() const = 0;
    // Clears the area to its back colour.
    virtual void clear_area() = 0;
    // Fills the band between two heights (twips) across the area with the back colour.
    virtual void fill_band(double top, double bottom) = 0;
    // Inverts the cursor mark's box (XOR with white).
    virtual void invert_box(double x1, double y1, double x2, double y2) = 0;
};

inline constexpr double kCursorHomeX = 480;
inline constexpr const char* kTooManyRows = "單行程式不可超過10列!!";

class ListingView {
public:
    virtual ~ListingView() = default;

    int cur_line = 1;  // the edited line
    int cur_tok = 0;   // tokens before the cursor; -1, -3, -4 placement requests
    int cur_row = 1;   // screen row of the cursor
    int line_row = 1;  // screen row of the edited line's row 0
    int top_row = 1;   // display row shown on screen row 1
    double cursor_x = kCursorHomeX;
    double cursor_y = row_text_y(1);
    int check_line_no = 1;  // the line a move left, for its syntax check

    // Lays the edited line out again, stores and draws its rows, draws the
    // lines below again where the edit moved them, says so when the line
    // needs more than ten rows, places the cursor and scrolls to it.
    void wrap_line_rows();

protected:
    ListingView(ListingHost& host, int shown_rows) : host_(host), shown_rows_(shown_rows) {}

    // ---- what each language gives
    virtual int lines_listed() const = 0;
    virtual const LineRows& rows_of(int line) const = 0;
    // Lays out the edited line from its items and stores its rows.
    virtual LineLayout store_edit_line() = 0;
    // After the edited line was drawn: the lines below drawn again where
    // needed (`rows_before`: the line's display rows before the edit).
    virtual void redraw_below(int rows_before) = 0;
    // Prints a row's text on screen row s (its band already cleared).
    virtual void print_row(int s, const std::string& text) = 0;
    // A row shown again by redraw_listing (after the area was cleared).
    virtual void redraw_row(int s, const std::string& text) = 0;
    // Loads the edited line's tokens and display texts.
    virtual void load_line() = 0;
    // The syntax check of the line a move left (check_line_no).
    virtual void check_left_line() = 0;

    // ---- the shared view
    // Clears screen row s and prints the text on it (nothing for "").
    void draw_row(int s, const std::string& text);
    // The line's rows from screen row s down.
    void draw_stored_line(int line, int s);
    // The lines from first_line on, from screen row s down to last_row at
    // most; the screen row after the last drawn.
    int draw_lines_from(int first_line, int s, int last_row);
    // Clears n screen rows from s down.
    void erase_rows(int s, int n);
    // Clears the area and shows the listing from top_row.
    void redraw_listing();
    // The display rows of every line.
    int listed_rows() const;
    // A view left beyond the listing's end (after lines were cut) shows its last rows.
    void keep_view_in_listing();
    // The cursor's blink.
    void blink_cursor();
    // Up and Down: within the edited line, or onto the line above or below
    // (the line left is drawn from its stored rows and checked).
    void move_up();
    void move_down();

    ListingHost& host_;

private:
    void place_cursor(const LineLayout& layout, int entry_row);
    void scroll_to_cursor();

    int shown_rows_;
};

}  // namespace script::editor
