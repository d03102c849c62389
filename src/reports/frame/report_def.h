#pragma once
// A report is a description on one shared frame: the report window
// (reports/frame/f_report.h) shows whatever a ReportDef describes, and each
// report is one small file that defines its ReportDef and its computation.
//
//   const ReportDef kRep1{
//       .number = 1, .form = "F_rep_1", .caption = "成交量排行",
//       .columns = {{"No.", 0.05}, {"", 0.18, ColumnAlign::left}, ...},
//       .list_names = kMarketListNames, .query_form = "F_rep1_query",
//       .compute = volume_ranking_list,
//   };
//
// What the frame does with it: the number names the report's files in the
// data folder (repN.txt, the answer of its query dialog; repN-1.txt and
// repN-2.txt, the page cache of list 1 and list 2); the caption gives the
// title ("caption [date]" or "caption [date1~date2]") and, unless save_word
// differs, the default name of a saved stock list; the columns give the grids' cells, header captions,
// widths (fractions of the grid's width) and alignments; compute gives the
// rows of one list, every cell with its own text and colours.
//
// No Qt here: the computation runs in tests and benchmarks without windows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace reports {

// Colours as the page cache files store them: red + 256 * green + 65536 * blue.
using Rgb = std::int32_t;
constexpr Rgb rgb(int r, int g, int b) { return static_cast<Rgb>(r | (g << 8) | (b << 16)); }

namespace palette {
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb black = rgb(0, 0, 0);
constexpr Rgb red = rgb(255, 0, 0);
constexpr Rgb green = rgb(0, 80, 0);         // a fall
constexpr Rgb deep_green = rgb(0, 128, 0);   // the limit-down background
constexpr Rgb blue_grey = rgb(60, 60, 150);  // rank, stock and quantity cells
constexpr Rgb header_back = rgb(80, 80, 150);
constexpr Rgb selection = rgb(190, 230, 250);
}  // namespace palette

// One cell of a list: its text and colours. A bare cell is written to the
// page cache as a number (no quotes), as the lots of the rankings are.
struct ReportCell {
    std::string text;
    Rgb fore = palette::black;
    Rgb back = palette::white;
    bool bare = false;
};
using ReportRow = std::vector<ReportCell>;

// Largest rep_cols the frame shows.
inline constexpr int kMaxReportCols = 12;
// Rows of each list the selection store keeps at the least (it grows with a
// longer list), and the largest ranking count a report asks for unless its
// description allows more.
inline constexpr int kRepSelEntries = 1500;

// The widest texts of the price columns: a four-digit price, and a change
// of two digits with its marker.
inline constexpr const char* kWidestPrice = "8888.88";
inline constexpr const char* kWidestChange = "△88.88";

enum class ColumnAlign { general, left, right, center };

struct ReportColumn {
    std::string header;  // empty in the list-name column: the list's name goes there
    double width = 0;    // fraction of the width of grid 0
    ColumnAlign align = ColumnAlign::general;
    // The widest text the column must show whole ("8888.88" for a price);
    // the grids' font is made small enough for it. Empty: no such text.
    std::string widest = {};
    std::string header2 = {};  // the header in grid 1 when it differs from grid 0's
    // The page cache holds the column's plain number; the page shows it as
    // "##0.00" followed by "%".
    bool fill_percent = false;
};

// The market option of the ranking reports (rep_market).
enum RepMarket : int {
    both_markets = 1,  // 上市上櫃: two lists, listed and OTC
    listed_only = 2,   // 上市: one list over both grids
    otc_only = 3,      // 上櫃: the same
    merged = 4,        // 合併: both markets ranked together, one list
};
// Market codes of stkname.market handed to a list's computation.
namespace market_code {
constexpr int any = 0;
constexpr int listed = 1;
constexpr int otc = 2;
}  // namespace market_code

// The query of a report run: the window state rep_date, rep_range,
// rep_date2, rep_top and rep_market.
struct RepQuery {
    std::string date;  // date_key; the first date of a range
    bool range = false;
    std::string date2;  // date_key; the last date of a range
    int top = 25;       // ranking count, 1 to the report's max_top
    int market = both_markets;
    // A share of the day's volume (rep_ratio), in single precision as the
    // window holds it; 0 in the reports without one.
    float ratio = 0;

    bool operator==(const RepQuery&) const = default;
};

// Which list a computation fills: list 1 or 2 and, in the reports with the
// market option, the market code (market_code::any for both together).
struct ListSpec {
    int list = 1;
    int market = market_code::any;
};

// The rows of one list, in list order. It may hold more rows than the
// ranking count (ties at the boundary); the window shows only the first
// rep_rows of them. Throws db::Error.
using ComputeList = std::vector<ReportRow> (*)(db::Connection& comb, const RepQuery& q, const ListSpec& list);

