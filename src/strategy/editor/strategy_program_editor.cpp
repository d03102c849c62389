#include "strategy/editor/strategy_program_editor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "strategy/editor/file_paths.h"
#include "strategy/editor/run_checks.h"
#include "strategy/program/render.h"
#include "strategy/program/variables.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace strategy {

namespace {

constexpr int kLastPaintedRow = 59;
constexpr int kLastRowAfterEnter = 50;
using script::editor::kTooManyRows;

void show_dialog(const char* name) {
    if (ui::is_form_registered(name)) ui::show_form_modal(name);
}

void tell(const std::string& text, const std::string& title = {}) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::none, title);
}

bool ask(const std::string& question) {
    return ui::message_box(question, ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes;
}

// A line number typed by the user (10, 20, ...) as a line index, rounded down.
double typed_line_index(const std::string& text) { return std::floor(common::round_even(common::val(text)) / 10); }

}  // namespace

std::vector<ChooserItem> chooser_items(char key) {
    switch (key) {
    case 'M': return {{"Mod", 5}, {"Max", 96}, {"Min", 97}, {"Mid", 227}};
    case ',': return {{"<", 11}, {"<=", 12}, {"<>", 13}};
    case '.': return {{">", 9}, {">=", 10}};
    case 'C': return {{"Cstr", 231}, {"Cnum", 232}, {"Cos", 135}};
    case 'G': return {{"Goto", 22}, {"GoSub", 117}};
    case 'T': return {{"Then", 21}, {"Trim", 229}, {"Tan", 136}};
    case 'N': return {{"Next", 119}, {"Not", 16}, {"否", 27}};
    case 'S':
        return {{"Show", 24}, {"Sub", 115}, {"註解", 114}, {"Sqr", 130}, {"Space", 230}, {"Sgn", 131}, {"Sin", 134}};
    case 'I': return {{"If", 17}, {"Int", 28}, {"Instr", 228}};
    case 'R': return {{"Round", 29}, {"Right", 226}, {"Rnd", 189}};
    case 'L': return {{"Len", 224}, {"Left", 225}, {"Log", 133}};
    case 'E':
        return {{"ElseIf", 18},   {"Else", 19},      {"End If", 20},    {"Exit", 23},
                {"End Sub", 116}, {"Exit For", 122}, {"Exit Sub", 123}, {"Exp", 132}};
    case 'V': {
        std::vector<ChooserItem> items;
        for (int i = 0; i < kScalarCount; ++i) items.push_back({default_var_name(i), scalar_palette_code(i)});
        return items;
    }
    case 'Z': {
        std::vector<ChooserItem> items;
        for (int i = 1; i <= kStringCount; ++i) items.push_back({"S" + std::to_string(i) + "$", 299 + i});
        return items;
    }
    case 'A': {
        std::vector<ChooserItem> items{{"And", 14}, {"Abs", 98}, {"Atn", 137}};
        for (int i = 1; i <= 10; ++i) items.push_back({"陣列" + std::to_string(i), 139 + i});
        return items;
    }
    default: return {};
    }
}

ProgramEditor::ProgramEditor(ProgramState& state, EditorHost& host) : ListingView(host, kShownRows), s_(state) {
    reset_view();
}

void ProgramEditor::reset_view() {
    line_rows.assign(line_count(), LineRows{});
    for (int n = 1; n <= line_count(); ++n) build_line_rows(n);
    cur_line = top_row = cur_row = line_row = 1;
    cur_tok = palette_insert = prev_last_row = 0;
    cursor_x = script::editor::kCursorHomeX;
    cursor_y = row_text_y(1);
    load_cur_line();
}

void ProgramEditor::relayout_program() {
    reset_view();
    reindent_view();
}

// ---- display --------------------------------------------------------------

void ProgramEditor::load_cur_line() {
    if (cur_line < 1) return;
    cur_toks = cur_line <= line_count() ? s_.program.line_tokens(cur_line) : std::vector<std::string>{};
    cur_tok_count = static_cast<int>(cur_toks.size());
    cur_tok_texts = {line_label(cur_line)};
    for (std::string& t : cur_toks) cur_tok_texts.push_back(render_token(t, s_.names));
}

