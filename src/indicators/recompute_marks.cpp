#include "indicators/recompute_marks.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace ind {

RcCalc rc_calculate(const RcStock& s, const RcParams& p) {
    RcCalc c;
    if (!s.has_days()) return c;
    if (p.dkd) c.kd = rc_kd(s, p.dkd_n);
    if (p.wkd && s.week != nullptr) c.kd_week = rc_kd_week(*s.week, p.wkd_n);
    if (p.any_minute() && s.minute != nullptr) {
        const int f60 = s.minute->f60();
        if (p.k15) c.k15 = rc_kd_min(s.minute->m15, f60, p.k15_n);
        if (p.k30) c.k30 = rc_kd_min(s.minute->m30, f60, p.k30_n);
        if (p.k60) c.k60 = rc_kd_min(s.minute->m60, f60, p.k60_n);
    }
    if (p.wr) c.wr = rc_wr(s, p.wr_n);
    if (p.rsi) c.rsi = rc_rsi(s, p.rsi_n);
    if (p.macd) c.macd = rc_macd(s, p.macd_p, p.macd_f, p.macd_s);
    if (p.bias) {
        c.bias = rc_bias(s, p.bias_n);
        c.bias_pos = rc_bias_pos(s, p.bias_pos_high, p.bias_pos_low, 10);
    }
    if (p.hus && s.chips != nullptr) c.hus = rc_hus(s, p.hus_n);
    if (p.cross) c.ma_cross = rc_ma_cross(s, p.cross_m1, p.cross_m2);
    if (p.big_qty || p.small_qty || p.withqty_up || p.withqty_down) c.a10 = rc_maq(s, 10);
    return c;
}

std::optional<RcHlMarks> rc_hl_marks(const RcStock& s, const RcParams& p) {
    constexpr int lo_slot = 50;
    constexpr int today = rc_day_slots;
    if (s.chips == nullptr || !s.covers(lo_slot)) return std::nullopt;
    const Chips& ch = *s.chips;
    const float m150 = s.at(ch.ts_today_qty, today), m149 = s.at(ch.ts_today_qty, today - 1);
    const float s150 = s.at(ch.ch_today_qty, today), s149 = s.at(ch.ch_today_qty, today - 1);

    float mmin = 9999999.0f, smin = 9999999.0f, mr = 0.0f, sr = 0.0f;
    if (m150 != 0 || s150 != 0) {
        float mmax = 0.0f, smax = 0.0f;
        for (int t = lo_slot; t <= today; ++t) {
            mmax = std::max(mmax, s.at(ch.ts_today_qty, t));
            mmin = std::min(mmin, s.at(ch.ts_today_qty, t));
            smax = std::max(smax, s.at(ch.ch_today_qty, t));
            smin = std::min(smin, s.at(ch.ch_today_qty, t));
        }
        mr = single(double(mmax) - mmin);
        sr = single(double(smax) - smin);
    }
    float fmax = 0.0f, fmin = 9999999.0f;
    for (int t = lo_slot; t <= today; ++t) {
        fmax = std::max(fmax, s.at(ch.f_total, t));
        fmin = std::min(fmin, s.at(ch.f_total, t));
    }
    const double fmax_w = whole_even(fmax), fmin_w = whole_even(fmin);
    const double fr = fmax_w - fmin_w;

    struct Side {
        bool high = false, low = false;
        std::string jump;
    };
    auto side = [](float v150, float v149, float vmin, float vr, double high, double low, double change, double least) {
        Side r;
        if (vr == 0 || !(v150 > 0)) return r;
        const float pos = single((double(v150) - vmin) / vr * 100.0);
        const float pos0 = single((double(v149) - vmin) / vr * 100.0);
        r.high = pos >= high;
        r.low = pos <= low;
        const double moved = double(pos) - pos0;
        if (moved > change && vmin >= least) r.jump = "U";
        if (moved < -whole_even(change) && vmin >= least) r.jump = "D";
        return r;
    };
    const Side m = side(m150, m149, mmin, mr, p.ts_high, p.ts_low, p.ts_big_change, p.ts_big_min);
    const Side sh = side(s150, s149, smin, sr, p.ch_high, p.ch_low, p.ch_big_change, p.ch_big_min);

    RcHlMarks r;
    auto mark = [](const Side& x) { return x.high && !x.low ? "H" : x.low && !x.high ? "L" : ""; };
    if (!(m.high && m.low) && !(sh.high && sh.low)) {
        r.ts = mark(m);
        r.ch = mark(sh);
    }
    r.ts_big = m.jump;
    r.ch_big = sh.jump;
    if (fr > 0) {
        const float pf = single((double(s.at(ch.f_total, today)) - fmin_w) / fr * 100.0);
        if (pf >= p.fhold_high) r.foreign = "H";
        if (pf <= p.fhold_low) r.foreign = "L";
    }
    return r;
}

