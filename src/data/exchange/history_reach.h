#pragma once
// How far back the data folder's history is filled: the years asked for
// when the folder was first filled (by the download window's question or
// tovek_fill --years), kept in history.inf in the data folder (one line,
// the whole number of years), so that a fill stopped and resumed later,
// from either, reaches back as far as it was asked. No Qt.

#include <filesystem>

namespace data::exchange {

inline constexpr const char* kHistoryFile = "history.inf";
inline constexpr int kDefaultHistoryYears = 1;

// The years kept in data_dir/history.inf; kDefaultHistoryYears when the file
// is missing or does not hold a whole number from 1 to 99.
int read_history_years(const std::filesystem::path& data_dir);
// Replaces the file with `years`. Throws common::FileError when it cannot be written.
void write_history_years(const std::filesystem::path& data_dir, int years);

}  // namespace data::exchange
