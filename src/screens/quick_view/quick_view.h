#pragma once
// The content of the quick-view popup: one stock around one date. The
// reference bar is the first trading day on or after the date; the window
// holds 40 bars and ends at the 20th trading day counted from the reference
// bar (the reference bar is the first), or at the stock's newest bar when
// fewer follow. With a full window the reference bar stands in slot 21.
//
// Slots 1 to 40 hold the bars in date order, slot 40 the newest; slots
// without a bar (a short history) are the leftmost and hold zeros. Values are
// single precision.
//
// The code is taken from the stock text's first four characters, trimmed,
// and names a day table only when it is three or four digits. A date later
// than the latest trading day (the newest row of table 2330) reads nothing
// more. Any failure while reading ends the build quietly: what was read so
// far stays, and the scales are only set when every read succeeded.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screens::quick_view {

inline constexpr int kQuickSlots = 40;

struct QuickBar {
    float date = 0;  // date number (1070625)
    float open = 0, high = 0, low = 0, close = 0, change = 0, volume = 0;
};

// The reference bar as the labels show it.
struct ReferenceBar {
    double open = 0, high = 0, low = 0, close = 0, change = 0;
    double previous_close = 0;  // close - change
};

struct QuickView {
    std::string date_text;  // L_date: "107/06/25", "94/12/27"
    bool after_latest = false;
    std::optional<ReferenceBar> reference;
    bool bars_read = false;
    std::array<QuickBar, kQuickSlots + 1> bars{};  // slot 0 unused
    float asked_date = 0;                          // date number of the asked date; 0 when it names none
    float r = 0;                                   // reference close
    float hh = 0, lo = 99999;                      // highest high, lowest low
    std::int32_t V = 0;                            // largest volume
    float k = 0;                                   // price scale, twips per price unit
    float v = 0;                                   // volume scale
    float f = 0;                                   // floor price
    float s = 0;                                   // bar pitch
    float b = 0;                                   // body width

    // Where a price stands on the surface of height H.
    double y(double price, double H) const { return H - (price - f) * k; }
};

// "A70625" -> "107/06/25", "941227" -> "94/12/27".
std::string quick_view_date_text(std::string_view key);

// The day-table code of a stock text, or nothing when it is not three or
// four digits.
std::optional<std::string> quick_view_code(std::string_view stock_text);

// Builds the popup's content for a drawing surface of W x H twips, reading
// user.fan.
QuickView build_quick_view(const std::string& stock_text, const std::string& date_key, double W, double H);

}  // namespace screens::quick_view
