#include "chart/strategy_marks/work_series.h"

#include <algorithm>
#include <cmath>

#include "indicators/cci.h"
#include "indicators/chart_math.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/single.h"
#include "indicators/window_extremes.h"

namespace chart::strategy_marks {

namespace {

// Rows 100..150 turn from (K, D) into (K, J, D).
void kd_rows_to_kjd(SigRows& rows) {
    for (int r = 100; r <= kKdRow; ++r) {
        const float d = rows[r].val2;
        rows[r].val3 = d;
        rows[r].val2 = ind::kd_j(rows[r].val1, d);
    }
}

bool cci_computes(const ind::BarColumns& bars, int bar, int n) {
    return n >= 1 && n <= 99 && bar >= 2 * n && bar < bars.size();
}

bool kd_computes(const ind::BarColumns& bars, int bar, int n) { return n >= 1 && bar >= 2 * n && bar < bars.size(); }

// The first computed row of calc_work_kd(bar, n); K and D are seeded in the
// row before it.
int kd_first_row(int bar, int n) {
    const int f = bar > 3 * n + 5 ? 3 * n + 5 : bar;
    // The window of row f's bar must start at bar 0 or later.
    return std::max(f, kKdRow + n - 1 - bar);
}

}  // namespace

void calc_work_kd(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (!kd_computes(bars, bar, n)) {
        for (int r = 140; r <= kKdRow; ++r) rows[r].val1 = rows[r].val2 = -1;
        kd_rows_to_kjd(rows);
        return;
    }
    const int f = kd_first_row(bar, n);
    const int first_bar = bar - kKdRow + f;
    rows[f - 1].val1 = rows[f - 1].val2 = 50;
    for (int r = 100; r < f - 1; ++r) rows[r].val1 = rows[r].val2 = -1;
    const ind::KdSeries kd = ind::kd(bars, first_bar, bar, ind::KdParams{n, 3, 3, 50});
    for (int i = 0; i < kd.size(); ++i) {
        const int r = kd.first + i - bar + kKdRow;
        rows[r].val1 = kd.k[i];
        rows[r].val2 = kd.d[i];
    }
    kd_rows_to_kjd(rows);
}

WorkKdSeries::WorkKdSeries(const ind::BarColumns& bars, int n) : bars_(bars), n_(n) { work_from(0); }

void WorkKdSeries::update(const ind::BarColumns& bars, int from) {
    bars_ = bars;
    batch_count_ = 0;
    work_from(std::clamp(from, 0, std::min(bars.size(), static_cast<int>(rsv_.size()))));
}

void WorkKdSeries::work_from(int from) {
    if (n_ < 1) return;
    const auto size = static_cast<std::size_t>(std::max(bars_.size(), 0));
    rsv_.resize(size);
    flat_.resize(size);
    ind::WindowExtreme<true> hh(bars_.high, n_);
    ind::WindowExtreme<false> ll(bars_.low, n_);
    // The windows of bars from `from` on start n - 1 bars before it.
    for (int a = std::max(from - n_ + 1, 0); a < bars_.size(); ++a) {
        hh.push(a);
        ll.push(a);
        if (a < from) continue;
        const auto i = static_cast<std::size_t>(a);
        rsv_[i] = 0;
        flat_[i] = 1;
        if (a < n_ - 1) continue;
        const float hn = hh.value(), ln = ll.value();
        if (hn == ln) continue;
        flat_[i] = 0;
        rsv_[i] = ind::single((double(bars_.close[i]) - ln) / (double(hn) - ln) * 100.0);
    }
}

void WorkKdSeries::operator()(SigRows& rows, int bar) const {
    if (!kd_computes(bars_, bar, n_)) {
        calc_work_kd(rows, bars_, bar, n_);
        return;
    }
    // As calc_work_kd with its kernel's steps (weights 3 and 3, seed 50).
    const int f = kd_first_row(bar, n_);
    if (bar < batch_bar_ || bar >= batch_bar_ + batch_count_) work_batch(bar, f);
    rows[f - 1].val1 = rows[f - 1].val2 = 50;
    for (int r = 100; r < f - 1; ++r) rows[r].val1 = rows[r].val2 = -1;
    const int count = kKdRow - f + 1;
    const float* k = batch_k_.data() + (bar - batch_bar_) * count;
    const float* d = batch_d_.data() + (bar - batch_bar_) * count;
    for (int r = f; r <= kKdRow; ++r) {
        rows[r].val1 = k[r - f];
        rows[r].val2 = d[r - f];
    }
    kd_rows_to_kjd(rows);
}

void WorkKdSeries::work_batch(int bar, int first_row) const {
    int lanes = 1;
    while (lanes < kBatch && kd_computes(bars_, bar + lanes, n_) && kd_first_row(bar + lanes, n_) == first_row) ++lanes;
    if (lanes < kBatch) lanes = 1;
    const auto size = static_cast<std::size_t>(kBatch * (kKdRow - first_row + 1));
    batch_k_.resize(size);
    batch_d_.resize(size);
    if (lanes == kBatch) run_rows<kBatch>(bar, first_row);
    else run_rows<1>(bar, first_row);
    batch_bar_ = bar;
    batch_count_ = lanes;
}

template <int kLanes>
void WorkKdSeries::run_rows(int bar, int first_row) const {
    float k[kLanes], d[kLanes];
    for (int j = 0; j < kLanes; ++j) k[j] = d[j] = 50;
    const int count = kKdRow - first_row + 1;
    for (int r = first_row; r <= kKdRow; ++r) {
        const auto a = static_cast<std::size_t>(bar - kKdRow + r);
        const float* rsv = rsv_.data() + a;
        const char* flat = flat_.data() + a;
        for (int j = 0; j < kLanes; ++j) {
            // single_lanes is single for every value (single.h).
            const float nk = ind::single_lanes((2 * double(k[j]) + rsv[j]) / 3);
            const float nd = ind::single_lanes((2 * double(d[j]) + nk) / 3);
            k[j] = flat[j] ? k[j] : nk;
            d[j] = flat[j] ? d[j] : nd;
        }
        for (int j = 0; j < kLanes; ++j) {
            batch_k_[static_cast<std::size_t>(j * count + r - first_row)] = k[j];
            batch_d_[static_cast<std::size_t>(j * count + r - first_row)] = d[j];
        }
    }
}

template <int kLanes>
void WorkKdSeries::run_lanes(const int* bars, int first_row, JTail* out) const {
    float k[kLanes], d[kLanes];
    for (int j = 0; j < kLanes; ++j) k[j] = d[j] = 50;
    for (int r = first_row; r <= kKdRow; ++r) {
        for (int j = 0; j < kLanes; ++j) {
            const auto a = static_cast<std::size_t>(bars[j] - kKdRow + r);
            if (flat_[a]) continue;
            k[j] = ind::single((2 * double(k[j]) + rsv_[a]) / 3);
            d[j] = ind::single((2 * double(d[j]) + k[j]) / 3);
        }
        if (r > kKdRow - kJTail)
            for (int j = 0; j < kLanes; ++j) out[j][static_cast<std::size_t>(kKdRow - r)] = ind::kd_j(k[j], d[j]);
    }
}

std::vector<std::optional<WorkKdSeries::JTail>> WorkKdSeries::j_tails(int first, int last) const {
    std::vector<std::optional<JTail>> out(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    const auto tail_computed = [&](int bar) {
        return kd_computes(bars_, bar, n_) && kd_first_row(bar, n_) <= kKdRow - kJTail + 1;
    };
    constexpr int kLanes = 8;
    int bar = first;
    while (bar <= last) {
        if (!tail_computed(bar)) {
            ++bar;
            continue;
        }
        // Eight bars that start from the same row run together.
        const int f = kd_first_row(bar, n_);
        int group[kLanes];
        int lanes = 0;
        while (lanes < kLanes && bar + lanes <= last && tail_computed(bar + lanes) &&
               kd_first_row(bar + lanes, n_) == f) {
            group[lanes] = bar + lanes;
            ++lanes;
        }
        JTail tails[kLanes];
        if (lanes == kLanes) {
            run_lanes<kLanes>(group, f, tails);
        } else {
            for (int j = 0; j < lanes; ++j) run_lanes<1>(group + j, f, tails + j);
        }
        for (int j = 0; j < lanes; ++j) out[static_cast<std::size_t>(group[j] - first)] = tails[j];
        bar += lanes;
    }
    return out;
}

void WorkKd::operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (close_ == nullptr || bars.close.data() != close_ || bars.size() != size_ || bar != bar_ || n != n_) {
        if (series_ != nullptr && series_->serves(bars, n)) (*series_)(rows, bar);
        else calc_work_kd(rows, bars, bar, n);
        close_ = nullptr;
        // Without its bars the call rewrites the rows from what they held:
        // nothing to keep.
        if (!kd_computes(bars, bar, n)) return;
        close_ = bars.close.data();
        size_ = bars.size();
        bar_ = bar;
        n_ = n;
        first_ = std::min(kd_first_row(bar, n) - 1, 100);
        std::copy(rows.begin() + first_, rows.begin() + kKdRow + 1, kept_.begin() + first_);
        return;
    }
    for (int r = first_; r <= kKdRow; ++r) {
        rows[r].val1 = kept_[r].val1;
        rows[r].val2 = kept_[r].val2;
        if (r >= 100) rows[r].val3 = kept_[r].val3;
    }
}

void WorkKdByPeriod::operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    int s = 0;
    while (s < used_ && slots_[static_cast<std::size_t>(s)].period != n) ++s;
    if (s == used_) {
        s = used_ < kSlots ? used_++ : next_;
        if (s == next_) next_ = (next_ + 1) % kSlots;
        slots_[static_cast<std::size_t>(s)] = Slot{.period = n, .kd = {}, .series = {}};
    }
    Slot& slot = slots_[static_cast<std::size_t>(s)];
    if (!slot.series || !slot.series->serves(bars, n)) slot.series.emplace(bars, n);
    slot.kd.use(&*slot.series);
    slot.kd(rows, bars, bar, n);
}

