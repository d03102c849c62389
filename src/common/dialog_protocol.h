#pragma once
// The variables through which windows hand inputs to a modal dialog and read
// its answer back after it has closed. One set for the whole program,
// reached through dialog_vars().
//
//   parameter dialogs of the script tools: the caller sets dlg_title and
//       dlg_spec; the dialog answers in dlg_result (empty: cancelled),
//       dlg_result2, dlg_params[0..15] and dlg_extra[0..1]; dlg_ema_opt -1
//       makes the indicator dialog offer its EMA box (builders reset it to 0).
//   date picker: picked_date, the picked day in the screen form ("941227",
//       "1070625"), empty when nothing was picked; picker_start (in: the day
//       in the screen form whose month the calendar opens at, usually the
//       caption of the field it is opened for; empty or not a day: today;
//       the picker empties it).
//   single-stock picker: picked_stk, the stock text ("2330  台積電"), empty
//       when nothing was picked.
//   list-file dialog: file_dlg_filter ("*.sel", "*.stk;*.sel", ...),
//       file_dlg_path (in: the proposed name; out: the chosen path, empty on
//       cancel), file_dlg_open (-1 open mode, 0 save mode; rests at 0) and
//       save_dlg_ok ("1" once a path was accepted; the dialog never clears it).
//   list chooser of the strategy editor's keys: dlg_list_key (in: the key
//       character whose list it shows) and dlg_pick (out: the chosen item's
//       text, empty when none).
//   program-file dialogs: prg_dlg_path (in: the proposed path; out: the
//       chosen path, unchanged on cancel), prg_dlg_name (out: the chosen
//       file's name with its extension, ".oda" or ".rda") and prg_dlg_mode
//       (-1: the next program-file dialog opens a file; 0 until the first
//       program is opened).
//   report query dialogs: query_ok (true when the user confirmed).
//   quick view: quick_view_on (a click on a list row also opens the quick
//       view), quick_view_stk (the clicked row's stock text) and
//       quick_view_date (the date_key around which it draws).

#include <array>
#include <string>

namespace common {

struct DialogVars {
    std::string dlg_title;
    std::string dlg_spec;
    std::string dlg_result;
    std::string dlg_result2;
    std::array<std::string, 16> dlg_params;
    std::array<std::string, 2> dlg_extra;
    int dlg_ema_opt = 0;
    std::string dlg_list_key;
    std::string dlg_pick;

    std::string picked_date;
    std::string picker_start;
    std::string picked_stk;

    std::string file_dlg_path;
    std::string file_dlg_filter;
    int file_dlg_open = 0;
    std::string save_dlg_ok;

    std::string prg_dlg_path;
    std::string prg_dlg_name;
    int prg_dlg_mode = 0;
    bool query_ok = false;

    bool quick_view_on = false;
    std::string quick_view_stk;
    std::string quick_view_date;
};

// The program's one set of dialog variables.
DialogVars& dialog_vars();

}  // namespace common
