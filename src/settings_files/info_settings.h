#pragma once
// The key-info panel's settings (now.ifo, and the factory set default.ifo
// beside it in the data folder): for each of the 101 items (0 to 100)
// whether the panel may show it and its level, the thresholds of 34 items
// and the panel's seven colours. One record per line, 243 in all:
//   1-101    the switch of items 0 to 100, bare (0 off, 1 on)
//   102-202  the level of items 0 to 100, quoted ("多", "空", "注意", "重要")
//   203-236  the thresholds of kThresholdItems in that order, quoted
//   237-243  the colours 0 to 6 (header band, header title, background, the
//            levels 多, 空, 注意, 重要), bare colour values
//
// No Qt: the key-info settings window reads and writes through these.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings_files {

inline constexpr int kInfoItems = 101;
inline constexpr int kInfoColours = 7;
inline constexpr int kInfoRecords = 243;

// The four levels an item can have, in the order the level boxes offer them.
inline constexpr std::array<const char*, 4> kInfoLevels = {"多", "空", "注意", "重要"};

// An item with a threshold: its number, the text the window starts with and
// the text written for a threshold that is not a number.
struct InfoThreshold {
    int item;
    const char* initial;
    const char* fallback;
};
// In file order: 9, 10, 11, 12, 34, 49, 50, 69, 70, 73 to 80, 83 to 99.
extern const std::array<InfoThreshold, 34> kInfoThresholds;

struct InfoSettings {
    std::array<int, kInfoItems> shown{};  // a check box's value: 0 off, 1 on (2 greyed)
    std::array<std::string, kInfoItems> level;
    std::array<std::string, kInfoThresholds.size()> thresholds;  // in kInfoThresholds order
    std::array<std::int32_t, kInfoColours> colours{};
};

// The window's own values: every item on, no level, the initial thresholds
// and the initial colours.
InfoSettings builtin_info_settings();

// Reads a settings file of the layout above. Throws common::FileError or
// common::EncodingError when it cannot be read, common::RecordError when it
// ends before its 243rd record or a switch (0 to 2) or a colour (0 to
// 16777215) is not one.
InfoSettings read_info_settings(const std::filesystem::path& file);

// The text written for a threshold: the text when it is a number, else the
// item's fallback.
std::string threshold_to_write(std::size_t index, std::string_view text);

// The file text of a settings set; thresholds that are not numbers are
// written as their fallback.
std::string info_settings_text(const InfoSettings& s);

// Replaces the file (temporary file + rename). Throws common::FileError or
// common::EncodingError; then the old file is untouched.
void write_info_settings(const std::filesystem::path& file, const InfoSettings& s);

}  // namespace settings_files
