#include "sample_data/intraday.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/dates.h"

namespace sample {

namespace {

constexpr int kMinutes = 270;  // 09:00 to 13:30
constexpr int kSlots = 54;

Cents snap(double v, PriceRule rule, Cents lo, Cents hi) {
    Cents p = 0;
    switch (rule) {
    case PriceRule::share: p = nearest_price(v); break;
    case PriceRule::index: p = std::llround(v); break;
    case PriceRule::future: p = std::llround(v / 100.0) * 100; break;
    }
    return std::clamp(p, lo, hi);
}

Cents tick_below(Cents price, PriceRule rule) {
    switch (rule) {
    case PriceRule::share: return tick_of(price - 1);
    case PriceRule::index: return 1;
    case PriceRule::future: return 100;
    }
    return 1;
}

Cents tick_above(Cents price, PriceRule rule) {
    switch (rule) {
    case PriceRule::share: return tick_of(price);
    case PriceRule::index: return 1;
    case PriceRule::future: return 100;
    }
    return 1;
}

// Where in the day an extreme is reached: at the open or the close when it
// equals them, otherwise somewhere inside the day.
int extreme_minute(Cents extreme, const Bar& b, Rng& rng) {
    if (extreme == b.o) return 0;
    if (extreme == b.c) return kMinutes;
    return rng.range(1, kMinutes - 1);
}

// Whole parts of `total` in proportion to the weights (largest remainders).
std::vector<double> apportion(double total, const std::vector<double>& w) {
    double sum = 0;
    for (double x : w) sum += x;
    std::vector<double> out(w.size(), 0);
    if (total <= 0 || sum <= 0) return out;
    std::vector<std::pair<double, std::size_t>> rem;
    double given = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double exact = total * w[i] / sum;
        out[i] = std::floor(exact);
        given += out[i];
        rem.emplace_back(exact - out[i], i);
    }
    std::stable_sort(rem.begin(), rem.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; given < total && k < rem.size(); ++k, given += 1) out[rem[k].second] += 1;
    return out;
}

std::vector<Cents> day_path(const Bar& b, PriceRule rule, Rng& rng) {
    int ih = extreme_minute(b.h, b, rng);
    int il = extreme_minute(b.l, b, rng);
    if (ih == il && b.h != b.l) il = ih > kMinutes / 2 ? ih - rng.range(1, 30) : ih + rng.range(1, 30);
    std::vector<std::pair<int, Cents>> pts = {{0, b.o}, {ih, b.h}, {il, b.l}, {kMinutes, b.c}};
    std::stable_sort(pts.begin(), pts.end(), [](auto& x, auto& y) { return x.first < y.first; });

    // A random walk, pinned to zero at every waypoint, wiggles the straight lines.
    std::vector<double> walk(kMinutes + 1);
    double acc = 0;
    const double step = static_cast<double>(b.h - b.l) * 0.06 + 0.5;
    for (int i = 0; i <= kMinutes; ++i) {
        acc += rng.normal(0, step);
        walk[i] = acc;
    }
    std::vector<Cents> v(kMinutes + 1);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const auto [a, pa] = pts[k];
        const auto [z, pz] = pts[k + 1];
        for (int i = a; i <= z; ++i) {
            if (z == a) {
                v[i] = pa;
                continue;
            }
            const double f = static_cast<double>(i - a) / (z - a);
            const double line = static_cast<double>(pa) + (static_cast<double>(pz) - pa) * f;
            const double pin = walk[a] + (walk[z] - walk[a]) * f;
            v[i] = snap(line + (walk[i] - pin), rule, b.l, b.h);
        }
    }
    // The waypoints themselves stay exact (a later segment may have rewritten a shared end).
    for (const auto& [i, p] : pts) v[i] = p;
    return v;
}

Cents price_at(const std::vector<Cents>& v, double minute, PriceRule rule, const Bar& b) {
    const int i = std::clamp(static_cast<int>(minute), 0, kMinutes - 1);
    const double f = minute - i;
    return snap(static_cast<double>(v[i]) + (static_cast<double>(v[i + 1]) - v[i]) * f, rule, b.l, b.h);
}

}  // namespace

std::string minute_hhmm(int m) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d%02d", 9 + m / 60, m % 60);
    return buf;
}

