#pragma once
// Texts and colours shared by the market overview screens (closing quotes,
// market information, sector trends, foreign markets, options and futures).
//
// Dates: a screen date is the ROC date as the date buttons show it ("941227",
// "1130304"); its date_key is the six-character key of the tables ("941227",
// "B30304"). A text that is not a valid date in one form is carried over
// unchanged, so an empty date stays empty.
//
// Quote colours: a price above the row's reference price (its previous
// close, close minus change in single precision) is red, one below it green.

#include <optional>
#include <string>
#include <string_view>

#include "ui/types.h"
#include "ui/palette.h"

namespace screens::market {

// The colours of a rise and a fall in the market texts and grids.
inline constexpr ui::Color kUpRed = ui::market::rise;
inline constexpr ui::Color kDownGreen = ui::market::fall_text;

// "1130304" -> "B30304", "930112" -> "930112".
std::string key_of_screen_date(std::string_view screen_date);
// "B30304" -> "1130304", "941227" -> "941227".
std::string screen_date_of_key(std::string_view key);
// The screen date split into year, month and day joined by `sep`: a
// seven-character date as 3 + 2 + 2 characters, any other as 2 + 2 + 2
// ("1130304", "/" -> "113/03/04"; "941227", " / " -> "94 / 12 / 27"). A
// date shorter than six characters is returned as it is.
std::string split_screen_date(std::string_view screen_date, std::string_view sep);

// The previous close of a quote row: close minus change, in single precision.
float reference_price(double close, double change);

// Red above the reference, green below it, nothing at it.
std::optional<ui::Color> price_color(double value, float reference);

// The change as a percentage of the reference, in `pattern`, followed by
// "%" ("##0.00" -> "-1.41%"); nothing when the reference is 0 or below.
std::optional<std::string> change_percent(double change, float reference, std::string_view pattern);

}  // namespace screens::market
