#pragma once
// The radar's program editor: the program lines, their stored display rows,
// the edited line with its token cursor, the keys and the line buttons.
//
// The program area is a surface of screen rows: screen row s is the band from
// s x 250 - 100 to s x 250 + 95 twips down, painted white before its text is
// printed at (20, s x 250 - 80); 38 rows show. Every line keeps its display
// rows (line_rows) and the area is painted from them; only the edited line is
// laid out again on an edit, measured on the program area. A refresh lays
// every line out again measured on the narrower hidden box, so a line may
// take more rows after it.
//
// When an edit changes the number of rows of the edited line, the lines
// below it are drawn again in their new places.
//
// A Show line (first token code 024) draws its marker in the colour its
// token carries (the digits from the token's sixth character); its stored
// last row ends in that colour as eight digits, which are never drawn.
//
// Limits: 1 to kMaxLines lines, at most kMaxLineTokens tokens and ten display
// rows a line. A command that would break a limit changes nothing and says
// why; deleting the only line leaves one empty line.
//
// While a run holds the window (run_flag -1) or a hidden program is loaded
// (hidden_flag -1), keys do nothing and the buttons only give the focus back
// to the program area.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radar/editor/token_display.h"
#include "script/editor/listing_view.h"
#include "script/line_layout.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace radar {

inline constexpr int kMaxLines = 500;
inline constexpr int kMaxLineTokens = 200;
using script::kMaxLineRows;
using script::LineRows;
inline constexpr int kShownRows = 38;
// Rows drawn below the area's last row are never seen.
inline constexpr int kLastDrawnRow = kShownRows + 1;
inline constexpr ui::Color kTextColor = ui::colors::teal;  // the program text's colour
// Screen rows lie as in both languages' program areas (script/line_layout.h).
using script::band_bottom;
using script::band_top;
using script::kRowHeight;
using script::row_text_y;

// The list chooser's entries of a key, and the palette index each selects
// (-1: the entry inserts nothing).
struct ChooserEntry {
    std::string text;
    int index;
};
std::vector<ChooserEntry> chooser_entries(char key);
inline constexpr const char* kChooserDialog = "F_input10";

// A stored display row as it is drawn: a Show row without the colour digits
// it keeps at its end.
std::string shown_row_text(const std::string& row);

// Messages of the refused edits.
using script::editor::kTooManyRows;
std::string too_many_lines_message();
std::string too_many_tokens_message();

// The window that owns the editor paints and asks for it.
// The area's back colour is white.
class EditorHost : public script::editor::ListingHost {
public:
    // The hidden measuring box of a refresh: its width and text widths.
    virtual double measure_width() const = 0;
    virtual double measure_text_width(std::string_view text) const = 0;
    virtual void print_text(double x, double y, const std::string& text, ui::Color color) = 0;
    // The palette button of an index: builds its token and inserts it.
    virtual void C_op_Click(int index) = 0;
    virtual void focus_program_area() = 0;
};

// The listing view (cursor, scrolling, rows) is the one both languages
// share (script/editor/listing_view.h); cur_line is the edited line.
class ProgramEditor : public script::editor::ListingView {
public:
    explicit ProgramEditor(EditorHost& host);

    // Clears the area and shows the listing from top_row again.
    using ListingView::redraw_listing;

    // ---- the program model (line i at [i]; slot 0 unused)
    std::vector<std::string> line_toks;
    std::vector<LineRows> line_rows;
    int line_count = 1;
    ScalarNames names;

    // ---- the edited line
    std::vector<std::string> edit_toks;   // [1..edit_count]
    std::vector<std::string> edit_texts;  // [0] the line number text, [k] token k's display
    int edit_count = 0;

    int run_flag = 0;
    int hidden_flag = 0;
    ui::Color text_color = kTextColor;

    // The program as lines of "|"-joined tokens (line 1 first).
    std::vector<std::string> program_lines() const;
    // A new program from such lines (at least one; refused beyond the limits
    // with the message), laid out and shown from its first line.
    std::optional<std::string> set_program(const std::vector<std::string>& lines);

    // One empty line, line 1 edited, drawn (the window's load).
    void reset();

    // ---- display
    void load_edit_line();
    void rewrap_line(int n);
    void refresh_listing();
    void C_refresh_Click();
    void Timer1_Timer();

    // ---- checks: the message box for a faulty line
    void check_line_syntax();
    void check_prg_syntax(int line, const std::vector<std::string>& tokens);

    // ---- editing
    void P_prg_KeyDown(int key_code);
    // The palette's last step: the token and its display text (rendered
    // when not given) after the cursor, the cursor behind it, the line
    // drawn. False (after the message) at kMaxLineTokens tokens or when the
    // line would need more than ten rows. The palette refuses its clicks
    // during a run or over a hidden program before it gets here.
    bool insert_token(const std::string& token, const std::optional<std::string>& display = std::nullopt);
    void C_del_Click();
    void C_delln_Click();
    void C_insln_Click();

private:
    EditorHost& host() const { return static_cast<EditorHost&>(host_); }
    bool blocked() const { return run_flag == -1 || hidden_flag == -1; }
    std::vector<std::string> items_of(const std::vector<std::string>& tokens, int line);
    script::LineLayout lay_out(const std::vector<std::string>& items, bool measure) const;
    void store_rows(int line, const script::LineLayout& layout, const std::vector<std::string>& tokens);

    // ---- the listing view's hooks
    int lines_listed() const override { return line_count; }
    const LineRows& rows_of(int line) const override { return line_rows[line]; }
    script::LineLayout store_edit_line() override;
    void redraw_below(int rows_before) override;
    void print_row(int s, const std::string& text) override;
    void redraw_row(int s, const std::string& text) override { draw_row(s, text); }
    void load_line() override { load_edit_line(); }
    void check_left_line() override { check_line_syntax(); }

    int draw_lines_from(int first_line, int s) { return ListingView::draw_lines_from(first_line, s, kLastDrawnRow); }
    void move_line(int from, int to);
    void write_back();
    void remove_token(int slot);
    void enter_line();
    void delete_edited_line();
    void insert_line();
    void choose_and_insert(char key);
};

}  // namespace radar
