#pragma once
// Loading one stock into the chart's bar tables (no windows here): the day
// series, the weekly and monthly series with their chip series, all built in
// one pass over the stock's day table in user.fan, the price levels and the
// fundamentals captions from comb.fan, and in online mode today's bar written
// into the day table first.
//
// The chart window's load (StockLoadRequest::chips_later) reads only the
// price columns in the day and other short periods; the week and month chip
// tables, which only the chip pane of a week or month chart shows, are read
// by read_period_chips() when that pane first asks (the same cells a whole
// load gives).
//
// Everything is built into a StockLoad; the chart state changes only when
// the whole load succeeded (apply_stock_load), so a failed load leaves the
// chart showing what it showed before.
//
// A history longer than the tables (10,000 days, 3,000 weeks, 500 months,
// 300 price levels) keeps its newest bars; the weeks and months are built
// over the whole history first, so the oldest kept bar is complete and its
// change is taken from the bar before it. StockLoad::load_notice then says
// so.

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chart/chart_state.h"

namespace db {
class Connection;
}

namespace chart {

// A stock that cannot be loaded; what() is the message for the user.
class StockLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StockLoadRequest {
    std::string cur_stk;  // code, two blanks, name
    int period_mode = 0;  // today's bar is written in day, week and month periods only
    bool online = false;  // online_on = -1
    std::array<float, 8> today_bar{};
    // In the day and minute periods the week and month chip tables are left
    // empty for read_period_chips() (a week or month chart reads them at once).
    bool chips_later = false;
};

// One row of a stock's day table as the loader reads it.
struct DayRow {
    std::string_view stk_date;  // date_key (valid during SeriesBuilder::add())
    double stk_o = 0, stk_h = 0, stk_l = 0, stk_c = 0, stk_diff = 0, stk_qty = 0;
    bool ex_rights = false;         // stk_mark = "X"
    std::optional<double> stk_num;  // no value counts as 1 trade
    double ts_ch_baln = 0;
    double f_diff = 0, t_diff = 0, s_diff = 0, m_diff = 0;
    double ts_today_qty = 0, ch_today_qty = 0, f_total = 0;
    double b_buy = 0, b_sale = 0, n_buy = 0, n_sale = 0, out_qty = 0, in_qty = 0;
};

// The document's tables the load builds (load_notice: empty, or what was
// left out), and what else it read.
struct StockLoad : StockTables {
    bool chips_read = true;  // false: the chip tables are left for read_period_chips()
    std::string code;        // the day table read
    std::string last_bar_date;

    // Captions of the window's labels.
    std::string stkno;                    // L_stkno: the first four characters of cur_stk
    std::string stkname;                  // L_stkname: up to ten characters from the sixth
    std::string stk_num;                  // L_stk_num: "個股股本: ..."
    std::string eps;                      // L_eps
    std::string f_rate;                   // L_f_rate
    std::string net_val;                  // L_net_val
    std::string ips;                      // L_ips
    std::optional<std::string> mon_incm;  // L_mon_incm; nothing: keep its caption

    // The weekly trend arrows' bars (trend/week_arrows.h) from the rows read.
    Series trend_week_bars{kTrendWeekRows, kTrendWeekCols};
    int trend_week_count = 0;
};

// Which columns of the day rows a SeriesBuilder takes and which tables it
// fills: all of them; the prices (the day, week and month series); the chips
// (the week and month chip series).
enum class DayColumns { all, prices, chips };

// The one-pass builder of the day, week and month series from the rows of a
// day table in date order. Rows are fed with add(); finish() closes the last
// week and month and fills the tables of `out` that its columns give.
class SeriesBuilder {
public:
    explicit SeriesBuilder(DayColumns columns = DayColumns::all);
    ~SeriesBuilder();
    SeriesBuilder(const SeriesBuilder&) = delete;
    SeriesBuilder& operator=(const SeriesBuilder&) = delete;

    // Throws StockLoadError for a row whose date is not a valid key.
    void add(const DayRow& row);
    // Throws StockLoadError when no row was added.
    void finish(StockLoad& out);
    // Drops the rows added so far.
    void clear();
    // Notes a cell of a row that was read as no data (an empty chip cell or
    // day-trade volume, which reads 0): the first one is named by the
    // load's empty_cell_notice.
    void note_empty_cell(std::string_view stk_date, std::string_view column);
    DayColumns columns() const;
    // The date number of the last row added (0 before the first).
    int last_day() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The code of a stock text: its first four characters, blanks removed.
std::string code_of_stock(std::string_view cur_stk);
// A code the loader accepts in form: three or four ASCII letters or digits.
bool is_stock_code(std::string_view code);

// The whole load from the data folder's databases. Throws StockLoadError.
StockLoad load_stock(const StockLoadRequest& request);

// The day rows of `code` from `from_key` on (all of them when it is empty)
// up to `to_key` (no end when it is empty), oldest first, into the builder,
// with the columns the builder takes; a cell that must be a number and is
// empty throws StockLoadError.
void read_day_rows(db::Connection& user, const std::string& code, SeriesBuilder& builder,
                   const std::string& from_key = {}, const std::string& to_key = {});

// Makes a complete load the chart's: its StockTables are swapped in whole,
// last_bar_date set, and the restoration values rev_gap,
// rev_hold and rev_applied cleared. A load without its chip tables leaves
// them to read_period_chips().
void apply_stock_load(ChartState& state, StockLoad& load);

// Fills the week and month chip tables of the load last applied to `state`
// when that load left them out; does nothing otherwise (they are read, or
// the state no longer shows that load). The cells are those a whole load
// gives. Throws StockLoadError (the tables then stay empty; the rows are
// read once, so a failing read is not tried at every redraw).
void read_period_chips(ChartState& state);
// Whether read_period_chips() would read them.
bool period_chips_left(const ChartState& state);

}  // namespace chart
