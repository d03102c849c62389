#include "chart/shell/keyboard.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/rubber_lines.h"
#include "chart/tools/tool_lamps.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/sha256.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/types.h"

namespace chart {

namespace k = ui::keys;

// ---- key input --------------------------------------------------------------

void KeyInput::key_down(int code) {
    if (!valid(code)) return;
    down_[code] = 1;
    pressed_[code] = 1;
}

namespace {

// The other code of a keypad key. NumLock decides whether the key of keypad 2
// reads as keypad 2 or as Down, and it may change while the key is held, so
// the release can come under the other code.
int keypad_twin(int code) {
    constexpr int kClear = 12;  // keypad 5 without NumLock
    static constexpr std::array<int, 10> kWithoutNumLock{k::insert, k::end,   k::down, k::page_down, k::left,
                                                         kClear,    k::right, k::home, k::up,        k::page_up};
    if (code >= k::numpad0 && code <= k::numpad0 + 9) return kWithoutNumLock[std::size_t(code - k::numpad0)];
    if (code == k::decimal) return k::del;
    if (code == k::del) return k::decimal;
    for (std::size_t n = 0; n < kWithoutNumLock.size(); ++n)
        if (kWithoutNumLock[n] == code) return k::numpad0 + int(n);
    return 0;
}

}  // namespace

void KeyInput::key_up(int code) {
    if (!valid(code)) return;
    // A release ends the hold of the physical key, whichever code it came under.
    down_[code] = 0;
    if (const int twin = keypad_twin(code)) down_[twin] = 0;
}

bool KeyInput::held(int code) const { return valid(code) && down_[code]; }

bool KeyInput::acts(int code, bool repeats) const {
    if (!valid(code)) return false;
    if (repeats) return down_[code] || pressed_[code];
    // Held at the last tick and still held: the presses between were the
    // key's own repeats.
    if (was_down_[code] && down_[code]) return false;
    return pressed_[code] != 0;
}

void KeyInput::end_tick() {
    was_down_ = down_;
    pressed_.fill(0);
    awaits_entry_ = false;
    for_entry_.clear();
}

void KeyInput::clear() {
    down_.fill(0);
    was_down_.fill(0);
    pressed_.fill(0);
    awaits_entry_ = false;
    for_entry_.clear();
}

void KeyInput::await_entry() {
    awaits_entry_ = true;
    entry_key_char_ = true;
    for_entry_.clear();
}

bool KeyInput::keep_for_entry(int key_ascii) {
    if (!awaits_entry_ || key_ascii <= 0) return false;
    const bool own = entry_key_char_ && key_ascii == '0';
    entry_key_char_ = false;
    if (own) return false;
    for_entry_.push_back(key_ascii);
    return true;
}

std::vector<int> KeyInput::take_for_entry() {
    std::vector<int> out;
    out.swap(for_entry_);
    awaits_entry_ = false;
    return out;
}

KeyInput& chart_key_input() {
    static KeyInput input;
    // Keys held when the program loses the keyboard to another program send
    // no release here: they are forgotten then.
    static const bool watching = [] {
        if (!qGuiApp) return false;
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) input.clear();
        });
        return true;
    }();
    (void)watching;
    return input;
}

