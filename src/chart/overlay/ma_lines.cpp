// The moving averages of the main pane.

#include "chart/overlay/ma_lines.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "chart/osc/sub_pane_frame.h"
#include "chart/frame_marks.h"
#include "chart/kept_check.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "common/numbers.h"
#include "indicators/chart_math.h"
#include "indicators/simd_lanes.h"
#include "indicators/through_float.h"
#include "indicators/single.h"
#include "indicators/sma.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr const char* kFile = "ma.inf";
constexpr int kSlots = 7;
constexpr int kSlotItems = 1 + 3 * kSlots;   // 22
constexpr int kItems = kSlotItems + kSlots;  // 29
constexpr int kCountCell = 850;
constexpr int kColourCell = 850;
constexpr int kExpCell = 851;
constexpr int kMaxPoints = 849;

// The marks under the bars the averages at end_bar deduct next, recorded
// one by one. An average whose oldest bar is not a bar of the series (the
// view ends within its first bars: it has no value there), or whose mark
// would stand beyond the 16-bit range of the pane's twips, has no mark; the
// others are placed all the same.
void place_marks(MaMarks& m, const OverlayFrame& f, const OverlayBars& b, const MaSettings& set) {
    for (std::size_t k = 1; k <= set.lines.size(); ++k) {
        const MaLine& line = set.lines[k - 1];
        m.marks.push_back({line.colour, std::nullopt});
        // The mark stands under the bar it names: the oldest bar of the
        // average at end_bar.
        const int bar = f.end_bar - line.period + 1;
        const auto y = bar < 1 ? std::nullopt : common::to_int16(f.calc_price_y(b.low(bar)) + 160);
        if (!y) {
            m.ma_mark_pos[k] = {0, 0};
            continue;
        }
        const std::int32_t x = common::clng(f.calc_bar_x(bar) - 90);
        m.ma_mark_pos[k] = {x, *y};
        m.marks.back().at = m.ma_mark_pos[k];
    }
    m.marks_done = true;
}

#if IND_HAS_WIDE_LANES
// calc_ema_close of bars j .. j + 4 * kGroups - 1 side by side, one bar a
// lane, each lane taking the rule's steps in its order on doubles and
// rounding through float where the rule stores a single: the seed's sum of
// the typical prices (`typical`, row by row as the rule adds them), its
// mean, then the twenty closes. The groups of four bars run interleaved, so
// that one group's step need not wait for the one before it. Bar j's seed
// starts at row j - 20 - p + 1, which must be 2 or later, and the last bar
// must be a row of the closes.
template <int kGroups>
IND_TARGET_AVX2 inline __attribute__((always_inline)) void ema_close_lanes(const double* typical, const float* close,
                                                                           int j, int p, float* out) {
    const int r0 = j - 20 - p + 1;
    __m256d e[kGroups];
    for (int g = 0; g < kGroups; ++g) e[g] = _mm256_setzero_pd();
    for (int q = 0; q < p; ++q)
        for (int g = 0; g < kGroups; ++g)
            e[g] = ind::through_float(_mm256_add_pd(_mm256_loadu_pd(typical + r0 + 4 * g + q), e[g]));
    for (int g = 0; g < kGroups; ++g) e[g] = ind::through_float(_mm256_div_pd(e[g], _mm256_set1_pd(p)));
    const float alpha = ind::single(2.0 / (p + 1.0));
    const __m256d a = _mm256_set1_pd(alpha), keep = _mm256_set1_pd(1.0 - alpha);
    for (int t = j - 19; t <= j; ++t)
        for (int g = 0; g < kGroups; ++g) {
            const __m256d c = _mm256_cvtps_pd(_mm_loadu_ps(close + t + 4 * g));
            e[g] = ind::through_float(_mm256_add_pd(_mm256_mul_pd(c, a), _mm256_mul_pd(e[g], keep)));
        }
    for (int g = 0; g < kGroups; ++g) _mm_storeu_ps(out + 4 * g, _mm256_cvtpd_ps(e[g]));
}

IND_TARGET_AVX2 void ema_close_32(const double* typical, const float* close, int j, int p, float* out) {
    ema_close_lanes<8>(typical, close, j, p, out);
}
IND_TARGET_AVX2 void ema_close_4(const double* typical, const float* close, int j, int p, float* out) {
    ema_close_lanes<1>(typical, close, j, p, out);
}
#endif

