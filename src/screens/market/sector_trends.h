#pragma once
// The two sector-trend windows' descriptions and their arithmetic: the
// listed market's 21 index panes and 19 money-share bars, the OTC market's
// 12 panes and 11 bars, the geometry of a pane and the shares of the bars.
//
// A pane plots an index's percentage change from the day's first record,
// record k at x = axis_left + k * min_step and a change of p percent at
// y = zero_y - p * pct_step.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/types.h"

namespace screens::market {

struct SectorPane {
    const char* column;   // column of day_class / otc_class
    const char* caption;  // L_name
    const char* code;     // the sector's day table in user.fan; nullptr: no bar
};

struct SectorMarket {
    const char* form_name;
    const char* caption;
    const char* class_table;  // the table of the sector lines
    std::span<const SectorPane> panes;
    double client_height;
    std::span<const double> row_tops;                               // tops of the pane rows
    ui::Rect rate_rect;                                             // P_rate
    ui::Rect date_label, date_button, start_button, switch_button;  // Label2, C_date, C_start, C_market
    const char* shares_caption;                                     // Label4
    const char* switch_caption;                                     // C_market
    const char* twin;                                               // the window C_market opens
    double rate_base_offset;                                        // base line and grid end: P_rate height less this
    double bar_base_offset;                                         // bottom of the bars: P_rate height less this
    double bar_left, bar_spacing;                                   // x of bar i: bar_left + bar_spacing * i
    bool query_on_open;
};
extern const SectorMarket kListedSectors;
extern const SectorMarket kOtcSectors;

// The geometry of a pane of that size and of the bar chart.
struct PaneGeometry {
    float grid_top = 100, grid_bottom = 0, zero_y = 0, pct_step = 0;
    float axis_left = 250, axis_right = 0, min_step = 0;
    float share_step = 0;
};
PaneGeometry pane_geometry(double pane_width, double pane_height, double rate_height);

// The change of value from base in percent; nothing for a base of 0.
std::optional<float> percent_change(float value, float base);

// Each quantity's share of their sum in percent, or nothing when the sum is
// not positive.
std::optional<std::vector<float>> money_shares(std::span<const float> quantities);

// The value label of a pane: its last value in "###0.0" and its change from
// the base in "##0.0" ("8123.4 +56.7", "95.2 -1.3"), red when the last value
// is at or above the base, else green.
struct PointLabel {
    std::string text;
    ui::Color color;
};
PointLabel point_label(float last, float base);

}  // namespace screens::market
