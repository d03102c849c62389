#pragma once
// A small market for the solver's tests. The latest trading day is A70625;
// the facts of single days are tested on A30625 (under the 7 % limit band),
// the day after A30624.
//
//   1101 台水泥  listed  capital 35, P/E 15 today; revenue 12.49999 (10705);
//                rates +15.5 / -15.2 %, revenue rank +3, margin rank -2,
//                gross margin 5.5 %, EPS 2.35. A30624 white 49.5 -> 50;
//                A30625 o 50.5 h 53.4 l 50 c 53 (+3), 2,001 lots, margin
//                1,300 -> 800, short 50 -> 100, foreign +500, trusts -300;
//                last trade 12 lots; 18 earlier highs up to 53.4.
//   1102 亞洲水泥 listed  capital 38, P/E 12 today (15 on an earlier day);
//                revenue 12.5; rates +16 / -16 %, revenue rank -2, gross
//                margin -5.5 %, EPS -2.35. A30624 white 198 -> 200;
//                A30625 black o 195 h 199 l 186.5 c 190 (-10), 2,000 lots.
//   1216 統一    OTC     capital 35.5; revenue 13.5 (12 in 10704); rate
//                +14.99 %, gross margin -5 %, EPS 2.4. A30624 c 30 h 31;
//                A30625 pure white 31.5 -> 32.1 closed at limit-up ("4"),
//                499 lots, the high first reached at 10:05.
//   0050 基金    listed  EPS 2.0; A30624 black o 81 h 81.5 l 79 c 80 (0);
//                no bar on A30625.
//   9999 停牌    market 0: never a candidate.

#include <string>
#include <vector>

#include "support/data_folder.h"

namespace solver_test {

inline constexpr const char* kLatest = "A70625";
inline constexpr const char* kDay = "A30625";
inline constexpr const char* kDayBefore = "A30624";

inline void build_market(test_support::DataFolder& f) {
    using test_support::day_bar;
    f.add_stock("1101", "台水泥", 1);
    f.add_stock("1102", "亞洲水泥", 1);
    f.add_stock("1216", "統一", 2);
    f.add_stock("0050", "基金", 1);
    f.add_stock("9999", "停牌", 0);
    f.add_day_bars("2330", {{"A70622", 200, 201, 199, 200, 1000}, {"A70625 ", 200, 201, 199, 200, 1000}});

    f.insert_rows(db::Database::comb, "profile", {"stk_no", "fd1"}, {{"1101", 35.0}, {"1102", 38.0}, {"1216", 35.5}});
    f.insert_rows(db::Database::comb, "report1", {"stk_no", "rep_kind", "stk_ym", "incm_this"},
                  {{"1101", "M", "10705", 1249999.0},
                   {"1102", "M", "10705", 1250000.0},
                   {"1216", "M", "10705", 1350000.0},
                   {"1216", "M", "10704", 1200000.0}});
    f.insert_rows(
        db::Database::comb, "wisescan",
        {"stk_no", "stk_date", "rate_mon", "rate_year", "mon_self_arg", "mao_self_arg", "mao_rate", "stk_ern"},
        {{"1101", kLatest, 15.5, -15.2, 3, -2, 5.5, 2.35},
         {"1102", kLatest, 16.0, -16.0, -2, 0, -5.5, -2.35},
         {"1216", kLatest, 14.99, 0.0, 0, 0, -5.0, 2.4},
         {"0050", kLatest, 0.0, 0.0, 0, 0, 0.0, 2.0}});

    const db::Fields none;
    f.add_alldata("1101", {{kLatest, 53, 54, 52, 53, 900, 0, {{"stk_brate", 15.0}}},
                           {kDayBefore, 49.5, 51, 49, 50, 1000, 0.5},
                           {kDay,
                            50.5,
                            53.4,
                            50,
                            53,
                            2001,
                            3,
                            {{"stk_ud", ""},
                             {"ts_today_qty", 800.0},
                             {"ts_last_qty", 1300.0},
                             {"ch_today_qty", 100.0},
                             {"ch_last_qty", 50.0},
                             {"f_diff", 500.0},
                             {"t_diff", -300.0},
                             {"s_diff", 0.0}}}});
    std::vector<day_bar> earlier;
    for (const std::string& key : test_support::weekday_keys({2014, 5, 26}, 18))
        earlier.push_back({key, 50, key == "A30530" ? 53.4 : 52, 49, 50, 800});
    f.add_alldata("1101", earlier);
    f.add_alldata("1102", {{kLatest, 100, 101, 99, 100, 900, 0, {{"stk_brate", 12.0}}},
                           {"A70601", 100, 101, 99, 100, 900, 0, {{"stk_brate", 15.0}}},
                           {kDayBefore, 198, 205, 198, 200, 1000, 2},
                           {kDay,
                            195,
                            199,
                            186.5,
                            190,
                            2000,
                            -10,
                            {{"stk_ud", ""},
                             {"ts_today_qty", 1000.0},
                             {"ts_last_qty", 500.0},
                             {"ch_today_qty", 0.0},
                             {"ch_last_qty", 0.0},
                             {"f_diff", 0.0},
                             {"t_diff", 0.0},
                             {"s_diff", 0.0}}}});
    f.add_alldata(
        "1216", {{kDayBefore, 30, 31, 29.5, 30, 1000, 0}, {kDay, 31.5, 32.1, 31.5, 32.1, 499, 2.1, {{"stk_ud", "4"}}}});
    f.add_alldata("0050", {{kDayBefore, 81, 81.5, 79, 80, 300, 0}});

    f.add_min_bars("1101", {{kDay, "1320", 53, 53, 53, 53, 40}, {kDay, "1325", 53, 53, 53, 53, 12}});
    f.add_min_bars("1216", {{kDay, "0900", 31.5, 31.8, 31.5, 31.8, 100},
                            {kDay, "0925", 31.8, 32.0, 31.8, 32.0, 50},
                            {kDay, "1005", 32.0, 32.1, 32.0, 32.1, 200}});
}

}  // namespace solver_test