void restart_ma_marks(MaMarks& m) {
    m.deduct_on.reset();
    m.lines_drawn = false;
    m.segments = {};
    m.marks.clear();
    m.marks_done = false;
}

// The lines and marks of the settings `set` in frame f, from the
// exponential values of `ema` (null: worked here).
void work_ma_lines(MaMarks& m, const MaSettings& set, const OverlayFrame& f, const OverlayBars& b,
                   EmaCloseSeries* ema) {
    if (f.too_wide()) return;
    const int n = f.end_bar - f.start + 1;
    if (n > kMaxPoints) return;

    for (auto& row : m.ma_buf) row.fill(0);
    std::vector<std::vector<float>> values;
    for (std::size_t k = 1; k <= set.lines.size(); ++k) {
        const MaLine& line = set.lines[k - 1];
        values.push_back(ma_line_values(b, f.start, f.end_bar, line, ema));
        auto& row = m.ma_buf[k];
        row[0] = static_cast<float>(line.period);
        std::copy(values.back().begin(), values.back().end(), row.begin() + 1);
        row[kColourCell] = static_cast<float>(line.colour);
        row[kExpCell] = line.exponential ? 1.0f : 0.0f;
    }
    m.ma_buf[0][0] = static_cast<float>(set.lines.size());
    m.ma_buf[0][kCountCell] = static_cast<float>(n);

    CurveSegments segments;
    segments.reserve(values.size() * static_cast<std::size_t>(n));
    for (int j = f.start + 1; j <= f.end_bar; ++j) {
        const auto p = static_cast<std::size_t>(j - f.start);
        for (std::size_t k = 0; k < set.lines.size(); ++k)
            add_curve_segment(segments, f, j, values[k][p - 1], values[k][p], set.lines[k].colour);
    }
    m.segments = MaSegments(std::move(segments));
    m.lines_drawn = true;
    if (set.shown == -1) place_marks(m, f, b, set);
}

}  // namespace

void compute_ma_lines(const ChartDocument&, const ChartSettings&, const ChartView& v, FrameMarks& marks) {
    MaMarks& m = marks.ma_lines;
    restart_ma_marks(m);
    const MaSettings set = read_ma_settings(m.deduct_on);
    work_ma_lines(m, set, overlay_frame(v, marks.pane_width, marks.pane_height, v.main_scale, v.main_base),
                  overlay_bars(v), nullptr);
}

void compute_kept_ma_lines(KeptMaLines& kept, const ChartView& v, FrameMarks& marks) {
    MaMarks& m = marks.ma_lines;
    restart_ma_marks(m);
    const MaSettings set = read_ma_settings(m.deduct_on);
    const OverlayFrame f = overlay_frame(v, marks.pane_width, marks.pane_height, v.main_scale, v.main_base);
    const OverlayBars b = overlay_bars(v);
    // The lines as worked from calc_ema_close, from the buffers as the
    // drawing holds them before (m until it is given the lines): the kept
    // marks and the kept exponential values both answer for them.
    const auto afresh = [&] {
        MaMarks fresh;
        fresh.ma_buf = m.ma_buf;
        fresh.ma_mark_pos = m.ma_mark_pos;
        fresh.deduct_on = m.deduct_on;
        work_ma_lines(fresh, set, f, b, nullptr);
        return fresh;
    };
    m = kept.take("the moving averages' marks",
                  MaKey{set, {overlay_frame_key(v, f)}, {price_columns(b)}, {m.ma_buf}, {m.ma_mark_pos}}, afresh, [&] {
                      kept.ema.update(b);
                      MaMarks worked = m;
                      work_ma_lines(worked, set, f, b, &kept.ema);
                      check_kept_hit("the moving averages' exponential values", worked, afresh);
                      return worked;
                  });
}

void paint_ma_lines(ui::Canvas& pane, const ChartView&, const FrameMarks& marks) {
    const MaMarks& m = marks.ma_lines;
    if (!m.lines_drawn) return;
    pane.lines(m.segments.get());
    for (const MaMarks::Mark& mark : m.marks) {
        pane.set_fore_color(mark.colour);
        pane.set_font_bold(true);
        if (mark.at) draw_glyph(pane, (*mark.at)[0], (*mark.at)[1], "◇", mark.colour);
    }
    if (!m.marks_done) return;
    pane.set_fore_color(0);
    pane.set_font_bold(false);
}

