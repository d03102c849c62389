#pragma once
// The shell's shared variables: set by the main window's start-up and resize,
// by the command table and by the settings dialog, read by the chart window
// and the other windows. One set for the program, reached through shell().
// The folders (root_dir, data_dir, user_dir) are db::folders(); the stock list
// is common::stock_list(); the dialog variables are common::dialog_vars().

#include <array>
#include <cstdint>
#include <string>

namespace app {

struct ShellState {
    std::string version_tag;

    // Layout numbers in twips, recomputed on every resize of the main window;
    // the chart window lays its panes out from them.
    std::int16_t frame_w = 0;       // the frame's outer width
    std::int16_t side_panel_w = 0;  // the chart window's right-hand panel
    std::int16_t grid_area_h = 0;   // height for the quote grid and side controls
    std::int16_t pan_area_h = 0;    // height for the chart panes

    // The chart window's command word, polled and cleared by the chart
    // ("main_rate_change", "rep_dbclick", "show_ans6", "chg_setup", "chg_tec",
    // "chg_wall").
    std::string pan_command;

    // The indicator settings changed: the chart re-reads its sub-pane list.
    bool tec_changed = false;
    std::string cut_line_stk;
    // The hand-over to the alert radar history window F_sugest: the stock
    // ("code name") and the focus date (a date_key; empty: the latest day).
    std::string sugest_stk;
    std::string sugest_date;

    // Automatic download: on/off and the interval between two automatic
    // starts in seconds (the clock itself is MDIForm1's Timer1).
    bool auto_download = false;
    std::int16_t auto_download_secs = 30000;

    // The report desk's picture path: set by the report windows from
    // repdesk.inf (empty in colour mode).
    std::string rep_wallpaper;
    // Which desk the wallpaper picker serves: -1 the chart desk, any other
    // value the report desk (a report window sets 0 before its settings).
    std::int16_t wallpaper_for_desk = -1;

    // The chart window's side panels shown by the toolbar.
    bool cept_panel_on = false;
    bool class_panel_on = false;

    // The index bars the chart marked for the history comparison
    // (F_hist_result): the earlier and the later bar's date key, and the
    // number of bars, both ends included.
    std::array<std::string, 2> range_dates;
    std::int16_t range_bars = 0;
};

ShellState& shell();

}  // namespace app
