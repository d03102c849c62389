#pragma once
// Re-download of one date and data group: the indicator settings dialog
// marks the download log rows of that date and group pending again, so the
// next download run fetches those items again.

#include <string>
#include <vector>

namespace data {

struct RedownloadGroup {
    std::string name;       // as the dialog's list shows it
    std::vector<int> seqs;  // its item numbers; empty: every row of the date
};

// The groups in the dialog's order, "當日全部下載資料" last.
const std::vector<RedownloadGroup>& redownload_groups();

// Sets p_ok to 'N' in every dload row of comb.fan with that p_date whose
// item number belongs to the group; a group name not in the list marks
// every row of the date. Returns the number of rows marked.
int mark_for_redownload(const std::string& p_date, const std::string& group);

}  // namespace data
