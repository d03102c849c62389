#pragma once
// Stock texts: the form in which a stock travels between lists, grids, the
// shared stock list and the chart: its code first, then blanks, then its name.
// Codes are four digits for shares ("2330") and three for indices and futures
// ("000" the listed-market index); a receiver takes the code from the first four
// characters (characters, not bytes), trimmed.

#include <string>
#include <string_view>

namespace common {

// The market's reference stock: its day table is the trading calendar every
// window offers, and its newest row is the newest trading day of the data.
inline constexpr char kReferenceStock[] = "2330";

// Code, two blanks, name: stock_text("2330", "台積電") == "2330  台積電".
std::string stock_text(std::string_view code, std::string_view name);

// The first four characters, trimmed: "000  加權指數" -> "000", "2330 台積電" -> "2330".
std::string stock_code_of(std::string_view text);

// The characters after the first four, trimmed: "000  加權指數" -> "加權指數".
std::string stock_name_of(std::string_view text);

}  // namespace common