// What the report's parameter file holds, one quoted value a line; the
// query dialog shows the controls for these values and no others. A market
// is 1 to 4 in the ranking option, 1 上市 / 2 上櫃 / 3 合併 in the others.
enum class ParamKind {
    ranking,             // date, range flag, date2, count, market (query dialogs F_rep1_query, ...)
    date_only,           // date
    date_market,         // date, market
    date_count_market,   // date, count, market
    date_count,          // date, count
    swing,               // first date, last date, count, market: always a range of two days
    range_count,         // date, range flag, date2, count
    range_count_market,  // date, range flag, date2, count, market 1 上市 / 2 上櫃 / 3 合併
    // The lines of range_count_market for one day: the dialog hides the
    // range box and the second date (the latest trading day), the flag is
    // always "0", and a first date later than the latest day gives that day.
    day_count_market,
    date_market_count,  // date, market 1 上市 / 2 上櫃 / 3 合併, count
};

// How many rows a list shows (rep_rows).
enum class RowBound {
    ranking_count,  // rep_top
    data_rows,      // the longer of the two lists, counted by the run
};

struct ReportDef {
    int number = 0;                     // N of repN.txt, repN-1.txt, repN-2.txt
    std::string form;                   // window name, "F_rep_1"
    std::string caption;                // title and saved stock-list name
    std::string window_caption = {};    // the window's own caption when it differs from caption
    std::vector<ReportColumn> columns;  // rep_cols = columns.size(), at most kMaxReportCols
    // Reports with the market option (rep_market 1 to 4): the single-list
    // option exists. Reports without it always show their two lists.
    bool market_option = false;
    // The market filter (rep_market 1 上市, 2 上櫃, 3 合併): both lists keep
    // to the market asked for, or to none with 3.
    bool market_filter = false;
    // One list over both grids whatever the query (50 rows a page).
    bool single_list = false;
    // The name of each grid's list, shown in the list-name column's header:
    // one pair per rep_market (1 to 4); reports without a market option or
    // filter use the first pair.
    std::array<std::array<std::string, 2>, 4> list_names = {};
    std::string query_form;  // the dialog 另查 shows
    ParamKind params = ParamKind::ranking;
    RowBound row_bound = RowBound::ranking_count;
    ComputeList compute = nullptr;
    // The query the window opens on: the latest trading day (or, with
    // start_days_back, the range from that many trading days before it to
    // the latest), this ranking count and this market.
    int default_top = 25;
    // The largest ranking count the query dialog and the parameter file take.
    int max_top = kRepSelEntries;
    int default_market = both_markets;
    int start_days_back = 0;
    std::string save_word = {};  // what a saved stock list's name ends in, when it is not the caption
    // The message for a page box entry that is no number.
    std::string page_message = "頁數必須為數字!!";
    // Clicks on a row below the end of its list select nothing, and a double
    // click hands the chart only a share's row (a four-character code);
    // otherwise such a row is painted as the rankings do. A row without a
    // stock is never handed to the chart.
    bool ignore_empty_rows = false;
    // Reports whose parameter file holds values of their own (a share, an
    // investor group, a day count): the query 另查 reads from the file at
    // `path`, the values the file does not hold kept from `shown`. Throws
    // ReportError for a value the report refuses, common::FileError,
    // common::RecordError. Without it the file is read as `params` says.
    RepQuery (*read_query)(const std::string& path, const RepQuery& shown) = nullptr;
    // The title's caption when it follows the query (the investor group).
    std::string (*title_caption)(const RepQuery& q) = nullptr;
    float default_ratio = 0;  // rep_ratio at opening
    // A report whose figures all come from columns no public source fills
    // (big orders, retail, broker flows, the wise marks): whether the data
    // folder holds such figures for the query. When it does not, the lists
    // stay empty and the window's title says no_figures_text, instead of
    // listing zeros or nothing without a word. Throws db::Error.
    bool (*has_figures)(db::Connection& comb, const RepQuery& q) = nullptr;
    std::string no_figures_text = {};

    int rep_cols() const { return static_cast<int>(columns.size()); }
    const std::string& shown_caption() const { return window_caption.empty() ? caption : window_caption; }
    const std::string& saved_list_word() const { return save_word.empty() ? caption : save_word; }
};

// A description with the names that follow from the report's number: the
// window "F_rep_N" and its query dialog "F_repN_query".
inline ReportDef numbered_report(int number) {
    ReportDef d;
    d.number = number;
    d.form = "F_rep_" + std::to_string(number);
    d.query_form = "F_rep" + std::to_string(number) + "_query";
    return d;
}

}  // namespace reports
