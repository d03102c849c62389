#pragma once
// The big-order signal lists: for one trading day, two lists side by side
// (buying on the left, selling on the right), each row with the day's
// quote from alldata and the big-order figures, in stock-code order.
//
//   F_rep_50 最後一盤大單買/賣   wisescan.last_one / stk_qty at least the
//       share asked for (list 1) or at most its negative (list 2), of the
//       stocks that traded more than 2,000 lots
//   F_rep_51 大單買/賣超         big orders above a tenth of the volume and
//       one side above 1.5 times the other
//   F_rep_52 大單/散戶買賣超相異  big orders and retail on opposite sides, each
//       net above a twentieth of the volume
//
// A figure that is missing fails every condition. No Qt here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

// The rows of list 1 or 2 on `date`. `ratio` is the share of the day's
// volume as the window holds it (0.07 for 7 percent). Throws db::Error.
std::vector<ReportRow> last_trade_big_order_list(db::Connection& comb, const std::string& date, float ratio, int list);
std::vector<ReportRow> big_order_list(db::Connection& comb, const std::string& date, int list);
std::vector<ReportRow> big_order_retail_list(db::Connection& comb, const std::string& date, int list);

// The share of a percentage typed in the query of report 50: the
// percentage over 100 in single precision; nothing for a text that is no
// number (blanks around it allowed) or a share beyond single precision.
std::optional<float> parse_share_percent(std::string_view text);
// The message for a percentage that is no number.
extern const char* const kPercentMessage;

extern const ReportDef kLastTradeBigOrders;
extern const ReportDef kBigOrders;
extern const ReportDef kBigOrdersRetail;

// Registers the windows and their query dialogs.
void register_big_order_lists();

}  // namespace reports
