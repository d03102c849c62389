#pragma once
// The closing quotes of one trading day: the 28 cells of a stock's row, its
// limit prices and the industry groups the window's group buttons jump to.
//
// A row's reference price is its previous close (close minus change). The
// limit prices come from the market's price-limit rule of the day
// (common/price_limits.h); index rows (codes not above "0999") and rows
// without a close have none. A price is compared with a limit price in whole
// cents, so 59.9 read back as 59.899998 still matches.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/price_limits.h"
#include "screens/market/market_grid.h"

namespace db {
class Connection;
class Rows;
}  // namespace db

namespace screens::market {

inline constexpr int kFinalCols = 28;
inline constexpr int kGroupButtons = 38;

// The 38 group buttons: caption and group number, by button index.
struct SectorGroup {
    const char* caption;
    std::int16_t sector_no;
};
extern const std::array<SectorGroup, kGroupButtons> kSectorGroups;

// The group of a stock code: the number its first two characters form
// ("2330" -> 23, "0050" -> 0).
int group_of(std::string_view code);
// The button whose group a row of this group and market (stkname.market, 2
// for the OTC market) starts: the first button of the group, except that
// OTC stocks of group 99 go to "櫃其他". -1 when no button has the group.
int jump_button(int group, int market);

// The limit-up and limit-down prices of a row, or nothing for an index row
// or a row whose close is 0.
std::optional<common::LimitPrices> row_limits(std::string_view code, double close, float reference,
                                              std::string_view date_key);

using FinalRow = std::array<CellLook, kFinalCols>;

// The alldata rows of a day joined with their stkname row (stk_name and
// market; null without one), in code order. Throws db::Error.
db::Rows query_final_day(db::Connection& c, const std::string& date_key);

// The cells of the current row of a query over alldata joined with stkname
// (columns by their names; stk_name may be missing or null). Empty numeric
// values show as empty cells and count as 0.
FinalRow final_row(const db::Rows& r, std::string_view date_key);

// Column headers and widths.
extern const std::array<GridColumn, kFinalCols> kFinalColumns;

}  // namespace screens::market
