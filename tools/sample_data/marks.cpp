#include "sample_data/marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "sample_data/rng.h"

namespace sample {

namespace {

double nt(Cents c) { return static_cast<double>(c) / 100.0; }
double r2(double v) { return std::round(v * 100) / 100; }
double clamp100(double v) { return std::max(0.0, std::min(100.0, v)); }

// The level of a value within its range over a window: "H" near the top, "L" near the bottom.
std::string level_mark(const std::vector<double>& v, int t, int window) {
    if (t < 20) return "";
    double lo = v[t], hi = v[t];
    for (int i = std::max(0, t - window + 1); i <= t; ++i) {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
    }
    if (hi - lo <= 0) return "";
    if (v[t] >= lo + 0.95 * (hi - lo)) return "H";
    if (v[t] <= lo + 0.05 * (hi - lo)) return "L";
    return "";
}

std::string absolute(double buy, double sale) {
    if (buy >= 10 && sale <= buy * 0.1) return "B";
    if (sale >= 10 && buy <= sale * 0.1) return "S";
    return "";
}

std::string chip_state(int buy_days, const std::string& abs) {
    const bool entering = buy_days >= 3, absolute_buy = abs == "B";
    if (entering && absolute_buy) return "3";
    if (absolute_buy) return "2";
    if (entering) return "1";
    return "";
}

}  // namespace

std::string kd_mark(double k, double d, double k0, double d0, double k2) {
    constexpr double kHigh = 78, kLow = 25;
    const double gap = std::fabs(k - d), gap_before = std::fabs(k0 - d0);
    const bool closing = gap <= 5 && gap < gap_before;
    const bool turned = std::fabs(k - k0) < 1 || (k0 - k) * (k2 - k0) < 0;
    std::string mark;
    if (k <= kLow && k > d && closing) mark = "B";
    if (k >= kHigh && k < d && closing) mark = "T";
    if (k >= kHigh && turned) mark = "H";
    if (k <= kLow && turned) mark = "L";
    return mark;
}

double main_force(const Chips& c) { return (c.b_buy - c.b_sale) + c.f_diff(); }

std::vector<DayMarks> compute_marks(const Series& s, const Fundamentals& f, const Events& e, const Market& m,
                                    std::uint64_t seed) {
    const int n = static_cast<int>(s.bars.size());
    Rng rng(seed, "marks/" + s.inst->code);
    std::vector<DayMarks> out(n);
    std::vector<double> c(n), ts(n), ch(n), ftot(n);
    for (int t = 0; t < n; ++t) {
        c[t] = nt(s.bars[t].c);
        ts[t] = s.chips[t].ts_today;
        ch[t] = s.chips[t].ch_today;
        ftot[t] = s.chips[t].f_total;
    }
    auto avg = [&](int t, int len) {
        const int from = std::max(0, t - len + 1);
        double sum = 0;
        for (int i = from; i <= t; ++i) sum += c[i];
        return sum / (t - from + 1);
    };
    auto vol_avg = [&](int t, int len) {  // the `len` days before t
        const int from = std::max(0, t - len);
        if (from >= t) return s.bars[t].qty;
        double sum = 0;
        for (int i = from; i < t; ++i) sum += s.bars[i].qty;
        return sum / (t - from);
    };

    double k = 50, d = 50, ema12 = c[0], ema26 = c[0], sig = 0, gain = 0, loss = 0;
    double dif_prev = 0, dif_prev2 = 0;
    // weekly KD: the finished weeks' highs, lows, closes and the K/D at the last finished week
    std::vector<double> wh, wl;
    double kw_done = 50, dw_done = 50, cur_wh = 0, cur_wl = 0;
    int cur_week = -1;
    std::vector<std::pair<double, double>> up_gaps, down_gaps;  // (lower, upper) edges, day
    std::vector<int> up_gap_day, down_gap_day;
    double io5_prev = 0;
    int buy_run[5] = {0, 0, 0, 0, 0}, sale_run[5] = {0, 0, 0, 0, 0};

    for (int t = 0; t < n; ++t) {
        DayMarks& x = out[t];
        const Bar& b = s.bars[t];
        const Chips& cp = s.chips[t];
        const double o = nt(b.o), h = nt(b.h), l = nt(b.l), ref = nt(b.ref);
        const double r = ref > 0 ? c[t] / ref - 1 : 0;

        // Averages.
        x.ma5 = avg(t, 5);
        x.ma10 = avg(t, 10);
        x.ma20 = avg(t, 20);
        x.ma60 = avg(t, 60);
        x.vol_ma10 = std::round(vol_avg(t + 1, 10));
        const double prev_vol = vol_avg(t, 10);
        double h9 = h, l9 = l;
        for (int i = std::max(0, t - 8); i <= t; ++i) {
            h9 = std::max(h9, nt(s.bars[i].h));
            l9 = std::min(l9, nt(s.bars[i].l));
        }
        x.hi60 = x.lo60 = x.hi20 = x.lo20 = c[t];
        if (t > 0) {
            x.hi60 = x.hi20 = 0;
            x.lo60 = x.lo20 = 1e18;
            for (int i = std::max(0, t - 60); i < t; ++i) {
                x.hi60 = std::max(x.hi60, nt(s.bars[i].h));
                x.lo60 = std::min(x.lo60, nt(s.bars[i].l));
                if (i >= t - 20) {
                    x.hi20 = std::max(x.hi20, nt(s.bars[i].h));
                    x.lo20 = std::min(x.lo20, nt(s.bars[i].l));
                }
            }
        }

        // KD 9-3-3.
        const double rsv = h9 > l9 ? (c[t] - l9) / (h9 - l9) * 100 : 50;
        x.k0 = k;
        x.d0 = d;
        k = k * 2 / 3 + rsv / 3;
        d = d * 2 / 3 + k / 3;
        x.k = r2(k);
        x.d = r2(d);
        x.k0 = r2(x.k0);
        x.d0 = r2(x.d0);
        // The recomputation's KD marks at its default levels 78 and 25: the
        // crossings "B" and "T" (K on the crossing side of D, the gap at most
        // 5 and closing), then the turns "H" and "L", a later one replacing.
        if (t > 0) x.kd_mark = kd_mark(x.k, x.d, x.k0, x.d0, t > 1 ? out[t - 1].k0 : x.k0);
        x.k60 = r2(clamp100(x.k + rng.normal(0, 12)));
        x.k30 = r2(clamp100(x.k60 + rng.normal(0, 8)));
        x.k15 = r2(clamp100(x.k30 + rng.normal(0, 8)));
        if (x.k60 > 80 && rng.chance(0.25)) x.min_mark = "T";
        else if (x.k60 < 20 && rng.chance(0.25)) x.min_mark = "B";

        // Weekly KD over the week so far.
        const int week = common::day_serial(m.days[t]) - (common::weekday(m.days[t]) - 1);
        if (week != cur_week) {
            if (cur_week >= 0 && t > 0) {
                wh.push_back(cur_wh);
                wl.push_back(cur_wl);
                kw_done = out[t - 1].kw;
                dw_done = out[t - 1].dw;
            }
            cur_week = week;
            cur_wh = h;
            cur_wl = l;
        }
        cur_wh = std::max(cur_wh, h);
        cur_wl = std::min(cur_wl, l);
        {
            double hh = cur_wh, ll = cur_wl;
            for (int i = std::max(0, static_cast<int>(wh.size()) - 8); i < static_cast<int>(wh.size()); ++i) {
                hh = std::max(hh, wh[i]);
                ll = std::min(ll, wl[i]);
            }
            const double wrsv = hh > ll ? (c[t] - ll) / (hh - ll) * 100 : 50;
            x.kw = kw_done * 2 / 3 + wrsv / 3;
            x.dw = dw_done * 2 / 3 + x.kw / 3;
            const double gap_now = std::fabs(x.kw - x.dw);
            const double gap_before = t > 0 ? std::fabs(out[t - 1].kw - out[t - 1].dw) : 100;
            if (gap_now < 5 && gap_now < gap_before) x.kdw_mark = "X";
        }

        // MACD 12-26-9.
        ema12 += (c[t] - ema12) * 2 / 13;
        ema26 += (c[t] - ema26) * 2 / 27;
        const double dif = ema12 - ema26;
        x.df0 = t > 0 ? out[t - 1].df : 0;
        x.md0 = t > 0 ? out[t - 1].md : 0;
        x.dsm0 = t > 0 ? out[t - 1].dsm : 0;
        sig += (dif - sig) * 2 / 10;
        x.df = std::round(dif * 1000) / 1000;
        x.md = std::round(sig * 1000) / 1000;
        x.dsm = std::round((dif - sig) * 1000) / 1000;
        if (t > 1) {
            if (x.dsm0 <= 0 && x.dsm > 0) x.macd_mark = "R";
            else if (x.dsm0 >= 0 && x.dsm < 0) x.macd_mark = "B";
            else if ((dif - dif_prev) * (dif_prev - dif_prev2) < 0) x.macd_mark = "C";
        }
        dif_prev2 = dif_prev;
        dif_prev = dif;

        // RSI 6 and W%R 9.
        if (t > 0) {
            const double ch1 = c[t] - c[t - 1];
            gain += (std::max(ch1, 0.0) - gain) / 6;
            loss += (std::max(-ch1, 0.0) - loss) / 6;
        }
        x.rsi = gain + loss > 0 ? r2(gain / (gain + loss) * 100) : 50;
        x.wr = h9 > l9 ? r2((h9 - c[t]) / (h9 - l9) * 100) : 50;

        // Averages: crossing, bias, position, direction.
        if (t > 0) {
            const DayMarks& p = out[t - 1];
            if (p.ma5 <= p.ma20 && x.ma5 > x.ma20) x.ma_cross_mark = "G";
            else if (p.ma5 >= p.ma20 && x.ma5 < x.ma20) x.ma_cross_mark = "D";
            if (x.ma5 > p.ma5 && x.ma10 > p.ma10 && x.ma20 > p.ma20 && x.ma60 > p.ma60) x.allma2_mark = "U";
            else if (x.ma5 < p.ma5 && x.ma10 < p.ma10 && x.ma20 < p.ma20 && x.ma60 < p.ma60) x.allma2_mark = "D";
        }
        x.bias = r2((c[t] - x.ma10) / x.ma10 * 100);
        if (x.bias > 7) x.bias_mark = "+";
        else if (x.bias < -7) x.bias_mark = "-";
        if (c[t] > x.ma5 && c[t] > x.ma10 && c[t] > x.ma20 && c[t] > x.ma60) x.allma1_mark = "U";
        else if (c[t] < x.ma5 && c[t] < x.ma10 && c[t] < x.ma20 && c[t] < x.ma60) x.allma1_mark = "D";
        const double top = std::max({x.ma5, x.ma10, x.ma20}), bottom = std::min({x.ma5, x.ma10, x.ma20});
        if (t >= 20 && top / bottom - 1 < 0.01) x.ma_twist = "Y";

        // Margin, short, foreign holding.
        x.ts = level_mark(ts, t, 101);
        x.ch = level_mark(ch, t, 101);
        x.f_total_mark = level_mark(ftot, t, 101);
        if (cp.ts_last > 50) {
            const double g = (cp.ts_today - cp.ts_last) / cp.ts_last;
            if (g > 0.08) x.ts_big = "U";
            else if (g < -0.08) x.ts_big = "D";
        }
        if (cp.ch_last > 20) {
            const double g = (cp.ch_today - cp.ch_last) / cp.ch_last;
            if (g > 0.15) x.ch_big = "U";
            else if (g < -0.15) x.ch_big = "D";
        }
        x.tsch_rate = cp.ts_today > 0 ? std::round(cp.ch_today / cp.ts_today * 10000) / 10000 : 0;
        if (x.tsch_rate > 0.3) x.tsch_mark = "H";

        // Volume.
        if (t >= 10) {
            if (b.qty > 2.5 * prev_vol) x.big_qty_mark = "Y";
            else if (b.qty < 0.4 * prev_vol) x.small_qty_mark = "Y";
            if (r > 0.03 && b.qty > 1.5 * prev_vol) x.withqty_mark = "U";
            else if (r < -0.03 && b.qty > 1.5 * prev_vol) x.withqty_mark = "D";
        }
        if (b.qty > 0 && cp.day_trade / b.qty > 0.35) x.baln_mark = "Y";
        for (int i = std::max(0, t - 20); i < t; ++i) {
            if (c[i] > c[t] * 1.05) x.hus += s.bars[i].qty;
        }
        x.cycle_rate = s.outstanding > 0 ? std::round(b.qty / s.outstanding * 1e6) / 1e4 : 0;

        // Price patterns.
        if (t >= 20) {
            if (h > x.hi60) x.brk_mark = "H";
            else if (l < x.lo60) x.brk_mark = "L";
            if ((x.hi20 - x.lo20) / x.lo20 < 0.08) {
                if (c[t] > x.hi20) x.brk_flat = "U";
                else if (c[t] < x.lo20) x.brk_flat = "D";
            }
            if (c[t] >= x.hi60 * 0.97 && c[t] < x.hi60) x.pres_mark = "T";
            else if (c[t] <= x.lo60 * 1.03 && c[t] > x.lo60) x.pres_mark = "B";
        }
        const double tick = nt(tick_of(b.c));
        if (std::fabs(c[t] - o) <= std::max(tick, c[t] * 0.001) && h > l) x.cross_mark = "Y";
        if (h - std::max(o, c[t]) <= tick && std::min(o, c[t]) - l >= c[t] * 0.02) x.t_mark = "T";
        else if (std::min(o, c[t]) - l <= tick && h - std::max(o, c[t]) >= c[t] * 0.02) x.t_mark = "L";
        if (t > 0) {
            const double ph = nt(s.bars[t - 1].h), pl = nt(s.bars[t - 1].l);
            if (l > ph) {
                x.jump_mark = "U";
                up_gaps.push_back({ph, l});
                up_gap_day.push_back(t);
            } else if (h < pl) {
                x.jump_mark = "D";
                down_gaps.push_back({h, pl});
                down_gap_day.push_back(t);
            }
        }
        for (std::size_t i = 0; i < up_gaps.size();) {
            if (l <= up_gaps[i].first || up_gap_day[i] < t - 60) {
                up_gaps.erase(up_gaps.begin() + i);
                up_gap_day.erase(up_gap_day.begin() + i);
            } else {
                ++i;
            }
        }
        for (std::size_t i = 0; i < down_gaps.size();) {
            if (h >= down_gaps[i].second || down_gap_day[i] < t - 60) {
                down_gaps.erase(down_gaps.begin() + i);
                down_gap_day.erase(down_gap_day.begin() + i);
            } else {
                ++i;
            }
        }
        x.ju_spc = static_cast<double>(up_gaps.size());
        x.jd_spc = static_cast<double>(down_gaps.size());
        if (b.c == b.h && b.c > b.o && r > 0.01) x.tail = "U";
        else if (b.c == b.l && b.c < b.o && r < -0.01) x.tail = "D";
        if (o >= ref * 1.02) x.opn = "U";
        else if (o <= ref * 0.98) x.opn = "D";
        if (rng.chance(0.05)) x.last_one = (rng.chance(0.5) ? 1 : -1) * rng.range(20, 300);
        if (t == n - 1 && s.last_order != 0) x.last_one = s.last_order;
        x.seg5 = t >= 5 ? r2((c[t] / c[t - 5] - 1) * 100) : 0;
        x.seg20 = t >= 20 ? r2((c[t] / c[t - 20] - 1) * 100) : 0;
        x.seg60 = t >= 60 ? r2((c[t] / c[t - 60] - 1) * 100) : 0;

        // Institutions and order flow.
        const double diffs[5] = {cp.f_diff(), cp.t_diff(), cp.s_diff(), cp.b_buy - cp.b_sale, main_force(cp)};
        for (int g = 0; g < 5; ++g) {
            buy_run[g] = diffs[g] > 0 ? buy_run[g] + 1 : 0;
            sale_run[g] = diffs[g] < 0 ? sale_run[g] + 1 : 0;
            x.buy_days[g] = buy_run[g];
            x.sale_days[g] = sale_run[g];
        }
        x.fbs = diffs[0] + diffs[1] + diffs[2];
        if (diffs[0] > 0 && diffs[1] > 0 && diffs[2] > 0) x.fbs_mark = "B";
        else if (diffs[0] < 0 && diffs[1] < 0 && diffs[2] < 0) x.fbs_mark = "S";
        x.abs_f = absolute(cp.f_buy, cp.f_sale);
        x.abs_t = absolute(cp.t_buy, cp.t_sale);
        x.abs_s = absolute(cp.s_buy, cp.s_sale);
        x.abs_b = absolute(cp.b_buy, cp.b_sale);
        if (diffs[4] > 0.15 * b.qty) x.abs_m = "B";
        else if (diffs[4] < -0.15 * b.qty) x.abs_m = "S";
        x.f_chip = chip_state(x.buy_days[0], x.abs_f);
        x.t_chip = chip_state(x.buy_days[1], x.abs_t);
        x.s_chip = chip_state(x.buy_days[2], x.abs_s);
        if ((!x.f_chip.empty()) + (!x.t_chip.empty()) + (!x.s_chip.empty()) >= 2) x.wise_choice = "Y";
        x.bs_rate = b.qty > 0 ? r2((cp.b_buy - cp.b_sale) / b.qty * 100) : 0;
        x.in_out_qty = cp.out_qty - cp.in_qty;
        if (b.qty > 0 && cp.out_qty / b.qty > 0.65) x.in_out_mark = "U";
        else if (b.qty > 0 && cp.out_qty / b.qty < 0.35) x.in_out_mark = "D";
        double io5 = 0;
        for (int i = std::max(0, t - 4); i <= t; ++i) io5 += s.chips[i].out_qty - s.chips[i].in_qty;
        if (t >= 5 && io5 > 0 && io5_prev <= 0) x.in_out_diff = "U";
        else if (t >= 5 && io5 < 0 && io5_prev >= 0) x.in_out_diff = "D";
        io5_prev = io5;

        // Fundamentals known on the day.
        x.eps = r2(f.trailing_eps(t));
        x.pe = x.eps > 0 ? r2(c[t] / x.eps) : 0;
        if (const QuarterReport* q = f.quarter_known(t)) {
            x.book_value = q->book_value;
            x.gross_margin = q->gross_margin;
            x.margin_rank = q->margin_rank;
        }
        if (const MonthRevenue* mr = f.month_known(t)) {
            x.rate_mon = mr->rate_mon;
            x.rate_year = mr->rate_year;
            x.mon_rank = mr->rank;
        }

        // Corporate events around the day.
        const int today = common::day_serial(m.days[t]);
        for (const DivRow& dv : e.div) {
            const int ds = common::day_serial(dv.date);
            if (dv.ex_day() && today >= ds - 10 && today <= ds) {
                x.div_mark = "Y";
                x.div_date = common::date_key(dv.date);
            }
            if (!dv.stop_ch.empty() && today >= ds && today <= ds + 12) x.stop_mark = "Y";
        }
        for (const Transfer& tr : e.transfers) {
            const int ds = common::day_serial(tr.date);
            if (today >= ds && today <= ds + 3) {
                x.comsale_mark = "Y";
                x.comsale = tr.lots;
            }
        }
        for (const Meeting& mt : e.meetings) {
            const int ds = common::day_serial(mt.date);
            if (today <= ds && today >= ds - 30) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d/%02d", mt.date.month, mt.date.day);
                x.stk_meet = buf;
                x.stk_meet += mt.kind;
            }
        }
    }
    return out;
}

