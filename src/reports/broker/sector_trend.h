#pragma once
// The sector trend work tables without windows: up to 100 day bars of one
// index (row 100 the newest, row 0 never loaded) and the K, D, MACD and
// parabolic SAR rows computed from them. Rows not computed carry marks:
// -1 in K, D and SAR, -999 in DIF and MACD.

#include <array>
#include <string>
#include <string_view>

#include "data/db/connection.h"

namespace reports::broker {

inline constexpr float kNoKd = -1;
inline constexpr float kNoMacd = -999;

struct ClsIndex {
    const char* code;
    const char* name;
};
// The 20 indices in list order, and the five pages of four slots.
extern const std::array<ClsIndex, 20> kClsIndices;
extern const std::array<std::array<int, 4>, 5> kClsPages;

enum ClsCol { col_qty = 0, col_o, col_h, col_l, col_c, col_diff };

struct ClsTables {
    std::array<std::array<float, 6>, 101> bars{};
    std::array<std::array<float, 2>, 101> kd{};    // K, D
    std::array<std::array<float, 2>, 101> macd{};  // DIF, MACD
    std::array<std::array<float, 2>, 102> sar{};   // rising, falling
};

// The newest trading day (db::newest_day_table_date); empty without rows.
std::string read_cls_date(db::Connection& user);
// Loads the index's rows up to `date` into the bars, newest in row 100; the
// rows not reached are cleared to 0. No table: every row 0.
void load_stk_bars(ClsTables& t, db::Connection& user, std::string_view code, const std::string& date);

void calc_kd(ClsTables& t);
void calc_macd(ClsTables& t);
void calc_sar(ClsTables& t);

// Grid step of the price pane for a base price.
double cls_grid_step(double base);

}  // namespace reports::broker
