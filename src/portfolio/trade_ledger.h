#pragma once
// The personal trade book in comb.fan: one trade_detail row per trade, one
// trade1 row per close-out link from an open lot to the trade that closed
// part or all of it. No Qt here.
//
// Amounts are exact. A quantity is held as a whole number of thousandths of
// its unit (one thousandth of a 張 is one share; futures count 口), a price as
// a whole number of ten-thousandths (元 per share, or index points). The
// tables keep their units (張, 元) in their number columns; a stored value is
// always the nearest double of such an exact amount, and is read back by
// rounding to the nearest thousandth / ten-thousandth, so sums and
// subtractions of quantities never leave a remainder that no lot can close.
//
// Rules the writers keep:
//   - (trd_date, seq) names a trade; seq counts the trades of a date from 1.
//   - a lot is a trade with now_qty above 0; closing trades consume the open
//     lots of their code oldest (trd_date, seq) first, and only lots that
//     stand before the closing trade in that order: a back-dated sale never
//     closes a lot bought after it;
//   - the book is always what entering its trades in (trd_date, seq) order
//     makes of it: a trade entered with a date before other trades of its
//     code has those later trades matched again after it (their seq kept),
//     so that what they closed, and the lots they left open, are as if it
//     had been entered on its day;
//   - qty = now_qty + the links of the trade as a lot + its links as closer;
//   - each entry (numbering, close-outs, the trade row) is one transaction:
//     it is written whole or not at all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/db/connection.h"

