#pragma once
// A small made-up market of both Taiwan exchanges, and the answers its
// exchanges would give: for each trading date and each public report of the
// import (data/exchange/reports.h), the answer body in the exact public form
// of that report (the rwd MI_INDEX `tables` with the quotes among the other
// tables and the sign cells as HTML, T86's 19 columns, TPEx's close before
// open and " ---" cells, thousands commas, padded names ...), the holiday
// answer of a date without trading, the too-early answer of a date before a
// report's first day, the ISIN list pages (code page 950 HTML) and the
// company basics of open data.
//
// The standard market (FixtureMarket::early_2023) holds some 20 shares over
// 30 trading days from 2023-01-03 on, with the Lunar New Year closure
// (2023-01-18 .. 01-29), a Saturday its exchanges declare open (2023-02-18),
// an ex-dividend day of each market, limit-up and limit-down closes, a share
// that did not trade on a day (odd-lot volume only), a new listing and a
// delisting partway, codes of four, five and six characters. Its indices,
// market totals, breadth, institutional amounts and margin totals are
// computed from its shares. Everything follows from the seed: two markets
// of the same options are equal figure for figure.
//
// Prices are kept in whole cents and index values in hundredths, so that the
// pages print exactly what the figures are. No Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "data/exchange/day_records.h"
#include "data/exchange/reports.h"

namespace test_support::exchange {

using data::exchange::Market;
using data::exchange::ReportId;

// One security of the market.
struct ShareDef {
    std::string code, name;
    Market market = Market::listed;
    int industry = 0;             // two-digit industry code (24 semiconductors ...); 0 for an ETF
    std::string industry_name;    // the ISIN list's 產業別 ("半導體業"), empty for an ETF
    std::int64_t base_cents = 0;  // the previous close before the first day (or the listing price)
    std::int64_t issued = 0;      // shares issued
    std::int64_t volume = 0;      // a usual day's volume in shares
    int first_day = 0;            // index of its first trading day (> 0: listed partway)
    int last_day = -1;            // index of its last trading day (-1: to the end)
    std::string listed_since;     // AD yyyy/MM/dd as the ISIN list writes it
    bool etf = false;
    std::int64_t eps_cents = 0;       // yearly earnings per share (<= 0: loss, no P/E)
    std::int64_t bvps_cents = 0;      // book value per share
    std::int64_t dividend_cents = 0;  // the dividend of the year (for the yield)
    double foreign_share = 0.2;       // the part of the shares foreign investors hold at the start
};

// A share's day, as the exchanges publish it. Volumes in shares, money in NT$,
// margin in lots, prices in cents.
struct ShareDay {
    bool exists = false;          // listed on the day (between its first and last day)
    bool traded = false;          // false: no price (odd lots at most)
    std::int64_t prev_close = 0;  // the previous day's close (or the listing price on the first day)
    std::int64_t reference = 0;   // the base of the day's limits: prev_close, less the dividend on an ex day
    std::int64_t limit_up = 0, limit_down = 0;
    std::int64_t open = 0, high = 0, low = 0, close = 0;  // close = reference when not traded
    bool no_compare = false;                              // "X": ex-dividend day or first day of a new listing
    bool ex_dividend = false;
    std::int64_t cash_dividend = 0;  // cents a share on the ex day
    std::int64_t shares = 0, amount = 0, trades = 0;
    std::int64_t bid = 0, bid_lots = 0, ask = 0, ask_lots = 0;
    // Institutional trading (shares): foreign without foreign dealers, foreign
    // dealers, investment trusts, dealers on their own account, dealers hedging.
    bool has_institutional = false;
    std::int64_t fi_buy = 0, fi_sell = 0, fd_buy = 0, fd_sell = 0, it_buy = 0, it_sell = 0;
    std::int64_t ds_buy = 0, ds_sell = 0, dh_buy = 0, dh_sell = 0;
    // Margin (lots): margin purchase group, then short sale group.
    bool has_margin = false;
    std::int64_t m_buy = 0, m_sell = 0, m_repay = 0, m_prev = 0, m_today = 0, m_limit = 0;
    std::int64_t s_buy = 0, s_sell = 0, s_repay = 0, s_prev = 0, s_today = 0, s_limit = 0;
    std::int64_t offset = 0;                    // 資券互抵
    std::int64_t m_finance = 0, s_finance = 0;  // TPEx 資屬證金 / 券屬證金
    // Day trading (shares, NT$).
    std::int64_t dt_shares = 0, dt_buy_amount = 0, dt_sell_amount = 0;
    // Foreign holding (shares).
    std::int64_t foreign_held = 0;
};

// One index of the market.
struct IndexDef {
    std::string name;           // MI_INDEX table 0 / TPEx sectinx name
    std::string intraday_name;  // MI_5MINS_INDEX column name (listed; empty: not there)
    Market market = Market::listed;
    std::vector<int> industries;  // member industries; empty: every ordinary share of the market
    std::vector<int> left_out;    // industries left out (未含 indices)
    std::int64_t base = 0;        // the value before the first day, in hundredths
};

struct IndexDayValues {
    std::int64_t prev = 0, open = 0, high = 0, low = 0, close = 0;  // hundredths
    std::vector<std::int64_t> path;  // the value at each row of MI_5MINS_INDEX (path[0] = prev at 09:00:00)
};

struct MarketOptions {
    std::uint64_t seed = 20230103;
    common::Date first{2023, 1, 3};
    int trading_days = 30;
    std::vector<common::Date> closed;          // weekdays without trading
    std::vector<common::Date> open_saturdays;  // Saturdays with trading
    int intraday_step_seconds = 60;            // MI_5MINS_INDEX rows (the real page: 5)
    int extra_listed = 0, extra_otc = 0;       // made-up ordinary shares added (for sizes like the real market's)
    bool events = true;                        // the ex-dividend, limit, no-trade, listing and delisting events
};

class FixtureMarket {
public:
    explicit FixtureMarket(MarketOptions options = early_2023());

