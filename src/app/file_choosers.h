#pragma once
// The rules of the two file choosers, without windows: the list-file dialog
// F_save_stock (stock-list files in the data folder) and the parameter-file
// chooser F_dir_save (".tec" files anywhere).

#include <string>
#include <string_view>

namespace app {

// What the list-file dialog makes of file_dlg_filter: the pattern it lists,
// the text its filter box shows and the extension it adds in save mode.
//   "*.stk" -> "*.stk", "STK (*.stk)", ".stk"
//   "*.sel" -> "*.sel", "SEL (*.sel)", ".sel"
//   other   -> the value itself, "All (*.stk *.sel)", ".txt"
struct ListFilter {
    std::string pattern;
    std::string combo_text;
    std::string extension;
};
ListFilter list_filter(std::string_view file_dlg_filter);

// The items of the filter box, in order, and the pattern each one lists.
inline constexpr const char* kListFilterItems[3] = {"All (*.stk *.sel)", "STK (*.stk)", "SEL (*.sel)"};
// "All (*.stk *.sel)" -> "*.stk;*.sel", "STK (*.stk)" -> "*.stk",
// "SEL (*.sel)" -> "*.sel"; nothing else is an item (empty).
std::string list_filter_item_pattern(std::string_view item);

// The file name taken from the name box: in open mode the whole text, in
// save mode the text up to the first blank or "." ("my list 2" -> "my",
// "abc.sel" -> "abc").
std::string list_dialog_name(std::string_view box_text, bool open_mode);

// Why a name cannot be a file of the data folder (it holds a path separator,
// a drive or another character file names cannot hold, or is "." or ".."),
// for the user; empty when the name is fine.
std::string list_name_problem(std::string_view name);

// The parameter-file chooser's path: the folder (a drive root "C:\" keeps
// only "C:"), a backslash and the name, with ".tec" added unless the name
// already ends in exactly ".tec" (case matters: "ABC.TEC" -> "ABC.TEC.tec").
std::string tec_file_path(std::string_view folder, std::string_view name);

// The path of a file of a folder list's folder: the folder (a drive root
// "C:\" keeps only "C:"), a backslash and the name.
std::string file_in_folder(std::string_view folder, std::string_view name);

}  // namespace app
