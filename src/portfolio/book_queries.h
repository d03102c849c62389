#pragma once
// The read-only views of the trade book: the trade history of a period and
// the estimate of what each close-out link of a period earned. No Qt here.
//
// Estimate of one link (q closed of a lot at price Po, closed at Pc; all
// rates are the lot's, in percent: c commission, t tax, cc short-sale fee,
// rts margin interest, s own-funds share, rch short-sale interest, m the
// margin of one futures contract):
//   shares, Ao = Po * q * 1,000 and Ac = Pc * q * 1,000;
//     一般 lot: K = Ao + Ao*c/100,  R = Ac - Ac*c/100 - Ac*t/100
//     融資 lot: K as 一般, R as 一般 less the interest on the borrowed part,
//               rts * (Y * (100 - s) * Ao / 100) / 100
//     融券 lot: R = Ao - Ao*c/100 - Ao*t/100 - Ao*cc/100,
//               K = Ac + Ac*c/100 - rch * (Y * Ao) / 100
//   The closing side follows the lot's kind, so a margin lot closed by a
//   short sale is a margin sale and a short lot closed by a margin purchase
//   a cover: each link sets K once and R once.
//   futures, Fo = q * Po * v and Fc = q * Pc * v with v the point value of
//   the product digit, fee = c * m * q / 100 (per contract):
//     buy lot:  K = Fo + fee + t*Fo/100,  R = Fc - fee - t*Fc/100
//     sell lot: R = Fo - fee - t*Fo/100,  K = Fc + fee + t*Fc/100
//     no estimate for a product without a point value.
//   profit = R - K. Y = (D + 1) / 365 with D the calendar days from the
//   lot's date to the closing date (leap days count).

#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "portfolio/trade_ledger.h"

namespace portfolio {

// Which trades a view keeps by kind.
enum class Product { all, stock, futures };
struct KindFilter {
    Product product = Product::all;
    // With Product::stock: "全部" every share kind, or one of 一般 / 融資 /
    // 融券; empty adds no condition.
    std::string stock_kind;
};

// ---- trade history ------------------------------------------------------

struct HistoryQuery {
    std::string first, last;  // date keys, compared as text
    KindFilter kinds;
    std::string bs;       // kBuy or kSell; empty: both sides
    bool by_kind = true;  // kind, code, date, seq; else date, seq
};

struct HistoryRow {
    Trade trade;
    std::string stk_name;         // trimmed; empty without a stkname row
    std::optional<double> close;  // the latest close; nothing: no price
};

// The matching trades of comb.fan, open or closed, with the latest close of
// their code from user.fan. Throws db::Error when a database cannot be read.
std::vector<HistoryRow> read_history(db::Connection& comb, db::Connection& user, const HistoryQuery& q);

// ---- closed-trade report ------------------------------------------------

struct ClosedQuery {
    std::string first, last;  // date keys of the closing trades
    KindFilter kinds;         // on the closing trade's kind
    bool by_date = true;      // closing date and seq; else kind first
};

struct LinkEstimate {
    double amount = 0;  // the lot's amount: Ao, or Fo for futures
    double profit = 0;
};

struct ClosedRow {
    // The link.
    std::string lot_date;
    int lot_seq = 0;
    std::string cls_date;
    int cls_seq = 0;
    Qty cls_qty = 0;
    Price cls_price = 0;
    // The closing trade; empty texts when its row is gone.
    std::string stk_no, kind, bs, stk_name;
    std::optional<Trade> lot;              // nothing when the lot's row is gone
    std::optional<LinkEstimate> estimate;  // nothing without a lot or a point value
    bool futures() const { return (kind.empty() && lot ? lot->kind : kind) == kFutures; }
};

struct ClosedReport {
    std::vector<ClosedRow> rows;
    double stk_amt = 0, stk_ern = 0, fex_amt = 0, fex_ern = 0;
};

// Calendar days from one date key to another; nothing when a key is no date.
std::optional<int> days_between(std::string_view from_key, std::string_view to_key);

// The estimate of closing `q` of `lot` at `price` on `cls_date`.
std::optional<LinkEstimate> estimate_link(const Trade& lot, Qty q, Price price, std::string_view cls_date);

// The links of the period with their lots, estimates and totals. Throws
// db::Error when the database cannot be read.
ClosedReport read_closed_report(db::Connection& comb, const ClosedQuery& q);

}  // namespace portfolio
