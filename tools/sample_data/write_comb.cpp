// comb.fan: end-of-day data, the stock master, marks and screening flags,
// fundamentals, market totals, derivatives, the system's signal tables, the
// download log and server rows, and a small trade book.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>

#include "sample_data/contracts.h"
#include "sample_data/intraday.h"
#include "sample_data/rng.h"
#include "sample_data/builder.h"
#include "sample_data/writers.h"

namespace sample {

namespace {

using db::Database;
using db::Params;
using db::Value;

const Database kComb = Database::comb;

std::string key_of(const common::Date& d) { return common::date_key(d); }

// ------------------------------------------------------------------ alldata

void write_alldata(db::Connection& c, const Sample& s) {
    auto w = fixed_table(
        c, kComb, "alldata",
        {"stk_no",  "stk_date",     "stk_o",       "stk_h",     "stk_l",   "stk_c",        "stk_diff",    "stk_qty",
         "stk_amt", "stk_ud",       "stk_brate",   "f_buy",     "f_sale",  "f_diff",       "t_buy",       "t_sale",
         "t_diff",  "s_buy",        "s_sale",      "s_diff",    "f_total", "f_rate",       "b_buy",       "b_sale",
         "n_buy",   "n_sale",       "m_diff",      "ts_buy",    "ts_sale", "ts_today_qty", "ts_last_qty", "ch_buy",
         "ch_sale", "ch_today_qty", "ch_last_qty", "ts_ch_baln"});
    if (!w) return;
    const Market& m = s.market;
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        const Series& sh = m.shares[i];
        for (int t = 0; t < m.day_count(); ++t) {
            const Bar& b = sh.bars[t];
            const Chips& ch = sh.chips[t];
            const DayMarks& x = s.marks_of(i)[t];
            const double usage = sh.outstanding > 0 ? round2(ch.ts_today / (sh.outstanding * 0.25) * 100) : 0;
            w->add({sh.inst->code, m.keys[t],
                    nt(b.o),       nt(b.h),
                    nt(b.l),       nt(b.c),
                    b.diff(),      b.qty,
                    b.amt,         b.ud,
                    x.pe,          ch.f_buy,
                    ch.f_sale,     ch.f_diff(),
                    ch.t_buy,      ch.t_sale,
                    ch.t_diff(),   ch.s_buy,
                    ch.s_sale,     ch.s_diff(),
                    ch.f_total,    sh.outstanding > 0 ? round2(ch.f_total / sh.outstanding * 100) : 0.0,
                    ch.b_buy,      ch.b_sale,
                    ch.n_buy,      ch.n_sale,
                    usage,         ch.ts_buy,
                    ch.ts_sale,    ch.ts_today,
                    ch.ts_last,    ch.ch_buy,
                    ch.ch_sale,    ch.ch_today,
                    ch.ch_last,    ch.day_trade});
        }
    }
}

// ------------------------------------------------------------------ stkname

void write_stkname(db::Connection& c, const Sample& s, Database d, bool with_ma10) {
    std::vector<std::string> cols = {"stk_no", "stk_name", "market"};
    if (with_ma10) cols.push_back("ma10");
    auto w = fixed_table(c, d, "stkname", cols);
    if (!w) return;
    const Market& m = s.market;
    const int last = m.day_count() - 1;
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        Params p = {m.shares[i].inst->code, m.shares[i].inst->name, m.shares[i].inst->market};
        if (with_ma10) p.push_back(s.marks_of(i)[last].vol_ma10);
        w->add(p);
    }
    auto other = [&](const Series& x) {
        Params p = {x.inst->code, x.inst->name, 0};
        if (with_ma10) p.push_back(0);
        w->add(p);
    };
    for (const auto& x : m.indices) other(x);
    other(m.future);
    for (const auto& x : m.foreign) other(x);
    for (const Contract& k : future_contracts(m, s.options.derivative_days)) {
        Params p = {k.code, k.name, 0};
        if (with_ma10) p.push_back(0);
        w->add(p);
    }
}

// ------------------------------------------------------------------ wise, wisescan

void write_wise(db::Connection& c, const Sample& s) {
    auto w = fixed_table(c, kComb, "wise", {"stk_no",       "stk_date",
                                            "f_chip",       "t_chip",
                                            "s_chip",       "wise_choice",
                                            "abs_f",        "abs_t",
                                            "abs_s",        "abs_b",
                                            "stk_val",      "stk_ern",
                                            "mao_self_arg", "mon_self_arg",
                                            "kd_mark",      "min_mark",
                                            "kdw_mark",     "macd_mark",
                                            "rsi",          "wr",
                                            "bias_mark",    "ma_cross_mark",
                                            "allma1_mark",  "allma2_mark",
                                            "big_qty_mark", "small_qty_mark",
                                            "brk_mark",     "withqty_mark",
                                            "cross_mark",   "t_mark",
                                            "jump_mark",    "ju_spc",
                                            "jd_spc",       "tail",
                                            "opn",          "cycle_rate",
                                            "last_one",     "div_mark",
                                            "div_date",     "stop_mark",
                                            "comsale_mark", "comsale",
                                            "stk_meet",     "ts",
                                            "ch",           "tsch_mark",
                                            "baln_mark",    "ts_big",
                                            "ch_big",       "f_buy_day",
                                            "f_sale_day",   "t_buy_day",
                                            "t_sale_day",   "s_buy_day",
                                            "s_sale_day",   "b_buy_day",
                                            "b_sale_day",   "m_buy_day",
                                            "m_sale_day",   "fbs_mark",
                                            "fbs",          "hus",
                                            "qty_arg",      "amt_arg",
                                            "fb_arg",       "fs_arg",
                                            "tb_arg",       "ts_arg",
                                            "sb_arg",       "ss_arg",
                                            "mb_arg",       "ms_arg",
                                            "f3b_arg",      "f3s_arg",
                                            "tsu_arg",      "tsd_arg",
                                            "chu_arg",      "chd_arg"});
    if (!w) return;
    const Market& m = s.market;
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        for (int t = 0; t < m.day_count(); ++t) {
            const DayMarks& x = s.marks_of(i)[t];
            w->add({m.shares[i].inst->code,
                    m.keys[t],
                    x.f_chip,
                    x.t_chip,
                    x.s_chip,
                    x.wise_choice,
                    x.abs_f,
                    x.abs_t,
                    x.abs_s,
                    x.abs_b,
                    x.book_value,
                    x.eps,
                    x.margin_rank,
                    x.mon_rank,
                    x.kd_mark,
                    x.min_mark,
                    x.kdw_mark,
                    x.macd_mark,
                    x.rsi,
                    x.wr,
                    x.bias_mark,
                    x.ma_cross_mark,
                    x.allma1_mark,
                    x.allma2_mark,
                    x.big_qty_mark,
                    x.small_qty_mark,
                    x.brk_mark,
                    x.withqty_mark,
                    x.cross_mark,
                    x.t_mark,
                    x.jump_mark,
                    x.ju_spc,
                    x.jd_spc,
                    x.tail,
                    x.opn,
                    x.cycle_rate,
                    x.last_one,
                    x.div_mark,
                    x.div_date,
                    x.stop_mark,
                    x.comsale_mark,
                    x.comsale,
                    x.stk_meet,
                    x.ts,
                    x.ch,
                    x.tsch_mark,
                    x.baln_mark,
                    x.ts_big,
                    x.ch_big,
                    x.buy_days[0],
                    x.sale_days[0],
                    x.buy_days[1],
                    x.sale_days[1],
                    x.buy_days[2],
                    x.sale_days[2],
                    x.buy_days[3],
                    x.sale_days[3],
                    x.buy_days[4],
                    x.sale_days[4],
                    x.fbs_mark,
                    x.fbs,
                    x.hus,
                    x.qty_arg,
                    x.amt_arg,
                    x.fb_arg,
                    x.fs_arg,
                    x.tb_arg,
                    x.ts_arg,
                    x.sb_arg,
                    x.ss_arg,
                    x.mb_arg,
                    x.ms_arg,
                    x.f3b_arg,
                    x.f3s_arg,
                    x.tsu_arg,
                    x.tsd_arg,
                    x.chu_arg,
                    x.chd_arg});
        }
    }
}

