#pragma once
// A trade page of 2330 for the tests of the intraday programs: the figures
// of a day against a reference of 100 and three trades.

#include "screens/intraday/fetch/trade_page.h"

namespace intraday_test {

inline screens::intraday::TradePage page_of_2330() {
    screens::intraday::TradePage p;
    p.code = "2330";
    p.date_key = "A41217";
    p.open = "100";
    p.high = "110";
    p.low = "99.5";
    p.close = "104";
    p.change = "4";
    p.volume = "1434";
    p.ref_price = "100";
    p.trades = {{"090030", "99.5", "100", "100", "10", "1"},
                {"100000", "109.5", "110", "110", "600", "1"},
                {"133000", "104", "104.5", "104", "824", "-1"}};
    return p;
}

}  // namespace intraday_test
