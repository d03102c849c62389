#include "reports/frame/price_cells.h"

#include "common/format.h"
#include "common/strings.h"

namespace reports {

using namespace palette;

ReportCell close_cell(double close, double base, const std::string& ud) {
    const bool limit_up = ud == "4", limit_down = ud == "5";
    Rgb fore = black;
    if (close > base) fore = limit_up ? white : red;
    else if (close < base) fore = limit_down ? white : green;
    return {common::format_number(close, "###0.00"), fore, limit_up ? red : limit_down ? deep_green : white};
}

ReportCell change_cell(double change, double close, double base) {
    if (close > base) return {"△" + common::format_number(change, "###0.00"), red, white};
    if (close < base) return {"▽" + common::left_chars(common::format_number(-change, "###0.00"), 10), green, white};
    return {"　0.00", black, white};
}

}  // namespace reports
