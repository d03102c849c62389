#pragma once
// The panes of the chart window laid over the wallpaper: where each pane
// stands for the current number of sub-panes, and the backgrounds the pane
// painters reload at every paint.
//
// Geometry is in twips. E is the x where the side panel begins (frame_w -
// side_panel_w), P the bottom of the pane area (pan_area_h); the pane tops
// come from pane_tops (shell/pane_layout.h), one row per number of sub-panes.
// A pane row whose top equals P is not shown.
//
// Backgrounds: for each of the 15 panes of the main row and the four sub-pane
// rows, the pane is cleared to white and then, by the desk setting of its
// column (mode item, colour item):
//   "1" plain colour, "2" the colour ORed with the wallpaper piece under the
//   pane, "3" the inverted wallpaper piece, "4" the wallpaper piece as it is,
//   any other text: white.
// The piece is taken from the wallpaper picture at the pane's place in the
// frame (left column at 500 twips, middle at 1600, right axis always at
// 13000; main row at 331, sub-pane row k at its top), in pixels. The pane's
// image is then saved as a Windows bitmap under its file name in the data
// folder ("ml.jpg" .. "d4r.jpg", bitmap content whatever the extension).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/types.h"

namespace ui {
class Canvas;
class Picture;
}  // namespace ui

namespace chart {

class f_pan;
struct ChartSettings;

enum class Pane {
    back,
    top,
    main_l,
    main_m,
    main_r,
    mid,
    d1_l,
    d1_m,
    d1_r,
    d2_l,
    d2_m,
    d2_r,
    d3_l,
    d3_m,
    d3_r,
    d4_l,
    d4_m,
    d4_r,
    comp_l,
    comp_m,
    comp_r,
};

// Where a pane stands and whether it is shown.
struct PanePlace {
    bool shown = true;
    ui::Rect rect;
};

// The place of a pane for one row of the pane-top table (the row of the
// current number of sub-panes), with E and P as above. P_top is given its own
// painter's width, 14400 (the painter of P_mid widens it to E - 375).
PanePlace pane_place(Pane pane, const std::array<std::int16_t, 8>& tops, int E, int P);

// The back colours the comparison strip's painters give its three panes.
ui::Color comparison_color(Pane pane);

// Sub-pane k (1..4) in column 0 left axis, 1 middle, 2 right axis.
Pane sub_pane(int k, int column);

// ---- backgrounds

// The 15 background panes in the order they are built: main row left,
// middle, right, then sub-panes 1..4 likewise.
inline constexpr std::array<Pane, 15> kBackgroundPanes{
    Pane::main_l, Pane::main_m, Pane::main_r, Pane::d1_l, Pane::d1_m, Pane::d1_r, Pane::d2_l, Pane::d2_m,
    Pane::d2_r,   Pane::d3_l,   Pane::d3_m,   Pane::d3_r, Pane::d4_l, Pane::d4_m, Pane::d4_r};

// "ml.jpg", "mm.jpg", "mr.jpg", "d1l.jpg" .. "d4r.jpg"; empty for other panes.
std::string background_file_name(Pane pane);

// The desk items of a pane's column: mode and colour (main row: 2/3, 17/18,
// 33/34; sub-pane rows: 6/7, 19/20, 31/32).
struct DeskPair {
    int mode_item = 0;
    int color_item = 0;
};
DeskPair background_items(Pane pane);

// The piece of the wallpaper under a pane, in pixels.
struct WallpaperPiece {
    int x = 0, y = 0, width = 0, height = 0;
};

// Source offset of a pane (x from its column, y from its row: 331 for the
// main row, the row's top for a sub-pane row), twips divided by 15 and
// rounded, halves to even.
WallpaperPiece wallpaper_offset(Pane pane, const std::array<std::int16_t, 8>& tops);

// Paints one pane's background: white without picture, then the mode's
// colour and wallpaper piece (the part of the piece that lies outside the
// wallpaper keeps the background colour). The pane is in pixels while it
// paints and in twips afterwards. False (the pane left white) when the mode
// needs a colour that is not a number, or a wallpaper and there is none.
bool paint_pane_background(ui::Canvas& pane, const ui::Picture& wallpaper, const std::string& mode,
                           const std::string& color, const WallpaperPiece& piece);

// The whole pass over the 15 panes (given in kBackgroundPanes order; a null
// pointer skips that pane): each painted at its current size (a right-axis
// pane with the height of the middle pane of its row) and saved to its file
// in data_dir, unless its file holds those pixels already (as the pass
// wrote or read it last) or is to hold them. A pane that cannot be painted
// keeps its old file and the pass goes on; the returned lines say what went
// wrong. The files are written after the pass, while the panes are drawn:
// each whole (made aside and renamed over the old one), a newer picture of
// a file taking the place of one not yet written; until then the picture
// handed over is the file's picture (pane_background). A file that cannot be
// written keeps its old picture and is reported by background_writes.
// Every picture handed over is written before the program ends. In a
// folder that takes no writes (db::folder_writes: a disc, a locked stick,
// which the start-up tells) the pictures are the files' pictures for the
// program alone: the files stay as they are and nothing is reported.
std::vector<std::string> paint_pane_backgrounds(const std::array<ui::Canvas*, 15>& panes, const ui::Picture& wallpaper,
                                                const std::array<std::string, 51>& desk,
                                                const std::array<std::int16_t, 8>& tops,
                                                const std::filesystem::path& data_dir);

// The background files handed over by the passes: whether all of them are
// written (with wait, after waiting for them), and the lines of those that
// could not be written ("d1l.jpg: 無法寫入背景檔"), each given once.
struct BackgroundWrites {
    bool ended = true;
    std::vector<std::string> failures;
};
BackgroundWrites background_writes(bool wait);

// The picture in a saved background file, or an empty picture when it cannot
// be read. The picture read or written last for each file is kept and handed
// out again while the file keeps its version (size, times, inode), so the
// painters do not decode the same file at every paint.
ui::Picture pane_background(const std::filesystem::path& file);

// The chart window's panes in kBackgroundPanes order, and the pass over them
// with the window's wallpaper (of P_back), the settings' desk_setup and row
// of tec_pane_count, and the data folder.
std::array<ui::Canvas*, 15> background_panes(f_pan& w);
std::vector<std::string> build_window_backgrounds(f_pan& w, const ChartSettings& set);

// Places a pane of the window for the settings' pane tops (hidden when its
// row is not shown; the painters but P_back's keep their drawing when
// covered).
void place_pane(f_pan& w, const ChartSettings& set, Pane pane);
// Where place_pane() puts the pane now (the frame's size and the number of
// sub-panes as they stand).
PanePlace pane_place(const ChartSettings& set, Pane pane);

}  // namespace chart
