#pragma once
// What the strategy 7 overlay draws (overlay/top_bottom_marks.h).

#include <optional>
#include <vector>

namespace chart {

// A mark in twips of P_main_m, all in yellow: the point at (x, y), the
// glyph printed there (none for a bare point) and the weekly circle of
// radius 90 around `circle`.
struct TopBottomMark {
    double x = 0;
    double y = 0;
    const char* glyph = "";
    struct Centre {
        double x = 0;
        double y = 0;
        bool operator==(const Centre&) const = default;
    };
    std::optional<Centre> circle;
    bool operator==(const TopBottomMark&) const = default;
};
// What one run draws, in drawing order; `yellow` when it leaves the text
// colour yellow (a run that worked a bar of the pattern pass or drew a mark).
struct TopBottomPaint {
    std::vector<TopBottomMark> marks;
    bool yellow = false;
    bool operator==(const TopBottomPaint&) const = default;
};

}  // namespace chart
