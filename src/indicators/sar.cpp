#include "indicators/sar.h"

#include <algorithm>
#include <limits>

#include "indicators/single.h"

namespace ind {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float lowest(std::span<const float> low, int from, int to) {
    float v = kInf;
    for (int i = from; i <= to; ++i) v = std::min(v, low[static_cast<std::size_t>(i)]);
    return v;
}

float highest(std::span<const float> high, int from, int to) {
    float v = -kInf;
    for (int i = from; i <= to; ++i) v = std::max(v, high[static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

SarLines sar(const BarColumns& bars, int start, int last, const SarParams& p) {
    SarLines out;
    out.first = start;
    const int n = p.n;
    if (n < 1 || start - n + 1 < 0 || last >= bars.size() || last < start) return out;
    const auto at = [](std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; };
    const auto rows = static_cast<std::size_t>(last - start + 2);
    out.long_stop.assign(rows, 0);
    out.short_stop.assign(rows, 0);
    const auto row = [&](int bar) { return static_cast<std::size_t>(bar - start); };

    float af = p.step;
    bool long_run = single(double(at(bars.close, start + 1 - n)) - at(bars.close, start)) >= 0;
    float epl = 0, eps = 0;
    if (long_run) {
        out.long_stop[0] = lowest(bars.low, start + 1 - n, start);
        epl = at(bars.high, start);
        out.long_stop[1] = single(out.long_stop[0] + double(af) * (epl - out.long_stop[0]));
    } else {
        out.short_stop[0] = highest(bars.high, start + 1 - n, start);
        eps = at(bars.low, start);
        out.short_stop[1] = single(out.short_stop[0] + double(af) * (eps - out.short_stop[0]));
    }
    for (int g = start + 1; g <= last; ++g) {
        float& ls = out.long_stop[row(g)];
        float& ss = out.short_stop[row(g)];
        bool reversed = false;
        if (long_run && at(bars.low, g) <= ls) {
            long_run = false;
            ss = highest(bars.high, std::max(g - n + 1, 0), g);
            af = p.step;
            eps = at(bars.low, g);
            reversed = true;
        } else if (!long_run && at(bars.high, g) >= ss) {
            long_run = true;
            ls = lowest(bars.low, std::max(g - n + 1, 0), g);
            af = p.step;
            epl = at(bars.high, g);
            reversed = true;
        }
        if (!reversed) {
            bool raised = false;
            if (long_run && at(bars.high, g) > epl) {
                epl = at(bars.high, g);
                raised = true;
            } else if (!long_run && at(bars.low, g) < eps) {
                eps = at(bars.low, g);
                raised = true;
            }
            if (raised) af = std::min(single(double(af) + p.step), p.max);
        }
        const std::size_t next = row(g + 1);
        if (long_run)
            out.long_stop[next] = single(ls + double(epl - ls) * af);
        else
            out.short_stop[next] = single(ss - double(ss - eps) * af);
    }
    return out;
}

}  // namespace ind