namespace {

void toggle(int& flag) { flag = toggle_flag(flag); }

// One step of a mode cycle: the state after `from`, or nothing when the
// flags are not in the cycle.
template <std::size_t N, std::size_t S>
void step_cycle(const std::array<int*, N>& flags, const std::array<std::array<bool, N>, S>& cycle) {
    for (std::size_t i = 0; i < S; ++i) {
        bool match = true;
        for (std::size_t f = 0; f < N; ++f) {
            if ((*flags[f] == -1) != cycle[i][f]) {
                match = false;
                break;
            }
        }
        if (!match) continue;
        const auto& next = cycle[(i + 1) % S];
        for (std::size_t f = 0; f < N; ++f) *flags[f] = next[f] ? -1 : 0;
        return;
    }
}

// The pane the cursor is in: the first of 0..4 with a horizontal line; 5
// when there is none.
int cursor_pane(const ChartState& s) {
    for (int p = 0; p <= 4; ++p)
        if (s.cross_y[p] >= 0) return p;
    return 5;
}

void cursor_to(ChartState& s, KeyHost& host, double x) {
    const int p = cursor_pane(s);
    double y = s.cross_y[p];
    if (p > 0) y += 20;
    host.move_cursor(x, y, p);
}

void lock_off(ChartState& s, KeyHost& host) {
    s.lock_on[0] = 0;
    host.lock_lamp(false);
    s.lock_mode[0] = 0;
    host.set_tips("取消鎖點", "", "");
}

void zoom_margin(ChartState& s) {
    const int m = static_cast<int>(std::floor(50.0 / s.bar_width));
    if (m < s.right_blank) s.right_blank = m;
}

void line_point(ChartState& s, KeyHost& host) {
    int p = -1;
    for (int q = 0; q <= 4; ++q) {
        if (s.cross_y[q] >= 0) {
            p = q;
            break;
        }
    }
    if (p < 0) return;
    if (s.line_step[p] == 0) {
        s.line_step[p] = 1;
        s.pick_pt_x[p][1] = s.cursor_pt_x;
        s.pick_pt_y[p][1] = s.cursor_pt_y;
        host.set_tips("畫線模式", "點1", "可按右鍵取消");
    } else if (s.line_step[p] == 1) {
        s.line_step[p] = 2;
        s.pick_pt_x[p][2] = s.cursor_pt_x;
        s.pick_pt_y[p][2] = s.cursor_pt_y;
        host.draw_picked_line(p);
        s.line_step[p] = 0;
        s.line_pt_x[p][1] = s.line_pt_x[p][2] = -80;
        s.line_pt_y[p][1] = -80;
        s.line_pt_y[p][2] = -180;
        host.set_tips("畫線模式", "", "");
    }
}

}  // namespace

