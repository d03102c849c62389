#pragma once
// The stock lists of the cross filter, without windows. A plain record is a
// record of a stock-list file ("2330 台積電"); a radar record is a stock line
// of a screening-radar result file, which starts with "||". Records are
// compared as whole texts with the blanks around them removed, so lists of
// the two kinds never match. Every list holds at most kMaxRecords records.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports::cross_filter {

inline constexpr std::size_t kMaxRecords = 3000;
inline constexpr int kStockListEntries = 1400;

enum class SetOp { intersection, union_of, minus, symmetric };
// "交集", "聯集", "不包含", "去除重複", in the order the choice box offers them.
inline constexpr const char* kOpCaptions[4] = {"交集", "聯集", "不包含", "去除重複"};

bool is_radar_record(std::string_view record);

// How a list shows a record: a radar record as its characters 3 to 22.
std::string display_form(std::string_view record);

enum class FileKind { stock_list, radar, unknown };
// By the last three characters of the path, case counting: "sel" and "stk"
// are stock lists, "txt" radar results.
FileKind file_kind(std::string_view path);

// The radar records of a radar result file's records; nothing when the
// first record is not "txt".
std::optional<std::vector<std::string>> radar_records(const std::vector<std::string>& records);

// The result of an operation, in order:
//   intersection  each main record once for every equal filtered record
//   union_of      every main record, then every filtered record equal to none of them
//   minus         every main record equal to no filtered record
//   symmetric     minus, then every filtered record equal to no main record
// Duplicates inside one list are kept. At most `limit` records; `cut` tells
// whether more were left out.
std::vector<std::string> combine(const std::vector<std::string>& main, const std::vector<std::string>& filtered,
                                 SetOp op, std::size_t limit = kMaxRecords, bool* cut = nullptr);

// The records of the saved result: "txt" first when the first record is a
// radar record, then each record's first 20 characters, trimmed.
std::vector<std::string> saved_records(const std::vector<std::string>& result);

// A record's stk_list entry, by its own kind: a plain record its first ten
// characters, trimmed; a radar record ("||[1070625] 2330 台積電") the first
// ten characters of the stock part after the date's bracket, trimmed.
std::string stock_list_entry(std::string_view record);

}  // namespace reports::cross_filter
