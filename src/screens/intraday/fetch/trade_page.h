#pragma once
// The trade page of a download site: one stock's trades of one trading day,
// which the intraday programs fetch as "dtl_<code>.htm". Like the site's
// other pages it carries its values in td cells (code page 950), read by the
// download's cell reader; in page order:
//
//   cell 1      the stock code
//   cell 2      the trading date as ROC digits (yyymmdd, six digits before
//               ROC year 100)
//   cells 3..9  open, high, low, close, change against the reference price,
//               volume in lots, reference price
//   then six cells per trade, in time order: time "hhmmss", best bid, best
//               ask, trade price, lots, side (1 outer, -1 inner, 0 neither)
//
// A page is taken whole or not at all: every figure a number (in single
// precision), the volume and the lots whole numbers, prices not below 0,
// every time a time of day and every side one of the three.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screens::intraday {

// One trade with its values as the page writes them (trimmed).
struct PageTrade {
    std::string time;  // "hhmmss"
    std::string bid, ask, price, qty, side;
};

struct TradePage {
    std::string code;
    std::string date_key;  // the trading date
    // open, high, low, close, change, volume, reference price
    std::string open, high, low, close, change, volume, ref_price;
    std::vector<PageTrade> trades;
};

inline constexpr std::size_t kMaxPageTrades = 200000;

// "dtl_2330.htm"
std::string trade_page_name(std::string_view code);

// The page of the download's cells; nothing, with `why` set, when a cell is
// missing or does not check out.
std::optional<TradePage> read_trade_page(const std::vector<std::string>& cells, std::string* why = nullptr);

// The page text (ASCII, hence the same in code page 950) that
// read_trade_page reads back. Throws std::invalid_argument for a date_key
// that is no date.
std::string trade_page_text(const TradePage& page);

}  // namespace screens::intraday
