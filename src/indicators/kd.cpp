#include "indicators/kd.h"

#include <algorithm>

#include "indicators/single.h"
#include "indicators/window_extremes.h"

namespace ind {

namespace {

// The bars of a window kernel: first raised so that the window of n bars
// ending there starts at index 0 or later, last lowered to the last bar.
struct Span {
    int first, last;
    bool empty() const { return first > last; }
};

Span window_span(const BarColumns& bars, int first, int last, int lookback) {
    return Span{std::max(first, lookback), std::min(last, bars.size() - 1)};
}

// Windows this short take their extremes by looking again at the whole
// window when the extreme leaves it (at most kRescan values a bar).
constexpr int kRescan = 32;

bool any_nan(const float* v, int from, int to) {
    bool nan = false;
    for (int i = from; i <= to; ++i) nan |= v[i] != v[i];
    return nan;
}

// Calls step(a, HH, LL) for a = first..last over the n-bar windows.
template <class Step>
void window_steps(const BarColumns& bars, Span s, int n, Step step) {
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    if (n <= kRescan && !any_nan(hi, s.first - n + 1, s.last) && !any_nan(lo, s.first - n + 1, s.last)) {
        // The extreme and where it stands; of equal values the newest, as
        // the queue keeps it.
        int h_at = -1, l_at = -1;
        float h = 0, l = 0;
        for (int a = s.first; a <= s.last; ++a) {
            const int from = a - n + 1;
            if (h_at < from) {
                h_at = from;
                h = hi[from];
                for (int k = from + 1; k <= a; ++k) {
                    if (hi[k] >= h) h = hi[h_at = k];
                }
            } else if (hi[a] >= h) {
                h = hi[h_at = a];
            }
            if (l_at < from) {
                l_at = from;
                l = lo[from];
                for (int k = from + 1; k <= a; ++k) {
                    if (lo[k] <= l) l = lo[l_at = k];
                }
            } else if (lo[a] <= l) {
                l = lo[l_at = a];
            }
            step(a, h, l);
        }
        return;
    }
    WindowExtreme<true> hh(bars.high, n);
    WindowExtreme<false> ll(bars.low, n);
    for (int a = s.first - n + 1; a < s.first; ++a) {
        hh.push(a);
        ll.push(a);
    }
    for (int a = s.first; a <= s.last; ++a) {
        hh.push(a);
        ll.push(a);
        step(a, hh.value(), ll.value());
    }
}

}  // namespace

int kd_lookback(const KdParams& p) { return p.n - 1; }

KdSeries kd(const BarColumns& bars, int first, int last, const KdParams& p) {
    const Span s = window_span(bars, first, last, kd_lookback(p));
    KdSeries out;
    out.first = s.first;
    if (p.n < 1 || p.k_weight < 1 || p.d_weight < 1 || s.empty()) return out;
    const auto count = static_cast<std::size_t>(s.last - s.first + 1);
    out.k.resize(count);
    out.d.resize(count);
    out.rsv.resize(count);
    float k = p.seed, d = p.seed, rsv = p.seed;
    const int kw = p.k_weight, dw = p.d_weight;
    window_steps(bars, s, p.n, [&](int a, float hn, float ln) {
        if (hn != ln) {
            rsv = single((double(bars.close[static_cast<std::size_t>(a)]) - ln) / (double(hn) - ln) * 100.0);
            k = single(((kw - 1) * double(k) + rsv) / kw);
            d = single(((dw - 1) * double(d) + k) / dw);
        }
        const auto i = static_cast<std::size_t>(a - s.first);
        out.k[i] = k;
        out.d[i] = d;
        out.rsv[i] = rsv;
    });
    return out;
}

int wr_lookback(const WrParams& p) { return p.n - 1; }

WrSeries wr(const BarColumns& bars, int first, int last, const WrParams& p) {
    const Span s = window_span(bars, first, last, wr_lookback(p));
    WrSeries out;
    out.first = s.first;
    if (p.n < 1 || s.empty()) return out;
    out.wr.resize(static_cast<std::size_t>(s.last - s.first + 1));
    float w = p.seed;
    window_steps(bars, s, p.n, [&](int a, float hn, float ln) {
        if (hn != ln) w = single((double(hn) - bars.close[static_cast<std::size_t>(a)]) / (double(hn) - ln) * 100.0);
        else if (p.flat) w = *p.flat;
        out.wr[static_cast<std::size_t>(a - s.first)] = w;
    });
    return out;
}

int vk_lookback(const VkParams& p) { return p.n - 1; }

VkSeries vk(const BarColumns& bars, int first, int last, const VkParams& p) {
    const Span s = window_span(bars, first, last, vk_lookback(p));
    VkSeries out;
    out.first = s.first;
    if (p.n < 1 || s.empty()) return out;
    const auto count = static_cast<std::size_t>(s.last - s.first + 1);
    out.vk.resize(count);
    out.vd.resize(count);
    out.j.resize(count);
    float k = p.seed, d = p.seed;
    // The windows run over the volume column.
    BarColumns volume = bars;
    volume.high = volume.low = bars.volume;
    window_steps(volume, s, p.n, [&](int a, float hv, float lv) {
        if (hv != lv) {
            const float rsv =
                single((double(hv) - bars.volume[static_cast<std::size_t>(a)]) / (double(hv) - lv) * 100.0);
            k = single((2 * double(k) + rsv) / 3);
            d = single((2 * double(d) + k) / 3);
        }
        const auto i = static_cast<std::size_t>(a - s.first);
        out.vk[i] = k;
        out.vd[i] = d;
        out.j[i] = vk_j(k, d);
    });
    return out;
}

}  // namespace ind
