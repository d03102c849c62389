#pragma once
// The data server's note page of a commentary date ("rda/ana<date>.htm"):
// an HTML table whose first cell, when it begins with "◎◎", holds the note
// the index commentary shows under "補 充 說 明". The page is fetched into a
// work file of its own (removed after reading), with a time-out, and cut
// into cells by the note page's scanner (chart/online/page_scan.h).

#include <string>
#include <vector>

namespace chart {

struct FeedState;

// The cells of the page at `url`, untrimmed; none when it did not come.
// The feed's rt_busy is -1 while the page is fetched and 0 afterwards in
// every case.
std::vector<std::string> read_tmp_page(FeedState& feed, const std::string& url);

// The note of a page's cells: the text after "◎◎" in cell 1, at most 100
// characters; empty without the mark.
std::string note_of_cells(const std::vector<std::string>& cells);

// The note of a commentary date (its screen form, digits only) from the data
// server of online.inf; empty when the address is not set, the date is no
// date or the page gives none. The chart window installs it as the
// commentary's note reader.
std::string read_comment_note(FeedState& feed, const std::string& date);

}  // namespace chart