void write_wisescan(db::Connection& c, const Sample& s) {
    auto w = fixed_table(c, kComb, "wisescan",
                         {"stk_no",
                          "stk_date",
                          "kd_mark",
                          "k",
                          "d",
                          "k0",
                          "d0",
                          "kdw_mark",
                          "k15",
                          "k30",
                          "k60",
                          "macd_mark",
                          "df",
                          "df0",
                          "md",
                          "md0",
                          "dsm",
                          "dsm0",
                          "rsi",
                          "wr",
                          "ma_cross_mark",
                          "ts",
                          "ch",
                          "ts_big",
                          "ch_big",
                          "f_total_mark",
                          "tsch_mark",
                          "tsch_rate",
                          "bias_mark",
                          "bias",
                          "big_qty_mark",
                          "small_qty_mark",
                          "withqty_mark",
                          "baln_mark",
                          "hus",
                          "min_mark",
                          "allma1_mark",
                          "allma2_mark",
                          "brk_mark",
                          "brk_flat",
                          "cross_mark",
                          "jump_mark",
                          "ju_spc",
                          "jd_spc",
                          "pres_mark",
                          "tail",
                          "opn",
                          "last_one",
                          "cycle_rate",
                          "fbs_mark",
                          "fbs",
                          "mon_self_arg",
                          "stk_val",
                          "stk_ern",
                          "in_out_diff",
                          "abs_f",
                          "abs_t",
                          "abs_s",
                          "abs_b",
                          "abs_m",
                          "f_buy_day",
                          "f_sale_day",
                          "t_buy_day",
                          "t_sale_day",
                          "s_buy_day",
                          "s_sale_day",
                          "b_buy_day",
                          "b_sale_day",
                          "m_buy_day",
                          "m_sale_day",
                          "rate_mon",
                          "rate_year",
                          "mao_rate",
                          "mao_self_arg",
                          "ma10",
                          "qty_arg",
                          "amt_arg",
                          "fb_arg",
                          "fs_arg",
                          "tb_arg",
                          "ts_arg",
                          "sb_arg",
                          "ss_arg",
                          "mb_arg",
                          "ms_arg",
                          "f3b_arg",
                          "f3s_arg",
                          "tsu_arg",
                          "tsd_arg",
                          "chu_arg",
                          "chd_arg",
                          "t_mark",
                          "ma_twist",
                          "in_out_mark",
                          "in_out_qty",
                          "brate",
                          "bs_rate",
                          "seg5_rate",
                          "seg20_rate",
                          "seg60_rate",
                          "f_chip",
                          "t_chip",
                          "s_chip"});
    if (!w) return;
    const Market& m = s.market;
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        for (int t = 0; t < m.day_count(); ++t) {
            const DayMarks& x = s.marks_of(i)[t];
            w->add({m.shares[i].inst->code,
                    m.keys[t],
                    x.kd_mark,
                    x.k,
                    x.d,
                    x.k0,
                    x.d0,
                    x.kdw_mark,
                    x.k15,
                    x.k30,
                    x.k60,
                    x.macd_mark,
                    x.df,
                    x.df0,
                    x.md,
                    x.md0,
                    x.dsm,
                    x.dsm0,
                    x.rsi,
                    x.wr,
                    x.ma_cross_mark,
                    x.ts,
                    x.ch,
                    x.ts_big,
                    x.ch_big,
                    x.f_total_mark,
                    x.tsch_mark,
                    x.tsch_rate,
                    x.bias_mark,
                    x.bias,
                    x.big_qty_mark,
                    x.small_qty_mark,
                    x.withqty_mark,
                    x.baln_mark,
                    x.hus,
                    x.min_mark,
                    x.allma1_mark,
                    x.allma2_mark,
                    x.brk_mark,
                    x.brk_flat,
                    x.cross_mark,
                    x.jump_mark,
                    x.ju_spc,
                    x.jd_spc,
                    x.pres_mark,
                    x.tail,
                    x.opn,
                    x.last_one,
                    x.cycle_rate,
                    x.fbs_mark,
                    x.fbs,
                    x.mon_rank,
                    x.book_value,
                    x.eps,
                    x.in_out_diff,
                    x.abs_f,
                    x.abs_t,
                    x.abs_s,
                    x.abs_b,
                    x.abs_m,
                    x.buy_days[0],
                    x.sale_days[0],
                    x.buy_days[1],
                    x.sale_days[1],
                    x.buy_days[2],
                    x.sale_days[2],
                    x.buy_days[3],
                    x.sale_days[3],
                    x.buy_days[4],
                    x.sale_days[4],
                    x.rate_mon,
                    x.rate_year,
                    x.gross_margin,
                    x.margin_rank,
                    x.vol_ma10,
                    x.qty_arg,
                    x.amt_arg,
                    x.fb_arg,
                    x.fs_arg,
                    x.tb_arg,
                    x.ts_arg,
                    x.sb_arg,
                    x.ss_arg,
                    x.mb_arg,
                    x.ms_arg,
                    x.f3b_arg,
                    x.f3s_arg,
                    x.tsu_arg,
                    x.tsd_arg,
                    x.chu_arg,
                    x.chd_arg,
                    x.t_mark,
                    x.ma_twist,
                    x.in_out_mark,
                    x.in_out_qty,
                    x.pe,
                    x.bs_rate,
                    x.seg5,
                    x.seg20,
                    x.seg60,
                    x.f_chip,
                    x.t_chip,
                    x.s_chip});
        }
    }
}

// ------------------------------------------------------------------ pres

// Chip distribution by price level over the newest 60 days, for the newest day.
void write_pres(db::Connection& c, const Sample& s) {
    auto w = fixed_table(c, kComb, "pres", {"stk_no", "price", "wt", "f_hold", "t_hold", "s_hold"});
    if (!w) return;
    const Market& m = s.market;
    const int last = m.day_count() - 1;
    const common::Date& d = m.days[last];
    const double date_number = (d.year - common::kRocYearOffset) * 10000 + d.month * 100 + d.day;
    w->add({"0000", 0, date_number, 0, 0, 0});
    for (const Series& sh : m.shares) {
        std::map<Cents, double> vol;
        Cents lo = sh.bars[last].c, hi = sh.bars[last].c;
        const int from = s.first_of_last(60);
        for (int t = from; t <= last; ++t) {
            lo = std::min(lo, sh.bars[t].l);
            hi = std::max(hi, sh.bars[t].h);
        }
        // Twelve levels over the range, each on a valid price.
        const double step = std::max(1.0, static_cast<double>(hi - lo) / 12);
        std::vector<Cents> levels;
        for (int k = 0; k <= 12; ++k) {
            const Cents p = nearest_price(static_cast<double>(lo) + step * k);
            if (levels.empty() || p > levels.back()) levels.push_back(p);
        }
        for (int t = from; t <= last; ++t) {
            const Bar& b = sh.bars[t];
            const Cents mid = (b.o + b.h + b.l + 2 * b.c) / 5;
            auto it = std::min_element(levels.begin(), levels.end(),
                                       [&](Cents a, Cents z) { return std::llabs(a - mid) < std::llabs(z - mid); });
            vol[*it] += b.qty;
        }
        double top = 0;
        for (auto& [p, v] : vol) top = std::max(top, v);
        double f_share = 0, t_share = 0, s_share = 0;
        for (int t = from; t <= last; ++t) {
            const Chips& ch = sh.chips[t];
            const double q = std::max(1.0, sh.bars[t].qty);
            f_share += ch.f_buy / q;
            t_share += ch.t_buy / q;
            s_share += ch.s_buy / q;
        }
        const double days = last - from + 1;
        for (Cents p : levels) {
            const double v = vol.count(p) ? vol[p] : 0;
            w->add({sh.inst->code, nt(p), top > 0 ? round2(v / top) : 0.0, std::round(v * f_share / days),
                    std::round(v * t_share / days), std::round(v * s_share / days)});
        }
    }
}

// ------------------------------------------------------------------ tec