std::vector<std::string> ProgramEditor::row_items() const {
    return {cur_tok_texts.begin(),
            cur_tok_texts.begin() + std::min<std::size_t>(cur_tok_count + 1, cur_tok_texts.size())};
}

LineLayout ProgramEditor::lay_out(const std::vector<std::string>& items) const {
    return lay_out_line(items, host_.area_width(), [this](std::string_view t) { return host_.text_width(t); });
}

void ProgramEditor::print_row(int s, const std::string& text) { host().print_text(kRowStartX, row_text_y(s), text); }

void ProgramEditor::redraw_row(int s, const std::string& text) { print_row(s, text); }

void ProgramEditor::relabel_from(int first_line, int shift) {
    for (int i = std::max(first_line, 1); i <= line_count(); ++i)
        line_rows[i - 1][0] = relabel_row(line_rows[i - 1][0], i - shift, i);
}

void ProgramEditor::build_line_rows(int n) {
    std::vector<std::string> items{line_label(n)};
    for (std::string& t : s_.program.line_tokens(n)) items.push_back(render_token(t, s_.names));
    line_rows[n - 1] = lay_out(items).rows;
}

LineLayout ProgramEditor::store_edit_line() {
    LineLayout layout = lay_out(row_items());
    line_rows[cur_line - 1] = layout.rows;
    return layout;
}

void ProgramEditor::redraw_below(int) {
    // The lines below move down a row when an insertion made the line longer.
    if (palette_insert == -1 && prev_last_row < kMaxLineRows - 1 && !line_rows[cur_line - 1][prev_last_row + 1].empty())
        draw_lines_from(cur_line + 1, line_row + prev_last_row + 2, kLastPaintedRow);
}

void ProgramEditor::reindent_view() {
    host_.clear_area();
    keep_view_in_listing();
    cur_line = std::min(cur_line, line_count());

    int level = 0, counter = 0;
    bool started = false, made_current = false;
    for (int a = 1; a <= line_count(); ++a) {
        LineRows& l = line_rows[a - 1];
        const std::string keyword = row_keyword(l[0], a);
        if (keyword_closes_block(keyword)) --level;
        for (int k = 0; k < kMaxLineRows; ++k) {
            if (k > 0 && l[k].empty()) continue;
            if (++counter == top_row) started = true;
            if (!started || counter - top_row >= kShownRows) continue;
            const int s = counter - top_row + 1;
            if (k == 0 && !made_current) {
                cur_line = a;
                cur_tok = 0;
                line_row = cur_row = s;
                made_current = true;
            }
            l[k] = indent_row(l[k], k, a, level, false);
            print_row(s, l[k]);
        }
        if (keyword_opens_block(keyword)) ++level;
    }
    load_cur_line();
    wrap_line_rows();
}

void ProgramEditor::C_refresh_Click() {
    if (!blocked()) {
        line_rows.resize(line_count());
        for (int n = 1; n <= line_count(); ++n) build_line_rows(n);
        reindent_view();
    }
    host().focus_program_area();
}

bool ProgramEditor::focus_if_blocked() {
    if (!blocked()) return false;
    host().focus_program_area();
    return true;
}

void ProgramEditor::Timer1_Timer() {
    if (s_.prg_hidden != -1) blink_cursor();
}

// ---- keys -----------------------------------------------------------------