void hand_back_ma_lines(ChartShared& shared, const FrameMarks& marks) {
    if (marks.ma_lines.deduct_on) shared.ma_deduct_on = *marks.ma_lines.deduct_on;
}

MaSettings read_ma_settings(std::optional<int>& shown) {
    const auto items = read_settings_fields(kFile, kItems, true);
    if (items.empty()) throw std::runtime_error(std::string(kFile) + " holds no item");
    MaSettings set;
    set.shown = items[0] == "y" ? -1 : 0;
    shown = set.shown;
    if (items.size() < static_cast<std::size_t>(kSlotItems))
        throw std::runtime_error(std::string(kFile) + " ends inside its averages");
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto at = static_cast<std::size_t>(1 + 3 * (slot - 1));
        if (items[at] != "1") continue;
        MaLine line;
        line.slot = slot;
        line.period = settings_int16(items[at + 1], kFile);
        line.colour = settings_colour(items[at + 2], kFile);
        const auto exp_at = static_cast<std::size_t>(kSlotItems + slot - 1);
        line.exponential = exp_at < items.size() && settings_int16(items[exp_at], kFile) != 0;
        if (line.period > 0) set.lines.push_back(line);
    }
    return set;
}

void ema_close_values(const OverlayBars& b, int first, int last, int p, float* out) {
    int j = first;
#if IND_HAS_WIDE_LANES
    // Bars whose seed starts at row 2 or later, side by side, within the
    // rows of the columns (each one float after the other).
    const ind::ChartBarsView& v = b.view;
    const int rows = std::min({v.close.rows, v.high.rows, v.low.rows});
    const bool packed = v.close.stride == 1 && v.high.stride == 1 && v.low.stride == 1;
    const int wide_first = std::max(first, p + 21), wide_last = std::min(last, rows - 1);
    if (ind::kernel_lanes() != ind::Lanes::plain && packed && p >= 1 && wide_last - wide_first + 1 >= 4) {
        for (; j < wide_first; ++j) out[j - first] = ind::calc_ema_close(v, j, p);
        const int r0 = wide_first - 20 - p + 1;
        std::vector<double> typical(static_cast<std::size_t>(wide_last - 20 + 1));
        for (int r = r0; r <= wide_last - 20; ++r)
            typical[static_cast<std::size_t>(r)] = (double(v.low[r]) + v.high[r] + 2.0 * v.close[r]) / 4.0;
        // Thirty-two bars at a time, then four. A bar's value reads its own
        // rows only: the last group of a width starts far enough back to
        // end at wide_last, working some bars again into the same floats.
        const auto run = [&](auto lanes, int width) {
            if (j > wide_last || wide_last - wide_first + 1 < width) return;
            for (; j + width - 1 <= wide_last; j += width) lanes(typical.data(), v.close.data, j, p, out + (j - first));
            if (j > wide_last) return;
            j = wide_last - width + 1;
            lanes(typical.data(), v.close.data, j, p, out + (j - first));
            j = wide_last + 1;
        };
        run(ema_close_32, 32);
        run(ema_close_4, 4);
    }
#endif
    for (; j <= last; ++j) out[j - first] = ind::calc_ema_close(b.view, j, p);
}

std::vector<float> ma_line_values(const OverlayBars& b, int start, int end, const MaLine& line, EmaCloseSeries* ema) {
    const int p = line.period;
    std::vector<float> out(static_cast<std::size_t>(std::max(end - start + 1, 0)), 0.0f);
    if (out.empty()) return out;
    const std::span<const float> close(b.view.close.data, static_cast<std::size_t>(b.view.close.rows));
    const int last = std::min(end, b.last_bar);
    // Point 1: the bars present, divided by p.
    const auto seed = ind::sma(close, start, start, {.n = p, .lowest = 1, .zero_through = start - 1});
    if (!seed.empty()) out[0] = seed[0];
    if (last <= start) return out;
    if (line.exponential) {
        const int from = std::max(start + 1, p + 1);
        if (ema && from <= last) {
            ema->take(b, from, last, p, out.data() + (from - start));
        } else {
            for (int j = from; j <= last; ++j)
                out[static_cast<std::size_t>(j - start)] = ind::calc_ema_close(b.view, j, p);
        }
    } else {
        const auto mean = ind::sma(close, start + 1, last, {.n = p, .lowest = 1, .zero_through = p});
        std::copy(mean.begin(), mean.end(), out.begin() + 1);
    }
    return out;
}

}  // namespace chart