void write_tec(db::Connection& c) {
    auto w = fixed_table(c, kComb, "tec", {"tec_name", "tec_no", "seq"});
    if (!w) return;
    // The chip pane (number 2) shows one series per row; its seq picks the series.
    static const char* const chips[] = {"外資", "投信",     "自營商", "借還券", "融資",   "融券",
                                        "當沖", "外資持股", "大單",   "散戶",   "內外盤", "三法人"};
    static const std::pair<const char*, int> others[] = {
        {"成交量", 1},    {"KD", 3},        {"RSI", 4},   {"wRSI", 5},  {"MACD", 6},    {"W%R", 7},    {"BIAS", 8},
        {"MTM", 9},       {"OBV", 10},      {"PSY", 11},  {"DMI", 12},  {"VK", 13},     {"CCI", 14},   {"進出貨", 15},
        {"成交筆數", 16}, {"平均張數", 17}, {"KD2", 18},  {"KD3", 19},  {"MACD2", 20},  {"MACD3", 21}, {"MTM2", 22},
        {"MTM3", 23},     {"DMI2", 24},     {"DMI3", 25}, {"VK2", 26},  {"VK3", 27},    {"MFI1", 28},  {"MFI2", 29},
        {"MFI3", 30},     {"MAO1", 31},     {"MAO2", 32}, {"MAO3", 33}, {"轉折線", 34}, {"AO", 35},
    };
    int seq = 0;
    for (const auto& [name, no] : others) {
        w->add({name, no, ++seq});
        if (no == 1) {
            for (int k = 0; k < 12; ++k) w->add({chips[k], 2, k});
        }
    }
}

// ------------------------------------------------------------------ fundamentals

void write_fundamentals(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    static const char* const registrars[] = {"群益證券股務代理部", "元大證券股務代理部", "中國信託商業銀行代理部",
                                             "凱基證券股務代理部", "台新國際商業銀行股務代理部"};
    static const char* const people[] = {"陳志明", "林建宏", "王美惠", "張國榮", "李俊傑", "黃世明", "吳佩芬", "劉家銘",
                                         "蔡宗翰", "楊淑貞", "許文彬", "鄭雅文", "謝明宏", "郭志豪", "洪秀玲"};
    static const char* const cities[] = {"台北市", "新竹市", "台中市", "高雄市", "桃園市", "台南市"};
    if (auto w =
            fixed_table(c, kComb, "profile",
                        {"stk_no", "fd1", "fd2", "fd3", "fd4", "fd5", "fd6", "fd7", "fd8", "fd9", "fd10", "fd11"})) {
        for (const Series& sh : m.shares) {
            Rng rng(s.options.seed, "profile/" + sh.inst->code);
            const int founded = rng.range(1950, 2005);
            const int listed = std::min(founded + rng.range(5, 20), m.days.front().year - 1);
            char f2[40], f3[40], phone[48];
            std::snprintf(f2, sizeof f2, "%d/%02d/%02d", founded - common::kRocYearOffset, rng.range(1, 12),
                          rng.range(1, 28));
            std::snprintf(f3, sizeof f3, "%d/%02d/%02d", listed - common::kRocYearOffset, rng.range(1, 12),
                          rng.range(1, 28));
            std::snprintf(phone, sizeof phone, "(0%d)%04d-%04d", rng.range(2, 7), rng.range(2000, 8999),
                          rng.range(0, 9999));
            const std::string mix = sh.inst->sector == "028" ? "利息收入65%、手續費收入25%、其他10%"
                                    : sh.inst->sector == "026"
                                        ? "運費收入85%、其他15%"
                                        : "主要產品" + std::to_string(rng.range(55, 90)) + "%、其他";
            w->add({sh.inst->code, sh.inst->capital, f2, f3, registrars[rng.range(0, 4)], people[rng.range(0, 14)],
                    people[rng.range(0, 14)], people[rng.range(0, 14)], mix, phone, "www.example.com.tw",
                    std::string(cities[rng.range(0, 5)]) + "廠"});
        }
    }
    if (auto w = fixed_table(c, kComb, "report1",
                             {"stk_no", "stk_ym", "rep_kind", "incm_this", "total_year", "total_last_year", "rate_mon",
                              "rate_year", "rate_total"})) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            for (const MonthRevenue& r : s.fundamentals[i].months) {
                w->add({m.shares[i].inst->code, roc_period_key(r.year, r.month), "M", r.revenue, r.ytd, r.ytd_last,
                        r.rate_mon, r.rate_year, r.rate_total});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "report2", [] {
            std::vector<std::string> cols = {"stk_no", "rep_ys", "bank"};
            for (int k = 1; k <= 21; ++k) cols.push_back("fld_" + std::to_string(k));
            return cols;
        }())) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            const bool fin = m.shares[i].inst->sector == "028";
            for (const QuarterReport& q : s.fundamentals[i].quarters) {
                // Thousands of NT$: the parts of each side add up to its total,
                // the capital is the shares at NT$10 par and the net value per
                // share is the equity over the shares.
                const double a = q.assets, l = q.liabilities, e = q.equity;
                const double cap = m.shares[i].outstanding * 10;
                const double surplus = std::round(e * 0.1), other_equity = std::round(e * 0.02);
                const double retained = e - cap - surplus - other_equity;
                const double per_share = m.shares[i].outstanding > 0 ? round2(e / m.shares[i].outstanding) : 0;
                auto parts = [](double total, std::initializer_list<double> shares) {
                    std::vector<double> out;
                    double given = 0;
                    for (double f : shares) {
                        out.push_back(std::round(total * f));
                        given += out.back();
                    }
                    out.push_back(total - given);
                    return out;
                };
                Params p = {m.shares[i].inst->code, roc_period_key(q.year, q.quarter), fin ? "Y" : "N"};
                auto put = [&p](const std::vector<double>& v) {
                    for (double x : v) p.emplace_back(x);
                };
                if (fin) {
                    // Current assets, loans, long-term investments, fixed, intangible and
                    // other assets, brokerage debits; current liabilities, deposits,
                    // central-bank funding, long-term and other liabilities, brokerage
                    // credits; capital, surplus, retained earnings, other equity; totals.
                    put(parts(a, {0.2, 0.45, 0.2, 0.05, 0.01, 0.05}));
                    put(parts(l, {0.15, 0.55, 0.1, 0.1, 0.05}));
                    put({cap, surplus, retained, other_equity, a, l, e, per_share});
                } else {
                    // Current assets, funds and investments, fixed, intangible and other
                    // assets; current, long-term and other liabilities; capital, surplus,
                    // retained earnings, other equity; totals and the net value per share.
                    put(parts(a, {0.4, 0.12, 0.38, 0.03}));
                    put(parts(l, {0.6, 0.3}));
                    put({cap, surplus, retained, other_equity, a, l, e, per_share});
                }
                while (p.size() < 24) p.emplace_back(0.0);
                w->add(p);
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "report3", [] {
            std::vector<std::string> cols = {"stk_no", "rep_ys"};
            for (int k = 1; k <= 15; ++k) cols.push_back("fld_" + std::to_string(k));
            return cols;
        }())) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            // Items accumulated from the start of the year.
            QuarterReport acc;
            for (const QuarterReport& q : s.fundamentals[i].quarters) {
                if (q.quarter == 1) acc = QuarterReport{};
                acc.revenue += q.revenue;
                acc.cost += q.cost;
                acc.gross += q.gross;
                acc.opex += q.opex;
                acc.op_income += q.op_income;
                acc.nonop_in += q.nonop_in;
                acc.nonop_out += q.nonop_out;
                acc.pretax += q.pretax;
                acc.tax += q.tax;
                acc.net += q.net;
                acc.eps += q.eps;
                w->add({m.shares[i].inst->code, roc_period_key(q.year, q.quarter), acc.revenue, acc.cost, acc.gross, 0,
                        acc.opex, acc.op_income, acc.nonop_in, acc.nonop_out, acc.pretax, acc.tax, 0, 0, 0, acc.net,
                        round2(acc.eps)});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "report4", [] {
            std::vector<std::string> cols = {"stk_no", "rep_year"};
            for (int k = 1; k <= 12; ++k) cols.push_back("fld_" + std::to_string(k));
            return cols;
        }())) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            Rng rng(s.options.seed, "forecast/" + m.shares[i].inst->code);
            std::map<int, QuarterReport> year;
            for (const QuarterReport& q : s.fundamentals[i].quarters) {
                QuarterReport& y = year[q.year];
                y.revenue += q.revenue;
                y.gross += q.gross;
                y.op_income += q.op_income;
                y.nonop_in += q.nonop_in;
                y.nonop_out += q.nonop_out;
                y.pretax += q.pretax;
                y.eps += q.eps;
            }
            for (const auto& [yr, y] : year) {
                const int versions = rng.range(1, 2);
                for (int v = 1; v <= versions; ++v) {
                    const double k = rng.uniform(0.9, 1.1);
                    const double pre = std::round(y.pretax * k);
                    w->add({m.shares[i].inst->code, std::to_string(yr - common::kRocYearOffset), v,
                            std::round(y.revenue * k), std::round(y.gross * k), std::round(y.op_income * k),
                            std::round(y.nonop_in * k), std::round(y.nonop_out * k), pre, round2(y.eps * k),
                            std::round(pre * 0.22), std::round(pre * 0.24), std::round(pre * 0.26),
                            pre - std::round(pre * 0.22) - std::round(pre * 0.24) - std::round(pre * 0.26)});
                }
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "div",
                             {"stk_no", "div_date", "div_1", "div_2", "div_3", "div_4", "div_5", "stop_ch", "last_ch",
                              "stop_ts", "recover_day"})) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            for (const DivRow& d : s.events[i].div) {
                w->add({m.shares[i].inst->code, key_of(d.date), d.cash, d.stock_earnings, d.stock_reserve, d.rights,
                        d.rights_price, d.stop_ch, d.last_ch, d.stop_ts, d.recover_day});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "mhold", {"stk_no", "m_position", "m_people", "hold_qty", "hold_rate"})) {
        static const char* const titles[] = {"董事長", "副董事長", "董事", "董事", "獨立董事", "監察人", "總經理"};
        for (const Series& sh : m.shares) {
            Rng rng(s.options.seed, "mhold/" + sh.inst->code);
            for (int k = 0; k < 7; ++k) {
                const double rate = k == 4 ? 0 : round2(rng.uniform(0.05, 6));
                w->add({sh.inst->code, titles[k], people[rng.range(0, 14)],
                        std::round(sh.outstanding * 1000 * rate / 100), rate});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "stkmeet", {"stk_no", "meet_date", "addr", "purpose", "kind"})) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            for (const Meeting& mt : s.events[i].meetings) {
                w->add({m.shares[i].inst->code, key_of(mt.date), mt.addr, mt.purpose, mt.kind});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "msale", {"stk_no", "sale_date", "sale_qty", "sale_people", "position"})) {
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            for (const Transfer& tr : s.events[i].transfers) {
                w->add({m.shares[i].inst->code, key_of(tr.date), tr.lots, tr.who, tr.position});
            }
        }
    }
}