void ProgramEditor::P_prg_KeyDown(int& key_code) {
    if (blocked()) return;
    const auto palette = [this](int code) { host().C_op_Click(code); };
    const auto number = [this](const std::string& preset) {
        common::dialog_vars().dlg_spec = preset;
        host().C_op_Click(25);
    };
    const int k = key_code;
    switch (k) {
    case ui::keys::left:
        cur_tok = std::max(cur_tok - 1, 0);
        wrap_line_rows();
        return;
    case ui::keys::right:
        cur_tok = std::min(cur_tok + 1, cur_tok_count);
        wrap_line_rows();
        return;
    case ui::keys::enter: enter_line(); return;
    case ui::keys::up: move_up(); return;
    case ui::keys::down: move_down(); return;
    case 'Q': jump_to_line(); return;
    case ui::keys::del: C_del_Click(); return;
    case ui::keys::back:
        load_cur_line();
        if (cur_tok > 0) {
            --cur_tok;
            remove_token(cur_tok + 1);
        }
        return;
    case ui::keys::home:
        cur_tok = 0;
        wrap_line_rows();
        return;
    case ui::keys::end:
        cur_tok = cur_tok_count;
        wrap_line_rows();
        return;
    case ui::keys::page_down: C_delln_Click(); return;
    case ui::keys::page_up: C_insln_Click(); return;
    case ui::keys::add: palette(0); return;
    case 189:
    case ui::keys::subtract: palette(1); return;
    case ui::keys::multiply:
        palette(2);
        key_code = 0;
        return;
    case 191:
    case ui::keys::divide: palette(3); return;
    case '9': palette(6); return;
    case '6': palette(120); return;
    case 'X': palette(121); return;
    case '0': palette(7); return;
    case 220: palette(4); return;
    case 187: palette(8); return;
    case 186: palette(13); return;
    case 'O': palette(15); return;
    case 'D': palette(258); return;
    case 'F': palette(118); return;
    case ui::keys::space: number(""); return;
    case ui::keys::f1:
        common::dialog_vars().dlg_spec.clear();
        palette(223);
        return;
    case ui::keys::f4: C_edit_Click(); return;
    case 'J':
        common::dialog_vars().dlg_spec.clear();
        palette(270);
        return;
    case 'Y': palette(26); return;
    case 'P': palette(30); return;
    case ui::keys::f8: C_copy_Click(); return;
    case ui::keys::f9: C_paste_Click(); return;
    case ui::keys::f12: C_refresh_Click(); return;
    case 192: palette(114); return;
    case 'T':
    case 'A':
    case 'S':
    case 'G':
    case 'C':
    case 'R':
    case 'L':
    case 'M':
    case 'N':
    case 'I':
    case 'E':
    case 'V':
    case 'Z': choose_and_insert(static_cast<char>(k)); return;
    case 188: choose_and_insert(','); return;
    case 190: choose_and_insert('.'); return;
    default:
        if (k >= ui::keys::numpad0 && k <= ui::keys::numpad0 + 9) number(std::string(1, static_cast<char>(k - 48)));
        return;
    }
}

void ProgramEditor::choose_and_insert(char key) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_list_key = std::string(1, key);
    d.dlg_pick.clear();
    show_dialog(kChooserDialog);
    for (const ChooserItem& item : chooser_items(key))
        if (item.text == d.dlg_pick) {
            host().C_op_Click(item.code);
            return;
        }
}

void ProgramEditor::enter_line() {
    if (line_count() >= kMaxLines) {
        tell(too_many_lines_message(), "注意");
        return;
    }
    wrap_line_rows();
    cur_tok = 0;
    line_row += display_row_count(line_rows[cur_line - 1]);
    const int left = cur_line;
    s_.program.insert_line(cur_line + 1);
    line_rows.insert(line_rows.begin() + cur_line, LineRows{});
    ++cur_line;
    relabel_from(cur_line + 1, 1);
    draw_lines_from(cur_line, line_row, kLastRowAfterEnter);
    check_line_no = left;
    check_line_syntax(cur_toks, check_line_no);
    load_cur_line();
    wrap_line_rows();
}

void ProgramEditor::check_left_line() { check_line_syntax(cur_toks, check_line_no); }

int ProgramEditor::display_rows_before(int line) const {
    int n = 0;
    for (int a = 1; a < line && a <= line_count(); ++a) n += display_row_count(line_rows[a - 1]);
    return n;
}