    // The standard 30-day market of early 2023.
    static MarketOptions early_2023();
    // About a year of trading days from 2023-01-03 on, with the real closures
    // of 2023, for the bench.
    static MarketOptions year_2023(int trading_days = 245);

    const MarketOptions& options() const { return options_; }
    const std::vector<common::Date>& trading_days() const { return days_; }
    // The index of a trading date; nullopt for a date without trading.
    std::optional<int> day_index(const common::Date& d) const;
    const std::vector<ShareDef>& shares() const { return shares_; }
    // The index of a share by code; -1 when the market has none.
    int share_index(std::string_view code) const;
    const ShareDay& day(int share, int day) const { return share_days_[std::size_t(share)][std::size_t(day)]; }
    const ShareDay& day(std::string_view code, const common::Date& d) const;
    const std::vector<IndexDef>& indices() const { return indices_; }
    const IndexDayValues& index_day(int index, int day) const {
        return index_days_[std::size_t(index)][std::size_t(day)];
    }
    int index_position(std::string_view name) const;

    // The first date a report serves in this market's world: dates before
    // it get the report's too-early answer. Unset: every date is served
    // (dates before the market's first day get the holiday answer).
    void set_first_day(ReportId report, common::Date first);

    // The exchanges correct margin figures after the day: adds `extra_lots`
    // lots of margin purchases to every share with margin on each of the last
    // `last_days` trading days, the balances following.
    void correct_margin(int last_days, std::int64_t extra_lots);

    // The answer body of a report for `asked`: the data of a trading day,
    // the holiday answer of a date without trading, the too-early answer
    // before the report's first day. `echo` is the date the answer says it
    // is for (the asked date unless a fault is wanted).
    std::string answer(ReportId report, const common::Date& asked) const { return answer(report, asked, asked); }
    std::string answer(ReportId report, const common::Date& asked, const common::Date& echo) const;
    // The answer of a date after today ("查詢日期大於今日" at TWSE, an empty table at TPEx).
    std::string too_late(ReportId report) const;
    // The ISIN list page of a market (code page 950 bytes).
    std::string isin_page(Market market) const;
    // The company basics of open data (t187ap03_L listed, mopsfin_t187ap03_O OTC).
    std::string profiles(Market market) const;

    // The security page the sites answer a client they block with (about 800 bytes, HTTP 200).
    static std::string security_page();

private:
    void build();
    void build_indices();
    std::string render_day(ReportId report, int day, const common::Date& echo) const;

    MarketOptions options_;
    std::vector<common::Date> days_;
    std::vector<ShareDef> shares_;
    std::vector<std::vector<ShareDay>> share_days_;  // [share][day]
    std::vector<IndexDef> indices_;
    std::vector<std::vector<IndexDayValues>> index_days_;  // [index][day]
    std::vector<std::pair<ReportId, common::Date>> first_days_;
};

// Text forms the pages use, shared with the tests' own checks.
std::string with_commas(std::int64_t v);         // 1234567 -> "1,234,567"; -5 -> "-5"
std::string price_text(std::int64_t cents);      // 54300 -> "543.00"; 123450 -> "1,234.50"
std::string roc_slash(const common::Date& d);    // "112/01/30"
std::string roc_chinese(const common::Date& d);  // "112年01月30日"
std::string ad_slash(const common::Date& d);     // "2023/01/30"

}  // namespace test_support::exchange
