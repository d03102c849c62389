#include "sample_data/market.h"

#include <algorithm>
#include <cmath>

#include "sample_data/marks.h"
#include "sample_data/rng.h"

namespace sample {

namespace {

// A mean-reverting factor path (Ornstein-Uhlenbeck in log price).
std::vector<double> ou_path(Rng& rng, int n, double theta, double sd, double jump_p = 0, double jump_sd = 0) {
    std::vector<double> x(n);
    double v = rng.normal(0, sd / std::sqrt(2 * theta) * 0.5);
    for (int t = 0; t < n; ++t) {
        v = v * (1 - theta) + rng.normal(0, sd);
        if (jump_p > 0 && rng.chance(jump_p)) v += rng.normal(0, jump_sd);
        x[t] = v;
    }
    return x;
}

double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

Cents clamp_price(Cents v, Cents lo, Cents hi) { return std::max(lo, std::min(hi, v)); }

std::string limit_state(const Bar& b) {
    if (b.up == 0) return "";
    if (b.c == b.up) return "4";
    if (b.c == b.down) return "5";
    if (b.h == b.up) return "1";
    if (b.l == b.down) return "2";
    return "";
}

struct Factors {
    std::vector<double> market;  // cumulative log level, ends at 0
    std::vector<double> otc;     // OU
    std::map<std::string, std::vector<double>> sector;
};

Factors make_factors(int n, std::uint64_t seed) {
    Factors f;
    Rng rng(seed, "factor/market");
    f.market.assign(n, 0);
    double m = 0;
    for (int t = 0; t < n; ++t) {
        double r = rng.normal(0.00045, 0.0095);
        if (rng.chance(0.012)) r += rng.normal(-0.004, 0.025);
        m += r;
        f.market[t] = m;
    }
    for (auto& v : f.market) v -= m;
    Rng ro(seed, "factor/otc");
    f.otc = ou_path(ro, n, 0.01, 0.004);
    for (const auto& ix : all_indices()) {
        Rng rs(seed, "factor/sector/" + ix.code);
        f.sector[ix.code] = ou_path(rs, n, 0.008, ix.code == "000" || ix.code == "001" ? 0.0 : 0.006);
    }
    return f;
}

bool is_otc_sector(const std::string& code) { return code >= "044" && code <= "060"; }

double sector_beta(const std::string& sector) {
    if (sector == "023" || sector == "045" || sector == "046" || sector == "053") return 1.2;
    if (sector == "028") return 0.8;
    if (sector == "026") return 1.3;
    return 0.9;
}

// Ex-rights days: one a year in July to August for a share that pays.
std::vector<int> ex_right_days(const std::vector<common::Date>& days, Rng& rng) {
    std::vector<int> out;
    if (days.empty()) return out;
    for (int y = days.front().year; y <= days.back().year; ++y) {
        const int offset = rng.range(0, 45);
        const int target = common::day_serial({y, 7, 1}) + offset;
        for (int t = 1; t < static_cast<int>(days.size()); ++t) {
            if (common::day_serial(days[t]) >= target) {
                if (days[t].year == y) out.push_back(t);
                break;
            }
        }
    }
    return out;
}

// Daily bars of an index-like series that follows a latent log level.
void index_bars(Series& s, const std::vector<double>& latent, Rng& rng, double day_sd, double volume,
                double avg_price) {
    const int n = static_cast<int>(latent.size());
    s.bars.resize(n);
    Cents prev = std::llround(std::exp(latent[0] + rng.normal(0, day_sd)) * 100);
    for (int t = 0; t < n; ++t) {
        Bar& b = s.bars[t];
        b.ref = prev;
        b.c = std::llround(std::exp(latent[t]) * 100);
        const double ret = std::log(static_cast<double>(b.c) / static_cast<double>(b.ref));
        b.o = std::llround(static_cast<double>(b.ref) * std::exp(0.3 * ret + rng.normal(0, 0.2 * day_sd)));
        b.h = std::llround(static_cast<double>(std::max(b.o, b.c)) * std::exp(std::fabs(rng.normal(0, 0.4 * day_sd))));
        b.l = std::llround(static_cast<double>(std::min(b.o, b.c)) * std::exp(-std::fabs(rng.normal(0, 0.4 * day_sd))));
        if (volume > 0) {
            b.qty = std::round(volume * std::exp(rng.normal(0, 0.22)) * (1 + 5 * std::fabs(ret)));
            b.amt = std::round(b.qty * 1000 * avg_price * std::exp(rng.normal(0, 0.08)));
            b.num = std::round(b.qty / 3.5);
        }
        prev = b.c;
    }
}

void simulate_share(Series& s, const Factors& f, int n, const std::vector<common::Date>& days, std::uint64_t seed) {
    const Instrument& in = *s.inst;
    Rng rng(seed, "price/" + in.code);
    const double size = std::log10(std::max(in.capital, 1.0));
    const double sd = 0.011 * clampd(1.55 - 0.14 * size, 0.75, 1.6);
    const double beta = sector_beta(in.sector) * rng.uniform(0.85, 1.15);
    const std::vector<double> idio = ou_path(rng, n, 0.004, sd, 0.008, 0.085);
    const auto& sec = f.sector.at(in.sector);
    const bool otc = in.market == 2;

    std::vector<int> ex_days;
    if (in.yield > 0) ex_days = ex_right_days(days, rng);
    const bool stock_payer = in.pe > 0 && in.yield < 2.6;

    s.outstanding = std::round(in.capital * 10000);  // 100 million NT$ at NT$10 par -> lots
    s.bars.resize(n);
    double adj = 1.0;
    Cents prev_c = 0;
    for (int t = 0; t < n; ++t) {
        const double latent = std::log(in.price) + beta * f.market[t] + sec[t] + (otc ? f.otc[t] : 0.0) + idio[t];
        Bar& b = s.bars[t];
        if (t == 0) {
            prev_c = nearest_price(std::exp(latent + rng.normal(0, sd)) * 100);
        }
        b.ref = prev_c;
        if (std::find(ex_days.begin(), ex_days.end(), t) != ex_days.end()) {
            Dividend d;
            d.day = t;
            d.cash = std::round(static_cast<double>(prev_c) * in.yield / 100.0) / 100.0;
            d.stock = (stock_payer && rng.chance(0.4)) ? 0.5 : 0.0;
            const double ref = (static_cast<double>(prev_c) - d.cash * 100) / (1 + d.stock / 10);
            b.ref = nearest_price(ref);
            b.ex_right = true;
            adj *= static_cast<double>(b.ref) / static_cast<double>(prev_c);
            s.dividends.push_back(d);
        }
        b.up = limit_up(b.ref);
        b.down = limit_down(b.ref);
        const double target = std::exp(latent) * adj * 100;
        b.c = clamp_price(nearest_price(target), b.down, b.up);
        const double rc = std::log(static_cast<double>(b.c) / static_cast<double>(b.ref));
        const double gap = 0.35 * rc + rng.normal(0, 0.3 * sd);
        b.o = clamp_price(nearest_price(static_cast<double>(b.ref) * std::exp(gap)), b.down, b.up);
        b.h = std::min(b.up, ceil_price(static_cast<Cents>(std::ceil(static_cast<double>(std::max(b.o, b.c)) *
                                                                     std::exp(std::fabs(rng.normal(0, 0.55 * sd)))))));
        b.l = std::max(b.down,
                       floor_price(static_cast<Cents>(std::floor(static_cast<double>(std::min(b.o, b.c)) *
                                                                 std::exp(-std::fabs(rng.normal(0, 0.55 * sd)))))));
        b.ud = limit_state(b);
        const double move = std::fabs(rc);
        double qty = in.volume * std::exp(rng.normal(0, 0.35)) * (1 + 6 * move);
        if (!b.ud.empty()) qty *= 1.5;
        b.qty = std::max(1.0, std::round(qty));
        const double vwap = static_cast<double>(b.o + b.h + b.l + 2 * b.c) / 5.0;  // cents
        b.amt = std::round(b.qty * 10 * vwap);
        const double price_nt = static_cast<double>(b.c) / 100;
        const double lots_per_trade = clampd(8 * std::exp(-price_nt / 300) + 1.2, 1, 10);
        b.num = std::max(1.0, std::round(b.qty / lots_per_trade * rng.uniform(0.85, 1.15)));
        prev_c = b.c;
    }
}

// The newest day of a few shares at their limits, so that the limit lists
// have rows on the sample's last day: closed limit up, closed limit down,
// reached the upper limit and left it, reached the lower limit and left it.
enum class LimitDay { up, down, up_opened, down_opened };

void set_limit_day(Bar& b, LimitDay how) {
    if (b.up == 0 || b.up <= b.down) return;
    switch (how) {
    case LimitDay::up:
        b.c = b.h = b.up;
        b.l = std::min(b.l, b.o);
        break;
    case LimitDay::down:
        b.c = b.l = b.down;
        b.h = std::max(b.h, b.o);
        break;
    case LimitDay::up_opened:
        b.h = b.up;
        b.c = clamp_price(b.c, b.down + tick_of(b.down), b.up - tick_of(b.up - 1));
        b.l = std::max(b.down + tick_of(b.down), std::min({b.l, b.o, b.c}));
        break;
    case LimitDay::down_opened:
        b.l = b.down;
        b.c = clamp_price(b.c, b.down + tick_of(b.down), b.up - tick_of(b.up - 1));
        b.h = std::min(b.up - tick_of(b.up - 1), std::max({b.h, b.o, b.c}));
        break;
    }
    b.o = clamp_price(b.o, b.l, b.h);
    b.ud = limit_state(b);
    b.qty = std::round(b.qty * 1.5);
    b.amt = std::round(b.qty * 10 * static_cast<double>(b.o + b.h + b.l + 2 * b.c) / 5.0);
}

// The newest days of a few shares shaped so that the day lists over price
// patterns have rows on the sample's last day:
//   breakout  three weeks in a narrow band, then a strong opening and a close
//             well above the band on a burst of volume (the consolidation
//             breakout, strong opening, high turnover and volume burst lists)
//   slide     a week of falling days, each opening below the day before's
//             low (three or more open falling gaps, weak opening, RSI and
//             BIAS low)
//   kd_top    two weeks of rising closes at their highs, a sharp dip and
//             two days of recovery that bring K back up under D (the KD
//             high-level cross); kd_bottom the same upside down
// Every shaped day keeps its reference on the previous close and its prices
// on the tick and inside the limits.
enum class Shape { breakout, slide, kd_top, kd_bottom };

constexpr int kFlatDays = 22;
constexpr int kSlideDays = 8;
constexpr int kTrendDays = 12;

// Sets a bar's reference and limits from the previous close and its prices
// from the open and the close, the high and the low one tick outside unless
// given; keeps the volume, recomputes the amount.
void reshape_bar(Bar& b, Cents ref, Cents o, Cents c, Cents h = 0, Cents l = 0) {
    b.ref = ref;
    b.ex_right = false;
    b.up = limit_up(ref);
    b.down = limit_down(ref);
    b.o = clamp_price(o, b.down, b.up);
    b.c = clamp_price(c, b.down, b.up);
    const Cents top = std::max(b.o, b.c), bottom = std::min(b.o, b.c);
    b.h = clamp_price(h ? std::max(h, top) : top + tick_of(top), b.down, b.up);
    b.l = clamp_price(l ? std::min(l, bottom) : bottom - tick_of(bottom - 1), b.down, b.up);
    b.ud = limit_state(b);
    b.amt = std::round(b.qty * 10 * static_cast<double>(b.o + b.h + b.l + 2 * b.c) / 5.0);
}

double average_qty(const Series& s, int from, int to) {
    double sum = 0;
    for (int t = from; t < to; ++t) sum += s.bars[t].qty;
    return to > from ? sum / (to - from) : 0;
}

// The K and D 9-3-3 of day t from the day before's.
struct Kd {
    double k = 50, d = 50;
};

Kd kd_step(const std::vector<Bar>& bars, int t, Kd x) {
    Cents h9 = bars[t].h, l9 = bars[t].l;
    for (int i = std::max(0, t - 8); i <= t; ++i) {
        h9 = std::max(h9, bars[i].h);
        l9 = std::min(l9, bars[i].l);
    }
    const double rsv = h9 > l9 ? static_cast<double>(bars[t].c - l9) / static_cast<double>(h9 - l9) * 100 : 50;
    x.k = x.k * 2 / 3 + rsv / 3;
    x.d = x.d * 2 / 3 + x.k / 3;
    return x;
}

double r2(double v) { return std::round(v * 100) / 100; }

// The newest three days of a share that has risen (fallen) for two weeks:
// a dip (a bounce) and two days chosen among closes across the trend's range
// so that the newest day carries the KD crossing mark; the first found.
void shape_kd_turn(Series& s, bool top) {
    const int n = static_cast<int>(s.bars.size());
    const int first = n - kTrendDays - 3;
    Cents prev = s.bars[first - 1].c;
    for (int t = first; t < n - 3; ++t) {
        const Cents c = nearest_price(static_cast<double>(prev) * (top ? 1.01 : 0.99));
        reshape_bar(s.bars[t], prev, prev, c, top ? c : 0, top ? 0 : c);
        prev = c;
    }
    Kd before;
    for (int t = 0; t < n - 3; ++t) before = kd_step(s.bars, t, before);
    Cents hi = 0, lo = prev;
    for (int t = n - 11; t < n - 3; ++t) {
        hi = std::max(hi, s.bars[t].h);
        lo = std::min(lo, s.bars[t].l);
    }
    // The close at a share of the range, from the range's far side.
    auto at = [&](double f) {
        return nearest_price(top ? static_cast<double>(lo) + f * static_cast<double>(hi - lo)
                                 : static_cast<double>(hi) - f * static_cast<double>(hi - lo));
    };
    auto day = [&](int t, Cents c, Kd x) {
        reshape_bar(s.bars[t], s.bars[t - 1].c, s.bars[t - 1].c, c);
        return kd_step(s.bars, t, x);
    };
    const Kd dip = day(n - 3, at(0.1), before);
    const std::string wanted = top ? "T" : "B";
    for (int a = 0; a <= 50; ++a) {
        const Kd x1 = day(n - 2, at(a / 50.0), dip);
        for (int b = 0; b <= 50; ++b) {
            const Kd x0 = day(n - 1, at(b / 50.0), x1);
            if (kd_mark(r2(x0.k), r2(x0.d), r2(x1.k), r2(x1.d), r2(dip.k)) == wanted) return;
        }
    }
}

void shape_share(Series& s, Shape how) {
    const int n = static_cast<int>(s.bars.size());
    const int first = n - (how == Shape::breakout ? kFlatDays + 1 : how == Shape::slide ? kSlideDays : kTrendDays + 3);
    if (first < 25) return;
    // The shaped days pay no dividend.
    std::erase_if(s.dividends, [&](const Dividend& d) { return d.day >= first; });
    if (how == Shape::kd_top || how == Shape::kd_bottom) {
        shape_kd_turn(s, how == Shape::kd_top);
        return;
    }
    Cents prev = s.bars[first - 1].c;
    if (how == Shape::breakout) {
        const double base = static_cast<double>(prev);
        for (int t = first; t < n - 1; ++t) {
            const double wave = 0.01 * std::sin(1.3 * (t - first));
            const Cents c = nearest_price(base * (1 + wave));
            const Cents o = nearest_price((static_cast<double>(prev) + static_cast<double>(c)) / 2);
            reshape_bar(s.bars[t], prev, o, c);
            prev = c;
        }
        Bar& b = s.bars[n - 1];
        b.qty = std::max({std::round(3 * average_qty(s, n - 11, n - 1)), std::round(s.outstanding * 0.032), 2500.0});
        const Cents c = std::min(limit_up(prev) - tick_of(limit_up(prev) - 1), nearest_price(base * 1.06));
        const Cents o = nearest_price(static_cast<double>(prev) * 1.025);
        reshape_bar(b, prev, o, c, c);
        b.num = std::max(1.0, std::round(b.qty / 3));
        s.last_order = std::round(b.qty * 0.08);
    } else {
        for (int t = first; t < n; ++t) {
            Bar& b = s.bars[t];
            const Cents low_before = s.bars[t - 1].l;
            const Cents o = floor_price(static_cast<Cents>(static_cast<double>(low_before) * 0.98));
            const Cents c = floor_price(static_cast<Cents>(static_cast<double>(o) * 0.975));
            b.qty = std::max(b.qty * 1.3, 2500.0);
            b.num = std::max(1.0, std::round(b.qty / 3));
            reshape_bar(b, prev, o, c, o);
            prev = b.c;
        }
        s.last_order = -std::round(s.bars[n - 1].qty * 0.08);
    }
}

void simulate_chips(Series& s, std::uint64_t seed) {
    const Instrument& in = *s.inst;
    Rng rng(seed, "chips/" + in.code);
    const int n = static_cast<int>(s.bars.size());
    s.chips.resize(n);
    const bool big = in.capital > 300;
    const double pf = clampd(in.foreign / 200.0 + 0.05, 0.06, 0.4);
    const double pt = big ? 0.03 : 0.05;
    const double ps = 0.05;
    const double pm = big ? 0.06 : 0.16;
    const double margin_target = std::round(s.outstanding * (big ? 0.004 : 0.03) * rng.uniform(0.6, 1.4));
    double f_total = std::round(s.outstanding * in.foreign / 100.0);
    double t_baln = std::round(s.outstanding * rng.uniform(0.002, 0.02));
    double s_baln = std::round(s.outstanding * rng.uniform(0.001, 0.01));
    double ts = margin_target;
    double ch = std::round(margin_target * rng.uniform(0.05, 0.3));
    double lend_baln = std::round(s.outstanding * rng.uniform(0.001, 0.01));
    double ff = 0, tf = 0, sf = 0, bf = 0;
    for (int t = 0; t < n; ++t) {
        const Bar& b = s.bars[t];
        Chips& c = s.chips[t];
        const double q = b.qty;
        const double r = std::log(static_cast<double>(b.c) / static_cast<double>(b.ref));
        auto split = [&](double gross, double dir, double& buy, double& sale) {
            dir = clampd(dir, -0.95, 0.95);
            buy = std::round(gross * (1 + dir) / 2);
            sale = std::round(gross * (1 - dir) / 2);
        };
        ff = 0.85 * ff + rng.normal(0, 0.3) + 4 * r;
        tf = 0.9 * tf + rng.normal(0, 0.3) + 2 * r;
        sf = 0.6 * sf + rng.normal(0, 0.4) + 5 * r;
        bf = 0.5 * bf + rng.normal(0, 0.4) + 8 * r;
        split(q * pf * rng.uniform(0.7, 1.3), 0.95 * std::tanh(ff), c.f_buy, c.f_sale);
        if (rng.chance(big ? 0.9 : 0.55)) {
            split(q * pt * rng.uniform(0.5, 1.5), 0.8 * std::tanh(tf), c.t_buy, c.t_sale);
        }
        split(q * ps * rng.uniform(0.5, 1.5), 0.8 * std::tanh(sf), c.s_buy, c.s_sale);
        f_total = clampd(f_total + c.f_diff(), 0, s.outstanding);
        t_baln = std::max(0.0, t_baln + c.t_diff());
        s_baln = std::max(0.0, s_baln + c.s_diff());
        c.f_total = f_total;
        c.t_baln = t_baln;
        c.s_baln = s_baln;
        split(q * rng.uniform(0.2, 0.35), 0.6 * std::tanh(bf), c.b_buy, c.b_sale);
        split(q * rng.uniform(0.3, 0.45), -0.4 * std::tanh(bf) + rng.normal(0, 0.1), c.n_buy, c.n_sale);
        // Margin buyers chase the move and drift back to their usual balance.
        const double pull = clampd((margin_target - ts) / std::max(margin_target, 1.0), -1, 1);
        split(q * pm * rng.uniform(0.6, 1.4), std::tanh(20 * r + 0.3 * rng.normal()) * 0.5 + 0.3 * pull, c.ts_buy,
              c.ts_sale);
        c.ts_last = ts;
        ts = std::max(0.0, ts + c.ts_buy - c.ts_sale);
        c.ts_today = ts;
        c.ts_sale = c.ts_last + c.ts_buy - c.ts_today;
        split(q * pm * rng.uniform(0.03, 0.15), std::tanh(-10 * r + 0.3 * rng.normal()) * 0.5, c.ch_buy, c.ch_sale);
        c.ch_last = ch;
        ch = std::max(0.0, ch + c.ch_buy - c.ch_sale);
        c.ch_today = ch;
        c.ch_sale = c.ch_last + c.ch_buy - c.ch_today;
        c.day_trade = std::round(q * rng.uniform(big ? 0.05 : 0.1, big ? 0.25 : 0.4));
        c.lend = std::round(q * rng.normal(0, 0.02));
        lend_baln = std::max(0.0, lend_baln + c.lend);
        c.lend_baln = lend_baln;
        const double out = clampd(0.5 + 0.25 * std::tanh(30 * r) + rng.normal(0, 0.05), 0.1, 0.9);
        c.out_qty = std::round(q * out);
        c.in_qty = q - c.out_qty;
    }
}

// The newest day's margin and short balances of a share at the top or the
// bottom of their range over the level window, so that the margin level
// lists and the sudden short list have rows on the sample's last day:
//   margin  high: above the window's top (at least 3500); low: at its bottom
//   short   high: above the window's top and 20 % above the day before (at
//           least 2500); low: at the window's bottom and 16 % below the day
//           before; low_band: the highest balance still near the bottom,
//           which stays above the pair lists' bound on a share with a wide
//           range
// The day's margin and short buying or selling takes the change.
constexpr int kLevelWindow = 101;

enum class Balance { high, low, low_band };

struct LevelRange {
    double ts_hi = 0, ts_lo = 1e18, ch_hi = 0, ch_lo = 1e18;
};

// The ranges of the level window before the newest day.
LevelRange level_range(const Series& s) {
    const int n = static_cast<int>(s.chips.size());
    LevelRange r;
    for (int t = std::max(0, n - kLevelWindow); t < n - 1; ++t) {
        r.ts_hi = std::max(r.ts_hi, s.chips[t].ts_today);
        r.ts_lo = std::min(r.ts_lo, s.chips[t].ts_today);
        r.ch_hi = std::max(r.ch_hi, s.chips[t].ch_today);
        r.ch_lo = std::min(r.ch_lo, s.chips[t].ch_today);
    }
    return r;
}

// The highest short balance that the level window still marks as low.
double low_band_top(const LevelRange& r) { return std::floor(r.ch_lo + 0.05 * (r.ch_hi - r.ch_lo)); }

void move_balance(double to, double& today, double& buy, double& sale) {
    if (to > today) buy += to - today;
    else sale += today - to;
    today = to;
}

void set_margin_day(Series& s, Balance margin, Balance shorts) {
    const int n = static_cast<int>(s.chips.size());
    if (n < 25) return;
    const LevelRange r = level_range(s);
    Chips& c = s.chips.back();
    const double ts = margin == Balance::high ? std::max(std::round(r.ts_hi * 1.02), 3500.0) : r.ts_lo;
    const double ch = shorts == Balance::high
                          ? std::max({std::round(r.ch_hi * 1.02), std::round(c.ch_last * 1.2), 2500.0})
                      : shorts == Balance::low ? std::min(r.ch_lo, std::floor(c.ch_last * 0.84))
                                               : low_band_top(r);
    move_balance(ts, c.ts_today, c.ts_buy, c.ts_sale);
    move_balance(ch, c.ch_today, c.ch_buy, c.ch_sale);
}

// The newest day's margin balance of a share 10 % below the day before's (the
// sudden margin fall list).
void set_margin_fall(Series& s) {
    Chips& c = s.chips.back();
    move_balance(std::floor(c.ts_last * 0.9), c.ts_today, c.ts_buy, c.ts_sale);
}

// The newest close of a share lowered, tick by tick inside the day's limits,
// until its 5-day average of closes falls below its 20-day one on that day
// (the death cross of the averages), the averages taken as the marks take
// them. False, and the bar unchanged, when the 5-day average was already
// below the day before or no close inside the limits crosses.
bool set_death_cross(Series& s) {
    const int n = static_cast<int>(s.bars.size());
    if (n < 25) return false;
    std::vector<double> c(n);
    for (int t = 0; t < n; ++t) c[t] = static_cast<double>(s.bars[t].c) / 100.0;
    auto avg = [&](int t, int len) {
        const int from = std::max(0, t - len + 1);
        double sum = 0;
        for (int i = from; i <= t; ++i) sum += c[i];
        return sum / (t - from + 1);
    };
    if (avg(n - 2, 5) < avg(n - 2, 20)) return false;
    Bar& b = s.bars.back();
    for (Cents close = b.c; close >= b.down && close > 0; close -= tick_of(close - 1)) {
        c[n - 1] = static_cast<double>(close) / 100.0;
        if (avg(n - 1, 5) < avg(n - 1, 20)) {
            b.c = close;
            b.l = std::min(b.l, close);
            b.ud = limit_state(b);
            b.amt = std::round(b.qty * 10 * static_cast<double>(b.o + b.h + b.l + 2 * b.c) / 5.0);
            return true;
        }
    }
    return false;
}

// The lowest short balance of a share's level window (its margin balance
// when lower, scaled to the short list's bound).
double least_balance(const Series& s) {
    const int n = static_cast<int>(s.chips.size());
    double least = 1e18;
    for (int t = std::max(0, n - kLevelWindow); t < n; ++t)
        least = std::min({least, s.chips[t].ch_today, s.chips[t].ts_today * 2000 / 3000});
    return least;
}

// The sums of the members' chips for an index (the market's institutional net and so on).
void sum_chips(Series& ix, const std::vector<const Series*>& members) {
    const int n = static_cast<int>(ix.bars.size());
    ix.chips.assign(n, Chips{});
    for (const Series* m : members) {
        for (int t = 0; t < n; ++t) {
            const Chips& a = m->chips[t];
            Chips& c = ix.chips[t];
            c.f_buy += a.f_buy;
            c.f_sale += a.f_sale;
            c.t_buy += a.t_buy;
            c.t_sale += a.t_sale;
            c.s_buy += a.s_buy;
            c.s_sale += a.s_sale;
            c.f_total += a.f_total;
            c.t_baln += a.t_baln;
            c.s_baln += a.s_baln;
            c.b_buy += a.b_buy;
            c.b_sale += a.b_sale;
            c.n_buy += a.n_buy;
            c.n_sale += a.n_sale;
            c.ts_buy += a.ts_buy;
            c.ts_sale += a.ts_sale;
            c.ts_today += a.ts_today;
            c.ts_last += a.ts_last;
            c.ch_buy += a.ch_buy;
            c.ch_sale += a.ch_sale;
            c.ch_today += a.ch_today;
            c.ch_last += a.ch_last;
            c.day_trade += a.day_trade;
            c.lend += a.lend;
            c.lend_baln += a.lend_baln;
            c.in_qty += a.in_qty;
            c.out_qty += a.out_qty;
        }
    }
}

}  // namespace

const Series* Market::find(const std::string& code) const {
    auto it = by_code_.find(code);
    return it == by_code_.end() ? nullptr : it->second;
}

void Market::index_codes() {
    by_code_.clear();
    for (const auto& s : shares) by_code_[s.inst->code] = &s;
    for (const auto& s : indices) by_code_[s.inst->code] = &s;
    for (const auto& s : foreign) by_code_[s.inst->code] = &s;
    by_code_[future.inst->code] = &future;
}

Market simulate_market(const std::vector<common::Date>& days, int share_count, std::uint64_t seed) {
    Market m;
    m.days = days;
    for (const auto& d : days) m.keys.push_back(common::date_key(d));
    const int n = static_cast<int>(days.size());
    const Factors f = make_factors(n, seed);

    const auto shares = sample_shares(share_count);
    m.shares.resize(shares.size());
    // In each market (listed, OTC) the last shares of the list take the limit
    // days, one kind each in this order, the market's first share never: both
    // markets' limit lists have rows on the newest day.
    const LimitDay limit_days[] = {LimitDay::up, LimitDay::down, LimitDay::up_opened, LimitDay::down_opened,
                                   LimitDay::up};
    std::vector<const LimitDay*> limit_of(shares.size(), nullptr);
    const Shape shapes[] = {Shape::breakout, Shape::slide, Shape::kd_top, Shape::kd_bottom};
    std::vector<const Shape*> shape_of(shares.size(), nullptr);
    std::vector<bool> first_of_market(shares.size(), false);
    for (int market : {1, 2}) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < shares.size(); ++i)
            if (shares[i]->market == market) members.push_back(i);
        if (!members.empty()) first_of_market[members.front()] = true;
        const std::size_t limited = std::min(std::size(limit_days), members.empty() ? 0 : members.size() - 1);
        for (std::size_t k = 0; k < limited; ++k) limit_of[members[members.size() - 1 - k]] = &limit_days[k];
        // The smallest shares between the first and the limit days take the
        // shaped newest days, the smallest the breakout: its burst of volume
        // is a high turnover without outgrowing the market.
        std::vector<std::size_t> free(members.begin() + std::min<std::size_t>(1, members.size()),
                                      members.end() - static_cast<std::ptrdiff_t>(limited));
        std::stable_sort(free.begin(), free.end(),
                         [&](std::size_t a, std::size_t b) { return shares[a]->capital < shares[b]->capital; });
        for (std::size_t k = 0; k < std::size(shapes) && k < free.size(); ++k) shape_of[free[k]] = &shapes[k];
    }
    // The first other share whose averages can cross down on the newest day does.
    bool death_cross = false;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        m.shares[i].inst = shares[i];
        simulate_share(m.shares[i], f, n, days, seed);
        if (shape_of[i]) shape_share(m.shares[i], *shape_of[i]);
        const LimitDay* limit = limit_of[i];
        if (limit) set_limit_day(m.shares[i].bars.back(), *limit);
        if (!death_cross && !limit && !shape_of[i] && !first_of_market[i]) death_cross = set_death_cross(m.shares[i]);
        simulate_chips(m.shares[i], seed);
        // Foreign investors alone on one side of the limit closes.
        if (limit && n > 1 && (*limit == LimitDay::up || *limit == LimitDay::down)) {
            Chips& c = m.shares[i].chips.back();
            const double gross = std::max(20.0, c.f_buy + c.f_sale);
            const bool up = *limit == LimitDay::up;
            c.f_buy = up ? gross : std::round(gross * 0.05);
            c.f_sale = up ? std::round(gross * 0.05) : gross;
            c.f_total = std::clamp(m.shares[i].chips[n - 2].f_total + c.f_diff(), 0.0, m.shares[i].outstanding);
        }
    }

    // In each market the share with the largest short balance ends at the top
    // of its margin and short ranges, the one with the next largest lowest
    // balance at the bottom; of the others the one whose low short band
    // reaches highest ends with a high margin and a low short balance, and
    // the one with the largest short balance the other way round. Of the rest
    // of both markets, the share with the largest margin balance ends with a
    // sudden fall of it.
    std::vector<const Series*> taken;
    auto is_taken = [&](const Series& s) { return std::find(taken.begin(), taken.end(), &s) != taken.end(); };
    for (int market : {1, 2}) {
        Series* high = nullptr;
        Series* low = nullptr;
        for (Series& s : m.shares)
            if (s.inst->market == market && !s.chips.empty() &&
                (!high || s.chips.back().ch_last > high->chips.back().ch_last))
                high = &s;
        for (Series& s : m.shares)
            if (s.inst->market == market && &s != high && (!low || least_balance(s) > least_balance(*low))) low = &s;
        if (high) set_margin_day(*high, Balance::high, Balance::high);
        if (low) set_margin_day(*low, Balance::low, Balance::low);
        taken.insert(taken.end(), {high, low});
        Series* high_low = nullptr;
        for (Series& s : m.shares)
            if (s.inst->market == market && !is_taken(s) && s.chips.size() >= 25 &&
                (!high_low || low_band_top(level_range(s)) > low_band_top(level_range(*high_low))))
                high_low = &s;
        if (high_low) set_margin_day(*high_low, Balance::high, Balance::low_band);
        taken.push_back(high_low);
        Series* low_high = nullptr;
        for (Series& s : m.shares)
            if (s.inst->market == market && !is_taken(s) && !s.chips.empty() &&
                (!low_high || s.chips.back().ch_last > low_high->chips.back().ch_last))
                low_high = &s;
        if (low_high) set_margin_day(*low_high, Balance::low, Balance::high);
        taken.push_back(low_high);
    }
    Series* fall = nullptr;
    for (Series& s : m.shares)
        if (!is_taken(s) && !s.chips.empty() && (!fall || s.chips.back().ts_last > fall->chips.back().ts_last))
            fall = &s;
    if (fall) set_margin_fall(*fall);

    for (const auto& ix : all_indices()) {
        Series s;
        s.inst = &ix;
        Rng rng(seed, "index/" + ix.code);
        const auto noise = ou_path(rng, n, 0.05, 0.0015);
        std::vector<double> latent(n);
        for (int t = 0; t < n; ++t) {
            double l = std::log(ix.price) + noise[t];
            if (ix.code == "000") {
                l += f.market[t];
            } else if (ix.code == "001") {
                l += 1.05 * f.market[t] + f.otc[t];
            } else if (is_otc_sector(ix.code)) {
                l += sector_beta(ix.code) * f.market[t] + f.otc[t] + f.sector.at(ix.code)[t];
            } else {
                l += sector_beta(ix.code) * f.market[t] + f.sector.at(ix.code)[t];
            }
            latent[t] = l;
        }
        index_bars(s, latent, rng, 0.009, ix.volume, ix.code == "000" ? 55 : 45);
        std::vector<const Series*> members;
        for (const auto& sh : m.shares) {
            const std::string& sec = sh.inst->sector;
            if ((ix.code == "000" && sh.inst->market == 1) || (ix.code == "001" && sh.inst->market == 2) ||
                sec == ix.code) {
                members.push_back(&sh);
            }
        }
        sum_chips(s, members);
        m.indices.push_back(std::move(s));
    }

    // The index future follows the market index with a small basis, in whole points.
    {
        const Series& idx = m.indices.front();
        Series& fu = m.future;
        fu.inst = &index_future();
        Rng rng(seed, "future/222");
        const auto basis = ou_path(rng, n, 0.1, 0.0012);
        const auto oi = ou_path(rng, n, 0.05, 0.03);
        fu.bars.resize(n);
        fu.open_interest.resize(n);
        Cents prev = 0;
        auto pts = [](double hundredths) { return static_cast<Cents>(std::llround(hundredths / 100.0) * 100); };
        for (int t = 0; t < n; ++t) {
            const Bar& ib = idx.bars[t];
            Bar& b = fu.bars[t];
            const double k = 1 + basis[t] - 0.002;
            b.ref = t == 0 ? pts(static_cast<double>(ib.ref) * k) : prev;
            b.up = (b.ref * 110 / 10000) * 100;
            b.down = ((b.ref * 90 + 9999) / 10000) * 100;
            b.c = std::clamp(pts(static_cast<double>(ib.c) * k), b.down, b.up);
            b.o = std::clamp(pts(static_cast<double>(ib.o) * k), b.down, b.up);
            b.h = std::clamp(
                std::max({pts(static_cast<double>(ib.h) * k) + static_cast<Cents>(rng.range(0, 8) * 100), b.o, b.c}),
                b.down, b.up);
            b.l = std::clamp(
                std::min({pts(static_cast<double>(ib.l) * k) - static_cast<Cents>(rng.range(0, 8) * 100), b.o, b.c}),
                b.down, b.up);
            b.ud = limit_state(b);
            b.qty = std::round(fu.inst->volume * std::exp(rng.normal(0, 0.25)));
            b.amt = std::round(b.qty * 200 * static_cast<double>(b.c) / 100);
            b.num = std::round(b.qty / 2.2);
            fu.open_interest[t] = std::round(90000 * std::exp(oi[t]));
            prev = b.c;
        }
    }

    for (const auto& fx : foreign_indices()) {
        Series s;
        s.inst = &fx;
        Rng rng(seed, "foreign/" + fx.code);
        std::vector<double> w(n);
        double acc = 0;
        for (int t = 0; t < n; ++t) {
            const double dm = t == 0 ? 0 : f.market[t] - f.market[t - 1];
            acc += rng.normal(0.0003, 0.01) + 0.3 * dm;
            w[t] = acc;
        }
        for (int t = 0; t < n; ++t) w[t] = std::log(fx.price) + w[t] - acc;
        index_bars(s, w, rng, 0.01, 0, 0);
        m.foreign.push_back(std::move(s));
    }
    m.index_codes();
    return m;
}

}  // namespace sample
