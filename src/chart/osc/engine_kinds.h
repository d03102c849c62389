#pragma once
// The number of each oscillator engine that has a single setting: the pane
// catalogue picks the engine by it (tec, osc_panes.h) and the engine writes
// it as the legend kind of its pane (legend, sub_pane_frame.h). Engines with
// three settings and the other panes have numbers of their own in each.

namespace chart::engine_kind {
inline constexpr int kd = 3;
inline constexpr int rsi = 4;
inline constexpr int wrsi = 5;
inline constexpr int macd = 6;
inline constexpr int wr = 7;
inline constexpr int bias = 8;
inline constexpr int mtm = 9;
inline constexpr int obv = 10;
inline constexpr int psy = 11;
inline constexpr int dmi = 12;
inline constexpr int vk = 13;
inline constexpr int cci = 14;
inline constexpr int inout = 15;
inline constexpr int trades = 16;
inline constexpr int lots = 17;
}  // namespace chart::engine_kind
