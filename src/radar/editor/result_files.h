#pragma once
// The radar's result rows and the files made from them.
//
// A hit row is "[" date "] " code " " name (the date six digits, or seven
// from ROC year 100); the result list also holds rows of the run's own
// (printed values, the end row), which are no hits. Hit rows are read on
// their brackets, never by fixed character places, so a date of any length
// and a name of any length keep their parts.
//
// Result text file (.txt): quoted records, the first "txt", then every row
// of the list in order, a hit row written with "||" in front.
// check.inf (read by the back-tester): one quoted record a hit, the date, a
// blank and the first ten characters of the stock part.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radar {

inline constexpr const char* kResultFileMark = "txt";
inline constexpr const char* kHitMark = "||";
inline constexpr int kMaxExported = 1400;
inline constexpr int kMaxResultRowChars = 50;

struct HitRow {
    std::string date;   // the text between the brackets
    std::string stock;  // code, blank and name, blanks trimmed
};

// The parts of a hit row; nothing for a row that is no hit row (no leading
// "[", no "]", a date that is not six or seven digits, or no stock).
std::optional<HitRow> parse_hit_row(const std::string& row);

// The stock parts of the hit rows among the records, in order.
std::vector<std::string> hit_stocks(const std::vector<std::string>& records);

// The check.inf record of a hit row ("931224 2330 台積電").
std::string check_record(const HitRow& hit);

// The records of a result text file for the list's rows; a row is marked
// as a hit when it is among `hits`.
std::vector<std::string> result_file_records(const std::vector<std::string>& rows,
                                             const std::vector<std::string>& hits);

// What a result text file holds once read: every row for the list and the
// hit rows (without their mark, at most kMaxResultRowChars characters).
struct ResultFile {
    std::vector<std::string> rows;
    std::vector<std::string> hits;
};
// From the file's records; nothing when the first record is not "txt".
std::optional<ResultFile> read_result_records(const std::vector<std::string>& records);

// True when the records' text is empty or ends with a line end, as every
// record written ends: a file cut short mostly does not.
bool records_end_closed(std::string_view text);

// All quoted records of a file at a native path; a missing file has none.
// Throws common::FileError, EncodingError, RecordError for a damaged file,
// std::runtime_error for one cut before the line end of its last record or
// holding a record that is not common::is_plain_record_text (no row holds a
// control character or a double quote: a file with one is damaged).
std::vector<std::string> read_records(const std::string& path);
// Replaces the file with the records, one quoted text a line, each as
// common::written_plain_text (a control character a blank, a double quote
// an apostrophe), so that read_records gives back exactly that.
void write_records(const std::string& path, const std::vector<std::string>& records);

}  // namespace radar
