#pragma once
// The system settings the indicator-settings dialog also edits:
// db_maintain.inf (days the maintenance keeps each kind of data),
// autodl.inf (automatic download and its interval) in the data folder, and
// disk.inf (the data drive's root) in the data drive's root. An empty or
// non-numeric keeping-days box is written as its built-in days. They are read
// and written by the same reader and writer as the chart's files
// (indicator_files.h); their controls are "T_db1(0)".."T_db1(7)",
// "Chk_autodown", "Cb_auto" and "Cb_disk".
//
// Also the redownload's day: its screen form and its date key.

#include <string>
#include <string_view>
#include <vector>

#include "settings_files/indicator_files.h"

namespace settings_files {

// db_maintain.inf, autodl.inf or disk.inf; nullptr for any other name.
const SettingsFile* find_system_file(std::string_view name);

// Adds the built-in values of the three files' controls.
void add_system_built_ins(SettingsValues& values);

// The entries of the interval and drive lists.
const std::vector<std::string>& download_intervals();  // "5" .. "60" minutes
const std::vector<std::string>& data_drives();         // "C:\" .. "I:\"

// The day in the screen form: the ROC year unpadded, month and day of two
// digits ("1070625" for 2018-06-25).
std::string roc_day_text(int year, int month, int day);
// The date key of a screen-form day: seven characters start with the
// character of code (first two digits + 55), "1070625" -> "A70625"; any other
// text stays as it is.
std::string day_key_of(const std::string& roc_text);

}  // namespace settings_files
