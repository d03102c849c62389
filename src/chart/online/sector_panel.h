#pragma once
// The sector panel P_class: the newest day of the remote sector ranking
// (dbo.dayclass on the "sectors" server of remote_sql.inf) in MSF_class,
// refreshed every 10 s by Timer8 while MDIForm1's toolbar has the panel on.
//
// A failed refresh leaves the grid as it was and tells it once on the
// panel's title line L_class ("即時主機傳輸異常!!" when the server cannot be
// reached, "非開盤日，不提供此項資料!!" for a failed query or a bad answer),
// without a message box; the next refresh that fills the grid puts the
// day's title back.

#include <string>
#include <vector>

#include "data/remote/online_tables.h"

namespace chart {

class f_pan;
struct FeedState;

inline constexpr const char* kNoSectorDay = "非開盤日，不提供此項資料!!";
inline constexpr int kSectorRows = 44;  // data rows of MSF_class

// "yyy/mm/dd" of seven ROC date digits (the panels' titles); empty for
// anything else.
std::string slashed_roc_date(const std::string& digits);

// Writes the rows of the first row's day into the grid (at most 44 data
// rows, rows below the last one written emptied) and the day into L_class
// ("yyy/mm/dd 類股漲跌幅排行"). An empty answer changes nothing.
void fill_class_grid(f_pan& w, const std::vector<remote::SectorRow>& rows);

// One refresh from the server; a fault is told once (the feed's class_fault).
void class_show(f_pan& w, FeedState& feed);

}  // namespace chart
