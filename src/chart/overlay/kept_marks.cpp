#include "chart/overlay/kept_marks.h"

#include <algorithm>
#include <array>

#include "chart/kept_check.h"
#include "chart/overlay/kept_overlays.h"
#include "indicators/chart_math.h"

namespace chart {

namespace {

using strategy_marks::LightGeometry;
using strategy_marks::SigRows;

std::array<const ind::SeriesColumn*, 5> columns_of(const ind::ChartBarsView& bars) {
    return {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
}

}  // namespace

EngineKey engine_key(strategy_marks::MarkEngine engine, const ind::ChartBarsView& bars, const SigRows& rows,
                     int first_bar, int end_bar, const LightGeometry& geo) {
    EngineKey key{engine, {}, {}, bars.last_bar, first_bar, end_bar, {geo}, {rows}};
    std::size_t c = 0;
    for (const ind::SeriesColumn* column : columns_of(bars)) {
        key.rows[c++] = column->rows;
        // An engine reads rows 0..last_bar of a column.
        const int shown = std::clamp(bars.last_bar + 1, 0, column->rows);
        std::vector<float>& out = key.columns.value;
        if (column->stride == 1) out.insert(out.end(), column->data, column->data + shown);
        else
            for (int r = 0; r < shown; ++r) out.push_back((*column)[r]);
    }
    return key;
}

std::vector<strategy_marks::TriangleMark> kept_engine_marks(KeptEngineMarks& kept, strategy_marks::MarkEngine engine,
                                                            const ind::ChartBarsView& bars, SigRows& rows,
                                                            int first_bar, int end_bar, const LightGeometry& geo) {
    // The engine's marks and the rows it leaves, worked afresh from `before`.
    const auto afresh = [&](const SigRows& before) {
        EngineWork w{{}, {before}};
        w.marks = engine(bars, w.rows.value, first_bar, end_bar, geo);
        return w;
    };
    // Worked for keeping on the rows themselves (an engine that fails
    // leaves them as it left them).
    const auto work = [&] {
        if (engine != strategy_marks::divergence_marks) {
            std::vector<strategy_marks::TriangleMark> marks = engine(bars, rows, first_bar, end_bar, geo);
            return EngineWork{std::move(marks), {rows}};
        }
        const SigRows before = rows;
        std::vector<strategy_marks::TriangleMark> marks = kept.divergence(bars, rows, first_bar, end_bar, geo);
        EngineWork w{std::move(marks), {rows}};
        check_kept_hit("the divergence marks' kept sets", w, [&] { return afresh(before); });
        return w;
    };
    const EngineWork& kept_work = kept.take(
        "the strategy marks of an engine", engine_key(engine, bars, rows, first_bar, end_bar, geo),
        [&] { return afresh(rows); }, work);
    rows = kept_work.rows.value;
    return kept_work.marks;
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
    out.reserve(3 * static_cast<std::size_t>(std::max(rows, 0)));
    const auto add = [&](const ind::SeriesColumn& c, float (OverlayBars::*cell)(int) const) {
        // The rows the column holds as they lie, the others as the bars read them.
        const int held = c.stride == 1 ? std::clamp(c.rows, 0, std::max(rows, 0)) : 0;
        out.insert(out.end(), c.data, c.data + held);
        for (int r = held; r < rows; ++r) out.push_back((b.*cell)(r));
    };
    add(b.view.close, &OverlayBars::close);
    add(b.view.high, &OverlayBars::high);
    add(b.view.low, &OverlayBars::low);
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

EmaCloseSeries::Line& EmaCloseSeries::line_of(int period) {
    auto line = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.period == period; });
    if (line == lines_.end()) {
        line = lines_.insert(lines_.end(), Line{period, {}, {}});
        line->values.assign(close_.size(), 0.0f);
        line->have.assign(close_.size(), 0);
    }
    return *line;
}

void EmaCloseSeries::take(const OverlayBars& b, int first, int last, int period, float* out) {
    Line& line = line_of(period);
    const int size = static_cast<int>(line.have.size());
    for (int j = first; j <= last;) {
        if (j < 0 || j >= size) {
            out[j - first] = ind::calc_ema_close(b.view, j, period);
            ++j;
            continue;
        }
        const auto k = static_cast<std::size_t>(j);
        if (line.have[k]) {
            out[j - first] = line.values[k];
            ++j;
            continue;
        }
        // The run of bars without a value, worked together.
        int e = j;
        while (e < last && e + 1 < size && !line.have[static_cast<std::size_t>(e + 1)]) ++e;
        ema_close_values(b, j, e, period, line.values.data() + j);
        std::fill(line.have.begin() + j, line.have.begin() + e + 1, 1);
        std::copy(line.values.begin() + j, line.values.begin() + e + 1, out + (j - first));
        j = e + 1;
    }
}

float EmaCloseSeries::at(const OverlayBars& b, int bar, int period) {
    Line& line = line_of(period);
    if (bar < 0 || bar >= static_cast<int>(line.have.size())) return ind::calc_ema_close(b.view, bar, period);
    const auto k = static_cast<std::size_t>(bar);
    if (!line.have[k]) {
        line.values[k] = ind::calc_ema_close(b.view, bar, period);
        line.have[k] = 1;
    }
    return line.values[k];
}

}  // namespace chart