Intraday make_intraday(const Bar& b, PriceRule rule, bool with_trades, Rng& rng) {
    Intraday out;
    const std::vector<Cents> v = day_path(b, rule, rng);
    out.minutes = v;

    std::vector<double> w(kSlots);
    for (int k = 0; k < kSlots; ++k) {
        w[k] = (1 + 1.6 * std::exp(-k / 5.0) + 1.3 * std::exp(-(kSlots - 1 - k) / 3.0)) * std::exp(rng.normal(0, 0.3));
    }
    const std::vector<double> q = apportion(b.qty, w);

    out.slots.resize(kSlots);
    for (int k = 0; k < kSlots; ++k) {
        SlotBar& s = out.slots[k];
        s.hhmm = common::slot_start_hhmm(k + 1);
        const int a = k * 5, z = k * 5 + 5;
        s.o = v[a];
        s.c = v[z];
        s.h = *std::max_element(v.begin() + a, v.begin() + z + 1);
        s.l = *std::min_element(v.begin() + a, v.begin() + z + 1);
        s.qty = q[k];
    }
    if (!with_trades) return out;

    const double price_nt = static_cast<double>(b.c) / 100;
    const double lots_per_trade = std::clamp(8 * std::exp(-price_nt / 300) + 1.2, 1.0, 10.0);
    for (int k = 0; k < kSlots; ++k) {
        const double qk = q[k];
        if (qk <= 0) continue;
        const int n = static_cast<int>(std::clamp(std::round(qk / lots_per_trade), 1.0, std::min(10.0, qk)));
        std::vector<int> secs(n);
        const int start = 9 * 3600 + k * 300;
        for (auto& s : secs) s = start + rng.range(0, 299);
        std::sort(secs.begin(), secs.end());
        std::vector<double> tw(n);
        for (auto& x : tw) x = rng.uniform(0.2, 1.0);
        // Every trade carries at least one lot.
        std::vector<double> parts = apportion(qk - n, tw);
        for (int j = 0; j < n; ++j) {
            Trade t;
            t.time = common::hhmmss_text(secs[j]);
            t.price = price_at(v, (secs[j] - 9 * 3600) / 60.0, rule, b);
            t.qty = parts[j] + 1;
            out.trades.push_back(t);
        }
    }
    auto& tr = out.trades;
    if (!tr.empty()) {
        // The opening trade at the open, the closing auction at 13:30:00 at the close,
        // and the day's extremes where the path reaches them.
        tr.front().price = b.o;
        tr.back().time = "133000";
        tr.back().price = b.c;
        auto nearest_trade = [&](double minute) {
            std::size_t best = 0;
            double bd = 1e18;
            for (std::size_t i = 0; i < tr.size(); ++i) {
                const auto s = common::seconds_from_hhmmss(tr[i].time).value_or(0);
                const double d = std::fabs((s - 9 * 3600) / 60.0 - minute);
                if (d < bd) {
                    bd = d;
                    best = i;
                }
            }
            return best;
        };
        if (tr.size() > 2) {
            const auto hi = std::find(v.begin(), v.end(), b.h) - v.begin();
            const auto lo = std::find(v.begin(), v.end(), b.l) - v.begin();
            std::size_t ih = std::clamp<std::size_t>(nearest_trade(static_cast<double>(hi)), 1, tr.size() - 2);
            std::size_t il = std::clamp<std::size_t>(nearest_trade(static_cast<double>(lo)), 1, tr.size() - 2);
            if (il == ih) il = ih + 1 < tr.size() - 1 ? ih + 1 : ih - 1;
            if (b.h != b.o && b.h != b.c) tr[ih].price = b.h;
            if (b.l != b.o && b.l != b.c && il != ih) tr[il].price = b.l;
        }
        int bs = 0;
        for (std::size_t i = 0; i < tr.size(); ++i) {
            Trade& t = tr[i];
            if (i > 0) {
                if (t.price > tr[i - 1].price) bs = 1;
                else if (t.price < tr[i - 1].price) bs = -1;
            }
            t.bs = bs;
            if (bs == 1) {
                t.ask = t.price;
                t.bid = t.price - tick_below(t.price, rule);
            } else if (bs == -1) {
                t.bid = t.price;
                t.ask = t.price + tick_above(t.price, rule);
            } else {
                t.bid = t.price - tick_below(t.price, rule);
                t.ask = t.price + tick_above(t.price, rule);
            }
        }
    }
    return out;
}

}  // namespace sample