// ------------------------------------------------------------------ market totals

struct Breadth {
    double up = 0, hst = 0, down = 0, lst = 0, mid = 0;
};

Breadth breadth(const Market& m, int t, int market) {
    Breadth b;
    for (const Series& sh : m.shares) {
        if (sh.inst->market != market) continue;
        const Bar& x = sh.bars[t];
        if (x.c > x.ref) {
            b.up += 1;
            if (x.ud == "4") b.hst += 1;
        } else if (x.c < x.ref) {
            b.down += 1;
            if (x.ud == "5") b.lst += 1;
        } else {
            b.mid += 1;
        }
    }
    return b;
}

void write_daily(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    for (int mk : {1, 2}) {
        auto w = fixed_table(c, kComb, mk == 1 ? "daily2" : "daily3",
                             {"stk_date",       "ms_amt",          "ms_num",         "ms_qty",        "con_buy_num",
                              "con_sale_num",   "con_buy_qty",     "con_sale_qty",   "up_num",        "hst_num",
                              "down_num",       "lst_num",         "mid_num",        "un_num",        "ms_ts_today_amt",
                              "ms_ts_last_amt", "ms_ch_today_qty", "ms_ch_last_qty", "ms_ts_buy_amt", "ms_ts_sale_amt",
                              "ms_ch_buy",      "ms_ch_sale",      "f_buy_amt",      "f_sale_amt",    "t_buy_amt",
                              "t_sale_amt",     "s_buy_amt",       "s_sale_amt"});
        if (!w) continue;
        const Series& ix = *m.find(mk == 1 ? "000" : "001");
        Rng rng(s.options.seed, mk == 1 ? "daily2" : "daily3");
        // The sample holds a part of the market: counts and totals are scaled to the whole.
        int members = 0;
        for (const Series& sh : m.shares) members += sh.inst->market == mk;
        const double scale = members > 0 ? (mk == 1 ? 960.0 : 800.0) / members : 0;
        double margin = mk == 1 ? 2.6e8 : 1.0e8;         // thousands of NT$
        double shorts = mk == 1 ? 6.0e5 : 1.5e5;         // lots
        const double inst_unit = mk == 1 ? 1.0 : 0.001;  // listed in NT$, OTC in thousands
        for (int t = 0; t < m.day_count(); ++t) {
            const Bar& b = ix.bars[t];
            const Chips& ch = ix.chips[t];
            const Breadth br = breadth(m, t, mk);
            const double ret = static_cast<double>(b.c) / static_cast<double>(b.ref) - 1;
            const double last_margin = margin;
            const double mb = margin * rng.uniform(0.03, 0.06) * (1 + 5 * ret);
            const double ms = margin * rng.uniform(0.03, 0.06) * (1 - 5 * ret);
            margin = std::max(margin * 0.5, margin + mb - ms);
            const double last_shorts = shorts;
            const double sb = shorts * rng.uniform(0.03, 0.07), ss = shorts * rng.uniform(0.03, 0.07);
            shorts = std::max(1000.0, shorts + sb - ss);
            auto amount = [&](double lots) { return std::round(lots * 1000 * 60 * 8 * inst_unit); };
            w->add({m.keys[t],
                    b.amt,
                    b.num,
                    b.qty,
                    std::round(b.num * rng.uniform(1.1, 1.4)),
                    std::round(b.num * rng.uniform(1.1, 1.4)),
                    std::round(b.qty * rng.uniform(1.2, 1.6)),
                    std::round(b.qty * rng.uniform(1.2, 1.6)),
                    std::round(br.up * scale),
                    std::round(br.hst * scale),
                    std::round(br.down * scale),
                    std::round(br.lst * scale),
                    std::round(br.mid * scale),
                    rng.range(3, 25),
                    std::round(margin),
                    std::round(last_margin),
                    std::round(shorts),
                    std::round(last_shorts),
                    std::round(mb),
                    std::round(last_margin + mb - margin),
                    std::round(sb),
                    std::round(last_shorts + sb - shorts),
                    amount(ch.f_buy),
                    amount(ch.f_sale),
                    amount(ch.t_buy),
                    amount(ch.t_sale),
                    amount(ch.s_buy),
                    amount(ch.s_sale)});
        }
    }
}

// The close ("1330") of every day, and one row a minute from "0900" to
// "1330" on the newest days.
constexpr int kDayMinutes = 270;

