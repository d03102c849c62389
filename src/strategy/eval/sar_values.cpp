#include "strategy/eval/sar_values.h"

#include "indicators/sar.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

constexpr int kStart = 100;
constexpr int kMinBars = 60;

}  // namespace

void calc_sar(EvalState& st, const BarStore& bars, int p, int n, float step, float amax) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int c = p <= 3 ? 0 : s.count;
    auto& buf = st.ind_buf;
    if (c < kMinBars || n < 1) {
        for (int i = 240; i <= kNewest; ++i) buf[static_cast<std::size_t>(i)] = IndRec{-1, -1};
        return;
    }
    if (n > kStart + 1) throw EvalError(EvalError::subscript, "K線數超出範圍");
    const ind::BarColumns cols{{}, s.high, s.low, s.close, {}, {}};
    const ind::SarSeries r = ind::sar(cols, kStart, kNewest, ind::SarParams{n, step, amax});
    for (int i = 0; i < r.size(); ++i) {
        const ind::SarStop& x = r.stops[static_cast<std::size_t>(i)];
        buf[static_cast<std::size_t>(r.first + i)] = IndRec{x.sell, x.buy};
    }
}

namespace {

template <bool Cover>
float sar_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = to_integer(real_field(f, cx.st, token, F::length, true));
    const float step = real_field(f, cx.st, token, F::sar_step, true);
    const float amax = real_field(f, cx.st, token, F::sar_max, false);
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