void ProgramEditor::jump_to_line() {
    const std::string answer = ui::input_box("跳至行號");
    if (!common::is_numeric(answer)) {
        tell("必須是數字!");
        return;
    }
    const double n_exact = typed_line_index(answer);
    if (n_exact < 1 || n_exact > line_count()) {
        tell(answer + "行號超出範圍!");
        return;
    }
    const int n = static_cast<int>(n_exact);
    const int before = cur_line;
    cur_row = line_row = 1;
    top_row = display_rows_before(n + 1) + 1;
    // As Up does from line n + 1 at the top of the area.
    if (n + 1 <= line_count()) draw_stored_line(n + 1, line_row);
    cur_line = n;
    line_row -= display_row_count(line_rows[n - 1]);
    cur_tok = -1;
    check_line_no = before;
    check_line_syntax(cur_toks, check_line_no);
    load_cur_line();
    wrap_line_rows();
    redraw_listing();
}

// ---- tokens ---------------------------------------------------------------

bool ProgramEditor::insert_token(const std::string& token, const std::optional<std::string>& display) {
    if (cur_tok_count >= kMaxLineTokens) {
        tell(too_many_tokens_message(), "注意");
        return false;
    }
    const int at = std::clamp(cur_tok, 0, cur_tok_count);
    std::vector<std::string> toks = cur_toks;
    std::string t = token;
    const std::string text = display ? *display : render_token(t, s_.names);
    toks.insert(toks.begin() + at, t);
    std::vector<std::string> items = row_items();
    items.insert(items.begin() + at + 1, text);
    if (lay_out(items).overflow) {
        tell(kTooManyRows);
        return false;
    }
    if (const auto refused = s_.program.set_line(cur_line, toks)) {
        tell(*refused, "注意");
        return false;
    }
    cur_toks = std::move(toks);
    cur_tok_texts = std::move(items);
    cur_tok_count = static_cast<int>(cur_toks.size());
    cur_tok = at + 1;
    palette_insert = -1;
    prev_last_row = last_used_row(line_rows[cur_line - 1]);
    wrap_line_rows();
    palette_insert = 0;
    return true;
}

void ProgramEditor::remove_token(int index) {
    const int h = last_used_row(line_rows[cur_line - 1]);
    cur_toks.erase(cur_toks.begin() + (index - 1));
    s_.program.set_line(cur_line, cur_toks);
    load_cur_line();
    wrap_line_rows();
    if (h > 0 && line_rows[cur_line - 1][h].empty())
        clear_rows_from(draw_lines_from(cur_line + 1, line_row + h, kLastPaintedRow));
}

void ProgramEditor::C_del_Click() {
    if (!blocked()) {
        load_cur_line();
        if (cur_tok >= 0 && cur_tok < cur_tok_count) remove_token(cur_tok + 1);
    }
    host().focus_program_area();
}

void ProgramEditor::C_edit_Click() {
    const int n = cur_tok_count;
    if (n > 0 && cur_tok >= 0 && cur_tok < n) {
        host().C_op_Click(token_code(cur_toks[cur_tok]));
        if (cur_tok_count > n) C_del_Click();
    }
    host().focus_program_area();
}

// ---- lines ----------------------------------------------------------------

void ProgramEditor::C_delln_Click() {
    if (blocked() || !ask("刪除此行程式?")) {
        host().focus_program_area();
        return;
    }
    cur_tok = 0;
    if (line_count() == 1) {
        s_.program.delete_line(1);
        line_rows[0] = LineRows{};
    } else {
        s_.program.delete_line(cur_line);
        line_rows.erase(line_rows.begin() + (cur_line - 1));
        relabel_from(cur_line, -1);
    }
    clear_rows_from(draw_lines_from(cur_line, line_row, kLastPaintedRow));
    // Deleting the last line makes the line before it current.
    if (cur_line > line_count()) {
        cur_line = line_count();
        line_row -= display_row_count(line_rows[cur_line - 1]);
    }
    load_cur_line();
    wrap_line_rows();
    host().focus_program_area();
}