void write_class(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    const int first_minute_day = s.first_of_last(s.options.minute_days);
    static const char* const listed[] = {"011", "012", "013", "014", "015", "016", "017", "018", "019", "020",
                                         "021", "022", "023", "025", "026", "027", "028", "029", "099"};
    static const char* const otc[] = {"044", "045", "046", "047", "050", "053", "055", "056", "057", "058", "060"};
    for (int mk : {1, 2}) {
        std::vector<std::string> codes = {mk == 1 ? "000" : "001"};
        std::vector<std::string> cols = {"stk_date", "stk_hhmm", "cls_ms"};
        if (mk == 1) {
            for (const char* k : listed) {
                codes.push_back(k);
                cols.push_back("cls_" + std::string(k[1] == '9' && k[2] == '9' ? "99" : std::string(k).substr(1)));
            }
        } else {
            for (const char* k : otc) {
                codes.push_back(k);
                cols.push_back("cls_" + std::string(k).substr(1));
            }
        }
        cols.push_back("cls_n8");
        if (mk == 1) cols.push_back("cls_n3");
        auto w = fixed_table(c, kComb, mk == 1 ? "day_class" : "otc_class", cols);
        auto wc = fixed_table(
            c, kComb, mk == 1 ? "day_consign" : "otc_consign",
            {"stk_date", "stk_hhmm", "con_buy_num", "con_sale_num", "con_buy_qty", "con_sale_qty", "ok_amt"});
        if (!w && !wc) continue;
        std::vector<const Series*> series;
        for (const auto& code : codes) series.push_back(m.find(code));
        const Series* fin = m.find("028");
        const Series* ele = m.find("023");
        for (int t = 0; t < m.day_count(); ++t) {
            const bool intraday = t >= first_minute_day;
            std::vector<std::vector<Cents>> paths;
            if (intraday) {
                for (const Series* x : series) {
                    Rng rng(s.options.seed, "intraday/" + x->inst->code + "/" + m.keys[t]);
                    paths.push_back(make_intraday(x->bars[t], PriceRule::index, false, rng).minutes);
                }
            }
            const Bar& ib = series[0]->bars[t];
            Rng rng(s.options.seed, "consign/" + std::to_string(mk) + "/" + m.keys[t]);
            // The traded value so far in millions of NT$; the day's trading
            // leans on the opening and the closing auction.
            const double day_amt = std::round(ib.amt / 1e6);
            std::vector<double> share(kDayMinutes + 1, 1.0);
            double total = 0;
            for (int k = 0; k <= kDayMinutes; ++k) {
                share[static_cast<std::size_t>(k)] =
                    (1 + 1.6 * std::exp(-k / 25.0) + 1.3 * std::exp(-(kDayMinutes - k) / 15.0)) *
                    std::exp(rng.normal(0, 0.25));
                if (k == 0) share[0] *= 6;
                if (k == kDayMinutes) share[static_cast<std::size_t>(k)] *= 8;
                total += share[static_cast<std::size_t>(k)];
            }
            const int from = intraday ? 0 : kDayMinutes;
            double so_far = 0;
            for (int k = from; k <= kDayMinutes; ++k) {
                const std::string hhmm = minute_hhmm(k);
                Params p = {m.keys[t], hhmm};
                auto value = [&](std::size_t j) {
                    return intraday ? nt(paths[j][static_cast<std::size_t>(k)]) : nt(series[j]->bars[t].c);
                };
                for (std::size_t j = 0; j < series.size(); ++j) p.emplace_back(value(j));
                // Indices without finance and without electronics.
                const double ms = value(0);
                const double fin_rel = nt(fin->bars[t].c) / nt(fin->bars.back().c);
                const double ele_rel = nt(ele->bars[t].c) / nt(ele->bars.back().c);
                p.emplace_back(round2(ms * 0.9 / std::pow(fin_rel, 0.12)));
                if (mk == 1) p.emplace_back(round2(ms * 0.45 / std::pow(ele_rel, 0.6)));
                if (w) w->add(p);
                if (wc) {
                    so_far += intraday ? share[static_cast<std::size_t>(k)] : total;
                    const double part = so_far / total;
                    const double amt = k == kDayMinutes ? day_amt : std::round(day_amt * part);
                    auto count = [&](double whole, double lo, double hi) {
                        return std::max(1.0, std::round(whole * part * rng.uniform(lo, hi)));
                    };
                    wc->add({m.keys[t], hhmm, count(ib.num, 1.1, 1.4), count(ib.num, 1.1, 1.4), count(ib.qty, 1.2, 1.6),
                             count(ib.qty, 1.2, 1.6), amt});
                }
            }
        }
    }
}

// ------------------------------------------------------------------ derivatives

// Black-Scholes price of a European option (rate 1 %, the given volatility).
double option_price(double spot, double strike, double years, double vol, bool call) {
    if (years <= 0) return std::max(0.0, call ? spot - strike : strike - spot);
    const double r = 0.01;
    const double sd = vol * std::sqrt(years);
    const double d1 = (std::log(spot / strike) + (r + vol * vol / 2) * years) / sd;
    const double d2 = d1 - sd;
    auto cdf = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    const double disc = std::exp(-r * years);
    return call ? spot * cdf(d1) - strike * disc * cdf(d2) : strike * disc * cdf(-d2) - spot * cdf(-d1);
}

// An option's price on its tick: index options trade in 0.1 below 10
// points, 0.5 below 50 and whole points above, share options in cents; never
// below the smallest tick. `whole` takes the price in ticks to a whole count
// (ticks_nearest, ticks_up or ticks_down). A band's bounds are whole ticks
// of the band below, so a count rounded across one stays on a tick.
long ticks_nearest(double ticks) { return std::lround(ticks); }
long ticks_up(double ticks) { return std::lround(std::ceil(ticks - 1e-6)); }
long ticks_down(double ticks) { return std::lround(std::floor(ticks + 1e-6)); }

double option_tick_price(double v, bool index, long (*whole)(double)) {
    const double per_point = index ? (v < 10 ? 10 : v < 50 ? 2 : 1) : 100;  // ticks in one point
    const double smallest = index ? 10 : 100;
    return std::max(1.0, static_cast<double>(whole(v * per_point)) * (smallest / per_point)) / smallest;
}

std::string ym_text(int y, int mo) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d%02d", y, mo);
    return buf;
}

// The rows of day_fex of the index future ("TX", its contracts' day tables)
// and of its mini ("MTX", the same prices on volumes of its own), day after
// day, the near month first.
void add_index_contract_rows(TableWriter& w, const Sample& s, const char* kind, double volume) {
    const Market& m = s.market;
    struct Row {
        const Contract* contract;
        const ContractDay* day;
    };
    const std::vector<Contract> contracts = future_contracts(m, s.options.derivative_days);
    std::vector<Row> rows;
    for (const Contract& k : contracts)
        for (const ContractDay& d : k.days) rows.push_back({&k, &d});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.day->day != b.day->day ? a.day->day < b.day->day : a.day->near && !b.day->near;
    });
    const bool own_volume = std::string_view(kind) != "TX";
    Rng rng(s.options.seed, std::string("fex/") + kind);
    for (const Row& r : rows) {
        const Bar& b = r.day->bar;
        double qty = b.qty, open_interest = r.day->open_interest;
        if (own_volume) {
            qty = std::round(volume * (r.day->near ? 1 : 0.05) * rng.uniform(0.7, 1.3));
            open_interest = std::round(qty * rng.uniform(0.6, 1.0));
        }
        w.add({m.keys[r.day->day], kind, ym_text(r.contract->year, r.contract->month), nt(b.o), nt(b.h), nt(b.l),
               nt(b.c), b.diff(), qty, nt(b.c), open_interest});
    }
}

