#pragma once
// The bull/bear trend display under the main pane's candles (draw_week_arrows,
// declared with the other overlays in render/overlay_hooks.h), day and week
// periods only:
//   1. a full-height band behind every shown bar in the colour of the weekly
//      trend segment its date falls into (indicators/week_trend.h): dark red
//      rising, dark green falling, grey without a trend;
//   2. grey boxes over consolidations, with a bold yellow "↑" under the bar
//      before the breakout when a close reached the box's upper area and
//      "↓" over it when one reached the lower area;
//   3. a zone from every high-volume bar whose high (low) held to the right
//      edge, between that price and the nearest price the later bars reached.
// Boxes and zones use a mapping of their own: the shown bars' range widened
// by a tenth, centred on the pane. A view of more than 851 bars draws
// nothing; a flat view draws the bands only.
//
// The weekly bars come with the stock's load (shell/stock_loader.h), built
// from the day rows it read, and the online refresh adds the weeks of the
// days it read (shell/online_reload.h): a drawing reads no database. What
// the display drew is
// kept in the window's work values (overlay/kept_overlays.h) with the pane,
// the view and every row it read, and drawn again from there, without
// working it out, while those stay the same.

#include <string>
#include <string_view>

#include "chart/chart_state.h"

namespace chart {

// The key of the weekly bars of a stock's day table up to its newest day
// (trend_week_key).
std::string week_bars_key(std::string_view code, std::string_view last_bar_date);

}  // namespace chart
