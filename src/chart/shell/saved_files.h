#pragma once
// The chart files that outlive the chart window, and the closing of the
// window that saves them (f_pan::Form_Unload, in saved_files.cpp):
//
//   data_dir\cut\<code>.hst   the user-drawn lines of one stock: per line six
//                             values, each on its own line: kind, date 1,
//                             price 1, date 2, price 2 (singles, bare) and the
//                             colour (a Long, bare); 6 * cut_count lines, at
//                             most 50 lines. A stock with no lines has no file.
//   user_dir\pan_info.txt     the number of sub-panes: the text of T_tec_num,
//                             one quoted item.
//   data_dir\onstk.inf        the intraday refresh list: the day written,
//                             "mmdd" quoted, then per entry the code number
//                             and the refresh time (seconds since midnight),
//                             each as quoted text of up to seven significant
//                             digits.
//
// The readers of pan_info.txt and onstk.inf are in startup_files.h. Files
// are settings records in code page 950 (common/records.h). The functions
// below throw common::FileError (or std::filesystem::filesystem_error) when a
// file cannot be written, read or deleted.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_state.h"

namespace platform {
struct LocalDateTime;
}

namespace chart {

// The line file of a stock code in the data folder; nothing for any text
// other than three or four digits, which has no file.
std::optional<std::filesystem::path> cut_file(std::string_view code);

// Writes lines 1..cut_count of the state to the file.
void write_cut_file(const std::filesystem::path& file, const ChartState& s);
// Reads the lines of a file into cut_pts / cut_styles and sets cut_count:
// whole records only, at most 50. Returns what was wrong with the file (a
// broken or surplus record), or nothing.
std::optional<std::string> read_cut_file(const std::filesystem::path& file, ChartState& s);

// The save-or-delete rule for the lines held for cut_stk: with lines, the
// stock's file is written (the cut folder created when missing); without
// lines, an existing file is deleted; with cut_stk empty nothing happens.
void save_cut_lines(const ChartState& s);

// The lines of another stock, as the main-chart drawer takes them when the
// shown stock changes: when `code` differs from cut_stk, the held lines are
// saved (save_cut_lines), cut_count becomes 0, the lines of `code` are read
// from its file when there is one, and cut_stk becomes `code`. Returns a
// problem of the new stock's file, or nothing.
std::optional<std::string> change_cut_stock(ChartState& s, std::string_view code);

// pan_info.txt with the text as its one quoted item.
void write_pan_info(const std::filesystem::path& file, std::string_view tec_num_text);

// "mmdd" of a day.
std::string mmdd_of(const platform::LocalDateTime& t);

// onstk.inf: the day, then onstk_pts 1..onstk_count.
void write_onstk(const std::filesystem::path& file, std::string_view mmdd, const ChartState& s);

}  // namespace chart
