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
#include "script/line_layout.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace radar {

inline constexpr int kMaxLines = 500;
inline constexpr int kMaxLineTokens = 200;
using script::kMaxLineRows;
using script::LineRows;
inline constexpr int kShownRows = 38;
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
inline constexpr const char* kTooManyRows = "單行程式不可超過10列!!";
std::string too_many_lines_message();
std::string too_many_tokens_message();

// The window that owns the editor paints and asks for it.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The program area: size in twips and the width of a text in its font.
    virtual double area_width() const = 0;
    virtual double area_height() const = 0;
    virtual double text_width(std::string_view text) const = 0;
    // The full height (ascent and descent) of a text line in the area's font.
    virtual double text_height() const = 0;
    // The hidden measuring box of a refresh: its width and text widths.
    virtual double measure_width() const = 0;
    virtual double measure_text_width(std::string_view text) const = 0;
    virtual void clear_area() = 0;
    // Paints the band between two heights (twips) across the area white.
    virtual void fill_band(double top, double bottom) = 0;
    virtual void print_text(double x, double y, const std::string& text, ui::Color color) = 0;
    // Inverts the cursor block (XOR with white).
    virtual void invert_box(double x1, double y1, double x2, double y2) = 0;
    // The palette button of an index: builds its token and inserts it.
    virtual void C_op_Click(int index) = 0;
    virtual void focus_program_area() = 0;
};

class ProgramEditor {
public:
    explicit ProgramEditor(EditorHost& host);

    // ---- the program model (line i at [i]; slot 0 unused)
    std::vector<std::string> line_toks;
    std::vector<LineRows> line_rows;
    int line_count = 1;
    ScalarNames names;

    // ---- the edited line and the cursor
    int cur_line = 1;
    std::vector<std::string> edit_toks;   // [1..edit_count]
    std::vector<std::string> edit_texts;  // [0] the line number text, [k] token k's display
    int edit_count = 0;
    int cur_tok = 0;   // tokens before the cursor; -1, -3, -4 placement requests
    int top_row = 1;   // listing row shown on screen row 1
    int line_row = 1;  // screen row of the edited line's row 0
    int cur_row = 1;
    double cursor_x = 480;
    double cursor_y = row_text_y(1);
    int check_line_no = 1;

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
    void wrap_line_rows();
    void rewrap_line(int n);
    void redraw_prg();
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
    EditorHost& host_;

    bool blocked() const { return run_flag == -1 || hidden_flag == -1; }
    std::vector<std::string> items_of(const std::vector<std::string>& tokens, int line);
    script::LineLayout lay_out(const std::vector<std::string>& items, bool measure) const;
    void store_rows(int line, const script::LineLayout& layout, const std::vector<std::string>& tokens);
    void draw_row(int s, const std::string& text);
    void draw_stored_line(int line, int s);
    int draw_lines_from(int first_line, int s);
    void erase_rows(int s, int n);
    void move_line(int from, int to);
    void write_back();
    void remove_token(int slot);
    void enter_line();
    void move_up();
    void move_down();
    void delete_edited_line();
    void insert_line();
    void choose_and_insert(char key);
};

}  // namespace radar