std::vector<DayRanks> compute_ranks(const Market& m) {
    const int n = m.day_count();
    const int shares = static_cast<int>(m.shares.size());
    std::vector<DayRanks> ranks(static_cast<std::size_t>(shares) * static_cast<std::size_t>(n));
    std::vector<std::pair<double, int>> v;
    // Ranks 1..20 of the shares with the largest (or, for a selling rank, the most
    // negative) value of the day; a share outside the first 20, or with nothing
    // to rank, keeps 0.
    auto rank = [&](int t, const std::function<double(int)>& value, bool largest, int DayMarks::*col) {
        v.clear();
        for (int i = 0; i < shares; ++i) {
            const double x = value(i);
            if (largest ? x > 0 : x < 0) v.emplace_back(x, i);
        }
        std::stable_sort(v.begin(), v.end(),
                         [&](auto& a, auto& b) { return largest ? a.first > b.first : a.first < b.first; });
        const auto column = static_cast<std::size_t>(std::find(std::begin(kRankColumns), std::end(kRankColumns), col) -
                                                     std::begin(kRankColumns));
        for (std::size_t k = 0; k < v.size() && k < 20; ++k)
            ranks[static_cast<std::size_t>(v[k].second) * static_cast<std::size_t>(n) + static_cast<std::size_t>(t)]
                .rank[column] = static_cast<std::uint8_t>(k + 1);
    };
    for (int t = 0; t < n; ++t) {
        auto chip = [&](int i) -> const Chips& { return m.shares[i].chips[t]; };
        rank(
            t, [&](int i) { return m.shares[i].bars[t].qty; }, true, &DayMarks::qty_arg);
        rank(
            t, [&](int i) { return m.shares[i].bars[t].amt; }, true, &DayMarks::amt_arg);
        rank(
            t, [&](int i) { return chip(i).f_diff(); }, true, &DayMarks::fb_arg);
        rank(
            t, [&](int i) { return chip(i).f_diff(); }, false, &DayMarks::fs_arg);
        rank(
            t, [&](int i) { return chip(i).t_diff(); }, true, &DayMarks::tb_arg);
        rank(
            t, [&](int i) { return chip(i).t_diff(); }, false, &DayMarks::ts_arg);
        rank(
            t, [&](int i) { return chip(i).s_diff(); }, true, &DayMarks::sb_arg);
        rank(
            t, [&](int i) { return chip(i).s_diff(); }, false, &DayMarks::ss_arg);
        rank(
            t, [&](int i) { return main_force(chip(i)); }, true, &DayMarks::mb_arg);
        rank(
            t, [&](int i) { return main_force(chip(i)); }, false, &DayMarks::ms_arg);
        auto three = [&](int i) { return chip(i).f_diff() + chip(i).t_diff() + chip(i).s_diff(); };
        rank(t, three, true, &DayMarks::f3b_arg);
        rank(t, three, false, &DayMarks::f3s_arg);
        auto margin = [&](int i) { return chip(i).ts_today - chip(i).ts_last; };
        auto shorts = [&](int i) { return chip(i).ch_today - chip(i).ch_last; };
        rank(t, margin, true, &DayMarks::tsu_arg);
        rank(t, margin, false, &DayMarks::tsd_arg);
        rank(t, shorts, true, &DayMarks::chu_arg);
        rank(t, shorts, false, &DayMarks::chd_arg);
    }
    return ranks;
}

void apply_ranks(std::vector<DayMarks>& marks, const DayRanks* ranks) {
    for (std::size_t t = 0; t < marks.size(); ++t)
        for (std::size_t k = 0; k < std::size(kRankColumns); ++k) marks[t].*kRankColumns[k] = ranks[t].rank[k];
}

}  // namespace sample
