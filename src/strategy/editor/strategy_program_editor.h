#pragma once
// The program editor of the strategy platform: the program area's stored
// display rows, the current line with its token cursor, the keys, the line
// commands, the period shift, the re-edit command and the text listing.
//
// The program area is a surface of screen rows: screen row s is the band from
// s x 250 - 100 to s x 250 + 95 twips down, its text printed at
// (kRowStartX, s x 250 - 80); 42 rows show. Every line keeps its display rows
// (line_rows, line_layout.h) and the area is painted from them; only the
// current line is laid out again on an edit. The editor draws and asks
// through its Host (the window): no toolkit calls here except the message and
// input boxes of ui/dialogs.h, which tests script.
//
// Limits: a program keeps 1 to kMaxLines lines, a line at most kMaxLineTokens
// tokens and ten display rows, the line clipboard at most kMaxClipLines lines.
// A command that would break a limit changes nothing and says why.
//
// While a run works through the program (interp_busy -1) or a hidden program
// is loaded (prg_hidden -1), keys and commands only give the focus back to
// the program area (開新檔案 still asks and may end the hidden program).

#include <optional>
#include <string>
#include <vector>

#include "script/editor/listing_view.h"
#include "strategy/editor/program_files.h"
#include "strategy/editor/program_state.h"
#include "strategy/program/line_layout.h"

namespace strategy {

inline constexpr int kMaxClipLines = 500;
inline constexpr int kShownRows = 42;

// The list chooser of a key ("T", "A", ...): its items and their codes.
struct ChooserItem {
    std::string text;
    int code;
};
std::vector<ChooserItem> chooser_items(char key);

// The window that owns the editor paints and asks for it.
// The area's back colour is prg_back_color.
class EditorHost : public ProgramFiles::Host, public script::editor::ListingHost {
public:
    // Prints a text at a point in prg_text_color.
    virtual void print_text(double x, double y, const std::string& text) = 0;
    // The palette: builds the token of the code through its dialog and hands
    // it to ProgramEditor::insert_token.
    virtual void C_op_Click(int code) = 0;
    // The variables' names (state.names) on their boxes and palette buttons.
    virtual void show_var_names() {}
};

// The dialogs the editor shows (their windows belong to the statement and
// screening dialogs): shown modally when registered, otherwise nothing is chosen.
inline constexpr const char* kChooserDialog = "F_inputA10";
inline constexpr const char* kCopyRangeDialog = "F_inputA40";
inline constexpr const char* kTextFileDialog = "F_save_pattern4";

// The listing view (cursor, scrolling, rows) is the one both languages
// share (script/editor/listing_view.h); cur_line is the current line.
class ProgramEditor : public script::editor::ListingView {
public:
    ProgramEditor(ProgramState& state, EditorHost& host);

    // ---- state (names as the window's own)
    std::vector<LineRows> line_rows;         // line i at [i - 1]
    std::vector<std::string> cur_toks;       // the current line's tokens
    std::vector<std::string> cur_tok_texts;  // [0] the label, [i] token i's display text
    int cur_tok_count = 0;
    int palette_insert = 0;
    int prev_last_row = 0;
    std::vector<std::string> clip_lines;

    int line_count() const { return s_.program.line_count(); }

    // Back to the state of a freshly loaded window with the program as it
    // is: rows laid out, line 1 current and loaded (not drawn).
    void reset_view();
    // After a program was opened: every line laid out, line 1 at the top, drawn.
    void relayout_program();

    // ---- display
    void load_cur_line();
    void build_line_rows(int n);
    void reindent_view();
    void C_refresh_Click();
    void Timer1_Timer();

    // ---- editing
    void P_prg_KeyDown(int& key_code);
    // Inserts a built token after the cursor and draws the line (the
    // builders' last step), showing the builder's display text (without one,
    // the token's rendering). False, after a message, when the line already
    // holds kMaxLineTokens tokens or would need more than ten rows.
    bool insert_token(const std::string& token, const std::optional<std::string>& display = std::nullopt);
    void C_del_Click();
    void C_delln_Click();
    void C_insln_Click();
    void C_copy_Click();
    void C_paste_Click();
    void C_new_Click();
    void new_oda();
    void C_edit_Click();
    void C_kup_Click() { shift_periods(+1); }
    void C_kdown_Click() { shift_periods(-1); }
    void C_txt_Click();

private:
    ProgramState& s_;

    EditorHost& host() const { return static_cast<EditorHost&>(host_); }
    bool blocked() const { return s_.interp_busy == -1 || s_.prg_hidden == -1; }
    // While blocked, a command only gives the focus back: true then.
    bool focus_if_blocked();
    std::vector<std::string> row_items() const;
    LineLayout lay_out(const std::vector<std::string>& items) const;

    // ---- the listing view's hooks
    int lines_listed() const override { return line_count(); }
    const LineRows& rows_of(int line) const override { return line_rows[line - 1]; }
    LineLayout store_edit_line() override;
    void redraw_below(int rows_before) override;
    void print_row(int s, const std::string& text) override;
    void redraw_row(int s, const std::string& text) override;
    void load_line() override { load_cur_line(); }
    void check_left_line() override;

    void clear_rows_from(int s) { erase_rows(s, kMaxLineRows); }
    void relabel_from(int first_line, int shift);
    void remove_token(int index);
    void enter_line();
    void jump_to_line();
    void choose_and_insert(char key);
    void shift_periods(int step);
    int display_rows_before(int line) const;
};

}  // namespace strategy
