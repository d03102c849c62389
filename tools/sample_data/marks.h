#pragma once
// The technical values, screening marks and event marks of a share's days, as
// the downloaded marks tables and the screening-flag table carry them. They
// are computed from the simulated series with the usual textbook formulas
// (KD 9-3-3, MACD 12-26-9, RSI 6, W%R 9, averages of 5, 10, 20 and 60 days),
// so that a list of a day shows shares that really meet its condition.

#include <cstdint>
#include <string>
#include <vector>

#include "sample_data/events.h"
#include "sample_data/fundamentals.h"
#include "sample_data/market.h"

namespace sample {

struct DayMarks {
    // indicator values
    double k = 50, d = 50, k0 = 50, d0 = 50, k15 = 50, k30 = 50, k60 = 50;
    double kw = 50, dw = 50;
    double df = 0, df0 = 0, md = 0, md0 = 0, dsm = 0, dsm0 = 0;
    double rsi = 50, wr = 50, bias = 0;
    double ma5 = 0, ma10 = 0, ma20 = 0, ma60 = 0;   // closes, NT$
    double vol_ma10 = 0;                            // lots
    double hi60 = 0, lo60 = 0, hi20 = 0, lo20 = 0;  // NT$, before the day
    // marks ("" when none)
    std::string kd_mark, kdw_mark, macd_mark, ma_cross_mark, bias_mark;
    std::string ts, ch, ts_big, ch_big, f_total_mark, tsch_mark;
    std::string big_qty_mark, small_qty_mark, withqty_mark, baln_mark;
    std::string min_mark, allma1_mark, allma2_mark, brk_mark, brk_flat, cross_mark, t_mark;
    std::string jump_mark, pres_mark, tail, opn, fbs_mark, in_out_diff, in_out_mark, ma_twist;
    std::string abs_f, abs_t, abs_s, abs_b, abs_m;
    std::string f_chip, t_chip, s_chip, wise_choice;
    std::string div_mark, div_date, stop_mark, comsale_mark, stk_meet;
    double tsch_rate = 0, hus = 0, ju_spc = 0, jd_spc = 0, last_one = 0, cycle_rate = 0, fbs = 0;
    double comsale = 0, in_out_qty = 0, bs_rate = 0, seg5 = 0, seg20 = 0, seg60 = 0;
    // consecutive days of net buying / selling: foreign, trust, dealer, big orders, main force
    int buy_days[5] = {0, 0, 0, 0, 0};
    int sale_days[5] = {0, 0, 0, 0, 0};
    // fundamentals known on the day
    double pe = 0, eps = 0, book_value = 0, gross_margin = 0, rate_mon = 0, rate_year = 0;
    int mon_rank = 0, margin_rank = 0;
    // ranks of the day among all shares (0 = not among the first 20)
    int qty_arg = 0, amt_arg = 0, fb_arg = 0, fs_arg = 0, tb_arg = 0, ts_arg = 0, sb_arg = 0, ss_arg = 0, mb_arg = 0,
        ms_arg = 0, f3b_arg = 0, f3s_arg = 0, tsu_arg = 0, tsd_arg = 0, chu_arg = 0, chd_arg = 0;
};

// The recomputation's KD mark of a day at its default levels 78 and 25, from
// the day's K and D, the day before's (k0, d0) and the K of two days before:
// the crossings "B" and "T" (K on the crossing side of D, the gap at most 5
// and closing), then the turns "H" and "L", a later one replacing; "" none.
// K and D as written, to two decimals.
std::string kd_mark(double k, double d, double k0, double d0, double k2);

// Main-force net buying of a day (big orders and foreign investors together).
double main_force(const Chips& c);

std::vector<DayMarks> compute_marks(const Series& share, const Fundamentals& f, const Events& e, const Market& m,
                                    std::uint64_t seed);

// The ranks of a share's day among all shares, in the order of kRankColumns.
struct DayRanks {
    std::uint8_t rank[16] = {};
};
inline constexpr int DayMarks::*kRankColumns[16] = {
    &DayMarks::qty_arg, &DayMarks::amt_arg, &DayMarks::fb_arg,  &DayMarks::fs_arg,
    &DayMarks::tb_arg,  &DayMarks::ts_arg,  &DayMarks::sb_arg,  &DayMarks::ss_arg,
    &DayMarks::mb_arg,  &DayMarks::ms_arg,  &DayMarks::f3b_arg, &DayMarks::f3s_arg,
    &DayMarks::tsu_arg, &DayMarks::tsd_arg, &DayMarks::chu_arg, &DayMarks::chd_arg};
// The ranks of every share's days: [share * days + day], the share as in m.shares.
std::vector<DayRanks> compute_ranks(const Market& m);
// Fills the rank columns of a share's days from its ranks.
void apply_ranks(std::vector<DayMarks>& marks, const DayRanks* ranks);

}  // namespace sample
