#pragma once
// The 120 condition items of the compound technical screen and the one
// query they make. Each item is one condition on a stock's screening row of
// a day: its wisescan row joined on the left with its alldata row (stk_ud is
// the only column of alldata among them). Ticked items are ANDed in item
// order, each negated on its own; a row whose compared column is null meets
// neither an item nor its negation (SQL's null logic does exactly that).
// The columns and comparisons are fixed per item; the date and every
// threshold are bound parameters.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/db/value.h"

namespace reports::compound {

inline constexpr int kItems = 120;
inline constexpr int kLimitBoxes = 51;
// The two swing items, whose period box picks the column.
inline constexpr int kSwingUp = 34;
inline constexpr int kSwingDown = 35;

enum class Cond {
    ge,            // column >= T
    le,            // column <= T
    gt0,           // column > 0
    lt0,           // column < 0
    eq,            // column = value
    either,        // column = value or column = value2
    top_high,      // column <= T and column > 0 (the T highest of its history)
    top_low,       // column >= -CInt(T) and column < 0
    ge_ratio,      // column >= T / 100
    le_neg_ratio,  // column <= -(T / 100)
    rank,          // column <= T and column > 0
    qty_ratio,     // in_out_qty >= ma10 * T
    last_buy,      // ma10 > 0 and last_one >= 500 and last_one / ma10 >= 0.07
    last_sell,     // ma10 > 0 and last_one <= -500 and last_one / ma10 <= -0.07
    swing_ge,      // segP_rate >= T
    swing_le,      // segP_rate <= T
};

struct ItemDef {
    const char* caption;
    const char* column;  // empty for the swing items (the period picks it)
    Cond cond;
    const char* value = "";
    const char* value2 = "";
    // Threshold box: comparison label, default text, unit label; no box when
    // the default is empty.
    const char* cmp = "";
    const char* deflt = "";
    const char* unit = "";
};

const ItemDef& item(int n);
inline bool has_limit(int n) { return *item(n).deflt != '\0'; }

// The comparison and unit labels of the condition list's line: empty for
// items without a box and for the swing items, which write their own.
std::string_view item_cmp_label(int n);
std::string_view item_unit_label(int n);

// What the window holds of one item.
struct ItemInput {
    bool ticked = false;
    bool negated = false;
    std::string limit;   // the threshold box's text
    std::string period;  // the period box's text (swing items): "5日", "20日", "60日"
};
using ItemInputs = std::array<ItemInput, kItems>;

// The swing period of a period text: the text without its last character
// as a number; 5, 20 or 60, anything else counts as 5.
int swing_period(std::string_view period_text);

// The first ticked item whose threshold box does not hold a number.
std::optional<int> first_bad_limit(const ItemInputs& items);

struct ScreenQuery {
    std::string sql;
    db::Params params;
};
// The query of the hits of a date: codes and names ("stk_no", "stk_name"),
// by code. The thresholds of ticked items must be numbers (first_bad_limit).
ScreenQuery screen_query(const std::string& date_key, const ItemInputs& items);

// The condition list's line of a ticked item.
std::string condition_line(int n, const ItemInput& in);

}  // namespace reports::compound