void run_keys(ChartState& s, KeyInput& keys, KeyHost& host) {
    const bool on = s.key_poll_on == -1;
    if (!on) {
        // Keys pressed while the chart did not have the keyboard are not
        // the chart's; a key released elsewhere is not left held.
        keys.clear();
    }
    auto press = [&](int code) { return on && keys.acts(code, false); };
    auto repeat = [&](int code) { return on && keys.acts(code, true); };

    // 1. Stock-code entry.
    if (press('0') || press(k::numpad0)) {
        host.stock_entry();
        keys.clear();
        return;  // the dialog had the keyboard: the tick's other keys are stale
    }
    // 2. Window marker, day period only.
    if (s.period_mode == 1) {
        if (on && keys.held(k::alt)) {
            s.window_mark_on = -1;
        } else {
            s.window_mark_on = 0;
            if (s.window_mark_x > 0) host.erase_window_mark();
        }
    }
    // 3, 4. Look-back of the in/out-flow pane.
    if (press('A')) {
        s.inout_days += 10;
        if (s.inout_days > 100) s.inout_days = 100;
        else host.redraw_all();
    }
    if (press('Z')) {
        s.inout_days -= 10;
        if (s.inout_days < 20) s.inout_days = 20;
        else host.redraw_all();
    }
    // 5. Warning lines.
    if (press('W')) {
        toggle(s.warn_lines_on);
        host.set_tips(s.warn_lines_on == 0 ? "取消顯示警示線" : "顯示多空單警示線", "", "");
        host.redraw_all();
    }
    // 6. Commentary export.
    if (press(k::f2) && s.ana_shown == -1) host.export_signal_table();
    // 7..16. Sub-modes.
    if (press(k::f3)) {
        toggle(s.pan3_mode);
        toggle(s.pan4_mode);
        host.redraw_all();
    }
    if (press(k::f4)) {
        toggle(s.pan5_mode);
        host.redraw_all();
    }
    if (press(k::f5) && s.cci_bali_on == -1) {
        constexpr bool T = true, F = false;
        step_cycle<4, 5>({&s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c, &s.cci_mode_d},
                         {{{T, T, T, F}, {T, F, T, F}, {F, T, T, F}, {F, F, T, F}, {F, F, F, T}}});
        host.redraw_all();
    }
    if (press(k::f6) && s.signal_on == -1) {
        toggle(s.signal_mode);
        host.redraw_all();
    }
    if (press(k::f7)) {
        toggle(s.pan6_mode);
        host.redraw_all();
    }
    if (press(k::f8)) {
        if (s.f8_mode == -1) s.f8_mode = 0;
        else if (s.pan1_on == -1) s.f8_mode = -1;
        host.redraw_all();
    }
    if (press(k::f9)) {
        toggle(s.close_line_mode);
        host.redraw_all();
    }
    if (press(k::f10)) {
        int& a = s.pres_mode_a;
        int& b = s.pres_mode_b;
        int& c = s.pres_mode_c;
        int& d = s.pres_mode_d;
        auto is = [](int v, bool t) { return (v == -1) == t; };
        auto set = [&](bool va, bool vb, bool vc, bool vd) {
            a = va ? -1 : 0;
            b = vb ? -1 : 0;
            c = vc ? -1 : 0;
            d = vd ? -1 : 0;
        };
        // The first step looks at a, b and d only.
        if (is(a, true) && is(b, true) && is(d, true)) set(true, false, false, true);
        else if (is(a, true) && is(b, false) && is(c, false) && is(d, true)) set(true, false, false, false);
        else if (is(a, true) && is(b, false) && is(c, false) && is(d, false)) set(false, false, false, true);
        else if (is(a, false) && is(b, false) && is(c, false) && is(d, true)) set(false, true, true, false);
        else if (is(a, false) && is(b, true) && is(c, true) && is(d, false)) set(true, true, true, true);
        host.redraw_all();
    }
    if (press(k::f11)) {
        constexpr bool T = true, F = false;
        step_cycle<2, 3>({&s.bol_mode_a, &s.bol_mode_b}, {{{T, T}, {F, T}, {T, F}}});
        host.redraw_all();
    }
    if (press(k::f12)) {
        toggle(s.light_mode);
        host.redraw_all();
    }
    // 17..20. Zoom and scroll.
    if (repeat(k::add)) {
        s.bar_width = std::min(s.bar_width * 1.25f, 8.0f);
        zoom_margin(s);
        s.recalc_flag = -1;
        host.redraw_all();
    }
    if (repeat(k::subtract)) {
        s.bar_width = std::max(s.bar_width / 1.25f, 0.125f);
        zoom_margin(s);
        s.recalc_flag = -1;
        host.redraw_all();
    }
    if (repeat(k::numpad0 + 1)) {
        s.end_bar += 1;
        if (s.end_bar > s.last_bar) {
            s.end_bar = s.last_bar;
            s.right_blank += 1;
            const int m = static_cast<int>(std::floor(50.0 / s.bar_width));
            if (s.right_blank > m) s.right_blank = m;
        }
        s.recalc_flag = -1;
        host.redraw_all();
    }
    if (repeat(k::numpad0 + 2)) {
        if (s.right_blank == 0) s.end_bar = end_bar_back(s, 1);
        else s.right_blank = std::max(s.right_blank - 1, 0);
        s.recalc_flag = -1;
        host.redraw_all();
    }
    // 21..25. Cursor and locks, cross-hair on.
    if (s.cross_on == -1) {
        const double pitch = static_cast<double>(s.bar_width) * 112;
        if (repeat(k::left)) cursor_to(s, host, std::max(s.cross_x - pitch, 0.0));
        if (repeat(k::right)) cursor_to(s, host, std::min(s.cross_x + pitch, host.main_pane_width()));
        if (press(k::up)) {
            s.lock_on[0] = -1;
            host.lock_lamp(true);
            s.lock_mode[0] += 1;
            if (s.lock_mode[0] > 4) lock_off(s, host);
            cursor_to(s, host, s.cross_x);
        }
        if (press(k::down)) {
            s.lock_on[0] = -1;
            host.lock_lamp(true);
            s.lock_mode[0] -= 1;
            if (s.lock_mode[0] < 0) s.lock_mode[0] = 4;
            if (s.lock_mode[0] == 0) lock_off(s, host);
            cursor_to(s, host, s.cross_x);
        }
        if (press(k::escape)) host.unlock_all();
    }
    // 26..28.
    if (press(k::home)) host.clear_lines();
    if (press(k::end)) {
        host.operator_prompt();
        keys.clear();
        return;
    }
    if (press(k::space) && s.line_on == -1) line_point(s, host);
    keys.end_tick();
}

// ---- F2 export, operator code --------------------------------------------------

