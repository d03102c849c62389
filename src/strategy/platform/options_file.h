#pragma once
// multi6.inf in the data folder: the strategy platform's window options, 25
// values one per line, texts quoted and numbers bare, replaced as a whole
// each time the window closes and read back by the start-up loader.
//
//   1       結果區黑底 (0 or 1)          2      每次掃描間隔 seconds
//   3       依股票代號由小到大依序搜尋    4      新股票警示聲響
//   5..10   texts of the six floating-window column boxes
//   11..22  per column: variable box enabled (1 or 0), then its text
//   23      顯示浮動視窗 (read, never applied: each window starts unticked)
//   24, 25  program area text and back colours (red + 256 green + 65536 blue)
// A file that ends after line 23 gives the default colours.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace strategy::platform {

inline constexpr std::int32_t kDefaultEditorFore = 8421376;  // RGB(0, 128, 128)
inline constexpr std::int32_t kDefaultEditorBack = 0;        // black
inline constexpr int kFloatColumns = 6;

struct Multi6Options {
    bool hide_black = false;     // Chk_hide
    std::string interval = "0";  // T_sec, as the box holds it
    bool by_code = false;        // Chk_arg
    bool alarm = false;          // Chk_alarm
    std::array<std::string, kFloatColumns> columns{"最高價", "最低價", "收盤價", "漲跌", "漲跌幅", "成交量"};
    std::array<bool, kFloatColumns> var_enabled{};
    std::array<std::string, kFloatColumns> var_texts{"Va", "Va", "Va", "Va", "Va", "Va"};
    bool show_float = false;  // Chk_float
    std::int32_t editor_fore = kDefaultEditorFore;
    std::int32_t editor_back = kDefaultEditorBack;
};

// The interval as line 2 stores it: the whole number the text holds (halves
// to even), 0 for a text that is no number or out of range.
int interval_seconds(const std::string& text);

// Replaces the file. Throws common::FileError / EncodingError.
void write_multi6_options(const std::string& path, const Multi6Options& o);

// The options of the file: nothing when it does not exist. A file that ends
// early or holds a value of the wrong kind keeps the values read before it
// and the defaults after, and names the problem in `problem`.
std::optional<Multi6Options> read_multi6_options(const std::string& path, std::string* problem = nullptr);

}  // namespace strategy::platform
