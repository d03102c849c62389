#include "radar/editor/radar_program_editor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/syntax_check.h"
#include "radar/screening_program.h"
#include "script/code_table.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace radar {

namespace {

constexpr int kColorDigits = 8;

void tell(const std::string& text, const std::string& title = {}) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::none, title);
}

bool ask(const std::string& question) {
    return ui::message_box(question, ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes;
}

// The colour a Show line carries: its first token's colour field; nothing
// for a line that is no Show line.
std::optional<int> show_color(const std::vector<std::string>& tokens) {
    if (tokens.empty() || token_code(tokens.front()) != code::show) return std::nullopt;
    const double v = common::val(script::read_field(tokens.front(), script::field::radar_show_colour));
    return static_cast<int>(std::clamp(v, 0.0, 16777215.0));
}

// A stored Show row: its line number, "Show" at characters 6 to 9 and the
// colour as its last eight digits.
std::optional<int> stored_show_color(const std::vector<std::string>& chars) {
    if (chars.size() < 23 + kColorDigits) return std::nullopt;
    std::string word, digits;
    for (std::size_t i = 5; i < 9; ++i) word += chars[i];
    for (std::size_t i = chars.size() - kColorDigits; i < chars.size(); ++i) digits += chars[i];
    if (word != "Show" || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(digits);
}

std::string join_chars(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
    return out;
}

// Key codes of the keys that act like a palette button, and the button's index.
struct TokenKey {
    int key;
    int index;
};
constexpr TokenKey kTokenKeys[] = {
    {ui::keys::add, 0},
    {189, 1},
    {ui::keys::subtract, 1},
    {ui::keys::multiply, 2},
    {191, 3},
    {ui::keys::divide, 3},
    {220, 4},
    {'9', 6},
    {'0', 7},
    {'6', 120},
    {187, 8},
    {186, 13},
    {'X', 121},
    {'O', 15},
    {'T', 21},
    {'S', 24},
    {'G', 22},
    {ui::keys::space, 25},
    {'Y', 26},
    {'R', 29},
    {'P', 30},
};

// Key codes of the keys that open the list chooser, and the key's letter.
struct ChooserKey {
    int key;
    char letter;
};
constexpr ChooserKey kChooserKeys[] = {{'A', 'A'}, {'M', 'M'}, {188, ','}, {190, '.'},
                                       {'N', 'N'}, {'I', 'I'}, {'E', 'E'}, {'V', 'V'}};

}  // namespace

std::vector<ChooserEntry> chooser_entries(char key) {
    switch (key) {
    case 'A': {
        std::vector<ChooserEntry> e{{"And", 14}, {"Abs", -1}, {"Atn", -1}};
        for (int i = 1; i <= 10; ++i) e.push_back({"陣列" + std::to_string(i), 139 + i});
        return e;
    }
    case 'M': return {{"Mod", 5}, {"Max", 96}, {"Min", 97}};
    case ',': return {{"<", 11}, {"<=", 12}};
    case '.': return {{">", 9}, {">=", 10}};
    case 'N': return {{"Next", -1}, {"Not", 16}, {"否", 27}};
    case 'I': return {{"If", 17}, {"Int", 28}};
    case 'E':
        return {{"ElseIf", 18},  {"Else", 19},     {"End If", 20},   {"Exit", 23},
                {"End Sub", -1}, {"Exit For", -1}, {"Exit Sub", -1}, {"Exp", -1}};
    case 'V': {
        // Always the default names: the pick selects the variable by place.
        std::vector<ChooserEntry> e;
        for (int i = 0; i < kScalarNames; ++i) e.push_back({ScalarNames::default_name(i), 100 + i});
        return e;
    }
    default: return {};
    }
}

std::string shown_row_text(const std::string& row) {
    const auto chars = common::split_chars(row);
    if (!stored_show_color(chars)) return row;
    return join_chars(chars, 0, chars.size() - kColorDigits);
}

std::string too_many_lines_message() { return "程式不可超過" + std::to_string(kMaxLines) + "列!!"; }
std::string too_many_tokens_message() { return "單行程式不可超過" + std::to_string(kMaxLineTokens) + "個函數!!"; }

ProgramEditor::ProgramEditor(EditorHost& host)
    : ListingView(host, kShownRows),
      line_toks(kMaxLines + 2),
      line_rows(kMaxLines + 2),
      edit_toks{""},
      edit_texts{script::line_label(1)} {}

std::vector<std::string> ProgramEditor::program_lines() const {
    return {line_toks.begin() + 1, line_toks.begin() + 1 + line_count};
}

std::optional<std::string> ProgramEditor::set_program(const std::vector<std::string>& lines) {
    if (lines.size() > static_cast<std::size_t>(kMaxLines)) return too_many_lines_message();
    for (const std::string& l : lines)
        if (split_line_tokens(l).size() > static_cast<std::size_t>(kMaxLineTokens)) return too_many_tokens_message();
    std::fill(line_toks.begin(), line_toks.end(), std::string());
    std::fill(line_rows.begin(), line_rows.end(), LineRows{});
    std::copy(lines.begin(), lines.end(), line_toks.begin() + 1);
    line_count = std::max<int>(1, static_cast<int>(lines.size()));
    for (int n = 1; n <= line_count; ++n) rewrap_line(n);
    top_row = 1;
    refresh_listing();
    return std::nullopt;
}

void ProgramEditor::reset() {
    std::fill(line_toks.begin(), line_toks.end(), std::string());
    std::fill(line_rows.begin(), line_rows.end(), LineRows{});
    line_count = cur_line = top_row = cur_row = line_row = 1;
    cur_tok = 0;
    cursor_x = script::editor::kCursorHomeX;
    cursor_y = row_text_y(1);
    host_.clear_area();
    load_edit_line();
    wrap_line_rows();
}

// ---- display --------------------------------------------------------------

std::vector<std::string> ProgramEditor::items_of(const std::vector<std::string>& tokens, int line) {
    std::vector<std::string> items{script::line_label(line)};
    for (std::string t : tokens) items.push_back(render_token(t, names));
    return items;
}

script::LineLayout ProgramEditor::lay_out(const std::vector<std::string>& items, bool measure) const {
    if (measure)
        return script::lay_out_line(items, host().measure_width(),
                                    [this](std::string_view t) { return host().measure_text_width(t); });
    return script::lay_out_line(items, host_.area_width(), [this](std::string_view t) { return host_.text_width(t); });
}

void ProgramEditor::store_rows(int line, const script::LineLayout& layout, const std::vector<std::string>& tokens) {
    line_rows[line] = layout.rows;
    if (const auto color = show_color(tokens)) {
        std::string digits = std::to_string(*color);
        line_rows[line][script::last_used_row(layout.rows)] += std::string(kColorDigits - digits.size(), '0') + digits;
    }
}

void ProgramEditor::load_edit_line() {
    if (cur_line < 1) return;
    edit_toks = {""};
    for (std::string& t : split_line_tokens(line_toks[cur_line])) edit_toks.push_back(t);
    edit_count = static_cast<int>(edit_toks.size()) - 1;
    edit_texts = {script::line_label(cur_line)};
    for (int k = 1; k <= edit_count; ++k) edit_texts.push_back(render_token(edit_toks[k], names));
}

void ProgramEditor::print_row(int s, const std::string& text) {
    const double y = row_text_y(s);
    const auto chars = common::split_chars(text);
    const auto color = stored_show_color(chars);
    if (!color) {
        host().print_text(script::kRowStartX, y, text, text_color);
        return;
    }
    // The marker and the blank after it in the Show colour; the digits after
    // the row's text are not drawn.
    const std::string head = join_chars(chars, 0, 19), marker = join_chars(chars, 19, 21),
                      tail = join_chars(chars, 21, 23);
    double x = script::kRowStartX;
    host().print_text(x, y, head, text_color);
    x += host_.text_width(head);
    host().print_text(x, y, marker, *color);
    x += host_.text_width(marker);
    host().print_text(x, y, tail, text_color);
}

script::LineLayout ProgramEditor::store_edit_line() {
    const std::vector<std::string> items(edit_texts.begin(), edit_texts.begin() + edit_count + 1);
    script::LineLayout layout = lay_out(items, false);
    store_rows(cur_line, layout, {edit_toks.begin() + 1, edit_toks.end()});
    return layout;
}

void ProgramEditor::redraw_below(int rows_before) {
    // The lines below follow when the line grew or shrank.
    const int rows_now = script::display_row_count(line_rows[cur_line]);
    if (rows_now != rows_before) erase_rows(draw_lines_from(cur_line + 1, line_row + rows_now), kMaxLineRows);
}

void ProgramEditor::rewrap_line(int n) {
    const std::vector<std::string> tokens = split_line_tokens(line_toks[n]);
    store_rows(n, lay_out(items_of(tokens, n), true), tokens);
}

void ProgramEditor::refresh_listing() {
    keep_view_in_listing();
    redraw_listing();
    int d = 0;
    for (int a = 1; a <= line_count; ++a) {
        const int rows = script::display_row_count(line_rows[a]);
        if (d + 1 >= top_row) {
            cur_line = a;
            line_row = cur_row = d + 1 - top_row + 1;
            break;
        }
        d += rows;
    }
    cur_tok = 0;
    load_edit_line();
    wrap_line_rows();
}

void ProgramEditor::C_refresh_Click() {
    if (!blocked()) {
        for (int n = 1; n <= line_count; ++n) rewrap_line(n);
        refresh_listing();
    }
    host().focus_program_area();
}

void ProgramEditor::Timer1_Timer() {
    if (hidden_flag != -1) blink_cursor();
}

// ---- checks ---------------------------------------------------------------

void ProgramEditor::check_line_syntax() {
    const std::vector<std::string> tokens(edit_toks.begin() + 1, edit_toks.begin() + 1 + edit_count);
    check_prg_syntax(check_line_no, tokens);
}

void ProgramEditor::check_prg_syntax(int line, const std::vector<std::string>& tokens) {
    if (const auto message = check_line_tokens(tokens, line)) tell(*message, "錯誤");
}

// ---- editing --------------------------------------------------------------

void ProgramEditor::write_back() {
    line_toks[cur_line] = script::join_line_tokens({edit_toks.begin() + 1, edit_toks.begin() + 1 + edit_count});
}

void ProgramEditor::move_line(int from, int to) {
    line_toks[to] = line_toks[from];
    line_rows[to] = line_rows[from];
    line_rows[to][0] = script::relabel_row(line_rows[from][0], from, to);
}

bool ProgramEditor::insert_token(const std::string& token, const std::optional<std::string>& display) {
    if (edit_count >= kMaxLineTokens) {
        tell(too_many_tokens_message(), "錯誤");
        return false;
    }
    std::string t = token;
    const std::string text = display ? *display : render_token(t, names);
    std::vector<std::string> items(edit_texts.begin(), edit_texts.begin() + edit_count + 1);
    items.insert(items.begin() + cur_tok + 1, text);
    if (lay_out(items, false).overflow) {
        tell(kTooManyRows);
        return false;
    }
    edit_toks.insert(edit_toks.begin() + cur_tok + 1, t);
    edit_texts.insert(edit_texts.begin() + cur_tok + 1, text);
    ++edit_count;
    ++cur_tok;
    write_back();
    wrap_line_rows();
    return true;
}

void ProgramEditor::remove_token(int slot) {
    edit_toks.erase(edit_toks.begin() + slot);
    --edit_count;
    write_back();
    edit_texts.resize(1);
    for (int k = 1; k <= edit_count; ++k) edit_texts.push_back(render_token(edit_toks[k], names));
    wrap_line_rows();
}

void ProgramEditor::P_prg_KeyDown(int key_code) {
    if (blocked()) return;
    switch (key_code) {
    case ui::keys::left: cur_tok = std::max(cur_tok - 1, 0); break;
    case ui::keys::right: cur_tok = std::min(cur_tok + 1, edit_count); break;
    case ui::keys::enter: enter_line(); return;
    case ui::keys::up: move_up(); return;
    case ui::keys::down: move_down(); return;
    case ui::keys::del:
        load_edit_line();
        if (cur_tok < edit_count) {
            remove_token(cur_tok + 1);
            return;
        }
        break;
    case ui::keys::back:
        load_edit_line();
        if (cur_tok > 0) {
            --cur_tok;
            remove_token(cur_tok + 1);
            return;
        }
        break;
    case ui::keys::home: cur_tok = 0; break;
    case ui::keys::end: cur_tok = edit_count; break;
    case ui::keys::page_down: delete_edited_line(); return;
    case ui::keys::page_up: insert_line(); return;
    default:
        for (const TokenKey& k : kTokenKeys)
            if (k.key == key_code) {
                host().C_op_Click(k.index);
                return;
            }
        for (const ChooserKey& k : kChooserKeys)
            if (k.key == key_code) {
                choose_and_insert(k.letter);
                return;
            }
        return;
    }
    wrap_line_rows();
}

void ProgramEditor::enter_line() {
    if (line_count >= kMaxLines) {
        tell(too_many_lines_message(), "錯誤");
        return;
    }
    wrap_line_rows();
    cur_tok = 0;
    const int left = cur_line;
    line_row += script::display_row_count(line_rows[left]);
    ++cur_line;
    for (int i = line_count; i >= cur_line; --i) move_line(i, i + 1);
    line_toks[cur_line].clear();
    line_rows[cur_line] = LineRows{};
    ++line_count;
    draw_lines_from(cur_line, line_row);
    check_line_no = left;
    check_line_syntax();  // the edited line still holds the line left
    load_edit_line();
    wrap_line_rows();
}

void ProgramEditor::delete_edited_line() {
    if (!ask("刪除此行程式?")) return;
    cur_tok = 0;
    if (line_count == 1) {
        line_toks[1].clear();
        line_rows[1] = LineRows{};
    } else {
        for (int i = cur_line + 1; i <= line_count; ++i) move_line(i, i - 1);
        line_toks[line_count].clear();
        line_rows[line_count] = LineRows{};
        --line_count;
    }
    if (cur_line > line_count) {
        // The last line went: the cursor moves to the new last line.
        cur_line = line_count;
        line_row -= script::display_row_count(line_rows[cur_line]);
        if (line_row < 1) {
            top_row = std::max(1, top_row - (1 - line_row));
            line_row = 1;
            redraw_listing();
        }
    }
    erase_rows(draw_lines_from(cur_line, line_row), kMaxLineRows);
    load_edit_line();
    wrap_line_rows();
}

void ProgramEditor::insert_line() {
    if (line_count >= kMaxLines) {
        tell(too_many_lines_message(), "錯誤");
        return;
    }
    cur_tok = 0;
    for (int i = line_count; i >= cur_line; --i) move_line(i, i + 1);
    line_toks[cur_line].clear();
    line_rows[cur_line] = LineRows{};
    ++line_count;
    draw_lines_from(cur_line, line_row);
    load_edit_line();
    wrap_line_rows();
}

void ProgramEditor::choose_and_insert(char key) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_list_key = std::string(1, key);
    d.dlg_pick.clear();
    if (ui::is_form_registered(kChooserDialog)) ui::show_form_modal(kChooserDialog);
    const std::string pick = d.dlg_pick;
    for (const ChooserEntry& e : chooser_entries(key))
        if (e.text == pick && e.index >= 0) {
            host().C_op_Click(e.index);
            return;
        }
}

void ProgramEditor::C_del_Click() {
    if (!blocked()) {
        load_edit_line();
        if (cur_tok < edit_count) remove_token(cur_tok + 1);
    }
    host().focus_program_area();
}

void ProgramEditor::C_delln_Click() {
    if (!blocked()) delete_edited_line();
    host().focus_program_area();
}

void ProgramEditor::C_insln_Click() {
    if (!blocked()) insert_line();
    host().focus_program_area();
}

}  // namespace radar