namespace portfolio {

// ---- exact amounts ------------------------------------------------------

using Qty = std::int64_t;    // thousandths of a 張 (shares) or of a 口
using Price = std::int64_t;  // ten-thousandths of a 元 or of an index point
inline constexpr int kQtyDecimals = 3;
inline constexpr int kPriceDecimals = 4;

// A plain non-negative decimal ("12", "12.5", ".5", " 3 ") with at most
// `decimals` places, as a whole number of 10^-decimals units. Nothing for
// any other text (signs, exponents, separators, more places, empty, too
// large).
std::optional<std::int64_t> parse_decimal(std::string_view text, int decimals);
// Whether the text is a plain non-negative decimal of any number of places:
// what the number boxes of the book accept.
bool is_plain_decimal(std::string_view text);
// The shortest decimal text of an exact amount: 505000 with 4 places is
// "50.5", 5000 with 4 places "0.5", 500000 "50".
std::string decimal_text(std::int64_t units, int decimals);

// Stored column value <-> exact amount.
double stored_qty(Qty q);
Qty qty_from_stored(double v);
double stored_price(Price p);
Price price_from_stored(double v);

// ---- kinds, sides, texts ------------------------------------------------

inline constexpr std::string_view kGeneral = "一般";  // cash trade
inline constexpr std::string_view kMargin = "融資";   // margin purchase
inline constexpr std::string_view kShort = "融券";    // short sale
inline constexpr std::string_view kFutures = "期貨";  // index futures
inline constexpr std::string_view kBuy = "B";
inline constexpr std::string_view kSell = "S";

// The largest seq of a date and cls_no of a lot (16-bit columns).
inline constexpr int kMaxNumber = 32767;

// Whether a futures code passes the entry check: three characters after
// trimming blanks, the first a product digit "2" to "8", the last two of the
// code as typed a month "01" to "12".
bool is_futures_code(std::string_view code);
// Value of one index point of a futures code in 元 by its product digit:
// "2" 200, "3" 4,000, "8" 1,000, "4" 50; nothing for the others.
std::optional<double> futures_point_value(std::string_view code);

// The screen date of a key: a leading letter becomes its character code
// minus 55 ("A70625" -> "1070625"); any other key is returned as it is.
std::string screen_date(std::string_view key);
// A screen date with slashes: seven characters as 3/2/2 ("107/06/25"), any
// other as 2/2/2 ("93/01/12").
std::string slashed_date(std::string_view screen);
// The key text of a trade in the book's grids: "107/06/25　#2".
std::string trade_key_text(std::string_view trd_date, int seq);
// A date button's caption as a date_key: a seven-digit ROC date becomes its
// key ("1070625" -> "A70625"); any other caption (six digits, a key) is
// used as it stands.
std::string caption_key(std::string_view caption);

// ---- rows ---------------------------------------------------------------

// The rate columns of a trade (percent, or 元 for prom), as entered.
struct TradeRates {
    double tex_rate = 0, com_rate = 0, ts_rate = 0, ch_rate = 0, ch_com_rate = 0, prom = 0;
    double ts_self_rate = 0, ch_prom_rate = 0;
};

// One trade_detail row.
struct Trade {
    std::string trd_date;  // date_key
    int seq = 0;
    std::string stk_no;
    std::string kind;  // kGeneral, kMargin, kShort, kFutures
    std::string bs;    // kBuy, kSell
    Price price = 0;
    Qty qty = 0;
    Qty now_qty = 0;
    TradeRates rates;
};

// Reads a trade from a row set that has the trade_detail columns.
Trade read_trade(const db::Rows& r);

// ---- entry --------------------------------------------------------------

// How a trade went into the book.
enum class Dispatch {
    written,     // the trade row (and its close-outs) were written
    no_lot,      // a closing-only trade found no open lot of its kind
    over_sell,   // a sale of more than the open lots of its kind
    over_cover,  // a short-sale cover of more than the open short lots
    no_rule,     // kind and side match no rule: nothing written
};

// The next seq of a date: one more than its largest, 1 for a new date.
// Throws db::Error when the date already holds kMaxNumber trades.
int next_seq(db::Connection& c, std::string_view trd_date);

// Which open lots a closing trade consumes: lots of the same code, of this
// kind (and side when given), standing before the closer.
struct LotFilter {
    std::string_view kind;
    std::string_view bs;  // empty: any side
};

// Closes open lots of `code` that match the filter and stand before the
// closing trade (`key`, `seq`) in (trd_date, seq) order, oldest first, until
// `qty` is used up: per lot one trade1 link (cls_no one more than the lot's
// last) and its reduced now_qty. Returns the quantity no lot absorbed. The
// caller holds the transaction.
Qty close_out_lots(db::Connection& c, std::string_view code, const LotFilter& filter, Qty qty, std::string_view key,
                   int seq, Price price);

// Applies one trade with its trd_date and seq already given: the open-lot
// check of a closing-only trade, the close-outs and the trade row with its
// now_qty, by its kind and side. Writes nothing unless it returns
// Dispatch::written. The caller holds the transaction (the entry one per
// trade, a replay of the whole book one for all).
Dispatch dispatch_trade(db::Connection& c, const Trade& t);

// The result of an entry: how it went and the seq it got; on a refusal the
// trade refused: the new one, or, for a back-dated entry, a later trade of
// its code that can no longer be entered after it (a sale whose lots the
// new trade took first).
struct EntryResult {
    Dispatch end = Dispatch::no_rule;
    int seq = 0;
    std::string refused_date;
    int refused_seq = 0;
};

// Enters one new trade: its seq (next_seq of its date) and dispatch_trade,
// in one transaction on `c`; when the code has trades of later dates, what
// they closed is undone and they go through dispatch_trade again after the
// new one, in (trd_date, seq) order. On a refusal or a thrown db::Error the
// book is as it was.
EntryResult enter_trade(db::Connection& c, Trade t);

// Deletes the lot `shown` (a trade that no close-out has touched, qty =
// now_qty) when the row under its (trd_date, seq) is still that trade: same
// code, kind, side, price and quantity. Returns false when there is no such
// row (it was closed meanwhile, is gone, or the database now holds another
// trade under the key: a file restored or copied over since it was read).
bool delete_whole_lot(db::Connection& c, const Trade& shown);

// The smallest and largest trd_date of the book; nothing when it is empty.
std::optional<std::pair<std::string, std::string>> trade_date_span(db::Connection& c);

}  // namespace portfolio
