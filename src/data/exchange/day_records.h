#pragma once
// What the exchanges' public pages say of one trading day, read into plain
// records: one record type per kind of figure, keyed by the share's code (or
// the index's name), with every figure a page leaves blank ("--", "---",
// "X", "N/A", "-", "") held as no value. The page readers (reports.h) fill
// them; the day writer (day_writer.h) turns them into the rows of the data
// folder. Units are the page's own (shares, NT dollars, lots where the page
// counts lots); the writer converts. No Qt.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"

namespace data::exchange {

enum class Market { listed = 1, otc = 2 };

// A figure as a page gives it; nullopt where the page has none.
using Figure = std::optional<double>;

// One share's quote of the day (TWSE MI_INDEX quotes table, TPEx dailyQuotes).
struct Quote {
    std::string code;  // trimmed, as the page writes it ("2330", "0050", "00631L")
    std::string name;  // trimmed
    Figure open, high, low, close;
    // The signed change against the previous close; nullopt when the page
    // gives no comparison ("X" sign, 除權息 text): see no_compare.
    Figure change;
    bool no_compare = false;  // "X" / 除息 / 除權 / 除權息: ex-rights day, new listing or resumption
    bool ex_mark = false;     // the page names an ex-rights or ex-dividend day (TPEx 除權息 text)
    Figure shares;            // 成交股數 (shares)
    Figure amount;            // 成交金額 (NT$)
    Figure trades;            // 成交筆數
    Figure pe;                // 本益比 where the quotes page carries it (0.00: none)
    Figure next_limit_up, next_limit_down;  // TPEx 次日 漲停價 / 跌停價 (9999.95 / 0.01: no limit)
};

// Institutional trading of one share, in shares (T86, TPEx dailyTrade).
// Foreign = 外陸資 + 外資自營商 (or the single 外資 group of older layouts);
// dealers = 自行買賣 + 避險 (or the single group of older layouts).
struct Institutional {
    std::string code;
    Figure f_buy, f_sale, f_diff;
    Figure t_buy, t_sale, t_diff;
    Figure s_buy, s_sale, s_diff;
};

// Margin and short balances of one share, in lots (MI_MARGN, TPEx margin/balance).
struct Margin {
    std::string code;
    Figure ts_buy, ts_sale, ts_repay, ts_last, ts_today, ts_limit;  // margin: 買進 賣出 現金償還 前日餘額 今日餘額 限額
    Figure ch_sell, ch_buy, ch_repay, ch_last, ch_today, ch_limit;  // short: 賣出 買進 現券償還 前日餘額 今日餘額 限額
    Figure ts_use_rate;                                             // 資使用率(%) where the page gives it (TPEx)
    std::string note;                                               // 註記 / 備註, trimmed
};

// Day-trade volume of one share, in shares (TWTB4U, TPEx intraday/stat).
struct DayTrade {
    std::string code;
    Figure shares;
};

// P/E, yield and P/B of one share (BWIBBU_d, TPEx peQryDate).
struct Valuation {
    std::string code;
    Figure pe, yield, pb;
};

// Foreign holding of one share, in shares and percent (MI_QFIIS).
struct ForeignHolding {
    std::string code;
    Figure issued, held, held_rate;
};

// An ex-rights or ex-dividend event of the day (TWT49U, TPEx exDailyQ).
struct ExRight {
    std::string code;
    std::string name;
    Figure close_before, reference;  // 除權息前收盤價, 除權息參考價
    std::string kind;                // "權", "息" or "權息"
    Figure cash_dividend;            // NT$ a share, where the page gives it
    Figure stock_per_thousand;       // free shares per thousand, where the page gives it
};

// One index's figures of the day, by the index's name as the page writes it
// (trimmed): MI_INDEX price indices, MI_5MINS_INDEX, TPEx sectinx.
struct IndexDay {
    std::string name;
    Figure open, high, low, close, change;
    // The change is counted by the reader (MI_5MINS_INDEX: the last row less
    // the previous close), not published: a published one is taken before it.
    bool change_counted = false;
};

// One index through the day (MI_5MINS_INDEX): the values at each hh:mm:00.
struct IndexSnapshot {
    std::string hhmm;                      // "0900" .. "1330"
    std::map<std::string, double> values;  // index name -> value
};

// Market totals and breadth of the day. TPEx's summary counts NT$ millions
// and thousands of shares: its reader converts them to NT$ and shares.
struct MarketTotals {
    Figure amount, shares, trades;                               // all securities: NT$, shares, trades
    Figure up, up_limit, down, down_limit, unchanged, untraded;  // shares only (股票 column)
};

// Market margin totals (MI_MARGN tables[0], TPEx margin summary).
struct MarginTotals {
    Figure ts_buy_lots, ts_sale_lots, ts_repay_lots, ts_last_lots, ts_today_lots;
    Figure ch_sell_lots, ch_buy_lots, ch_repay_lots, ch_last_lots, ch_today_lots;
    Figure ts_buy_amt, ts_sale_amt, ts_repay_amt, ts_last_amt, ts_today_amt;  // NT$ thousands as published
};

// Institutional amounts of the day (BFI82U, TPEx insti/summary), NT$.
struct InstitutionalAmounts {
    Figure f_buy, f_sale, t_buy, t_sale, s_buy, s_sale;
};

// Everything read of one market on one date; a report that was not read (not
// published yet, before its first day, refused) leaves its part empty and
// its flag false, so that the writer leaves its columns as they are.
struct MarketDay {
    Market market = Market::listed;
    common::Date date;
    bool has_quotes = false, has_institutional = false, has_margin = false, has_day_trade = false,
         has_valuation = false, has_foreign = false, has_ex_rights = false, has_indices = false,
         has_index_snapshots = false, has_totals = false, has_margin_totals = false, has_institutional_amounts = false;
    std::vector<Quote> quotes;
    std::vector<Institutional> institutional;
    std::vector<Margin> margin;
    std::vector<DayTrade> day_trade;
    std::vector<Valuation> valuation;
    std::vector<ForeignHolding> foreign;
    std::vector<ExRight> ex_rights;
    std::vector<IndexDay> indices;
    std::vector<IndexSnapshot> index_snapshots;
    MarketTotals totals;
    MarginTotals margin_totals;
    InstitutionalAmounts institutional_amounts;
};

// Current-state lists (not per date): the industry of each share and the
// company basics, read once a run.
struct SecurityInfo {
    std::string code, name;
    Market market = Market::listed;
    std::string industry;      // 產業別 text ("半導體業")
    std::string listed_since;  // AD yyyymmdd where given
    bool share = false;        // an ordinary share or an ETF (not a warrant, bond, ...)
};

struct CompanyProfile {
    std::string code;
    Figure capital;  // 實收資本額, NT$
    std::string founded, listed, transfer_agent, chairman, president, spokesman, phone, website;
};

}  // namespace data::exchange
