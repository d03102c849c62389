#include "chart/render/main_signals.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
#include <utility>

#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "chart/overlay/overlay_frame.h"
#include "common/numbers.h"
#include "data/db/user_errors.h"
#include "indicators/chart_math.h"
#include "settings_files/indicator_files.h"

namespace chart {

// ---------------------------------------------------------------- mon_marks

bool MonMarks::add(int signed_bar) {
    if (full()) return false;
    v_.push_back(signed_bar);
    return true;
}

// ---------------------------------------------------------------- bars

SignalBars signal_bars(const ChartView& s) {
    const Series& d = s.disp_series;
    SignalBars b;
    b.bars.open = {d.col(col::open), d.rows()};
    b.bars.high = {d.col(col::high), d.rows()};
    b.bars.low = {d.col(col::low), d.rows()};
    b.bars.close = {d.col(col::close), d.rows()};
    b.bars.volume = {d.col(col::volume), d.rows()};
    b.bars.last_bar = s.last_bar;
    b.date = {d.col(col::date), d.rows()};
    return b;
}

float ana_date_number(std::string_view ana_date) {
    if (!common::is_numeric(ana_date)) return 0;
    return static_cast<float>(common::val(ana_date));
}

// ---------------------------------------------------------------- settings files

namespace {

std::string name_of(const std::filesystem::path& file) { return file.filename().string(); }

// Reads the file's values one by one into the given slots: each slot receives
// the value when it is a number its `take` accepts. A missing file leaves every
// slot as it is, silently; an unreadable file, a value that is not a number
// and a file that ends early leave the slots concerned and add one problem.
void read_values(const std::filesystem::path& file, const std::vector<std::function<bool(double)>>& slots,
                 SettingsProblems& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    std::vector<std::string> texts;
    try {
        texts = settings_files::read_settings_records(file, slots.size(), true);
    } catch (const std::exception& e) {
        problems.push_back(name_of(file) + " 無法讀取，已使用預設值 (" + db::logged_message(e) + ")");
        return;
    }
    bool bad = texts.size() < slots.size();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!common::is_numeric(texts[i]) || !slots[i](common::val(texts[i]))) bad = true;
    if (bad) problems.push_back(name_of(file) + " 內容錯誤，缺少或無法辨識的項目已使用預設值");
}

std::function<bool(double)> color_slot(std::int32_t& out) {
    return [&out](double v) {
        const auto c = common::to_int32(v);
        if (!c || *c < 0 || *c > 16777215) return false;
        out = *c;
        return true;
    };
}

std::function<bool(double)> single_slot(float& out) {
    return [&out](double v) {
        out = static_cast<float>(common::single(v));
        return true;
    };
}

}  // namespace

std::array<std::int32_t, 6> read_signal_colors(const std::filesystem::path& file, SettingsProblems& problems) {
    std::array<std::int32_t, 6> colors = kDefaultSigColor;
    std::vector<std::function<bool(double)>> slots;
    for (auto& c : colors) slots.push_back(color_slot(c));
    read_values(file, slots, problems);
    return colors;
}

PsSettings read_ps_settings(const std::filesystem::path& file, SettingsProblems& problems) {
    PsSettings ps;
    std::vector<std::function<bool(double)>> slots;
    for (int k = 0; k < 5; ++k) {
        slots.push_back(single_slot(ps.ps_level[k]));
        slots.push_back(color_slot(ps.ps_color[k]));
    }
    for (auto& c : ps.hold_color) slots.push_back(color_slot(c));
    read_values(file, slots, problems);
    return ps;
}

// ---------------------------------------------------------------- series access

