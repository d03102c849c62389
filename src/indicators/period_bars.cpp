#include "indicators/period_bars.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

PeriodBarsByKeyChange::PeriodBarsByKeyChange(NoTradeDay no_trade, std::vector<ExtraRule> extras)
    : no_trade_(no_trade), rules_(std::move(extras)), extra_cols_(rules_.size()), extras_(rules_.size(), 0.0f) {}

void PeriodBarsByKeyChange::open_bar(int key, const DayPrices& day) {
    if (!started_) {
        started_ = true;
        open_ = day.open > 0 ? single(day.open) : 0.0f;
        high_ = 0;
        low_ = 999999;
        close_ = 0;
    } else {
        if (in_bar_) close_bar();
        // The close carries over from the bar before.
        open_ = day.open > 0 ? single(day.open) : close_;
        high_ = day.high > 0 ? single(day.high) : open_;
        low_ = day.low > 0 ? single(day.low) : open_;
    }
    volume_ = 0;
    std::fill(extras_.begin(), extras_.end(), 0.0f);
    in_bar_ = true;
    key_ = key;
}

void PeriodBarsByKeyChange::finish() {
    if (in_bar_) close_bar();
}

void PeriodBarsByKeyChange::reserve(std::size_t bars) {
    bars_.reserve(bars);
    for (std::vector<float>& c : extra_cols_) c.reserve(bars);
}

void PeriodBarsByKeyChange::close_bar() {
    Bar b;
    b.date = date_;
    b.open = open_;
    b.high = high_;
    b.low = low_;
    b.close = close_;
    b.change = close_ - (bars_.empty() ? 0.0f : bars_.close.back());
    b.volume = volume_;
    bars_.append(b);
    for (std::size_t k = 0; k < rules_.size(); ++k) extra_cols_[k].push_back(extras_[k]);
    in_bar_ = false;
}

int minute_bars_by_slot_starts(const MinuteRows& rows, int count, std::span<const SlotStart> starts,
                               const MinuteBarColumns& out) {
    for (std::span<float> c : {out.date, out.open, out.high, out.low, out.close, out.change, out.time, out.volume})
        c[0] = 0;
    int n = 0;
    float base = 0;  // the close before the bar's first row
    for (int r = 1; r <= count; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const float t = rows.time[i];
        const auto slot = std::find_if(starts.begin(), starts.end(), [t](const SlotStart& s) { return s.start == t; });
        if (slot != starts.end()) {
            const auto b = static_cast<std::size_t>(++n);
            out.date[b] = rows.date[i];
            out.open[b] = rows.open[i];
            out.high[b] = rows.high[i];
            out.low[b] = rows.low[i];
            out.close[b] = rows.close[i];
            out.change[b] = rows.close[i] - rows.close[i - 1];
            out.time[b] = slot->label;
            out.volume[b] = rows.volume[i];
            base = rows.close[i - 1];
        } else {
            const auto b = static_cast<std::size_t>(n);
            if (rows.high[i] > out.high[b]) out.high[b] = rows.high[i];
            if (rows.low[i] < out.low[b]) out.low[b] = rows.low[i];
            out.close[b] = rows.close[i];
            out.change[b] = rows.close[i] - base;
            out.volume[b] += rows.volume[i];
        }
    }
    return n;
}

}  // namespace ind