RcRow rc_apply_marks(const RcStock& s, const RcCalc& c, const RcParams& p) {
    RcRow row;
    if (!s.has_days()) return row;
    constexpr int today = rc_day_slots;
    const Bars& day = *s.day;
    const double o = s.at(day.open, today), cl = s.at(day.close, today), v = s.at(day.volume, today);

    if (p.dkd && c.kd) {
        const RcKd& kd = *c.kd;
        const double k = kd.k[0], d = kd.d[0], k1 = kd.k[1], d1 = kd.d[1], k2 = kd.k[2];
        const double g = std::fabs(k - d), g1 = std::fabs(k1 - d1);
        const bool turn = (k1 - k) * (k2 - k1) < 0;
        const bool flat = std::fabs(k1 - k) < 1;
        if (k <= p.dkd_low && k > d && g < g1 && g <= 5) row.kd_mark = "B";
        if (k >= p.dkd_high && k < d && g < g1 && g <= 5) row.kd_mark = "T";
        if (k >= p.dkd_high && (flat || turn)) row.kd_mark = "H";
        if (k <= p.dkd_low && (flat || turn)) row.kd_mark = "L";
        row.k = kd.k[0];
        row.d = kd.d[0];
        row.k0 = kd.k[1];
        row.d0 = kd.d[1];
    }
    if (p.wkd && c.kd_week) {
        const RcKdWeek& w = *c.kd_week;
        const double gw = std::fabs(double(w.k[0]) - w.d[0]), gw1 = std::fabs(double(w.k[1]) - w.d[1]);
        if (gw <= 5 && gw < gw1) row.kdw_mark = "X";
    }
    if (p.k15 && c.k15) row.k15 = c.k15;
    if (p.k30 && c.k30) row.k30 = c.k30;
    if (p.k60 && c.k60) row.k60 = c.k60;
    if (p.macd && c.macd) {
        const RcMacd& m = *c.macd;
        const double osc = m.osc[0], osc1 = m.osc[1];
        const double dif = m.dif[0], dif1 = m.dif[1], dif2 = m.dif[2];
        if (osc * osc1 < 0 && osc > 0) row.macd_mark = "R";
        if (osc * osc1 < 0 && osc < 0) row.macd_mark = "B";
        if ((dif1 - dif) * (dif2 - dif1) < 0 || std::fabs(dif1 - dif) <= 0.02) row.macd_mark = "C";
        row.df = m.dif[0];
        row.df0 = m.dif[1];
        row.md = m.macd[0];
        row.md0 = m.macd[1];
        row.dsm = m.osc[0];
        row.dsm0 = m.osc[1];
    }
    if (p.rsi && c.rsi) row.rsi = c.rsi;
    if (p.wr && c.wr) row.wr = c.wr;
    if (p.cross && c.ma_cross) row.ma_cross_mark = c.ma_cross;

    if (p.any_hl()) {
        if (const std::optional<RcHlMarks> hl = rc_hl_marks(s, p)) {
            if (p.ts_hl) row.ts = hl->ts;
            if (p.ch_hl) row.ch = hl->ch;
            if (p.ts_big) row.ts_big = hl->ts_big;
            if (p.ch_big) row.ch_big = hl->ch_big;
            if (p.fhold_h && hl->foreign != "L") row.f_total_mark = hl->foreign;
            if (p.fhold_l && hl->foreign != "H") row.f_total_mark = hl->foreign;
        }
    }
    if (p.ts_ch && s.chips != nullptr) {
        const double m150 = s.at(s.chips->ts_today_qty, today);
        if (m150 > 0) {
            const float r = single(s.at(s.chips->ch_today_qty, today) / m150);
            row.tsch_rate = r;
            if (r >= p.ts_ch_pct / 100 && m150 >= p.ts_ch_min) row.tsch_mark = "H";
        }
    }
    if (p.bias && c.bias) {
        const double b = *c.bias;
        if (b >= p.bias_plus || (std::fabs(b) >= p.bias_plus_abs && c.bias_pos == 1)) row.bias_mark = "+";
        if (b <= p.bias_minus || (b <= p.bias_minus2 && c.bias_pos == -1)) row.bias_mark = "-";
        row.bias = c.bias;
    }
    if (c.a10) {
        const double a10 = *c.a10;
        if (p.big_qty && v >= p.big_qty_mult * a10) row.big_qty_mark = "Y";
        if (p.small_qty && v <= p.small_qty_mult * a10 && v >= p.small_qty_min) row.small_qty_mark = "Y";
        if (p.withqty_up && cl - o >= p.up_pct / 100 * o && v >= p.up_mult * a10) row.withqty_mark = "U";
        if (p.withqty_down && o - cl >= p.down_pct / 100 * o && v >= p.down_mult * a10) row.withqty_mark = "D";
    }
    if (p.baln && s.chips != nullptr && v > 0) {
        if (s.at(s.chips->ts_ch_baln, today) / v >= p.baln_pct / 100) row.baln_mark = "Y";
    }
    if (p.hus && c.hus) row.hus = c.hus;
    return row;
}

RcRow rc_recompute(const RcStock& s, const RcParams& p) { return rc_apply_marks(s, rc_calculate(s, p), p); }

std::vector<RcCell> RcRow::cells() const {
    std::vector<RcCell> out;
    out.reserve(33);  // room for every column below: one allocation a row
    auto add = [&](std::string_view name, const auto& v) {
        if (v) out.push_back(RcCell{name, RcValue(*v)});
    };
    add("kd_mark", kd_mark);
    add("k", k);
    add("d", d);
    add("k0", k0);
    add("d0", d0);
    add("kdw_mark", kdw_mark);
    add("k15", k15);
    add("k30", k30);
    add("k60", k60);
    add("macd_mark", macd_mark);
    add("df", df);
    add("df0", df0);
    add("md", md);
    add("md0", md0);
    add("dsm", dsm);
    add("dsm0", dsm0);
    add("rsi", rsi);
    add("wr", wr);
    add("ma_cross_mark", ma_cross_mark);
    add("ts", ts);
    add("ch", ch);
    add("ts_big", ts_big);
    add("ch_big", ch_big);
    add("f_total_mark", f_total_mark);
    add("tsch_mark", tsch_mark);
    add("tsch_rate", tsch_rate);
    add("bias_mark", bias_mark);
    add("bias", bias);
    add("big_qty_mark", big_qty_mark);
    add("small_qty_mark", small_qty_mark);
    add("withqty_mark", withqty_mark);
    add("baln_mark", baln_mark);
    add("hus", hus);
    return out;
}

}  // namespace ind
