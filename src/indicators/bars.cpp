#include "indicators/bars.h"

#include <algorithm>

namespace ind {

void Bars::reserve(std::size_t n) {
    date.reserve(n);
    hhmm.reserve(n);
    open.reserve(n);
    high.reserve(n);
    low.reserve(n);
    close.reserve(n);
    change.reserve(n);
    volume.reserve(n);
}

void Bars::clear() {
    date.clear();
    hhmm.clear();
    open.clear();
    high.clear();
    low.clear();
    close.clear();
    change.clear();
    volume.clear();
}

void Bars::resize(std::size_t n) {
    date.resize(n);
    hhmm.resize(n);
    open.resize(n);
    high.resize(n);
    low.resize(n);
    close.resize(n);
    change.resize(n);
    volume.resize(n);
}

void Bars::drop_oldest(std::size_t n) {
    auto drop = [n](auto& v) {
        if (v.size() >= n) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    };
    drop(date);
    drop(hhmm);
    drop(open);
    drop(high);
    drop(low);
    drop(close);
    drop(change);
    drop(volume);
}

void Bars::append(const Bar& b) {
    date.push_back(b.date);
    hhmm.push_back(b.hhmm);
    open.push_back(b.open);
    high.push_back(b.high);
    low.push_back(b.low);
    close.push_back(b.close);
    change.push_back(b.change);
    volume.push_back(b.volume);
}

Bar Bars::at(int i) const {
    const auto k = static_cast<std::size_t>(i);
    Bar b;
    b.date = date[k];
    b.hhmm = k < hhmm.size() ? hhmm[k] : int16_t{0};
    b.open = open[k];
    b.high = high[k];
    b.low = low[k];
    b.close = close[k];
    b.change = change[k];
    b.volume = volume[k];
    return b;
}

void Chips::reserve(std::size_t n) {
    f_diff.reserve(n);
    t_diff.reserve(n);
    s_diff.reserve(n);
    ts_today_qty.reserve(n);
    ch_today_qty.reserve(n);
    ts_ch_baln.reserve(n);
    f_total.reserve(n);
}

void Chips::clear() {
    f_diff.clear();
    t_diff.clear();
    s_diff.clear();
    ts_today_qty.clear();
    ch_today_qty.clear();
    ts_ch_baln.clear();
    f_total.clear();
}

void Chips::resize(std::size_t n) {
    f_diff.resize(n);
    t_diff.resize(n);
    s_diff.resize(n);
    ts_today_qty.resize(n);
    ch_today_qty.resize(n);
    ts_ch_baln.resize(n);
    f_total.resize(n);
}

void Chips::append(const ChipRow& r) {
    f_diff.push_back(r.f_diff);
    t_diff.push_back(r.t_diff);
    s_diff.push_back(r.s_diff);
    ts_today_qty.push_back(r.ts_today_qty);
    ch_today_qty.push_back(r.ch_today_qty);
    ts_ch_baln.push_back(r.ts_ch_baln);
    f_total.push_back(r.f_total);
}

BarColumns columns_of(const Bars& bars) {
    return BarColumns{bars.open, bars.high, bars.low, bars.close, bars.change, bars.volume};
}

int last_index_up_to(const Bars& bars, int32_t date) {
    const auto it = std::upper_bound(bars.date.begin(), bars.date.end(), date);
    return static_cast<int>(it - bars.date.begin()) - 1;
}

void reverse_bars(Bars& b) {
    std::reverse(b.date.begin(), b.date.end());
    std::reverse(b.hhmm.begin(), b.hhmm.end());
    std::reverse(b.open.begin(), b.open.end());
    std::reverse(b.high.begin(), b.high.end());
    std::reverse(b.low.begin(), b.low.end());
    std::reverse(b.close.begin(), b.close.end());
    std::reverse(b.change.begin(), b.change.end());
    std::reverse(b.volume.begin(), b.volume.end());
}

}  // namespace ind
