#pragma once
// The price-level and intraday pattern lists: for one trading day the stocks
// whose downloaded wisescan mark names a pattern, one list per mark value,
// both markets together, in code order. Each is a signal list
// (price_volume/price_volume_lists.h) on the report frame with a date-only query:
//
//   F_rep_35 "創新高/破底"    brk_mark  "H" new highs / "L" new lows
//   F_rep_38 "跳空向上/下"    jump_mark "U" gaps up / "D" gaps down on more than
//                            300 lots; with the ten-day average volume
//   F_rep_42 "上有壓/下有撐"  pres_mark "T" pressure above / "B" support below,
//                            both on 500 lots or more
//   F_rep_44 "開盤強/弱勢股"  opn       "U" strong / "D" weak openings
//   F_rep_45 "拉/殺尾盤"      tail      "U" pushed up into the close / "D" sold
//                            down into it on any volume above 0
//   F_rep_60 "盤整突破"       brk_flat  "U" upward / "D" downward breakouts;
//                            with the ten-day average volume
//
// and two lists split by market (stkname.market 1 listed, 2 over the
// counter, any other or none in neither) over a wisescan figure:
//
//   F_rep_43 "人質量"         hus above 1000, in code order
//   F_rep_46 "週轉率偏高"     cycle_rate at or above the asked rate (3 %
//                            unless asked), highest first, code among equals
//
// A row is the row number, "code name" (the code and a blank without a
// stkname row), close, change, volume, the ten-day average volume where the
// list shows it, and the list's remark. Any other mark value, empty and Null
// included, is in neither list. A marked stock whose row cannot be formed
// (no alldata row of the day, a missing close, change or volume, a missing
// ma10 where it is shown) is left out of every one of these lists alike.
// No Qt here.

#include <optional>
#include <string_view>

#include "reports/price_volume/price_volume_lists.h"

namespace reports {

extern const SignalReport kNewHighLowSignals;
extern const SignalReport kGapSignals;
extern const SignalReport kPressureSupportSignals;
extern const SignalReport kOpeningSignals;
extern const SignalReport kClosingPushSignals;
extern const SignalReport kBreakoutSignals;
extern const SignalReport kHostageVolumeSignals;
extern const SignalReport kHighTurnoverSignals;

extern const ReportDef kNewHighLow;
extern const ReportDef kGapUpDown;
extern const ReportDef kPressureSupport;
extern const ReportDef kStrongWeakOpening;
extern const ReportDef kClosingPush;
extern const ReportDef kConsolidationBreakout;
extern const ReportDef kHostageVolume;
extern const ReportDef kHighTurnover;

// The turnover rate of a typed text, in percent: a number of 0 or more,
// blanks around it allowed; nothing otherwise. Single precision, so "3.0"
// and "3" are the same rate.
std::optional<float> turnover_rate(std::string_view text);

// Registers the eight windows and their query dialogs.
void register_pattern_lists();

}  // namespace reports
