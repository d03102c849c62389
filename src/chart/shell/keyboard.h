#pragma once
// The chart's keys. The window's key events (key preview on, so keys typed
// while one of its controls has the focus count too) are gathered in a
// KeyInput; every tick of the poller then runs the 28 chart keys in their
// fixed order with run_keys, once the keyboard gate (key_poll_on) has said
// the keyboard belongs to the chart.
//
// A switch key acts once per press, however long it is held; only the
// movement keys (keypad + and -, keypad 1 and 2, Left and Right) act on every
// tick while they are held. A key pressed and released between two ticks
// still acts once. Alt is read as held or not (the window marker).
//
// The keys' effects outside the chart state (redrawing, the dialogs, the
// cross-hair, the pictures) go through a KeyHost: the window's in the
// program, a recording one in tests.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chart {

class f_pan;
struct ChartState;

class KeyInput {
public:
    void key_down(int code);
    void key_up(int code);
    bool held(int code) const;
    // Whether the key acts at this tick: a fresh press for a switch key;
    // for a repeating key also every tick it stays held.
    bool acts(int code, bool repeats) const;
    // Ends the tick: what is held now is what the next tick compares with.
    void end_tick();
    // Forgets every key (the window lost the keyboard, a dialog took it).
    void clear();

    // The stock entry opens at the tick after its key (0): what is typed
    // between is the entry's. The key's press starts the wait; each
    // character typed during it is kept, in order, for the entry to take when
    // it opens. A tick that opens no entry (clear, end_tick) ends the wait
    // and drops them.
    void await_entry();
    bool awaits_entry() const { return awaits_entry_; }
    // A character typed in the window: true when it is kept for the entry.
    bool keep_for_entry(int key_ascii);
    std::vector<int> take_for_entry();

private:
    static bool valid(int code) { return code > 0 && code < 256; }
    std::array<std::uint8_t, 256> down_{};
    std::array<std::uint8_t, 256> was_down_{};
    std::array<std::uint8_t, 256> pressed_{};
    bool awaits_entry_ = false;
    bool entry_key_char_ = false;  // the character of the entry's own key is still to come
    std::vector<int> for_entry_;
};

// The chart window's key input.
KeyInput& chart_key_input();

class KeyHost {
public:
    virtual ~KeyHost() = default;
    virtual void redraw_all() = 0;
    // "0": the stock-code entry, then the new stock over the shown dates.
    virtual void stock_entry() = 0;
    // F2: the commentary's signal row to its file.
    virtual void export_signal_table() = 0;
    virtual void unlock_all() = 0;       // Esc: C_unlock_Click
    virtual void clear_lines() = 0;      // Home: C_cls_Click
    virtual void operator_prompt() = 0;  // End
    virtual void move_cursor(double x, double y, int pane) = 0;
    // Space, second point: the picked line painted on pane p's surface.
    virtual void draw_picked_line(int pane) = 0;
    virtual void erase_window_mark() = 0;
    virtual void set_tips(const std::string& t0, const std::string& t1, const std::string& t2) = 0;
    virtual void lock_lamp(bool on) = 0;
    virtual double main_pane_width() const = 0;
};

// One tick of the keys (the gate already in key_poll_on), then end_tick.
void run_keys(ChartState& s, KeyInput& keys, KeyHost& host);

// The tick's keys for the chart window (the poller calls it).
void poll_keys(f_pan& w);

// What the commentary window F_000_ana shows, for the F2 export. The
// commentary window installs the source; without one F2 writes nothing.
struct CommentaryCaptions {
    std::string light;   // L_light
    std::string cci;     // L_cci
    std::string signal;  // L_signal
    int comment_case = 0;
    // L_cc, L_ma24, L_ma72, L_ma144, L_ma288, L_sug1, L_sug0, L_h1, L_h0, L_h_ana
    std::array<std::string, 10> labels;
    std::string desc;  // T_desc2
};
using CommentarySource = std::function<std::optional<CommentaryCaptions>()>;
void set_commentary_source(CommentarySource source);

// The export's one-row table: "<html><table>", 16 "<td>" cells,
// "</table></html>", no line breaks.
std::string signal_table_html(const std::string& ana_date, const CommentaryCaptions& c);
// F2: writes the table to root_dir + signal_export_name(ana_date) in code
// page 950, replacing an older file. False when there is nothing to write.
bool export_signal_table(f_pan& w);

// The cross-hair's move that the keys call (tools/cross_hair.h); the line
// tool's rubber band is draw_cross (tools/rubber_lines.h).
void move_cursor(f_pan& w, double x, double& y, int pane);

// The F2 export's file name: "prg78_" + month and day of the date + ".htm"
// (the last four digits of a six- or seven-digit ROC date).
std::string signal_export_name(const std::string& ana_date);

// The operator access code of the End key: only a salted hash is kept, in
// operator.inf of the data folder (two quoted lines: salt, hex SHA-256 of
// salt + code). With no file, or a malformed one, no answer opens the window.
bool operator_code_matches(const std::filesystem::path& file, const std::string& answer);
// Writes a new code's salt and hash (for the administrator's set-up).
void store_operator_code(const std::filesystem::path& file, const std::string& code);

}  // namespace chart