void ProgramEditor::C_insln_Click() {
    if (focus_if_blocked()) return;
    if (const auto refused = s_.program.insert_line(cur_line)) {
        tell(*refused, "注意");
        host().focus_program_area();
        return;
    }
    cur_tok = 0;
    line_rows.insert(line_rows.begin() + (cur_line - 1), LineRows{});
    relabel_from(cur_line + 1, 1);
    draw_lines_from(cur_line, line_row, kLastPaintedRow);
    load_cur_line();
    wrap_line_rows();
    host().focus_program_area();
}

void ProgramEditor::C_copy_Click() {
    if (focus_if_blocked()) return;
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_spec = std::to_string(cur_line * 10);
    show_dialog(kCopyRangeDialog);
    if (d.dlg_result.empty()) {
        host().focus_program_area();
        return;
    }
    // The range, limited to the program's lines; an empty one copies and cuts nothing.
    const double first = std::max(typed_line_index(d.dlg_result), 1.0);
    const double last = std::min(typed_line_index(d.dlg_result2), static_cast<double>(line_count()));
    const bool cut = d.dlg_extra[0] == "1";
    if (first > last) {
        clip_lines.clear();
    } else if (last - first + 1 > kMaxClipLines) {
        tell("一次最多複製 " + std::to_string(kMaxClipLines) + " 列!!", "注意");
        host().focus_program_area();
        return;
    } else {
        const int f = static_cast<int>(first), e = static_cast<int>(last);
        const std::vector<std::string>& lines = s_.program.lines();
        clip_lines.assign(lines.begin() + (f - 1), lines.begin() + e);
        if (cut) {
            std::vector<std::string> kept(lines.begin(), lines.begin() + (f - 1));
            kept.insert(kept.end(), lines.begin() + e, lines.end());
            if (kept.empty()) kept.emplace_back();
            s_.program = Program(std::move(kept));
        }
    }
    C_refresh_Click();
}

void ProgramEditor::C_paste_Click() {
    if (focus_if_blocked()) return;
    if (line_count() + static_cast<int>(clip_lines.size()) > kMaxLines) {
        tell(too_many_lines_message(), "注意");
        host().focus_program_area();
        return;
    }
    std::vector<std::string> lines = s_.program.lines();
    const int at = std::min(cur_line, line_count() + 1) - 1;
    lines.insert(lines.begin() + at, clip_lines.begin(), clip_lines.end());
    Program pasted(std::move(lines));
    if (collect_custom_names(pasted).size() > static_cast<std::size_t>(kMaxNames)) {
        tell(too_many_custom_names_message(), "注意");
        host().focus_program_area();
        return;
    }
    s_.program = std::move(pasted);
    C_refresh_Click();
}

void ProgramEditor::new_oda() {
    if (s_.interp_busy == -1) return;
    s_.new_program();
    host().show_var_names();
    host().show_hidden_label(false);
    host().show_program_caption(program_area_caption(s_.oda_path));
    host_.clear_area();
    reset_view();
    wrap_line_rows();
}

void ProgramEditor::C_new_Click() {
    if (s_.interp_busy != -1 && ask("是否放棄目前程式?")) new_oda();
    host().focus_program_area();
}

void ProgramEditor::shift_periods(int step) {
    if (!blocked()) shift_program_periods(s_.program, step);
    C_refresh_Click();
}

void ProgramEditor::C_txt_Click() {
    if (focus_if_blocked()) return;
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    show_dialog(kTextFileDialog);
    host().focus_program_area();
    const std::string path = d.prg_dlg_path;
    if (path.empty()) return;
    indent_listing_rows(line_rows);
    try {
        common::write_text_file(native_file(path), listing_text(line_rows));
    } catch (const std::exception& e) {
        tell("存檔失敗!!\n" + common::save_error_text(e, path), "錯誤");
        return;
    }
    tell("存檔完畢!!");
}

}  // namespace strategy
