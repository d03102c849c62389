#pragma once
// Parameter sets of the indicator-settings dialog: a ".tec" file the user
// names, or the factory set Default.tec0 of the data folder. A set holds the
// records of 22 settings files in a row (ma.inf without its EMA switches,
// then sar.inf ... ps.inf), each in its file's own written form, followed by
// the sub-pane list, one quoted name a record, at most 100.
//
// A set is read whole before anything is taken from it: a file that is short,
// holds a colour, state or share that is no such number, a share outside its
// bar or more than 100 names gives TecSetError and changes nothing.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "settings_files/indicator_files.h"

namespace settings_files {

class TecSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kTecSetRecords = 238;
inline constexpr std::size_t kTecSetMaxNames = 100;

// The set's text from the dialog's values (UTF-8, CR LF). Throws
// SettingsError for a main-pane share that is empty or no number.
std::string tec_set_text(const SettingsValues& values);

// `values` with everything the set holds replaced by the file's values and
// tec_list by its names. Throws TecSetError (see above), also for a file
// that cannot be read.
SettingsValues read_tec_set(const std::filesystem::path& file, SettingsValues values);

}  // namespace settings_files
