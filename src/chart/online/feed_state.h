#pragma once
// The online feed's state in the chart window: the quote list built from the
// data server's two stock pages, today's five-minute slots of every listed
// stock from the remote server, the shown stock's five-minute bars being
// written, and what the feed last had to report. It is part of the chart
// window's working values (ChartWork::feed) and starts empty with every window.
//
// Rows of the quote list: the listed market's stocks in rows 1..1000 in the
// order of its page, the other market's from row 1001 on; a slot row's
// record n of the listed market belongs to record position n, of the other
// market to position 1000 + n.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chart {

inline constexpr int kQuoteRows = 2000;      // rows 1..2000 of the quote list
inline constexpr int kListedRows = 1000;     // the listed market's rows end here
inline constexpr int kMaxStockCode = 10000;  // quote_row_of is indexed by code 0..10000
inline constexpr int kSlotColumns = 61;      // slots 0..60 (1..54 used)

// The quote list of the stock pages.
struct QuoteList {
    int quote_count = 0;                                                  // last filled row
    std::vector<int> quote_codes = std::vector<int>(kQuoteRows + 1);      // row -> code
    std::vector<int> record_codes = std::vector<int>(kQuoteRows + 1);     // record position -> code
    std::vector<int> quote_row_of = std::vector<int>(kMaxStockCode + 1);  // code -> row

    // The first row 1..quote_count holding `code`; 0 when there is none (and
    // for a code of 0 or below, which an empty row holds).
    int row_of(int code) const;
};

// One stock's quotes in one five-minute slot.
struct SlotQuote {
    float open = 0, high = 0, low = 0, close = 0, volume = 0;
};

// The feed's fields of a five-minute bar being written (min_bars).
enum MinBarField { mb_time = 0, mb_open, mb_high, mb_low, mb_close, mb_volume };

// The concept panel's groups (chart/online/concept_panel.h).
inline constexpr int kMaxConceptGroups = 500;
inline constexpr int kMaxConceptMembers = 200;
struct ConceptGroup {
    std::string name;
    float avg = 0;                     // average change of the members with data, %
    std::vector<std::string> members;  // code (four characters) followed by the reference price
};
struct ConceptState {
    int cept_on = 0;  // -1 while the panel refreshes
    // cept_closes[code]: the close on the newest day of alldata (0) and on
    // the day before it (1).
    std::vector<std::array<float, 2>> cept_closes = std::vector<std::array<float, 2>>(kMaxStockCode + 1);
    std::string cache_key;             // the newest day of alldata (date key); empty until read
    std::vector<ConceptGroup> groups;  // reading order
    std::vector<int> ranking;          // indices of groups, highest average first
};

struct FeedState {
    QuoteList quotes;
    // slot_quotes[row][slot]: the quote-list row's quotes in each slot.
    std::vector<std::array<SlotQuote, kSlotColumns>> slot_quotes =
        std::vector<std::array<SlotQuote, kSlotColumns>>(kQuoteRows + 1);
    int slot_count_prev = 0;  // slot_count when the listed pass began
    std::string slot_mmdd;    // the day ("mmdd") whose slots are held
    // min_bars[slot][field]: the shown stock's bars of today being written;
    // a slot whose open is 0 holds no bar.
    std::array<std::array<float, 6>, kSlotColumns> min_bars{};
    std::string page_date;      // date key of the last date page; empty when it gave none
    std::string resume_hhmm;    // start of the first slot a minute refresh writes
    int rt_busy = 0;            // -1 while a stock page is fetched and read
    bool refresh_busy = false;  // a refresh of the online timer is running
    std::string fault;          // the feed's message now on the status line; empty when none
    std::string store_fault;    // why the last write of today's five-minute bars failed; empty after one that did not
    // The exchange's live quotes are the source (sources.inf SOURCE
    // "exchange", chart/online/live_feed.h) instead of the data server's.
    bool live = false;
    std::string live_code;           // the stock whose live day was written last
    std::uint64_t live_version = 0;  // the version of its live day then
    std::string class_fault;         // the sector panel's message now on its title line
    ConceptState cept;
};

}  // namespace chart
