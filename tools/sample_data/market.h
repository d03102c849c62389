#pragma once
// The simulated market: one daily bar per instrument and trading day, with the
// institutional, margin and order-flow figures of every share.
//
// Prices are whole numbers: cents for shares (NT$ 0.01, always on the tick of
// their band and inside the day's limits), hundredths of a point for indices,
// and whole points times 100 for the index future (tick one point). Volumes
// are lots (contracts for the future).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dates.h"
#include "sample_data/prices.h"
#include "sample_data/universe.h"

namespace sample {

struct Bar {
    Cents o = 0, h = 0, l = 0, c = 0;
    Cents ref = 0;  // reference price: the previous close, or the ex-rights reference
    Cents up = 0;   // limits; 0 for an instrument without limits
    Cents down = 0;
    double qty = 0;  // lots
    double amt = 0;  // NT$
    double num = 0;  // trades
    std::string ud;  // "4" closed limit up, "5" limit down, "1" / "2" limit touched, "" none
    bool ex_right = false;

    double diff() const { return static_cast<double>(c - ref) / 100.0; }
};

// Institutional, big-order, retail, margin and short figures of a share's day (lots).
struct Chips {
    double f_buy = 0, f_sale = 0, t_buy = 0, t_sale = 0, s_buy = 0, s_sale = 0;
    double f_total = 0;             // foreign holding
    double t_baln = 0, s_baln = 0;  // trust and dealer holdings
    double b_buy = 0, b_sale = 0, n_buy = 0, n_sale = 0;
    double ts_buy = 0, ts_sale = 0, ts_today = 0, ts_last = 0;
    double ch_buy = 0, ch_sale = 0, ch_today = 0, ch_last = 0;
    double day_trade = 0;
    double lend = 0, lend_baln = 0;  // borrowed minus returned shares, borrowed balance
    double in_qty = 0, out_qty = 0;

    double f_diff() const { return f_buy - f_sale; }
    double t_diff() const { return t_buy - t_sale; }
    double s_diff() const { return s_buy - s_sale; }
};

struct Dividend {
    int day = 0;       // index of the ex-rights day
    double cash = 0;   // NT$ per share
    double stock = 0;  // stock dividend, NT$ of par per share
};

struct Series {
    const Instrument* inst = nullptr;
    std::vector<Bar> bars;
    std::vector<Chips> chips;           // shares, and the sums of the index members
    std::vector<double> open_interest;  // the future only
    double outstanding = 0;             // shares: lots issued
    std::vector<Dividend> dividends;    // shares
    double last_order = 0;              // shares: signed lots of a big order in the newest day's last trade
};

struct Market {
    std::vector<common::Date> days;
    std::vector<std::string> keys;  // date_key of each day
    std::vector<Series> shares;
    std::vector<Series> indices;  // "000", "001", sector indices
    Series future;                // "222"
    std::vector<Series> foreign;

    // The series of a code; nullptr when the sample has none.
    const Series* find(const std::string& code) const;
    int day_count() const { return static_cast<int>(days.size()); }

private:
    friend Market simulate_market(const std::vector<common::Date>&, int, std::uint64_t);
    std::map<std::string, const Series*> by_code_;
    void index_codes();
};

// Simulates the market over the given days with the first `share_count` shares.
Market simulate_market(const std::vector<common::Date>& days, int share_count, std::uint64_t seed);

}  // namespace sample
