#pragma once
// The commands of the scan's result area: 匯出 copies the hits into the
// shared stock list, 存成自選股 saves them as a .sel list file, and opening a
// result row hands its stock to the chart window.

#include <optional>
#include <string>
#include <vector>

#include "common/stock_list.h"

namespace strategy::platform {

inline constexpr int kMaxExportHits = 1400;
inline constexpr const char* kNoHits = "無任何股票!!";

// Copies up to 1,400 hits (blanks trimmed) into slots 1.. of the list, slot
// 0 the first hit's first ten characters; slots from hit_count + 1 to 1400
// are emptied, those above 1400 kept.
void export_hits(const std::vector<std::string>& hit_texts, int hit_count, common::StockList& list);

// Writes the hits, blanks trimmed, one quoted line each, replacing the file;
// a drive-form path (as the file dialog gives it) names the file of this
// machine. Throws common::FileError / EncodingError, and std::runtime_error
// for a drive that is not mapped.
void save_hits(const std::string& path, const std::vector<std::string>& hit_texts);

// The code of a result row that can be handed to the chart: its first four
// characters as a number from 1101 to 9998, as four digits.
std::optional<std::string> hand_off_code(const std::string& row_text);

}  // namespace strategy::platform
