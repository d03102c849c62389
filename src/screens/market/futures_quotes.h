#pragma once
// The contract labels and months of the index-futures grid.
//
// fex_ym holds the contract month as the ROC year in two characters and the
// month in two ("9403"); from ROC year 100 on the year is written as a
// date_key writes it ("A403" is 104/03). A contract month written as the AD
// year and month ("202507") is read as such.

#include <optional>
#include <string>
#include <string_view>

#include "ui/types.h"

namespace screens::market {

// "9403" -> "2005 / 03", "A403" -> "2015 / 03", "202507" -> "2025 / 07"; a
// text that names no month is shown as it stands.
std::string futures_month_text(std::string_view fex_ym);

struct FuturesLabel {
    std::string text;  // the grid's first cell
    ui::Color back;    // its background (white text)
};
// The label of a contract: "　2" "03" " 台指期" "3月" for TX 9403 (the month
// is the last two characters of fex_ym); GB and CP
// carry five hyphens in place of the digit and the month; any other kind
// its code, on red.
FuturesLabel futures_label(std::string_view fex_kind, std::string_view fex_ym);

}  // namespace screens::market