void write_derivatives(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    const int from = s.first_of_last(s.options.derivative_days);
    if (auto w = fixed_table(c, kComb, "day_fex",
                             {"stk_date", "fex_kind", "fex_ym", "fex_o", "fex_h", "fex_l", "fex_c", "fex_diff",
                              "fex_qty", "cls_price", "un_num"})) {
        struct Product {
            const char* kind;
            const char* base;
            double mult;
            double step;
            double volume;
        };
        static const Product products[] = {
            {"TX", "000", 1.0, 1, 110000}, {"MTX", "000", 1.0, 1, 90000},     {"TE", "023", 1.0, 0.05, 4000},
            {"TF", "028", 1.0, 0.2, 3000}, {"T5F", "000", 0.0085, 0.05, 500}, {"GB", "", 0, 0.005, 20},
        };
        for (const Product& p : products) {
            if (std::string_view(p.kind) == "TX" || std::string_view(p.kind) == "MTX") {
                add_index_contract_rows(*w, s, p.kind, p.volume);
                continue;
            }
            Rng rng(s.options.seed, std::string("fex/") + p.kind);
            const Series* base = p.base[0] ? m.find(p.base) : nullptr;
            std::map<std::string, double> prev_close;
            for (int t = from; t < m.day_count(); ++t) {
                auto months = contract_months(m.days[t], 2);
                for (std::size_t k = 0; k < months.size(); ++k) {
                    auto snap = [&](double v) { return std::round(v / p.step) * p.step; };
                    const std::string ym = ym_text(months[k].first, months[k].second);
                    double close = 0, open = 0, hi = 0, lo = 0;
                    if (base) {
                        const Bar& b = base->bars[t];
                        const double basis = 1 - 0.0015 * (k + 1) + rng.normal(0, 0.0005);
                        close = snap(nt(b.c) * p.mult * basis);
                        open = snap(nt(b.o) * p.mult * basis);
                        hi = std::max({snap(nt(b.h) * p.mult * basis), open, close});
                        lo = std::min({snap(nt(b.l) * p.mult * basis), open, close});
                    } else {
                        close = snap(125 + rng.normal(0, 0.3));
                        open = snap(close + rng.normal(0, 0.05));
                        hi = std::max(open, close) + p.step * rng.range(0, 3);
                        lo = std::min(open, close) - p.step * rng.range(0, 3);
                    }
                    const double prev = prev_close.count(ym) ? prev_close[ym] : open;
                    prev_close[ym] = close;
                    const double vol = std::round(p.volume * (k == 0 ? 1 : 0.05) * rng.uniform(0.7, 1.3));
                    w->add({m.keys[t], p.kind, ym, open, hi, lo, close, round2(close - prev), vol, close,
                            std::round(vol * rng.uniform(0.6, 1.0))});
                }
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "day_option",
                             {"stk_date", "opt_kind", "opt_ym", "arv_price", "opt_pc", "opt_o", "opt_h", "opt_l",
                              "opt_c", "opt_diff", "opt_qty", "cls_price", "un_num"})) {
        struct Under {
            const char* kind;
            const char* code;
            int strikes;
            int months;
        };
        static const Under unders[] = {{"TXO", "000", 10, 2}, {"AAO", "1303", 3, 1}, {"ABO", "2002", 3, 1},
                                       {"ACO", "2303", 3, 1}, {"ADO", "2330", 3, 1}, {"AEO", "2881", 3, 1}};
        for (const Under& u : unders) {
            const Series* base = m.find(u.code);
            if (!base) continue;
            Rng rng(s.options.seed, std::string("option/") + u.kind);
            const bool index = u.code[0] == '0';
            const double last_spot = nt(base->bars.back().c);
            const double step = index ? 100 : (last_spot < 50 ? 1 : last_spot < 150 ? 2.5 : last_spot < 500 ? 10 : 20);
            const double center = std::round(last_spot / step) * step;
            std::map<std::string, double> prev_close;
            for (int t = from; t < m.day_count(); ++t) {
                const double spot = nt(base->bars[t].c);
                const double open_spot = nt(base->bars[t].o);
                auto months = contract_months(m.days[t], u.months);
                for (const auto& [y, mo] : months) {
                    const double years = std::max(
                        0.0, (common::day_serial(settlement_day(y, mo)) - common::day_serial(m.days[t])) / 365.0);
                    for (int k = -u.strikes; k <= u.strikes; ++k) {
                        const double strike = center + k * step;
                        if (strike <= 0) continue;
                        for (const char* pc : {"C", "P"}) {
                            const bool call = pc[0] == 'C';
                            auto price = [&](double sp) {
                                return option_tick_price(option_price(sp, strike, years + 1.0 / 365, 0.2, call), index,
                                                         ticks_nearest);
                            };
                            const double close = price(spot), open = price(open_spot);
                            const std::string key = ym_text(y, mo) + pc + std::to_string(strike);
                            const double prev = prev_close.count(key) ? prev_close[key] : open;
                            prev_close[key] = close;
                            const double qty =
                                std::round((index ? 8000 : 200) * std::exp(-std::fabs(strike - spot) / (step * 3)) *
                                           rng.uniform(0.5, 1.5));
                            // The day's extremes a little beyond open and close, on the tick
                            // of their own band: up for the high, down for the low.
                            const double high =
                                option_tick_price(std::max(open, close) * rng.uniform(1.0, 1.15), index, ticks_up);
                            const double low =
                                option_tick_price(std::min(open, close) * rng.uniform(0.85, 1.0), index, ticks_down);
                            w->add({m.keys[t], u.kind, ym_text(y, mo), strike, pc, open, high, low, close,
                                    round2(close - prev), qty, close, std::round(qty * rng.uniform(1.5, 4))});
                        }
                    }
                }
            }
        }
    }
}

// ------------------------------------------------------------------ signal tables

int body_code(double b) {
    static const std::pair<double, int> bands[] = {{130, 14}, {100, 13}, {80, 12}, {60, 11}, {40, 10}, {20, 9}, {0, 8}};
    for (const auto& [lim, code] : bands) {
        if (b > lim) return code;
    }
    if (b == 0) return 7;
    static const std::pair<double, int> low[] = {{-20, 6}, {-40, 5}, {-60, 4}, {-80, 3}, {-100, 2}, {-130, 1}};
    for (const auto& [lim, code] : low) {
        if (b > lim) return code;
    }
    return 0;
}

int shadow_code(double v) {
    static const std::pair<double, int> bands[] = {{90, 7}, {75, 6}, {60, 5}, {45, 4}, {30, 3}, {15, 2}, {0, 1}};
    for (const auto& [lim, code] : bands) {
        if (v > lim) return code;
    }
    return 0;
}

int gap_code(double g) {
    static const std::pair<double, int> bands[] = {{80, 10}, {60, 9}, {40, 8}, {20, 7}, {0, 6}};
    for (const auto& [lim, code] : bands) {
        if (g > lim) return code;
    }
    if (g == 0) return 5;
    static const std::pair<double, int> low[] = {{-20, 4}, {-40, 3}, {-60, 2}, {-80, 1}};
    for (const auto& [lim, code] : low) {
        if (g > lim) return code;
    }
    return 0;
}

void write_hist_compare(db::Connection& c, const Sample& s) {
    auto w = fixed_table(c, kComb, "hist_compare", {"stk_date", "body", "top_line", "btm_line", "next_spc"});
    if (!w) return;
    const Series& ix = *s.market.find("000");
    const int n = s.market.day_count();
    for (int t = 0; t < n; ++t) {
        const Bar& b = ix.bars[t];
        const double o = nt(b.o), h = nt(b.h), l = nt(b.l), cl = nt(b.c);
        const double gap = t + 1 < n ? nt(ix.bars[t + 1].o) - cl : 0;
        w->add({s.market.keys[t], body_code(round2(cl - o)), shadow_code(h - std::max(o, cl)),
                shadow_code(std::min(o, cl) - l), gap_code(round2(gap))});
    }
}

// Names of the candle patterns found on a day, bullish and bearish.
std::pair<std::string, std::string> candle_patterns(const Series& sh, int t) {
    if (t < 2) return {};
    const Bar& a = sh.bars[t - 2];
    const Bar& p = sh.bars[t - 1];
    const Bar& b = sh.bars[t];
    auto body = [](const Bar& x) { return std::llabs(x.c - x.o); };
    auto up = [](const Bar& x) { return x.c > x.o; };
    auto down = [](const Bar& x) { return x.c < x.o; };
    const Cents range = std::max<Cents>(1, b.h - b.l);
    std::string bull, bear;
    if (down(p) && up(b) && b.o <= p.c && b.c >= p.o && body(b) > body(p)) bull = "多頭吞噬";
    else if (up(a) && up(p) && up(b) && p.c > a.c && b.c > p.c && body(b) * 2 > range) bull = "紅三兵";
    else if (down(a) && body(p) * 4 < body(a) && up(b) && b.c > (a.o + a.c) / 2) bull = "晨星";
    else if (std::min(b.o, b.c) - b.l > 2 * body(b) && b.h - std::max(b.o, b.c) <= body(b) &&
             b.c < sh.bars[std::max(0, t - 5)].c)
        bull = "錘子線";
    if (up(p) && down(b) && b.o >= p.c && b.c <= p.o && body(b) > body(p)) bear = "空頭吞噬";
    else if (down(a) && down(p) && down(b) && p.c < a.c && b.c < p.c && body(b) * 2 > range) bear = "黑三鴉";
    else if (up(a) && body(p) * 4 < body(a) && down(b) && b.c < (a.o + a.c) / 2) bear = "夜星";
    else if (up(p) && down(b) && b.o > p.h && b.c < (p.o + p.c) / 2) bear = "烏雲罩頂";
    return {bull, bear};
}

// A program-trading signal of one side as the day's letter: "A" plus the
// flags 1 new signal, 2 short-term exit, 4 signal ended, 8 still running. A
// signal starts on a volume-backed move, warns when the close crosses the
// 5-day average and ends when it crosses the 10-day one.
struct ProgramSide {
    bool running = false;
    std::string step(bool starts, bool exit_warning, bool ends) {
        int flags = 0;
        if (running && ends) {
            flags = 4;
            running = false;
        } else if (running) {
            flags = 8 + (exit_warning ? 2 : 0);
        } else if (starts) {
            flags = 1;
            running = true;
        }
        return std::string(1, static_cast<char>('A' + flags));
    }
};

// A price in seven characters ("0105.50", "1005.00", "12345.0").
std::string band_price(double price) {
    char buf[32];
    for (int decimals = 2; decimals >= 0; --decimals) {
        std::snprintf(buf, sizeof buf, "%0*.*f", 7, decimals, price);
        if (std::string(buf).size() <= 7) break;
    }
    return std::string(buf).substr(0, 7);
}

void write_signals(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    const int n = m.day_count();
    auto cut = fixed_table(c, kComb, "cut_line",
                           {"stk_no", "stk_date", "mk1",  "mk2",  "mk3",  "mk4",  "mk5",  "mk6", "mk7", "mk8", "mk11",
                            "mk12",   "mk13",     "mk14", "mk15", "mk16", "mk17", "mk18", "dw",  "dm",  "ww",  "wm"});
    auto bali = fixed_table(
        c, kComb, "bali",
        {"stk_no",  "stk_date", "t1_d",     "t1_w",     "t2_d", "t2_w",  "t3_d",  "t3_w",     "t4_mark",  "t4_mark2",
         "t5_d",    "t5_w",     "t52_mark", "t53_mark", "put",  "prg_u", "prg_d", "h61_mark", "h62_mark", "inout",
         "qp_mark", "pt_mark",  "av_mark",  "bias",     "bol",  "baln",  "ma",    "buy",      "ip_inout", "h2_mark"});
    auto ks = fixed_table(c, kComb, "kstylus", {"stk_no", "stk_date", "up", "down"});
    auto sug = fixed_table(c, kComb, "sugest", {"stk_no", "stk_date", "star", "msg"});
    auto sig = fixed_table(c, kComb, "signal", {"stk_no", "stk_date", "ttl", "dragon", "attn"});
    auto bol = fixed_table(c, kComb, "bol", {"stk_no", "mark", "rate_0", "rate_1"});
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        const Series& sh = m.shares[i];
        const auto& mk = s.marks_of(i);
        const std::string& code = sh.inst->code;
        Rng rng(s.options.seed, "signals/" + code);
        ProgramSide long_side, short_side;
        for (int t = 0; t < n; ++t) {
            const DayMarks& x = mk[t];
            const double cl = nt(sh.bars[t].c);
            auto yes = [](bool b) { return std::string(b ? "Y" : ""); };
            if (cut) {
                // Daily lines over 60 and 20 days, weekly ones over 250 and 120 days.
                double hi250 = cl, lo250 = cl, hi120 = cl, lo120 = cl;
                for (int k = std::max(0, t - 250); k < t; ++k) {
                    hi250 = std::max(hi250, nt(sh.bars[k].h));
                    lo250 = std::min(lo250, nt(sh.bars[k].l));
                    if (k >= t - 120) {
                        hi120 = std::max(hi120, nt(sh.bars[k].h));
                        lo120 = std::min(lo120, nt(sh.bars[k].l));
                    }
                }
                const double prev = t > 0 ? nt(sh.bars[t - 1].c) : cl;
                const bool conv = t >= 60 && (x.hi20 - x.lo20) < 0.4 * (x.hi60 - x.lo60);
                const bool conv_w = t >= 250 && (hi120 - lo120) < 0.5 * (hi250 - lo250);
                cut->add({code,
                          m.keys[t],
                          yes(cl < x.hi60 && cl >= x.hi60 * 0.97),
                          yes(cl > x.lo60 && cl <= x.lo60 * 1.03),
                          yes(cl > x.hi60 && prev <= x.hi60),
                          yes(cl < x.lo60 && prev >= x.lo60),
                          yes(cl < x.hi20 && cl >= x.hi20 * 0.98),
                          yes(cl > x.lo20 && cl <= x.lo20 * 1.02),
                          yes(conv),
                          yes(!conv && rng.chance(0.02)),
                          yes(cl < hi250 && cl >= hi250 * 0.95),
                          yes(cl > lo250 && cl <= lo250 * 1.05),
                          yes(cl > hi250 && prev <= hi250),
                          yes(cl < lo250 && prev >= lo250),
                          yes(cl < hi120 && cl >= hi120 * 0.97),
                          yes(cl > lo120 && cl <= lo120 * 1.03),
                          yes(conv_w),
                          yes(!conv_w && rng.chance(0.01)),
                          yes(x.pres_mark == "B" && x.kd_mark == "B"),
                          yes(x.pres_mark == "T" && x.kd_mark == "T"),
                          yes(x.allma1_mark == "U" && rng.chance(0.02)),
                          yes(x.allma1_mark == "D" && rng.chance(0.02))});
            }
            if (bali) {
                auto sign = [](bool up, bool down) { return up ? 1 : down ? -1 : 0; };
                const int t1 = sign(x.ma_cross_mark == "G", x.ma_cross_mark == "D");
                const int t2 = sign(x.macd_mark == "R", x.macd_mark == "B");
                const int t3 = sign(x.kd_mark == "B", x.kd_mark == "T");
                const bool w_up = x.kw > x.dw;
                const int tw =
                    t > 0 ? sign(w_up && mk[t - 1].kw <= mk[t - 1].dw, !w_up && mk[t - 1].kw > mk[t - 1].dw) : 0;
                // System 4: the band of a share in a narrow 20-day range, its
                // upper and lower price in seven characters each; a weak share
                // that turns up above its 20-day average while under its
                // 60-day one is its weak-short-turned-long signal.
                std::string t4m2(14, '0');
                if (t >= 20 && x.lo20 > 0 && (x.hi20 - x.lo20) / x.lo20 < 0.15)
                    t4m2 = band_price(x.hi20) + band_price(x.lo20);
                const bool weak_turns_up =
                    t > 0 && cl > x.ma20 && nt(sh.bars[t - 1].c) <= mk[t - 1].ma20 && cl < x.ma60;
                const int t5 = sign(x.brk_mark == "H", x.brk_mark == "L");
                // Yesterday's and today's candle kind and in/out signal; "====" without a signal.
                auto candle = [&](int k) {
                    const Bar& b = sh.bars[k];
                    return std::string(b.c > b.o ? "R" : b.c < b.o ? "B" : "=");
                };
                auto flow = [&](int k) {
                    return std::string(mk[k].in_out_diff == "U" ? "↑" : mk[k].in_out_diff == "D" ? "↓" : "=");
                };
                const int y = t > 0 ? t - 1 : t;
                std::string inout = candle(y) + flow(y) + candle(t) + flow(t);
                if (flow(y) == "=" && flow(t) == "=") inout = "====";
                // The divergence marks in the letters the summary window reads:
                // qp_mark ends in 'A' + 10 * top strength + bottom strength.
                const bool near_top = cl >= x.hi60 * 0.97, near_bottom = cl <= x.lo60 * 1.03;
                const int top = x.kd_mark == "T" && near_top ? (x.big_qty_mark == "Y" ? 2 : 1) : 0;
                const int bottom = x.kd_mark == "B" && near_bottom ? (x.small_qty_mark == "Y" ? 2 : 1) : 0;
                const std::string qp = "AAAA" + std::string(1, static_cast<char>('A' + 10 * top + bottom));
                const std::string pt = x.macd_mark == "R" && cl < x.ma20   ? "B"
                                       : x.macd_mark == "B" && cl > x.ma20 ? "C"
                                                                           : "A";
                const std::string av = x.ma_cross_mark == "G" && cl < x.ma60   ? "L"
                                       : x.ma_cross_mark == "D" && cl > x.ma60 ? "H"
                                                                               : "A";
                const std::string bias_side = x.bias > 8 ? "H" : x.bias < -8 ? "L" : "A";
                const std::string bol = cl >= x.hi20          ? "H"
                                        : cl >= x.hi20 * 0.98 ? "h"
                                        : cl <= x.lo20        ? "L"
                                        : cl <= x.lo20 * 1.02 ? "l"
                                                              : "A";
                const std::string ip = x.kd_mark == "T" && near_top      ? "T"
                                       : x.kd_mark == "B" && near_bottom ? "B"
                                       : x.in_out_diff == "U"            ? "R"
                                       : x.in_out_diff == "D"            ? "G"
                                                                         : "A";
                bali->add({code,
                           m.keys[t],
                           t1,
                           tw,
                           t2,
                           tw,
                           t3,
                           tw,
                           yes(x.brk_flat == "U" || weak_turns_up),
                           t4m2,
                           t5,
                           t5 != 0 ? tw : 0,
                           t5 != 0 ? std::to_string(t5 * rng.range(1, 3)) : "",
                           t5 * rng.range(1, 3),
                           x.bias_mark == "+" && x.kd_mark == "T" ? "P" : "",
                           long_side.step(x.withqty_mark == "U", cl < x.ma5, cl < x.ma10),
                           short_side.step(x.withqty_mark == "D", cl > x.ma5, cl > x.ma10),
                           x.allma2_mark == "U" && x.ma_cross_mark == "G" ? "Y" : "A",
                           x.allma2_mark == "D" && x.ma_cross_mark == "D" ? "Y" : "A",
                           inout,
                           qp,
                           pt,
                           av,
                           "AAAA" + bias_side,
                           x.big_qty_mark == "Y" && x.withqty_mark == "U" ? "B" : "A",
                           bol,
                           x.allma1_mark.empty() ? "A" : x.allma1_mark,
                           x.allma2_mark == "U" && x.ma_cross_mark == "G" ? "Y" : "A",
                           ip,
                           x.brk_mark == "H"   ? "U"
                           : x.brk_mark == "L" ? "D"
                                               : "A"});
            }
            if (ks) {
                const auto [bull, bear] = candle_patterns(sh, t);
                if (!bull.empty() || !bear.empty()) ks->add({code, m.keys[t], bull, bear});
            }
            if (sug) {
                std::string msg;
                int star = 0;
                if (x.kd_mark == "B" && x.withqty_mark == "U") {
                    msg = "KD低檔黃金交叉且帶量上漲，短線轉強";
                    star = 4;
                } else if (x.brk_mark == "H" && x.big_qty_mark == "Y") {
                    msg = "爆量突破前高，留意追價風險";
                    star = 3;
                } else if (x.brk_flat == "U") {
                    msg = "股價突破盤整區間";
                    star = 3;
                } else if (x.fbs_mark == "B" && x.buy_days[0] >= 3) {
                    msg = "法人同步連續買超";
                    star = 2;
                } else if (x.ts_big == "U" && x.bias_mark == "+") {
                    msg = "融資暴增且正乖離過大，注意回檔";
                    star = 2;
                } else if (x.brk_mark == "L" && x.withqty_mark == "D") {
                    msg = "帶量跌破前低，短線偏弱";
                    star = 1;
                }
                if (star > 0) sug->add({code, m.keys[t], star, msg});
            }
            if (sig && t >= n - 5) {
                const int score = (x.allma1_mark == "U") * 2 + (x.kd_mark == "B") + (x.macd_mark == "R") +
                                  (x.fbs_mark == "B") + (x.brk_mark == "H") - (x.allma1_mark == "D") * 2;
                sig->add({code, m.keys[t], score, score >= 3 ? "Y" : "", rng.range(0, 5)});
            }
        }
        if (bol) {
            const int t = n - 1;
            auto ratio = [&](int k) {
                return mk[k].lo20 > 0 ? round2((mk[k].hi20 - mk[k].lo20) / mk[k].lo20 * 100) : 0.0;
            };
            // rate_0 is yesterday's channel-width ratio, rate_1 today's.
            const double today = ratio(t), yesterday = t > 0 ? ratio(t - 1) : today;
            // Leaving the channel: a breakout mark, or yesterday in the watch
            // band and today's close outside the 20-day range.
            const double close = nt(sh.bars[t].c);
            const bool leaves =
                mk[t].brk_flat != "" || (yesterday < 12 && t >= 20 && (close > mk[t].hi20 || close < mk[t].lo20));
            if (leaves) bol->add({code, "Y", yesterday, today});
            else if (today < 12) bol->add({code, "N", yesterday, today});
        }
    }
}

