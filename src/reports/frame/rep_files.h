#pragma once
// The files of a report in the data folder, and the texts formed from its
// query:
//
//   repN.txt    the parameter file its query dialog writes and 另查 reads:
//               quoted lines in this order, each kept only when the report's
//               ParamKind has it: first date_key, range flag "0"/"1", second
//               date_key, ranking count as typed, market ("1".."4" in the
//               ranking option, "1".."3" in the market filter).
//   repN-1.txt, repN-2.txt   the page cache of list 1 and list 2: rows one
//               after another, rep_cols cells a row, each cell three lines
//               (the text quoted, or a bare number; the fore colour; the back
//               colour). No header, count or end mark.
//
// No Qt here. Paths are native file-system paths.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

// The files of report `number` ("rep1.txt", "rep1-1.txt", "rep1-2.txt").
std::string param_file_name(int number);
std::string cache_file_name(int number, int list);

// ---- parameter file

// The five values of a ranking report's parameter file, as written.
struct RepParams {
    std::string date;
    std::string range = "0";
    std::string date2;
    std::string top;  // as typed in the dialog's combo box
    std::string market = "1";
};

// Which values a parameter file of the kind holds (the date always).
struct ParamLayout {
    bool range_flag = false;
    bool date2 = false;
    bool count = false;
    int markets = 0;  // market options: 0, 3 (上市, 上櫃, 合併) or 4 (上市上櫃, 上市, 上櫃, 合併)
    bool always_range = false;  // two dates that are always a range
    bool single_day = false;    // the range lines are kept, but never a range
    bool market_first = false;  // the market line comes before the count
};
ParamLayout param_layout(ParamKind kind);

// The values of a query as its parameter file writes them.
RepParams params_of(const RepQuery& q);

// Writes the lines of the kind. Throws common::FileError,
// common::EncodingError.
void write_rep_params(const std::string& path, const RepParams& p, ParamKind kind = ParamKind::ranking);
// Reads the lines of the kind over `base`, which keeps the values the kind
// does not hold. Throws common::FileError, common::EncodingError,
// common::RecordError (a line missing).
RepParams read_rep_params(const std::string& path, ParamKind kind = ParamKind::ranking, RepParams base = {});

// The ranking count of a typed text: a number rounded to the nearest whole
// one (a half to the even one) that is then from 1 to `max_top` (1,500
// unless the report allows more), blanks around it allowed; nothing
// otherwise (text, 0, negatives, numbers beyond the bound).
std::optional<int> parse_rep_top(std::string_view text, int max_top = kRepSelEntries);
// The market option of a text "1" to `options`; nothing otherwise.
std::optional<int> parse_rep_market(std::string_view text, int options = 4);
// The message for a ranking count that parse_rep_top refuses.
extern const char* const kRepTopMessage;
// The same for another bound than 1,500.
std::string rep_top_message(int max_top);

// The query a parameter file asks for; a single day's second date is its
// date. Throws ReportError naming the file and what is wrong (a count or
// market out of bounds, a range flag that is neither "0" nor "1", the same
// day twice where two days are asked for).
RepQuery query_from_params(const RepParams& p, const std::string& path, ParamKind kind = ParamKind::ranking,
                           int max_top = kRepSelEntries);
// The message for two days that must differ and do not.
extern const char* const kSameDaysMessage;

// ---- dates and title

// A date_key as the title shows it: the year letter turned back into
// digits ("B30304" -> "1130304"); a key that begins with a digit, or any
// text that is no key, unchanged. Blanks around it are trimmed.
std::string shown_date(std::string_view key);
// A date button's caption as the parameter file stores it: a seven-digit
// ROC date becomes its date_key ("1131220" -> "B31220"); any other text is
// kept ("930112", "B41227", "").
std::string caption_date_key(std::string_view caption);
// "caption [date]" or "caption [date1~date2]".
std::string report_title(const std::string& caption, const RepQuery& q);
// The proposed name of a saved stock list: the month and day of the date
// ("B30304" -> "0304") and the report's word, "0304成交量排行", or for a
// range "0304~0315成交量排行".
std::string saved_list_name(const std::string& word, const RepQuery& q);

// ---- page cache

// Writes the rows whole (rep_cols cells each); a double quote in a text is
// written as an apostrophe and a line break as a blank, so every later cell
// reads back in its place. Throws common::FileError, common::EncodingError.
void write_page_cache(const std::string& path, const std::vector<ReportRow>& rows, int rep_cols);
// Reads up to `count` rows after skipping `skip` rows. The end of the file,
// a missing file or a broken record ends the reading quietly: the rows read
// until then are returned.
std::vector<ReportRow> read_page_cache(const std::string& path, int rep_cols, int skip, int count);

// ---- pages

// Rows a page shows in each grid, and in the single-list option over both.
inline constexpr int kGridRows = 25;
inline constexpr int kMergedRows = 2 * kGridRows;
// Int((rows - 1) / per_page) + 1: the page count of a list bound of `rows`
// (0 for a bound of 0 rows).
int page_count(int rows, int per_page);

// Where list row b (from 1) of the single-list option stands: its page,
// its grid (0 or 1), its grid row (1 to 25) and its selection entry (in the
// list of that grid).
struct MergedPlace {
    int page = 1;
    int grid = 0;
    int grid_row = 1;
    int entry = 1;
};
MergedPlace merged_place(int b);

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace reports