namespace {

CommentarySource& commentary_source() {
    static CommentarySource source;
    return source;
}

std::string code_of(const std::string& caption, std::initializer_list<std::pair<const char*, const char*>> table) {
    for (const auto& [text, code] : table)
        if (caption == text) return code;
    return "0";
}

}  // namespace

void set_commentary_source(CommentarySource source) { commentary_source() = std::move(source); }

std::string signal_table_html(const std::string& ana_date, const CommentaryCaptions& c) {
    std::string out = "<html><table>";
    auto cell = [&](const std::string& text) { out += "<td>" + text + "</td>"; };
    cell(ana_date);
    cell(code_of(c.light, {{"無", "0"}, {"多頭監控線", "U"}, {"空頭監控線", "D"}, {"多、空頭監控線並存", "B"}}));
    // The "積極" variants carry the code of the signal they strengthen.
    cell(code_of(c.cci, {{"無", "0"},
                         {"出現多訊", "U"},
                         {"出現多訊 (積極做多訊號)", "U"},
                         {"出現空訊", "D"},
                         {"出現空訊 (積極做空訊號)", "D"},
                         {"多、空訊同時出現", "B"}}));
    cell(code_of(c.signal, {{"無", "0"},
                            {"出現小進貨訊號", "A"},
                            {"小進貨訊號 (積極做多訊號)", "A"},
                            {"出現持續進貨訊號", "B"},
                            {"持續進貨訊號 (積極做多訊號)", "B"},
                            {"出現大進貨訊號", "C"},
                            {"出現小出貨訊號", "a"},
                            {"小出貨訊號 (積極做空訊號)", "a"},
                            {"出現持續出貨訊號", "b"},
                            {"持續出貨訊號 (積極做空訊號)", "b"},
                            {"出現大出貨訊號", "c"}}));
    cell(std::to_string(c.comment_case));
    for (const auto& l : c.labels) cell(l);
    cell(c.desc);
    out += "</table></html>";
    return out;
}

bool export_signal_table(f_pan&) {
    const auto& source = commentary_source();
    if (!source) return false;
    const auto captions = source();
    if (!captions) return false;
    const ChartState& s = chart_state();
    const auto file = platform::try_native_path(db::folders().root_dir + signal_export_name(s.ana_date));
    if (!file) return false;
    common::write_text_file(file->string(), signal_table_html(s.ana_date, *captions));
    return true;
}

std::string signal_export_name(const std::string& ana_date) {
    const std::string mmdd = ana_date.size() >= 4 ? ana_date.substr(ana_date.size() - 4) : ana_date;
    return "prg78_" + mmdd + ".htm";
}

bool operator_code_matches(const std::filesystem::path& file, const std::string& answer) {
    if (answer.empty() || file.empty()) return false;
    try {
        if (!common::file_exists(file.string())) return false;
        auto r = common::RecordReader::from_file(file.string());
        const std::string salt = r.read_text();
        const std::string hash = r.read_text();
        if (salt.empty() || hash.size() != 64) return false;
        const std::string got = data::sha256_hex(salt + answer);
        unsigned diff = 0;
        for (std::size_t i = 0; i < got.size(); ++i) diff |= static_cast<unsigned char>(got[i] ^ hash[i]);
        return diff == 0;
    } catch (const std::exception&) {
        return false;
    }
}

void store_operator_code(const std::filesystem::path& file, const std::string& code) {
    std::string salt;
    auto* rng = QRandomGenerator::system();
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) salt += hex[rng->bounded(16)];
    common::RecordWriter w;
    w.text_line(salt);
    w.text_line(data::sha256_hex(salt + code));
    w.save(file.string());
}

// ---- the window's keys ----------------------------------------------------------

namespace {

constexpr double kTwipsPerPixel = 15;

ui::Canvas* pane_surface(f_pan& w, int p) {
    switch (p) {
    case 0: return &w.P_main_m;
    case 1: return &w.P_d1_m;
    case 2: return &w.P_d2_m;
    case 3: return &w.P_d3_m;
    case 4: return &w.P_d4_m;
    default: return nullptr;
    }
}

class WindowKeys : public KeyHost {
public:
    explicit WindowKeys(f_pan& w) : w_(w) {}

    void redraw_all() override { chart::redraw_all(w_, chart::chart_state()); }

