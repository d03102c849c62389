#pragma once
// What code outside src/chart sees of the chart, and the chart's own
// functions through which it changes chart state. The settings dialogs,
// screens and reports read through the const views below and write through
// the named functions; none of them reaches chart_state() itself.
//
// The views are read-only windows on today's ChartState: a view is valid as
// long as the program runs, and a reference it hands out shows the chart's
// value at the time it is read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chart {

struct ChartShared;
class f_pan;

// The chart's settings part: the desk record and the indicator dialog.
class SettingsView {
public:
    explicit SettingsView(const ChartShared& s) : s_(&s) {}
    const std::string& desk_wallpaper() const;  // wallpaper path of the desk style
    int tec_setup_item() const;                 // tab the indicator-settings dialog opens at

private:
    const ChartShared* s_;
};

SettingsView settings();

// A change of the chart's settings: only the values given are set.
struct SettingsChange {
    std::optional<std::string> desk_wallpaper{};
    std::optional<int> tec_setup_item{};
    std::optional<bool> ma_deduct_on{};  // the moving averages show their deduction marks
    std::optional<bool> info_changed{};  // the key-info settings wrote now.ifo
    std::optional<int> minute_white{};   // the white button of the minute-period chooser
};

void apply_settings(const SettingsChange& change);

// The loaded stock as the screens and reports see it.
class DocumentView {
public:
    explicit DocumentView(const ChartShared& s) : s_(&s) {}
    // The five bars end_bar - 4 .. end_bar of the last main-chart drawing,
    // rows 1..5: date, open, high, low, close, change, mark, volume.
    const std::array<std::array<float, 8>, 6>& recent_bars() const;
    // The concept group whose members' quotes the concept panel last wrote
    // into cept.dat.
    const std::string& cept_group() const;

private:
    const ChartShared* s_;
};

DocumentView document();

// The shown stock (code, two blanks, name) and its newest bar's date_key.
const std::string& shown_stock();
const std::string& shown_date();
// Sets the date the date-bound lists open at (a date_key).
void set_shown_date(const std::string& date_key);

// The stock the chart hands to the intraday-detail windows ("" none), and
// its clearing once a window has taken it.
const std::string& handed_stock();
void clear_handed_stock();

// A new minute period for the chart (5..120); the chooser shows it white.
void choose_minute_period(int minutes);

// The exit-line choice of F_outline: open (not confirmed), then confirmed
// for the long (1) or the short (-1) position line.
void reset_outline_choice();
void confirm_outline_choice(int side);

// The AI run that drives the chart's carousel: on or off (its signals:
// ai_signals.h).
bool ai_run_on();
void set_ai_run_on(bool on);
// The chart window's carousel over the AI run's stocks: started with a step
// of step_ms (its button lit) or stopped (its button plain); nothing while
// the chart window is not loaded.
void set_ai_carousel(bool on, int step_ms = 0);

// The strategy program's result block on the chart, as the strategy platform
// hands it over (strategy/platform/chart_link.h).
struct ProgramResult {
    // The markers 1..n, at indexes 0..n-1.
    std::vector<std::string> sig_dates;
    std::vector<std::string> sig_marks;
    std::vector<std::int32_t> sig_colors;
    // The shown values: names 0..15 (empty: unused), values and colours.
    std::array<std::string, 16> show_val_names;
    std::array<std::array<float, 851>, 16> show_vals{};
    std::array<std::int32_t, 16> show_val_colors{};
    // The drawing objects of the four panes, the texts and font names they
    // refer to (entry 0 empty) and the pane titles.
    std::array<std::vector<std::array<double, 8>>, 4> draw_obj_buf{};
    std::vector<std::string> draw_obj_aux;
    std::array<std::string, 4> pane_texts;
    std::vector<std::array<std::string, 21>> debug_texts;
};

// The run's result into the chart; the object counts into the window's
// script_chart_flags.
void show_program_result(ProgramResult result, f_pan& w);
// No markers, names, objects or debug texts (a run that could not take
// place); the values, colours and pane titles stay.
void clear_program_result(f_pan& w);

}  // namespace chart