// ------------------------------------------------------------------ system tables

void write_system(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    if (auto w = fixed_table(c, kComb, "board", {"msg_date", "seq", "level", "msg_txt"})) {
        const int n = m.day_count();
        static const char* const msgs[] = {"本日資料已更新完成。", "盤後資料預計於下午六點前完成更新。",
                                           "除權息旺季，請留意個股資券停止交易日期。", "系統將於週六凌晨進行例行維護。",
                                           "期貨結算日，請留意盤勢波動。"};
        int seq = 0;
        for (int k = 0; k < 5 && k < n; ++k) {
            w->add({m.keys[n - 1 - k * 3 < 0 ? 0 : n - 1 - k * 3], ++seq, k % 2 ? "P" : "V", msgs[k]});
        }
    }
    if (auto w = fixed_table(c, kComb, "dload", {"p_date", "p_seq", "p_ok", "p_prg", "p_time"})) {
        static const int items[] = {400, 1000, 1100, 1150, 1170, 1200, 1300, 2150, 2200, 2850, 2970, 3000, 4150, 4750};
        const int n = m.day_count();
        for (int t = std::max(0, n - 5); t < n; ++t) {
            const common::Date& d = m.days[t];
            char when[32];
            int minute = 0;
            for (int item : items) {
                std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                              18 + minute / 60, minute % 60, (item / 10) % 60);
                minute += 2;
                w->add({m.keys[t], item, "Y", "prg" + std::to_string(item) + ".exe", when});
            }
        }
    }
    if (auto w = fixed_table(c, kComb, "url", {"site_no", "url", "username", "password", "port"})) {
        // Placeholders: the sample has no data server.
        w->add({"site1", kSampleSiteUrl, "", "", 0});
        w->add({"site2", "http://127.0.0.1:8081/tovek/", "", "", 0});
        w->add({"ondata", "", "", "", 0});
        // The scan universe's lists were made with the folder (write_stock_lists).
        w->add({"stk1000", build_day_text(), "", "", 0});
    }
    // A few trades of the personal book, matched as trade entry matches them.
    auto td = fixed_table(c, kComb, "trade_detail",
                          {"trd_date", "seq", "stk_no", "kind", "bs", "price", "qty", "now_qty", "tex_rate", "com_rate",
                           "ts_rate", "ch_rate", "ch_com_rate", "prom", "ts_self_rate", "ch_prom_rate"});
    auto t1 =
        fixed_table(c, kComb, "trade1", {"trd_date", "seq", "cls_no", "cls_date", "cls_seq", "cls_qty", "cls_price"});
    const int n = m.day_count();
    if (td && n >= 3 && !m.shares.empty()) {
        const Series& a = m.shares[0];
        const Series& b = m.shares.size() > 1 ? m.shares[1] : m.shares[0];
        const int d1 = std::max(0, n - 40), d2 = std::max(0, n - 25), d3 = std::max(0, n - 10);
        td->add({m.keys[d1], 1, a.inst->code, "一般", "B", nt(a.bars[d1].c), 2, 1, 0.3, 0.1425, 0, 0, 0, 0, 0, 0});
        td->add({m.keys[d2], 1, b.inst->code, "融資", "B", nt(b.bars[d2].c), 3, 3, 0.3, 0.1425, 6.45, 0, 0, 0, 40, 0});
        td->add({m.keys[d3], 1, a.inst->code, "一般", "S", nt(a.bars[d3].c), 1, 0, 0.3, 0.1425, 0, 0, 0, 0, 0, 0});
        if (t1) t1->add({m.keys[d1], 1, 1, m.keys[d3], 1, 1, nt(a.bars[d3].c)});
    }
}