    void stock_entry() override { w_.C_chgstk_Click(); }

    void export_signal_table() override {
        try {
            chart::export_signal_table(w_);
        } catch (const std::exception& e) {
            ui::message_box("無法匯出訊號表：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                            "錯誤訊息");
        }
    }
    void unlock_all() override { w_.C_unlock_Click(); }
    void clear_lines() override { w_.C_cls_Click(); }

    void operator_prompt() override {
        ChartState& s = chart_state();
        s.key_poll_on = 0;
        const std::string answer = ui::input_box("確認密碼", "密碼");
        s.key_poll_on = -1;
        if (!operator_code_matches(data_file("operator.inf"), answer)) return;
        if (!ui::is_form_registered("F_signal2")) return;
        ui::Form& f = ui::show_form("F_signal2");
        f.set_topmost(true);
        f.move(118 * kTwipsPerPixel, 390 * kTwipsPerPixel);
        w_.activate();
    }

    void move_cursor(double x, double y, int pane) override { chart::move_cursor(w_, x, y, pane); }

    void draw_picked_line(int p) override {
        ChartState& s = chart_state();
        draw_cross(w_, s.pick_pt_x[p][1], s.pick_pt_y[p][1], s.pick_pt_x[p][2], s.pick_pt_y[p][2], p);
        ui::Canvas* c = pane_surface(w_, p);
        if (!c) return;
        auto cross = [&] {
            c->set_draw_mode(ui::DrawMode::xor_pen);
            c->line(s.cross_x, 40, s.cross_x, c->height(), ui::colors::white);
            c->line(30, s.cross_y[p], c->width() - 30, s.cross_y[p], ui::colors::white);
        };
        cross();
        c->set_draw_mode(ui::DrawMode::copy_pen);
        c->line(s.line_pt_x[p][1], s.line_pt_y[p][1], s.line_pt_x[p][2], s.line_pt_y[p][2], w_.C_color.back_color());
        cross();
        c->set_draw_mode(ui::DrawMode::copy_pen);
    }

    void erase_window_mark() override {
        ChartState& s = chart_state();
        ui::Canvas& c = w_.P_main_m;
        c.set_draw_mode(ui::DrawMode::xor_pen);
        c.line(s.window_mark_x, 300, s.window_mark_x, c.height() - 300, ui::colors::white);
        c.set_draw_mode(ui::DrawMode::copy_pen);
        s.window_mark_x = -80;
    }

    void set_tips(const std::string& t0, const std::string& t1, const std::string& t2) override {
        w_.L_tip[0].set_caption(t0);
        w_.L_tip[1].set_caption(t1);
        w_.L_tip[2].set_caption(t2);
    }

    void lock_lamp(bool on) override { show_tool_lamp(3, on); }
    double main_pane_width() const override { return w_.P_main_m.width(); }

private:
    f_pan& w_;
};

}  // namespace

void poll_keys(f_pan& w) {
    WindowKeys host(w);
    run_keys(chart_state(), chart_key_input(), host);
}

namespace {

// Space and the arrows would also press or move the focused button while
// the line tool or the cross-hair uses them: the chart keeps them.
bool chart_keeps(int key_code) {
    const ChartState& s = chart_state();
    return (key_code == ui::keys::space && s.line_on == -1) ||
           (s.cross_on == -1 && key_code >= ui::keys::left && key_code <= ui::keys::down);
}

}  // namespace

void f_pan::Form_KeyDown(int& key_code, int shift) {
    (void)shift;
    KeyInput& keys = chart_key_input();
    // Typed while the stock entry is awaited, the key is the entry's.
    if (keys.awaits_entry()) return;
    keys.key_down(key_code);
    if (key_code == '0' || key_code == ui::keys::numpad0) keys.await_entry();
    if (chart_keeps(key_code)) key_code = 0;
}

void f_pan::Form_KeyPress(int& key_ascii) {
    // Kept for the entry, the character does nothing here (Space would
    // press the focused button).
    if (chart_key_input().keep_for_entry(key_ascii)) key_ascii = 0;
}

void f_pan::Form_KeyUp(int& key_code, int shift) {
    (void)shift;
    chart_key_input().key_up(key_code);
    if (chart_keeps(key_code)) key_code = 0;
}

}  // namespace chart
