#pragma once
// The concept panel P_cept: the user's concept groups (user.fan concept)
// ranked by the average change of their members, rising groups in MSF_con1
// and falling ones in MSF_con0, at most 50 rows each, refreshed every 10 s
// by Timer7 while C_cept has the display on. While today's slots are loaded
// (slot_count 1 or more) a member's change is today's latest price against
// the newest close of alldata; otherwise the newest close against the one
// before. A click on a group writes its members' quotes to cept.dat and
// opens F_cept_dtl2.
//
// The closes of alldata's two newest days are read once and again only when
// alldata gets a newer day. Codes outside 0..10000, groups beyond the 500th
// and members beyond the 200th are left out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/online/feed_state.h"

namespace db {
class Connection;
}
namespace ui {
class Grid;
}

namespace chart {

class f_pan;
struct ChartShared;
struct ChartWork;

inline constexpr int kConceptGridRows = 50;
inline constexpr int kConceptDetailMembers = 100;

// Reads the closes of alldata's two newest days into the panel's cache.
void load_concept_closes(ConceptState& st, db::Connection& comb);

// A member's change and reference price; nothing when it has no data.
struct MemberChange {
    float change = 0;  // %
    float ref = 0;
};
using MemberChangeFn = std::function<std::optional<MemberChange>(int code)>;
// The member change of the cache: online against the day-0 close with the
// latest price of today's slots, otherwise day 0 against day 1.
MemberChangeFn concept_member_change(const ConceptState& st, const FeedState& feed, int slot_count);

// Groups of the concept rows (cept_name, stk_no) ordered by name: the
// averages, the members with data and the ranking.
void group_concepts(ConceptState& st, const std::vector<std::pair<std::string, std::string>>& rows,
                    const MemberChangeFn& change);

// Whether a group shows under the two check boxes (concept groups,
// conglomerate groups: names ending in "集團股").
bool concept_group_shown(const std::string& name, bool concepts, bool conglomerates);

// The bar text of a member: open, high, low, close, volume, change and
// change % joined by "/"; online from today's slots, otherwise from the
// newest row of its day table in user.fan (all zero without one).
std::string load_last_bar(const ChartWork& work, const std::string& code, float ref);

// The panel's operations on the chart window.
void C_cept_Click(f_pan& w, ChartWork& work);
void load_cept_rank(f_pan& w, ChartWork& work);
// Connects C_cept, the two grids' clicks and Timer7, Timer8, and installs
// the toolbar's panel hooks and the commentary's note reader, each acting on
// the loaded chart window; the handlers keep the state parts they are given.
void wire_side_rankings(f_pan& w, ChartShared& shared, ChartWork& work);
// The group in the clicked row of MSF_con1 (rising) or MSF_con0, noted in
// the shared cept_group.
void concept_group_click(ui::Grid& grid, ChartShared& shared, const ChartWork& work);

}  // namespace chart