namespace {

// Reading of the rules. Rows below 0 lie before the table: scans start at
// row 0 at the earliest (row 0 holds no bar and reads as zeros).
// A rule that reads no row past `held` takes them unchecked.
struct Rows {
    const SignalBars& s;
    int held = -1;  // rows 0..held lie in every column
    double o(int r) const { return cell(s.bars.open, r); }
    double h(int r) const { return cell(s.bars.high, r); }
    double l(int r) const { return cell(s.bars.low, r); }
    double c(int r) const { return cell(s.bars.close, r); }
    double vol(int r) const { return cell(s.bars.volume, r); }
    float date(int r) const { return cell(s.date, r); }
    float cell(const ind::SeriesColumn& col, int r) const { return r >= 0 && r <= held ? col[r] : col.at(r); }
};

// The last row every column of s holds.
int held_rows(const SignalBars& s) {
    const ind::ChartBarsView& b = s.bars;
    return std::min({b.open.rows, b.high.rows, b.low.rows, b.close.rows, b.volume.rows, s.date.rows}) - 1;
}

// Whether any bar m in from..to has a high above `above`.
bool any_high_above(const Rows& b, int from, int to, double above) {
    for (int m = std::max(from, 0); m <= to; ++m)
        if (b.h(m) > above) return true;
    return false;
}

// Whether any bar m in from..to has a low below `below`.
bool any_low_below(const Rows& b, int from, int to, double below) {
    for (int m = std::max(from, 0); m <= to; ++m)
        if (b.l(m) < below) return true;
    return false;
}

// Highest high and lowest low of bars from..to (from at least 0).
struct Range {
    double hi = 0;
    double lo = 0;
};
Range range_of(const Rows& b, int from, int to) {
    from = std::max(from, 0);
    Range r{b.h(from), b.l(from)};
    for (int m = from + 1; m <= to; ++m) {
        r.hi = std::max(r.hi, b.h(m));
        r.lo = std::min(r.lo, b.l(m));
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- in/out-flow signals

FlowOptions flow_options(const ChartSettings& s, float ana_date) {
    FlowOptions o;
    o.draw_bands = s.signal_on == -1 && !(s.light_on == -1 && s.light_mode == 0);
    o.small_bands = s.signal_mode == -1;
    o.confirm = s.f8_mode == -1;
    o.ana_date = ana_date;
    return o;
}

bool flow_rules_apply(const ChartSettings& set, const ChartView& view, int inout_count) {
    return (set.signal_on == -1 || set.pan3_on == -1) && view.period_mode == 1 && inout_count >= 20;
}

FlowSignalRun::FlowSignalRun(std::span<const float> inout_vals, int inout_count, const FlowOptions& options)
    : vals_(inout_vals), count_(inout_count), opt_(options) {}

float FlowSignalRun::flow(int k) const {
    return k >= 0 && k < static_cast<int>(vals_.size()) ? vals_[static_cast<std::size_t>(k)] : 0.0f;
}

namespace {

// Whether a sorts before b in a ranking of that side: larger (more negative)
// first.
bool ranks_before(bool positive, float a, float b) { return positive ? a > b : a < b; }

}  // namespace

// T(1..20): the nearest 20 positive (negative) flow values before j within 80
// entries, sorted largest (most negative) first. Places the bar does not
// refill keep the values of the bar tested before, and take part in the sort.
// The list holds no two values that compare equal with other bits (no -0, no
// NaN: only values above or below 0 enter it, over the zeros it starts with),
// so any sort leaves the same list: the window's values, sorted, are merged
// with the places kept, which the ranking before left sorted one way or the
// other.
void FlowSignalRun::rank(int j, bool positive) {
    RankWindow& w = windows_[positive ? 1 : 0];
    take_window(w, j, positive);
    const auto n = static_cast<std::size_t>(w.n);
    std::array<float, 20> kept{};
    const std::size_t m = 20 - n;
    std::copy(t_.begin() + 1 + static_cast<std::ptrdiff_t>(n), t_.end(), kept.begin());
    const auto before = [positive](float a, float b) { return ranks_before(positive, a, b); };
    const auto kept_end = kept.begin() + static_cast<std::ptrdiff_t>(m);
    if (!std::is_sorted(kept.begin(), kept_end, before)) {
        std::reverse(kept.begin(), kept_end);
        if (!std::is_sorted(kept.begin(), kept_end, before)) {
            // Not left by a ranking: sorted by insertion.
            std::copy(w.sorted.begin(), w.sorted.begin() + static_cast<std::ptrdiff_t>(n), t_.begin() + 1);
            for (std::size_t a = 2; a < t_.size(); ++a) {
                const float v = t_[a];
                std::size_t b = a;
                for (; b > 1 && before(v, t_[b - 1]); --b) t_[b] = t_[b - 1];
                t_[b] = v;
            }
            return;
        }
    }
    std::merge(w.sorted.begin(), w.sorted.begin() + static_cast<std::ptrdiff_t>(n), kept.begin(), kept_end,
               t_.begin() + 1, before);
}

void FlowSignalRun::take_window(RankWindow& w, int j, bool positive) const {
    const auto enters = [positive](float v) { return positive ? v > 0 : v < 0; };
    const int size = static_cast<int>(vals_.size());
    const auto list = w.sorted.begin();
    if (!w.held || j > w.j || j < w.scanned) {
        w = {true, j, j, 0, {}};
    } else {
        // The entries from j on leave it (each is in it).
        for (int k = std::min(w.j - 1, size - 1); k >= j; --k) {
            const float v = vals_[static_cast<std::size_t>(k)];
            if (!enters(v)) continue;
            const auto at = std::find(list, list + w.n, v);
            if (at == list + w.n) {
                w = {true, j, j, 0, {}};
                break;
            }
            std::copy(at + 1, list + w.n, at);
            --w.n;
        }
    }
    w.j = j;
    // Entries past the values read as 0, which enters neither side.
    for (int k = w.scanned - 1; k >= std::max(j - 80, 1) && w.n < 20; --k) {
        w.scanned = k;
        const float v = k < size ? vals_[static_cast<std::size_t>(k)] : 0.0f;
        if (!enters(v)) continue;
        auto at = list + w.n;
        for (; at != list && ranks_before(positive, v, *(at - 1)); --at) *at = *(at - 1);
        *at = v;
        ++w.n;
    }
}

FlowBarResult FlowSignalRun::bar(const SignalBars& s, int i, int end_bar, MonMarks& mon_marks) {
    FlowBarResult r;
    r.bar = i;
    const int j = count_ - (end_bar - i);
    if (count_ < 20 || j < 0 || i < 1) return r;

    const Rows b{s, held_rows(s)};
    const double o = b.o(i), h = b.h(i), l = b.l(i), c = b.c(i);
    const double c1 = b.c(i - 1);
    const double c2 = i >= 2 ? b.c(i - 2) : 0.0;
    const double vol = b.vol(i);
    // The ten-bar mean volume, worked for the two rules that read it (row i
    // of the volumes is read above).
    const auto a10 = [&] { return double(ind::mean_fixed_divisor(s.bars.volume, 10, i)); };
    const float v = flow(j);
    r.low = static_cast<float>(l);
    r.on_ana_date = opt_.ana_date != 0 && b.date(i) == opt_.ana_date;

    bool level_set = false;
    bool buy = false;
    bool sell = false;

    // A rule fires: its band (when drawn), its weight and its level.
    auto fire = [&](FlowRule rule, int color, int marks, int tradable, std::optional<int> level) {
        bool drawn = opt_.draw_bands && (color > kSmallSell || opt_.small_bands);
        if (drawn && opt_.confirm && i < end_bar && color != kSmallBuy && color != kSmallSell) {
            const double o_n = b.o(i + 1), h_n = b.h(i + 1), l_n = b.l(i + 1), c_n = b.c(i + 1);
            if (color == kContinuedBuy || color == kStrongBuy) drawn = h_n > c || c_n > 1.01 * o_n;
            else drawn = l_n < c || 1.01 * c_n < o_n;
        }
        if (drawn) {
            if (color == kSmallBuy || color == kContinuedBuy || color == kStrongBuy) buy = true;
            else sell = true;
        }
        if (r.fire_count < static_cast<int>(r.fires.size())) r.fires[r.fire_count++] = {rule, color, drawn};
        r.flow_marks += marks;
        r.flow_tradable += tradable;
        if (level) r.level = level;
    };
    // Closed at the low after a fall of 6% or more / at the high after a rise of 6% or more.
    const bool low_close_fall = l == c && c <= 0.94 * c1;
    const bool high_close_rise = h == c && c >= 1.06 * c1;

    if (v > 0) {
        rank(j, true);
        enum class Next { b5, stop };
        Next next = Next::b5;

        if (v < t_[8]) {
            // B6
            if (any_high_above(b, i - 5, i - 1, h + h / 200) && c > 0 && c - o >= 0.002 * c && h >= b.h(i - 1))
                fire(FlowRule::B6, kSmallBuy, 1, 0, 1);
            next = Next::stop;
        } else if (v >= 10) {
            // First test: no higher high among the five bars before (a wide
            // drop below the high ends the search), not outdone in volume by
            // ten of the last 50 bars, a rising bar on fair volume.
            bool higher = false;
            for (int k = i - 1; k >= std::max(i - 5, 0); --k) {
                if (b.h(k) > h + h / 150) {
                    higher = true;
                    break;
                }
                if ((h - b.l(k)) / h >= 0.12) break;
            }
            if (!higher) {
                int bigger = 0;
                for (int m = std::max(i - 50, 0); m <= i - 1; ++m)
                    if (b.vol(m) > vol) ++bigger;
                if (bigger >= 10) higher = true;
            }
            if (!higher && c > o && vol >= 0.85 * a10()) {
                // Second test: the high in the lower 80% of the ten-bar range.
                const Range r10 = range_of(b, i - 9, i);
                const double pos = r10.hi == r10.lo ? 0.0 : (h - r10.lo) / (r10.hi - r10.lo);
                if (pos < 0.8 && (c1 - h < 0.004 * c1 || (o - c) / o < 0.005)) {
                    if (flow(j - 1) < t_[8] || c > c1) {
                        fire(FlowRule::B3, kSmallBuy, 1, 0, 1);
                    } else if (any_high_above(b, i - 5, i - 2, b.h(i - 1) + b.h(i - 1) / 250) || flow(j - 1) < t_[12]) {
                        fire(FlowRule::B2, kSmallBuy, 1, 0, 1);
                    } else {
                        fire(FlowRule::B1, kContinuedBuy, 1, low_close_fall ? 0 : 1, 2);
                    }
                    level_set = true;
                }
            } else {
                // Rule S: where the low stands in the range of the five bars before.
                const Range r5 = range_of(b, i - 5, i - 1);
                const double pos2 = r5.hi == r5.lo ? 1.0 : (l - r5.lo) / (r5.hi - r5.lo);
                if (pos2 > 0.5) fire(FlowRule::S1, kStrongSell, 20, high_close_rise ? 0 : 10, -3);
                else fire(FlowRule::B4, kSmallBuy, 1, 0, 1);
                level_set = true;
            }
        }
        // B5: a rising bar under a higher high of the five bars before.
        if (next == Next::b5 && !level_set && any_high_above(b, i - 5, i - 1, h + h / 200) && c > o && v > 0)
            fire(FlowRule::B5, kSmallBuy, 1, 0, 1);
    } else if (h != l) {
        rank(j, false);
        if (!(v > t_[8] || v > -15)) {
            const bool lower_low = any_low_below(b, i - 4, i - 1, l - l / 200);
            if (!lower_low) {
                if (flow(j - 1) > t_[8] || c1 > c) {
                    fire(FlowRule::S3, kSmallSell, 10, 0, -1);
                } else if (any_low_below(b, i - 5, i - 2, b.l(i - 1) - b.l(i - 1) / 200) || flow(j - 1) > t_[12]) {
                    fire(FlowRule::S2, kSmallSell, 10, 0, -1);
                } else {
                    fire(FlowRule::S4, kContinuedSell, 10, high_close_rise ? 0 : 10, -2);
                }
            }
            // G: a sharp drop that held, on fair volume, well under the recent high.
            const Range r5 = range_of(b, i - 5, i - 1);
            if (c2 > 0 && c1 > 0 && ((o <= 0.992 * c1 && c > o) || l <= 0.985 * c2) && v > t_[7] &&
                vol >= 0.9 * a10() && !any_low_below(b, i - 5, i - 1, l - l / 200) && h + h / 50 < r5.hi)
                fire(FlowRule::G, kStrongBuy, 2, low_close_fall ? 0 : 1, 3);
        }
    }

    if (buy) {
        r.mon_entry = i;
    } else if (sell) {
        r.mon_entry = -i;
    }
    if (r.mon_entry != 0) mon_marks.add(r.mon_entry);
    return r;
}

// ---------------------------------------------------------------- selected short signals

bool short_signals_apply(const ChartSettings& set, const ChartView& view) {
    return view.period_mode == 1 && set.put_on == -1;
}

std::optional<ShortMark> short_signal_bar(const SignalBars& s, int i, bool accepted, MonMarks& mon_marks) {
    if (!accepted || i < 1) return std::nullopt;
    mon_marks.add(i);
    mon_marks.add(-i);

    const Rows b{s, held_rows(s)};
    const double o = b.o(i), h = b.h(i), l = b.l(i), c = b.c(i);
    const double c1 = b.c(i - 1);

    // hi / lo of the bars from `start` (a negative start becomes 1) to i.
    auto extremes = [&](int start) {
        if (start < 0) start = 1;
        double hi = 0, lo = 99999;
        for (int m = start; m <= i; ++m) {
            if (b.h(m) > hi) hi = b.h(m);
            if (b.l(m) < lo) lo = b.l(m);
        }
        return Range{hi, lo};
    };
    const Range r20 = extremes(i - 19);
    const Range r8 = extremes(i - 7);
    const double hi20 = r20.hi, lo20 = r20.lo, R20 = hi20 - lo20;
    const double hi8 = r8.hi, lo8 = r8.lo, R8 = hi8 - lo8;

    std::optional<ShortMark> mark;
    auto set_mark = [&](ShortRule rule, std::int32_t color) {
        mark = ShortMark{i, static_cast<float>(h), rule, color};
    };

    // R0: a long upper shadow (or a close at the low after a wide range).
    const bool r0 =
        ((3.3 * (c - l) <= h - c && h - l >= 0.027 * c1) || h - c >= 0.04 * c1) || (h - c >= 0.035 * c1 && l == c);
    if (r0) {
        if (hi20 >= 1.12 * lo20 && h - lo20 >= 0.9 * R20 && l - lo8 >= 0.2 * R8) {
            // R1: at the top of a wide 20-bar range, not a long lower shadow.
            const double shadow = c > o ? o - l : c - l;
            if (!(shadow >= 0.025 * c1 && h - c < 0.055 * c1)) set_mark(ShortRule::R1, kShortR1Color);
        } else if (l - lo8 >= 0.2 * R8 && R8 >= 0.08 * lo8) {
            set_mark(ShortRule::R3, kShortR3Color);
        }
    }
    // R4: a gap up over a falling 20-bar mean.
    if (!mark && R8 >= 0.08 * lo8 && i >= 21 && l > b.h(i - 1) && b.l(i - 1) > b.l(i - 2)) {
        const double ma20p = ind::mean_fixed_divisor(s.bars.close, 20, i - 1);
        const double ma20 = ind::mean_fixed_divisor(s.bars.close, 20, i);
        if (ma20p - ma20 >= 0.001 * ma20p && c >= 0.96 * ma20) set_mark(ShortRule::R4, kShortR4Color);
    }
    // R5: a volume burst near the high of a wide range, not a limit-up close.
    if (!mark && hi20 >= 1.12 * lo20 && i >= 10 && h >= 0.99 * hi8 && !(c >= 1.068 * c1 && h == c)) {
        const double a10 = ind::mean_fixed_divisor(s.bars.volume, 10, i);
        const double vol = b.vol(i);
        if (vol >= 4.25 * a10 || (vol >= 3.5 * a10 && vol >= 2.5 * b.vol(i - 1) && c <= 0.99 * h))
            set_mark(ShortRule::R5, kShortR5Color);
    }
    return mark;
}

CandleSignals candle_signals(const ind::ChartBarsView& b, int i, int end_bar) {
    if (i < 1 || i > b.last_bar) return {};
    return candle_signals(b, i, end_bar, ind::mean_fixed_divisor(b.volume, 20, i));
}

CandleSignals candle_signals(const ind::ChartBarsView& b, int i, int end_bar, float avg) {
    CandleSignals r;
    if (i < 1 || i > b.last_bar) return r;
    const float o = b.open[i], c = b.close[i], vol = b.volume[i];
    const float up = ind::calc_upper_shadow(b, i);
    const float dn = ind::calc_lower_shadow(b, i);
    r.highlight = vol >= 2 * avg || up >= 1.5f || dn >= 1.5f;
    if (!r.highlight || i >= end_bar || i + 1 > b.last_bar || c == 0) return r;
    const float k = o < c ? 1.25f : 2.0f;
    const int zone = ind::test_top_zone(b, i, end_bar);
    const float c1 = b.close[i + 1], h1 = b.high[i + 1], l1 = b.low[i + 1];
    r.top = (vol >= k * avg || up >= 1.5f) && zone == -1 && (c1 - l1) / c < 0.025f;
    r.bottom = (vol >= k * avg || dn >= 1.5f) && zone == 1 && (h1 - c1) / c < 0.025f;
    return r;
}

// ---------------------------------------------------------------- kept judgements

namespace {

// The first of rows 0..n - 1 where `now` and the kept values differ bit for
// bit (n when none does), and the kept values made those of now.
int take_column(const ind::SeriesColumn& now, float* kept, int n) {
    const int first = ind::first_differing_row(now, kept, n);
    for (int r = first; r < n; ++r) kept[r] = now[r];
    return first;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Drops the kept judgements of bars from..end of `v` (by bar).
template <class T>
void drop_from(std::vector<T>& v, int from) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < v.size(); ++i) v[i].kept = false;
}

// Bar i's place in the flow values as its flow judgement reads it: -1 before
// them; from the 81st on the ranking window is never cut short.
int flow_place(int inout_count, int end_bar, int i) { return std::clamp(inout_count - (end_bar - i), -1, 81); }

// How near bar i stands to end_bar as its candle judgement reads it.
int to_end(int end_bar, int i) { return std::clamp(end_bar - i, 0, 2); }

// A flow judgement reads the flow values of its bar and the 80 before it.
constexpr int kFlowReach = 80;

}  // namespace

BarSignalsRun::BarSignalsRun(KeptBarSignals& kept, const SignalBars& s, std::span<const float> inout_vals,
                             int inout_count, const FlowOptions& options, int end_bar)
    : kept_(kept), s_(s), run_(inout_vals, inout_count, options), inout_count_(inout_count), end_bar_(end_bar) {
    const ind::ChartBarsView& b = s.bars;
    const ind::SeriesColumn* cols[] = {&b.open, &b.high, &b.low, &b.close, &b.volume, &s.date};
    int capacity = b.open.rows;
    for (const ind::SeriesColumn* c : cols) capacity = std::min(capacity, c->rows);
    const int rows = std::clamp(std::max(b.last_bar, end_bar) + 3, 0, std::max(capacity, 0));
    const bool same_frame = kept.keyed && kept.rows == rows && kept.last_bar == b.last_bar;
    if (!same_frame) {
        kept.columns.assign(6 * static_cast<std::size_t>(rows), 0.0f);
        kept.flows.assign(static_cast<std::size_t>(rows), 0.0f);
        kept.candles.assign(static_cast<std::size_t>(rows), {});
        kept.flow_bars.assign(static_cast<std::size_t>(rows), {});
    }
    // The first row that changed.
    int changed = rows;
    for (std::size_t c = 0; c < 6; ++c)
        changed =
            std::min(changed, take_column(*cols[c], kept.columns.data() + c * static_cast<std::size_t>(rows), rows));
    const bool flows_loaded = inout_count >= 20;
    if (kept.keyed && (kept.flows_loaded != flows_loaded || kept.options != options)) drop_from(kept.flow_bars, 0);
    // Each bar's flow value: that of place k for bar end_bar - inout_count + k,
    // 0 outside the values. Only the bars of the values kept or of these can
    // hold one; a changed value drops the flow judgements that read it.
    const int count = static_cast<int>(inout_vals.size());
    const int first = end_bar - inout_count;
    const bool held = kept.flow_from <= kept.flow_to;
    int from = held ? std::min(kept.flow_from, first) : first;
    int to = held ? std::max(kept.flow_to, first + count - 1) : first + count - 1;
    from = std::clamp(from, 0, rows);
    to = std::clamp(to, -1, rows - 1);
    int last_changed = -kFlowReach - 1;
    for (int bar = from; bar <= std::min(to + kFlowReach, rows - 1); ++bar) {
        if (bar <= to) {
            const int k = bar - first;
            const float now = k >= 0 && k < count ? inout_vals[static_cast<std::size_t>(k)] : 0.0f;
            float& was = kept.flows[static_cast<std::size_t>(bar)];
            if (!same_bits(now, was)) {
                was = now;
                last_changed = bar;
            }
        }
        if (bar - last_changed <= kFlowReach) kept.flow_bars[static_cast<std::size_t>(bar)].kept = false;
    }
    kept.keyed = true;
    kept.rows = rows;
    kept.last_bar = b.last_bar;
    kept.flows_loaded = flows_loaded;
    kept.flow_from = first;
    kept.flow_to = first + count - 1;
    kept.options = options;
    drop_from(kept.candles, changed - 2);
    drop_from(kept.flow_bars, changed - 1);
}

CandleSignals BarSignalsRun::candle(int i) {
    const bool in_rows = i >= 0 && i < kept_.rows;
    const int near = to_end(end_bar_, i);
    if (in_rows) {
        const KeptBarSignals::Candle& k = kept_.candles[static_cast<std::size_t>(i)];
        if (k.kept && k.to_end == near) {
            check_kept_hit("the bar loop's candle judgements", k.judged,
                           [&] { return candle_signals(s_.bars, i, end_bar_); });
            return k.judged;
        }
    }
    const std::optional<float> mean = volume_mean(i);
    const CandleSignals r = mean ? candle_signals(s_.bars, i, end_bar_, *mean) : candle_signals(s_.bars, i, end_bar_);
    if (in_rows) kept_.candles[static_cast<std::size_t>(i)] = {true, near, r};
    return r;
}

std::optional<float> BarSignalsRun::volume_mean(int i) {
    const ind::ChartBarsView& b = s_.bars;
    const int last = std::min(b.last_bar, b.volume.rows - 1);
    if (i < 1 || i > last) return std::nullopt;
    const auto block = static_cast<std::size_t>(i / kMeanBlock);
    if (means_.empty()) {
        means_.resize(static_cast<std::size_t>(last + 1));
        means_worked_.assign(static_cast<std::size_t>(last / kMeanBlock + 1), 0);
    }
    if (!means_worked_[block]) {
        const int from = static_cast<int>(block) * kMeanBlock, to = std::min(from + kMeanBlock - 1, last);
        ind::means_fixed_divisor(b.volume, 20, from, to, means_.data() + from);
        means_worked_[block] = 1;
    }
    return means_[static_cast<std::size_t>(i)];
}

FlowBarResult BarSignalsRun::flow(int i, MonMarks& mon_marks) {
    const bool in_rows = i >= 0 && i < kept_.rows;
    const int place = flow_place(inout_count_, end_bar_, i);
    const bool at_end = i >= end_bar_;
    if (in_rows) {
        const KeptBarSignals::Flow& k = kept_.flow_bars[static_cast<std::size_t>(i)];
        if (k.kept && k.place == place && k.at_end == at_end &&
            std::memcmp(k.before.data(), run_.ranks().data(), sizeof k.before) == 0) {
            check_kept_hit("the bar loop's in/out-flow judgements",
                           std::pair(k.result, KeptBits<FlowSignalRun::Ranks>{k.after}), [&] {
                               FlowSignalRun run = run_;
                               MonMarks scratch = mon_marks;
                               const FlowBarResult r = run.bar(s_, i, end_bar_, scratch);
                               return std::pair(r, KeptBits<FlowSignalRun::Ranks>{run.ranks()});
                           });
            run_.set_ranks(k.after);
            if (k.result.mon_entry != 0) mon_marks.add(k.result.mon_entry);
            return k.result;
        }
    }
    const FlowSignalRun::Ranks before = run_.ranks();
    const FlowBarResult r = run_.bar(s_, i, end_bar_, mon_marks);
    if (in_rows) kept_.flow_bars[static_cast<std::size_t>(i)] = {true, place, at_end, before, run_.ranks(), r};
    return r;
}

}  // namespace chart
