#pragma once
// The computation of a download run: the date list, the item records of the
// item-list pages, the download log dload brought into line with them, the
// pending items and what becomes of each. No windows here; the database
// steps open their own connection to comb.fan.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace data {

inline constexpr std::size_t max_dates = 60;
inline constexpr std::size_t max_items = 1000;
inline constexpr std::size_t max_pending = 300;

// One item of an item-list page, with the date of its page.
struct ItemRecord {
    std::string item_date;  // date_key of the page
    std::string item_seq;   // the item number as the page has it
    std::string main_par1, main_prg, main_par2;
    std::string alt_par1, alt_prg, alt_par2;
    std::string needs_seq;  // item number of a prerequisite; "0" for none
    std::string item_kind;  // "Daily", "Update", "Last one" or another word

    bool operator==(const ItemRecord&) const = default;
};

struct DateList {
    std::vector<std::string> dates;
    std::size_t start = 0;  // index of the first date whose items are read
};

// The dates of a date-list answer: the values up to the first one that is
// neither numeric nor begins with "A" to "D". Reading starts three dates
// before the last occurrence of last_done_date (or three before the last
// date when it is missing), at the first date at the earliest. Throws
// std::runtime_error for more than 60 dates.
DateList read_date_list(const std::vector<std::string>& cells, const std::string& last_done_date);

// Appends the records of one item-list answer (nine cells each) to `table`,
// stopping at max_items. A record counts only when a value follows its
// ninth cell; a cell 1 that is not numeric ends the page.
void read_item_list(const std::string& date, const std::vector<std::string>& cells, std::vector<ItemRecord>& table);

// The newest p_date of dload, or, when dload is empty, the newest stk_date
// of table 2330 of user.fan; nothing when both are empty.
std::optional<std::string> read_last_done_date();

// The log sync: removes the rows from last_done_date on that are not done,
// then adds a row for each listed item that has none ('Y' when its item
// number is switched off, else 'N'), stopping at the first record whose
// date is not six characters. One transaction.
void sync_dload_rows(const std::vector<ItemRecord>& items, const std::string& last_done_date, bool skip_on,
                     const std::array<std::int16_t, 10>& skip_seqs);

struct PendingItem {
    ItemRecord rec;
    bool item_done = false;
};

// The pending rows of dload ('N', by date and item number) that have a
// record in `items`, at most max_pending.
std::vector<PendingItem> read_pending(const std::vector<ItemRecord>& items);

enum class ItemDecision { superseded, held, run };

// What becomes of pending[i]: superseded when it is a "Last one" item that
// comes again later in the list; held when an earlier item it needs has not
// succeeded in this run; otherwise run.
ItemDecision decide_item(const std::vector<PendingItem>& pending, std::size_t i);

// Marks the dload row of a superseded item done with its main program's
// name and the time given ("yyyy-mm-dd hh:mm:ss").
void mark_superseded(const ItemRecord& item, const std::string& time_text);

// The item number of an item-list record (its numeric value).
std::int32_t item_seq_number(const std::string& item_seq);

// The current date and time as p_time holds it ("yyyy-mm-dd hh:mm:ss"),
// and the time of day as the log shows it ("hh:mm:ss"), by the platform clock.
std::string now_time_text();
std::string now_clock_text();
// Today's date_key by the platform clock.
std::string today_key();

}  // namespace data