void calc_work_cci(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (!cci_computes(bars, bar, n)) {
        for (int r = 90; r <= kCciRow; ++r) rows[r].val3 = 999;
        return;
    }
    const ind::CciSeries c = ind::cci(bars, bar - n - 1, bar, ind::CciParams{n, rows[0].val3});
    for (int i = 0; i < c.size(); ++i) rows[c.first + i - bar + kCciRow].val3 = c.cci[i];
}

WorkCciSeries::WorkCciSeries(const ind::BarColumns& bars, int n, int from, int to) : bars_(bars), n_(n) {
    from_ = std::max(from, n - 1);
    to = std::min(to, bars.size() - 1);
    if (n < 1 || n > 99 || from_ > to) return;
    const ind::CciSeries all = ind::cci(bars, from_, to, ind::CciParams{n, 0});
    const auto typical = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        return ind::single((double(bars.high[i]) + bars.low[i] + bars.close[i]) / 3);
    };
    // A window keeps the value before it only when its mean deviation is 0,
    // which needs equal typical prices; the kernel alone tells such a window
    // whose rounded mean is not that price.
    const auto kept = [&](int t) {
        const float p = typical(t);
        for (int b = t - n + 1; b < t; ++b)
            if (typical(b) != p) return false;
        return std::isnan(ind::cci(bars, t, t, ind::CciParams{n, std::nanf("")}).cci.at(0));
    };
    value_ = all.cci;
    source_.assign(value_.size(), -1);
    int source = -1;
    for (int t = from_; t <= to; ++t) {
        if (!kept(t)) source = t;
        source_[static_cast<std::size_t>(t - from_)] = source;
    }
}