// ------------------------------------------------------------------

struct Step {
    const char* what;
    void (*run)(db::Connection&, const Sample&);
};

}  // namespace

void write_indicator_catalogue(const std::filesystem::path& folder) {
    auto c = open_for_writing(folder, kComb);
    if (c.scalar("select 1 from tec limit 1")) return;
    in_transaction(c, [&] { write_tec(c); });
}

void write_comb(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    auto c = open_for_writing(folder, kComb);
    const Step steps[] = {
        {"alldata", write_alldata},
        {"stkname", [](db::Connection& c, const Sample& s) { write_stkname(c, s, kComb, false); }},
        {"wise", write_wise},
        {"wisescan", write_wisescan},
        {"pres", write_pres},
        {"tec", [](db::Connection& c, const Sample&) { write_tec(c); }},
        {"fundamentals", write_fundamentals},
        {"market totals", write_daily},
        {"sector indices", write_class},
        {"derivatives", write_derivatives},
        {"history codes", write_hist_compare},
        {"signal tables", write_signals},
        {"system tables", write_system},
    };
    for (const Step& st : steps) {
        in_transaction(c, [&] { st.run(c, s); });
        log(std::string("comb.fan: ") + st.what);
    }
}

// Shared with the mio writer.
void write_stkname_of(db::Connection& c, const Sample& s, db::Database d, bool with_ma10) {
    write_stkname(c, s, d, with_ma10);
}

}  // namespace sample
