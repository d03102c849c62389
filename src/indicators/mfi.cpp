#include "indicators/mfi.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace ind {

namespace {

float at(std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; }

float typical(const BarColumns& b, int j) {
    return single((double(at(b.high, j)) + at(b.low, j) + at(b.close, j)) / 3);
}

// The value cut down to `scale` steps per unit (100: two decimals).
float cut_down(float v, int scale) { return single(std::floor(double(single(double(v) * scale))) / scale); }

// Bars worked side by side when the windows are summed.
constexpr int kLanes = 4;

// Sums of the n terms ending at each bar first..last (out[i] for bar first +
// i) of two term columns indexed by bar - base, each sum added oldest first
// from 0, as a window summed alone.
void window_sums(const std::vector<double>& a, const std::vector<double>& b, int base, int first, int last, int n,
                 std::vector<double>& sa, std::vector<double>& sb) {
    const auto count = static_cast<std::size_t>(last - first + 1);
    sa.assign(count, 0);
    sb.assign(count, 0);
    const auto sum = [&](std::size_t i0, int lanes) {
        double x[kLanes] = {}, y[kLanes] = {};
        const std::size_t from = static_cast<std::size_t>(first - n + 1 - base) + i0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
            for (int l = 0; l < lanes; ++l) {
                x[l] += a[from + k + static_cast<std::size_t>(l)];
                y[l] += b[from + k + static_cast<std::size_t>(l)];
            }
        }
        for (int l = 0; l < lanes; ++l) {
            sa[i0 + static_cast<std::size_t>(l)] = x[l];
            sb[i0 + static_cast<std::size_t>(l)] = y[l];
        }
    };
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) sum(i, kLanes);
    for (; i < count; ++i) sum(i, 1);
}

}  // namespace

int mfi_lookback(const MfiParams& p) { return p.n; }

MfiSeries mfi(const BarColumns& bars, int first, int last, const MfiParams& p) {
    MfiSeries out;
    out.first = std::max(first, 0);
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    out.mfi.assign(static_cast<std::size_t>(last - out.first + 1), 0);
    // Bars up to n give 0.
    const int from = std::max(out.first, p.n + 1);
    if (from > last) return out;
    // The terms of every bar the windows cover, computed once. A window's sum
    // adds them oldest first; a bar that adds nothing adds 0, which leaves a
    // sum started at 0 unchanged.
    const int base = from - p.n + 1;
    const auto terms = static_cast<std::size_t>(last - base + 1);
    std::vector<double> a(terms), b(terms), sa, sb;
    if (p.kind == MfiKind::index) {
        float before = typical(bars, base - 1);
        for (std::size_t i = 0; i < terms; ++i) {
            const int j = base + static_cast<int>(i);
            const float tp = typical(bars, j);
            const double flow = double(tp) * at(bars.volume, j);
            a[i] = tp > before ? flow : 0.0;  // money in
            b[i] = tp < before ? flow : 0.0;  // money out
            before = tp;
        }
    } else {
        for (std::size_t i = 0; i < terms; ++i) {
            const int j = base + static_cast<int>(i);
            const double h = at(bars.high, j), l = at(bars.low, j), v = at(bars.volume, j);
            a[i] = h != l ? (2 * double(at(bars.close, j)) - h - l) / (h - l) * v : 0.0;
            b[i] = v;
        }
    }
    window_sums(a, b, base, from, last, p.n, sa, sb);
    for (int bar = from; bar <= last; ++bar) {
        const auto i = static_cast<std::size_t>(bar - from);
        float& v = out.mfi[static_cast<std::size_t>(bar - out.first)];
        if (p.kind == MfiKind::index) {
            const double pos = sa[i], neg = sb[i];
            v = pos + neg == 0 ? p.flat : cut_down(single(100 - 100 * neg / (pos + neg)), 100);
        } else {
            const double flow = sa[i], vol = sb[i];
            v = vol == 0 ? 0 : cut_down(single(flow / vol), 1000);
        }
    }
    return out;
}

}  // namespace ind
