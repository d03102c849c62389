#pragma once
// The day's ranking of concept groups, business groups and sectors by the
// average change of their members (cept_arg of user.fan), and one group's
// member quotes of a day (its members from concept, or for a sector from a
// range of stock codes of stkname, their quotes from their day tables). No
// Qt; the windows F_cept_arg and F_cept_dtl show what these return.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports::broker {

// ---- the ranking (F_cept_arg)

// The kinds of group, in the order of the window's check boxes: "C"
// concept groups, "G" business groups, "S" sectors.
inline constexpr std::array<const char*, 3> kGroupKinds{"C", "G", "S"};

struct GroupQuery {
    std::string date;  // date_key
    std::array<bool, 3> kinds{true, true, true};
    int threshold = 1;  // a group is listed when its member count is above it
};

// Seven cells a row: rank (from 1), name (trimmed), members, risen,
// unchanged, fallen, average change "##0.00%". The rising list holds the
// groups with an average above 0, largest first; the falling list those
// below 0, largest fall first; an average of exactly 0 is in neither. Ties
// go by name. No rows when no kind is chosen. Throws db::Error.
std::vector<ReportRow> group_rank_rows(db::Connection& user, const GroupQuery& q, bool rising);

// ---- the member quotes (F_cept_dtl)

// The code range of a sector by its name ("水泥類": above "1100" up to
// "1199"; "電子類": above "2300" up to "2499"); nothing for any other name.
struct CodeRange {
    std::string above;
    std::string up_to;
};
std::optional<CodeRange> sector_range(const std::string& name);

// The quotes of a group's members on the day `display_date` (six or seven
// ROC digits), in code order: eight cells a row (stock, open, high, low,
// close, volume, change, percent). A member is listed only when its code
// has four characters, its day table exists and has a row for the day, its
// close is above 0, its previous close (close minus change) is above 0 and
// its change stays inside the day's price limit (settings_files/
// price_limits.h). A failure while reading (a database, a table, an empty
// field of a member's row) ends the list there: the rows read so far are
// returned.
std::vector<ReportRow> member_quote_rows(db::Connection& user, const std::string& group,
                                         const std::string& display_date);

// The cells of one member's quote: its code and name, the day's figures and
// the limit prices of `date_key`'s rule. Prices are single precision, as
// the day tables hold them.
struct MemberQuote {
    std::string code, name;
    float open = 0, high = 0, low = 0, close = 0, change = 0;
    double volume = 0;
};
ReportRow member_quote_cells(const MemberQuote& m, const std::string& date_key);

}  // namespace reports::broker
