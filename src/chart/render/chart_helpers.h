#pragma once
// The chart window's share of the small helpers over its bar series: the
// column view of disp_series that the chart math helpers (indicators/
// chart_math.h) read, today's price range of the loaded stock, the pause
// that keeps the window responsive, the file tests, the settings files'
// places and the colour items of the desk settings.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_state.h"
#include "indicators/chart_math.h"
#include "ui/types.h"

namespace platform {
struct LocalDateTime;
}

namespace chart {

// open, high, low, close and volume of disp_series, with last_bar.
ind::ChartBarsView disp_bars(const ChartView& s);

// end_bar after the view steps `bars` bars back (the one-bar button, the
// keypad and the drag): not below bar 15, and never forward, so a series
// shorter than 16 bars keeps its view and never ends past last_bar.
int end_bar_back(const ChartView& s, int bars);

// Today's low and high from the loaded day series: its newest day when that
// day is today (the loader has just read the stock's day table, today's row
// included in online mode); nothing otherwise. The loader keeps it in
// today_range, so the test below needs no database of its own.
std::optional<ind::DayRange> today_range_of(const ChartDocument& s, const platform::LocalDateTime& now);

// -1 when the price lies within today's low and high of the chart's stock
// (both included), 0 when it does not or the stock has no row for today.
inline int test_price_today(const ChartDocument& s, float price) { return ind::test_price_today(s.today_range, price); }

// Waits until more than `secs` seconds have passed on the platform clock,
// letting the window's pending events (timers, clicks) run meanwhile; a
// pause over midnight ends on time. `pump` runs once per turn of the wait
// (by default: pending events, then a millisecond's sleep).
void pause_secs(float secs);
void pause_secs(float secs, const std::function<void()>& pump);

// The two file tests of the chart, for Windows paths of the system
// ("C:\tovek\cut\2330.hst"); neither fails. file_exists asks the file system for the
// file (a regular file at the path, readable or not); file_opens opens it for
// reading, so it also answers false for a file that exists but cannot be read.
bool file_exists(std::string_view win_path);
bool file_opens(std::string_view win_path);

// A settings file of the data folder (data_file) or the user folder
// (user_file) on this machine, by its name in the folder ("main.inf"); an
// empty path when the folder is not set or cannot be mapped, which reads as a
// missing file.
std::filesystem::path data_file(std::string_view name);
std::filesystem::path user_file(std::string_view name);

// Colour item `item` (1..50) of the desk settings (desk_setup) read as a
// Long; nothing when the item is out of range, not a number or too large.
std::optional<ui::Color> desk_color(const std::array<std::string, 51>& desk, int item);

}  // namespace chart
