#pragma once
// The open lots of the trade book valued at the latest close of their code.
// No Qt here.
//
// Per lot, with Q its open quantity and P its price:
//   book cost B = P * Q * 1,000 (futures: the stored margin prom * Q);
//   fee F = com_rate * B / 100;
//   actual cost = B + F (一般, 期貨), ts_self_rate * B / 100 + F (融資),
//                 ch_prom_rate * B / 100 + F (融券); none for another kind.
//   estimated profit at the close C: (C - P) * 1,000 * Q for a buy lot,
//   (P - C) * 1,000 * Q for a sell lot; futures use the point value of the
//   product digit instead of 1,000 and add nothing without one.
// A code whose day table is missing or empty, or whose latest close is 0,
// has no price: its lot is neither losing nor counted in the profit. Totals
// are doubles.

#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "portfolio/trade_ledger.h"

namespace portfolio {

struct Holding {
    Trade lot;
    std::string stk_name;         // trimmed; empty without a stkname row
    std::optional<double> close;  // the latest close; nothing: no price
    bool losing = false;          // buy below / sell above the close
    double book = 0;
    double fee = 0;
    std::optional<double> actual;  // nothing for an unknown kind
    std::optional<double> profit;  // nothing without a price or a point value
    bool whole() const { return lot.qty == lot.now_qty; }
};

struct Holdings {
    std::vector<Holding> lots;        // in kind, code, trd_date, seq order
    double stk_amt = 0, fex_amt = 0;  // invested in stocks / futures
    double stk_ern = 0, fex_ern = 0;  // estimated profit of stocks / futures
};

// The latest close of a code: the stk_c of the newest row of its day table
// in user.fan; nothing when the code cannot be a table name, the table is
// missing or empty, or the close is 0.
std::optional<double> latest_close(db::Connection& user, const std::string& code);

// Values one lot at a close (nothing: no price).
Holding value_lot(const Trade& lot, std::string stk_name, std::optional<double> close);

// Every open lot of the book, valued. Throws db::Error when a database
// cannot be read.
Holdings read_holdings(db::Connection& comb, db::Connection& user);

}  // namespace portfolio
