#pragma once
// The content of the alert radar history chart: up to 60 day bars of one
// stock around a focus date, the alerts of table sugest on those days, and
// the scales and grid steps the painting uses. No Qt, no window state.
//
// The bars: up to 30 from the focus date on, and as many earlier ones as
// make 60 (or all there are), in date order from slot 1. Dates are kept as
// date numbers of their screen form (930527, 1070625). Every value is stored
// in single precision, as the chart and its read-outs show them.
//
// A chart with no bar, or whose highest high does not exceed its lowest low,
// has no scale: the window shows it empty. The day table is named only by a
// code of three or four digits (sugest_code) that names an existing table.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/connection.h"

namespace screens::alert_radar {

inline constexpr int kSugestSlots = 60;
// Alerts kept per chart: one a bar at most; further rows are dropped.
inline constexpr int kSugestAlerts = 60;

// Columns of a bar slot.
enum SugestCol { col_change, col_open, col_high, col_low, col_close, col_volume, col_date };
using SugestBar = std::array<float, 7>;

struct SugestAlert {
    long date_number = 0;
    long star = 0;
    std::string msg;
};

struct SugestData {
    // [1..bar_count] hold bars; [0] and the slots after the last bar are zeros.
    std::array<SugestBar, kSugestSlots + 1> bar_data{};
    int bar_count = 0;
    std::vector<SugestAlert> alert_rows;  // in date order, at most kSugestAlerts
    // Extremes as the bars were read; the start values stay when no bar beats them.
    float high = 0, low = 9999, vol_max = 0, vol_min = 99999;
};

// The code of a "code name" text when it is three or four digits; nothing
// for an empty or any other text.
std::optional<std::string> sugest_code(std::string_view stock_text);

// Looks a code up in stkname of user.fan: the stock text the history shows
// ("2330 台積電"), or nothing when the code is not three or four digits or
// stkname does not list it.
std::optional<std::string> listed_stock(db::Connection& user, const std::string& code);

// The date number of a date_key: a leading letter gives the three-digit ROC
// year ("A70625" -> 1070625), a digit key is read as it is ("930527" ->
// 930527); 0 for a key that is not a number.
long date_number_of_key(std::string_view key);

// Reads the bars of day table `code` around `focus_key` from user.fan and
// the stock's alerts on the drawn days from comb.fan. `code` must already be
// a checked code; a missing table throws db::Error.
SugestData load_sugest_data(db::Connection& user, db::Connection& comb, const std::string& code,
                            const std::string& focus_key);

struct SugestScale {
    float range = 0;         // highest high - lowest low
    float price_floor = 0;   // the price at the bottom edge of the price pane
    float y_per_price = 0;   // twips per price unit
    float bar_pitch = 0;     // twips a bar slot
    float body_w = 0;        // candle body width, 0.7 of the pitch
    float vol_per_unit = 0;  // twips per lot in the volume pane; 0 when every volume is 0

    // Heights on a pane of height H.
    double price_y(double price, double H) const { return H - (price - price_floor) * y_per_price; }
    double price_at(double y, double H) const { return (H - y) / y_per_price + price_floor; }
};

// The scales for a price pane of W x H and a volume pane of height qty_h;
// nothing for a chart without bars or without a price range.
std::optional<SugestScale> sugest_scale(const SugestData& d, double W, double H, double qty_h);

// The price grid step for a span of 1.15 R: 0.1 below 2, 0.5 below 5, 1
// below 15, 3 below 25, 5 below 50, 10 below 150, 30 below 300, 50 below
// 600, 100 below 1,500, 200 below 3,000, else 500.
float price_grid_step(float span);
// The grid prices: from Int(floor / G) * G rounded to a whole number, rising
// by G in single arithmetic while they do not exceed floor + 1.1 R.
std::vector<float> price_grid_levels(const SugestScale& s);
// The volume grid step: half the volume spread, whole, cut to its first
// digit (3,750 -> 3,000); 0 when that half is below 1.
long volume_grid_step(float vol_max, float vol_min);

// The bar slot (1..60) under x on the price pane.
int slot_at(double x, float bar_pitch);

// The change read-out: "漲跌: 1.5   5.00%", or "漲跌:  0   0%" when the
// previous close (close - change) is 0.
std::string change_readout(float close, float change);

// The characters of an advice text as printed one a line, a half-width
// full stop shown full-width.
std::vector<std::string> advice_chars(std::string_view msg);

}  // namespace screens::alert_radar
