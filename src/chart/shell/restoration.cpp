#include "chart/shell/restoration.h"

#include <algorithm>

#include "chart/chart_state.h"

namespace chart {

namespace {

// The stored series the shown period was copied from; nothing in minute
// periods, whose bars are built and kept nowhere else.
const Series* stored_series(const ChartDocument& doc, const ChartView& view) {
    switch (view.period_mode) {
    case 1: return &doc.day_series;
    case 2: return &doc.week_series;
    case 3: return &doc.month_series;
    default: return nullptr;
    }
}

// The displayed prices become the stored prices again.
void take_back(const ChartDocument& doc, ChartView& s) {
    if (s.rev_shown_gap != 0 && s.rev_shown_bar > 0) {
        const Series* src = stored_series(doc, s);
        const int last = std::min(s.last_bar, (src ? src->rows() : s.disp_series.rows()) - 1);
        for (int c = col::open; c <= col::close; ++c) {
            float* dst = s.disp_series.col(c);
            for (int i = s.rev_shown_bar; i <= last; ++i) dst[i] = src ? (*src)(i, c) : dst[i] - s.rev_shown_gap;
        }
    }
    s.rev_shown_bar = 0;
    s.rev_shown_gap = 0;
}

}  // namespace

void apply_price_restoration(const ChartDocument& doc, ChartView& s, bool on) {
    const float before = s.rev_shown_gap;
    take_back(doc, s);
    s.rev_hold = -1;
    s.rev_step = -before;
    if (!on || s.rev_bar <= 0 || s.rev_gap == 0) return;
    const int last = std::min(s.last_bar, s.disp_series.rows() - 1);
    for (int c = col::open; c <= col::close; ++c) {
        float* dst = s.disp_series.col(c);
        for (int i = s.rev_bar; i <= last; ++i) dst[i] += s.rev_gap;
    }
    s.rev_shown_bar = s.rev_bar;
    s.rev_shown_gap = s.rev_gap;
    s.rev_step = s.rev_gap;
}

void reset_price_restoration(ChartState& s) {
    s.rev_shown_bar = 0;
    s.rev_shown_gap = 0;
    s.rev_bar = 0;
    s.rev_gap = 0;
    s.rev_step = 0;
    s.rev_hold = 0;
    s.rev_applied = 0;
}

bool price_restoration_shown(const ChartState& s) { return s.rev_shown_bar > 0 && s.rev_shown_gap != 0; }

void toggle_price_restoration(ChartState& s) {
    s.rev_hold = -1;
    // A gap shown from an ex-rights day out of view is still taken back.
    if (s.rev_bar <= 0 && !(s.rev_on != -1 && price_restoration_shown(s))) return;
    if (s.rev_on == -1) {
        apply_price_restoration(s, s, true);
        s.rev_on = 0;
    } else {
        apply_price_restoration(s, s, false);
        s.rev_on = -1;
    }
    s.rev_applied = 0;
}

}  // namespace chart
