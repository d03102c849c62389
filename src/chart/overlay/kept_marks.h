#pragma once
// The marks an engine worked at the last drawing, kept with everything it
// worked them from: the five columns of the shown series (their length and
// their rows up to the last bar, all an engine reads), the last bar, the
// first and end bar, the work rows it started from and the pane's geometry.
// A drawing whose inputs equal those bit for bit (a redraw after a cursor
// move, a legend click, another window's repaint) takes the kept marks and
// the rows they left; any other drawing (another stock or period, a reload,
// a restoration, a scroll or zoom, a resized pane) works them again and
// keeps the new ones. The divergence marks' engine works them from the sets
// of its bars kept apart from the view (strategy_marks::KeptDivergenceSets):
// a changed newest bar works the set of that bar alone, a scroll or zoom
// those of the bars not shown before, a new scale or pane none.

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/kept_check.h"
#include "chart/strategy_marks/divergence_marks.h"
#include "chart/strategy_marks/light_paint.h"
#include "indicators/chart_math.h"

namespace chart {

// Whether two plain values, or two arrays or vectors of them, hold the same
// bits: how kept work tells its inputs from a drawing's.
template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class C>
bool same_bit_values(const C& a, const C& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), sizeof(a[0]) * a.size()) == 0);
}
// The first of rows 0..n - 1 where two columns hold different bits; n when
// none does.
inline int first_difference(const float* a, const float* b, int n) {
    return ind::first_differing_row(ind::SeriesColumn(a, n), b, n);
}

// Everything an engine reads (engine_key): the engine, the five columns'
// lengths and their rows 0..last_bar, one column after the other, the last,
// first and end bar, the pane's geometry and the work rows it starts from.
struct EngineKey {
    strategy_marks::MarkEngine engine = nullptr;
    std::array<int, 5> rows{};  // open, high, low, close, volume
    KeptBits<std::vector<float>> columns;
    int last_bar = 0, first_bar = 0, end_bar = 0;
    KeptBits<strategy_marks::LightGeometry> geo;
    KeptBits<strategy_marks::SigRows> rows_before;
    bool operator==(const EngineKey&) const = default;
};
EngineKey engine_key(strategy_marks::MarkEngine engine, const ind::ChartBarsView& bars,
                     const strategy_marks::SigRows& rows, int first_bar, int end_bar,
                     const strategy_marks::LightGeometry& geo);

// What an engine leaves: its marks and the work rows after it.
struct EngineWork {
    std::vector<strategy_marks::TriangleMark> marks;
    KeptBits<strategy_marks::SigRows> rows;
    bool operator==(const EngineWork&) const = default;
};

struct KeptEngineMarks : Kept<EngineKey, EngineWork> {
    strategy_marks::KeptDivergenceSets divergence;  // the divergence marks' sets
};

// The engine's marks for these inputs, from `kept` when they match what it
// holds, else worked by the engine (and kept). The rows end as the engine
// leaves them. An engine that fails keeps nothing and its failure goes on.
std::vector<strategy_marks::TriangleMark> kept_engine_marks(KeptEngineMarks& kept, strategy_marks::MarkEngine engine,
                                                            const ind::ChartBarsView& bars,
                                                            strategy_marks::SigRows& rows, int first_bar, int end_bar,
                                                            const strategy_marks::LightGeometry& geo);

struct KeptOverlays;  // overlay/kept_overlays.h

// What the overlays split into compute and paint (the moving averages, the
// Bollinger overlay) worked at the last drawing, with what they worked it
// from (overlay/kept_overlays.h); held by the window's work values. A copy
// holds a copy; a new one holds nothing (the next drawing works afresh).
class KeptOverlayWork {
public:
    KeptOverlayWork();
    ~KeptOverlayWork();
    KeptOverlayWork(const KeptOverlayWork& other);
    KeptOverlayWork& operator=(const KeptOverlayWork& other);
    KeptOverlayWork(KeptOverlayWork&& other) noexcept;
    KeptOverlayWork& operator=(KeptOverlayWork&& other) noexcept;

    KeptOverlays& get();

private:
    std::unique_ptr<KeptOverlays> kept_;
};

}  // namespace chart
