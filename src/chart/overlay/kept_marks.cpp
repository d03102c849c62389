#include "chart/overlay/kept_marks.h"

#include <array>
#include <cstring>

namespace chart {

namespace {

using strategy_marks::LightGeometry;
using strategy_marks::SigRows;

template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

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

bool same_columns(const std::vector<float>& kept, int rows, const ind::ChartBarsView& bars) {
    const float* k = kept.data();
    for (const ind::SeriesColumn* c : columns_of(bars)) {
        if (c->rows != rows) return false;
        if (c->stride == 1) {
            if (rows > 0 && std::memcmp(k, c->data, sizeof(float) * static_cast<std::size_t>(rows)) != 0) return false;
        } else {
            for (int r = 0; r < rows; ++r)
                if (!same_bits(k[r], (*c)[r])) return false;
        }
        k += rows;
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
    if (matches(kept, engine, bars, rows, first_bar, end_bar, geo)) {
        rows = kept.rows_after;
        return kept.marks;
    }
    kept.engine = nullptr;
    const SigRows before = rows;
    std::vector<strategy_marks::TriangleMark> marks = engine(bars, rows, first_bar, end_bar, geo);
    kept.columns.clear();
    kept.rows = bars.close.rows;
    for (const ind::SeriesColumn* c : columns_of(bars)) {
        if (c->rows != kept.rows) return marks;  // columns of unequal length are not kept
        for (int r = 0; r < c->rows; ++r) kept.columns.push_back((*c)[r]);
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

}  // namespace chart
