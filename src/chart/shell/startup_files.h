#pragma once
// The settings files the chart window reads when it opens, each with the
// value it takes when the file is missing. A missing file is normal (the
// settings dialogs or the chart's shut-down have not written it yet) and
// gives the default silently; a file that cannot be read, or holds something
// other than what its writer writes, gives the default (or the part that
// could be read) and a line in `problems` for the user.
//
// Files are settings records in code page 950 (common/records.h); paths are
// native paths.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

using Problems = std::vector<std::string>;

// pan_info.txt: the number of sub-panes. Its one item is taken when it is a
// single character from "1" to "5"; anything else, an empty or a missing
// file gives 3.
int read_pan_count(const std::filesystem::path& file);

// gold.inf, item 1: the golden-section mode. Missing file, or a first item
// that is not a number: `current` stays.
int read_gold_mode(const std::filesystem::path& file, int current, Problems& problems);

// ma.inf, item 1: -1 when it is exactly "y", else 0 (also for a missing file).
int read_ma_deduct(const std::filesystem::path& file, Problems& problems);

// main.inf: five numbers, the main pane's share of the pane area with 0..4
// sub-panes, as singles. What the file lacks keeps the default 1, 0.8, 0.7,
// 0.6, 0.5.
inline constexpr std::array<float, 5> kDefaultMainRate{1.0f, 0.8f, 0.7f, 0.6f, 0.5f};
std::array<float, 5> read_main_rate(const std::filesystem::path& file, Problems& problems);

// intable.fng: the desk items 1..50 in file order (index 0 unused); items
// past the 50th are not taken. A missing file leaves every item empty.
std::array<std::string, 51> read_desk_setup(const std::filesystem::path& file, Problems& problems);

// tec_1.inf: the indicator names in display order, at most 50.
std::vector<std::string> read_tec_names(const std::filesystem::path& file, Problems& problems);

// onstk.inf: the intraday refresh list, taken only when its first item is
// today's "mmdd"; pairs of (code as a number, seconds since midnight) as
// singles, at most 2000. A broken tail (an odd value, a value that is not a
// number) ends the list after the last whole pair.
std::vector<std::array<float, 2>> read_onstk(const std::filesystem::path& file, std::string_view today_mmdd,
                                             Problems& problems);

}  // namespace chart
