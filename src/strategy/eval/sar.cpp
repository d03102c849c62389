#include "strategy/eval/sar.h"

#include <algorithm>
#include <limits>

#include "indicators/single.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"

namespace strategy::eval {

namespace {

constexpr int kStart = 100;
constexpr int kMinBars = 60;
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

void calc_sar(EvalState& st, const BarStore& bars, int p, int n, float step, float amax) {
    using ind::single;
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int c = p <= 3 ? 0 : s.count;
    auto& buf = st.ind_buf;
    const auto at = [](std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; };
    if (c < kMinBars || n < 1) {
        for (int i = 240; i <= kNewest; ++i) buf[static_cast<std::size_t>(i)] = IndRec{-1, -1};
        return;
    }
    if (n > kStart + 1) throw EvalError(EvalError::subscript, "K線數超出範圍");

    float af = step;
    bool long_run = single(double(at(s.close, kStart + 1 - n)) - at(s.close, kStart)) >= 0;
    float epl = 0, eps = 0;
    IndRec& first = buf[kStart];
    IndRec& next = buf[kStart + 1];
    if (long_run) {
        first = IndRec{lowest(s.low, kStart + 1 - n, kStart), 0};
        epl = at(s.high, kStart);
        next = IndRec{single(first.line1 + double(af) * (epl - first.line1)), 0};
    } else {
        first = IndRec{0, highest(s.high, kStart + 1 - n, kStart)};
        eps = at(s.low, kStart);
        next = IndRec{0, single(first.line2 + double(af) * (eps - first.line2))};
    }
    for (int g = kStart + 1; g <= kNewest; ++g) {
        IndRec& now = buf[static_cast<std::size_t>(g)];
        bool reversed = false;
        if (long_run && at(s.low, g) <= now.line1) {
            long_run = false;
            now.line2 = highest(s.high, std::max(g - n + 1, 0), g);
            af = step;
            eps = at(s.low, g);
            reversed = true;
        } else if (!long_run && at(s.high, g) >= now.line2) {
            long_run = true;
            now.line1 = lowest(s.low, std::max(g - n + 1, 0), g);
            af = step;
            epl = at(s.high, g);
            reversed = true;
        }
        if (!reversed) {
            bool raised = false;
            if (long_run && at(s.high, g) > epl) {
                epl = at(s.high, g);
                raised = true;
            } else if (!long_run && at(s.low, g) < eps) {
                eps = at(s.low, g);
                raised = true;
            }
            if (raised) af = std::min(single(double(af) + step), amax);
        }
        IndRec& after = buf[static_cast<std::size_t>(g + 1)];
        after = long_run ? IndRec{single(now.line1 + double(epl - now.line1) * af), 0}
                         : IndRec{0, single(now.line2 - double(now.line2 - eps) * af)};
    }
}

namespace {

template <bool Cover>
float sar_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = to_integer(real_field(f, cx.st, token, 6, 3, true));
    const float step = real_field(f, cx.st, token, 9, 4, true);
    const float amax = real_field(f, cx.st, token, 13, 4, false);
    if (f.no_data) return 0.0f;
    calc_sar(cx.st, cx.bars, f.p, n, step, amax);
    const IndRec& r = cx.st.ind_buf[static_cast<std::size_t>(kNewest - f.k)];
    return Cover ? r.line2 : r.line1;
}

}  // namespace

void add_sar(ValueTable& t) {
    t.add(93, sar_value<true>);
    t.add(94, sar_value<false>);
}

}  // namespace strategy::eval