float WorkCciSeries::at(int bar, int back, float seed) const {
    if (!cci_computes(bars_, bar, n_)) return 999;
    const int start = bar - n_ - 1;  // where calc_work_cci's run starts from the seed
    const int t = bar - back;
    if (start < from_ || bar - from_ >= static_cast<int>(value_.size())) {
        const ind::CciSeries c = ind::cci(bars_, start, bar, ind::CciParams{n_, seed});
        return c.cci.at(static_cast<std::size_t>(t - c.first));
    }
    const auto i = static_cast<std::size_t>(t - from_);
    return source_[i] >= start ? value_[i] : seed;
}

void WorkCciSeries::operator()(SigRows& rows, int bar) const {
    if (!cci_computes(bars_, bar, n_)) {
        for (int r = 90; r <= kCciRow; ++r) rows[r].val3 = 999;
        return;
    }
    const float seed = rows[0].val3;
    for (int back = 0; back <= n_ + 1; ++back) rows[kCciRow - back].val3 = at(bar, back, seed);
}

void calc_work_ma_diff(SigRows& rows, const ind::BarColumns& bars, int bar, int q, int r, int s) {
    if (q < 1 || r < 1 || s < 1 || bar >= bars.size()) return;
    const int start = std::max(bar - s - q - 101, 1);
    const int seed_bar = start + s - 1;
    if (seed_bar < std::max(r, s) - 1 || seed_bar > bar) return;
    const ind::MacdSeries m = ind::macd(bars, seed_bar, bar, ind::MacdParams{q, r, s});
    for (int t = 0; t <= 50; ++t) {
        const int i = m.size() - 1 - t;
        if (i < 0) break;
        sig_row& row = rows[kMaDiffRow - t];
        row.val1 = m.dif[i];
        if (m.has_macd(i)) {
            row.val2 = m.macd[i];
            row.val3 = m.dif[i] - m.macd[i];
        }
    }
}

int test_osc_dir(SigRows& rows, const ind::BarColumns& bars, int k, int d) {
    calc_work_ma_diff(rows, bars, k + 1, 9, 9, 18);
    return ind::test_osc_dir(rows[kMaDiffRow - 2].val1, rows[kMaDiffRow - 1].val1, rows[kMaDiffRow].val1, d);
}

}  // namespace chart::strategy_marks
