#include "chart/overlay/kept_marks.h"

#include <algorithm>
#include <array>

#include "chart/overlay/kept_check.h"
#include "chart/overlay/kept_overlays.h"
#include "indicators/chart_math.h"

namespace chart {

namespace {

using strategy_marks::LightGeometry;
using strategy_marks::SigRows;

struct EngineWork {
    std::vector<strategy_marks::TriangleMark> marks;
    KeptBits<SigRows> rows;
    bool operator==(const EngineWork&) const = default;
};

bool same_geometry(const LightGeometry& a, const LightGeometry& b) {
    return same_bits(a.width, b.width) && same_bits(a.height, b.height) && same_bits(a.bar_width, b.bar_width) &&
           a.right_blank == b.right_blank && a.end_bar == b.end_bar && same_bits(a.main_scale, b.main_scale) &&
           same_bits(a.main_base, b.main_base);
}

bool same_rows(const SigRows& a, const SigRows& b) {
    for (std::size_t r = 0; r < a.size(); ++r)
        if (!same_bits(a[r].val1, b[r].val1) || !same_bits(a[r].val2, b[r].val2) || !same_bits(a[r].val3, b[r].val3))
            return false;
    return true;
}

std::array<const ind::SeriesColumn*, 5> columns_of(const ind::ChartBarsView& bars) {
    return {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
}

// The rows an engine reads: 0..last_bar of columns of `rows` rows.
int shown_rows(int rows, int last_bar) { return std::clamp(last_bar + 1, 0, rows); }

bool same_columns(const std::vector<float>& kept, int rows, const ind::ChartBarsView& bars) {
    const float* k = kept.data();
    const int shown = shown_rows(rows, bars.last_bar);
    for (const ind::SeriesColumn* c : columns_of(bars)) {
        if (c->rows != rows || ind::first_differing_row(*c, k, shown) < shown) return false;
        k += shown;
    }
    return true;
}

bool matches(const KeptEngineMarks& k, strategy_marks::MarkEngine engine, const ind::ChartBarsView& bars,
             const SigRows& rows, int first_bar, int end_bar, const LightGeometry& geo) {
    return k.engine != nullptr && k.engine == engine && k.first_bar == first_bar && k.end_bar == end_bar &&
           k.last_bar == bars.last_bar && same_geometry(k.geo, geo) && same_rows(k.rows_before, rows) &&
           same_columns(k.columns, k.rows, bars);
}

}  // namespace

std::vector<strategy_marks::TriangleMark> kept_engine_marks(KeptEngineMarks& kept, strategy_marks::MarkEngine engine,
                                                            const ind::ChartBarsView& bars, SigRows& rows,
                                                            int first_bar, int end_bar, const LightGeometry& geo) {
    // The engine's marks and the rows it leaves, worked afresh from `before`.
    const auto afresh = [&](const SigRows& before) {
        EngineWork w{{}, {before}};
        w.marks = engine(bars, w.rows.value, first_bar, end_bar, geo);
        return w;
    };
    if (matches(kept, engine, bars, rows, first_bar, end_bar, geo)) {
        check_kept_hit("the strategy marks of an engine", EngineWork{kept.marks, {kept.rows_after}},
                       [&] { return afresh(rows); });
        rows = kept.rows_after;
        return kept.marks;
    }
    kept.engine = nullptr;
    const SigRows before = rows;
    const bool divergence = engine == strategy_marks::divergence_marks;
    std::vector<strategy_marks::TriangleMark> marks =
        divergence ? kept.divergence(bars, rows, first_bar, end_bar, geo) : engine(bars, rows, first_bar, end_bar, geo);
    if (divergence)
        check_kept_hit("the divergence marks' kept sets", EngineWork{marks, {rows}}, [&] { return afresh(before); });
    kept.columns.clear();
    kept.rows = bars.close.rows;
    const int shown = shown_rows(kept.rows, bars.last_bar);
    for (const ind::SeriesColumn* c : columns_of(bars)) {
        if (c->rows != kept.rows) return marks;  // columns of unequal length are not kept
        if (c->stride == 1) kept.columns.insert(kept.columns.end(), c->data, c->data + shown);
        else
            for (int r = 0; r < shown; ++r) kept.columns.push_back((*c)[r]);
    }
    kept.last_bar = bars.last_bar;
    kept.first_bar = first_bar;
    kept.end_bar = end_bar;
    kept.geo = geo;
    kept.rows_before = before;
    kept.rows_after = rows;
    kept.marks = marks;
    kept.engine = engine;
    return marks;
}

KeptOverlayWork::KeptOverlayWork() : kept_(std::make_unique<KeptOverlays>()) {}
KeptOverlayWork::~KeptOverlayWork() = default;
KeptOverlayWork::KeptOverlayWork(const KeptOverlayWork& other)
    : kept_(other.kept_ ? std::make_unique<KeptOverlays>(*other.kept_) : std::make_unique<KeptOverlays>()) {}
KeptOverlayWork& KeptOverlayWork::operator=(const KeptOverlayWork& other) {
    if (this != &other) {
        KeptOverlayWork copy(other);
        kept_.swap(copy.kept_);
    }
    return *this;
}
KeptOverlayWork::KeptOverlayWork(KeptOverlayWork&& other) noexcept : kept_(std::move(other.kept_)) {}
KeptOverlayWork& KeptOverlayWork::operator=(KeptOverlayWork&& other) noexcept {
    kept_.swap(other.kept_);
    return *this;
}

KeptOverlays& KeptOverlayWork::get() {
    if (!kept_) kept_ = std::make_unique<KeptOverlays>();  // one moved from
    return *kept_;
}

OverlayFrameKey overlay_frame_key(const ChartView& view, const OverlayFrame& f) {
    const MainView& v = f.view;
    return {v.width,
            v.height,
            v.spacing,
            double(v.body),
            double(v.end_bar),
            double(v.right_blank),
            double(v.main_scale),
            double(v.main_base),
            double(f.first_bar),
            double(f.last_bar),
            double(f.start),
            double(f.pitch),
            double(view.period_mode)};
}

std::vector<float> price_columns(const OverlayBars& b) {
    const int rows = b.last_bar + 1;
    std::vector<float> out;
    out.reserve(3 * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) out.push_back(b.close(r));
    for (int r = 0; r < rows; ++r) out.push_back(b.high(r));
    for (int r = 0; r < rows; ++r) out.push_back(b.low(r));
    return out;
}

void EmaCloseSeries::update(const OverlayBars& b) {
    const int rows = b.last_bar + 1;
    const auto kept_rows = static_cast<int>(close_.size());
    // The first row that differs (or is new).
    int d = std::min(rows, kept_rows);
    for (int r = 0; r < d; ++r) {
        if (!same_bits(close_[static_cast<std::size_t>(r)], b.close(r)) ||
            !same_bits(high_[static_cast<std::size_t>(r)], b.high(r)) ||
            !same_bits(low_[static_cast<std::size_t>(r)], b.low(r))) {
            d = r;
            break;
        }
    }
    const auto n = static_cast<std::size_t>(rows);
    close_.resize(n);
    high_.resize(n);
    low_.resize(n);
    for (int r = d; r < rows; ++r) {
        const auto k = static_cast<std::size_t>(r);
        close_[k] = b.close(r);
        high_[k] = b.high(r);
        low_[k] = b.low(r);
    }
    for (Line& line : lines_) {
        line.values.resize(n, 0.0f);
        line.have.resize(n, 0);
        std::fill(line.have.begin() + d, line.have.end(), 0);
    }
}

float EmaCloseSeries::at(const OverlayBars& b, int bar, int period) {
    auto line = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.period == period; });
    if (line == lines_.end()) {
        line = lines_.insert(lines_.end(), Line{period, {}, {}});
        line->values.assign(close_.size(), 0.0f);
        line->have.assign(close_.size(), 0);
    }
    if (bar < 0 || bar >= static_cast<int>(line->have.size())) return ind::calc_ema_close(b.view, bar, period);
    const auto k = static_cast<std::size_t>(bar);
    if (!line->have[k]) {
        line->values[k] = ind::calc_ema_close(b.view, bar, period);
        line->have[k] = 1;
    }
    return line->values[k];
}

}  // namespace chart
