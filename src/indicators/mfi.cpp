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

float money_flow_index(const BarColumns& b, int bar, const MfiParams& p) {
    double pos = 0, neg = 0;
    for (int j = bar - p.n + 1; j <= bar; ++j) {
        const float tp = typical(b, j), before = typical(b, j - 1);
        if (tp > before) pos += double(tp) * at(b.volume, j);
        else if (tp < before) neg += double(tp) * at(b.volume, j);
    }
    if (pos + neg == 0) return p.flat;
    return cut_down(single(100 - 100 * neg / (pos + neg)), 100);
}

float money_flow_ratio(const BarColumns& b, int bar, const MfiParams& p) {
    double flow = 0, vol = 0;
    for (int j = bar - p.n + 1; j <= bar; ++j) {
        const double h = at(b.high, j), l = at(b.low, j), v = at(b.volume, j);
        if (h != l) flow += (2 * double(at(b.close, j)) - h - l) / (h - l) * v;
        vol += v;
    }
    if (vol == 0) return 0;
    return cut_down(single(flow / vol), 1000);
}

}  // namespace

int mfi_lookback(const MfiParams& p) { return p.n; }

MfiSeries mfi(const BarColumns& bars, int first, int last, const MfiParams& p) {
    MfiSeries out;
    out.first = std::max(first, 0);
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    out.mfi.reserve(static_cast<std::size_t>(last - out.first + 1));
    for (int b = out.first; b <= last; ++b) {
        if (b <= p.n) out.mfi.push_back(0);
        else out.mfi.push_back(p.kind == MfiKind::index ? money_flow_index(bars, b, p) : money_flow_ratio(bars, b, p));
    }
    return out;
}

}  // namespace ind
