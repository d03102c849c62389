#include "reports/fundamental/fundamental_lists.h"

#include <cmath>
#include <cstdlib>

#include "common/format.h"
#include "data/db/connection.h"
#include "reports/day/day_columns.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

using namespace palette;

// ---- P/E ranking

std::vector<ReportRow> pe_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    // The code orders stocks of equal ratio, so the same query always gives
    // the same list.
    auto r = c.query(
        "select a.stk_no, b.stk_name, a.stk_c, a.stk_diff, a.stk_h, a.stk_l, a.stk_qty, a.stk_ud, a.stk_brate "
        "from alldata a left join stkname b on b.stk_no = a.stk_no "
        "where a.stk_date = ? and a.stk_brate > 0 and a.stk_c > 0 and (? = 0 or b.market = ?) "
        "order by a.stk_brate desc, a.stk_no limit ?",
        {q.date, list.market, list.market, q.top});
    std::vector<ReportRow> rows;
    while (r.next()) {
        const double close = r.real("stk_c"), change = r.real("stk_diff");
        const std::string ud = r.text("stk_ud");
        const double base = base_price(close, change);
        rows.push_back({rank_cell(static_cast<int>(rows.size()) + 1), stock_cell(r.text("stk_no"), r.text("stk_name")),
                        close_cell(close, base, ud), change_cell(change, close, base),
                        // No previous close: the percentage stays blank.
                        percent_cell(base == 0 ? 0 : change / base * 100, close, base),
                        high_cell_closed_limit(r.real("stk_h"), close, base, ud),
                        low_cell_closed_limit(r.real("stk_l"), close, base, ud), count_cell(r.real("stk_qty")),
                        info_cell(r.text("stk_brate"))});
    }
    return rows;
}

// ---- revenue new highs and lows

// List 1 the ranks 1 to 3 of the highest revenues, list 2 those of the
// lowest (-1 first), each rank in code order.
std::vector<ReportRow> revenue_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    const bool highs = list.list == 1;
    auto r = c.query(std::string("select w.stk_no, w.mon_self_arg, s.stk_name, a.stk_c, a.stk_diff, a.stk_qty, "
                                 "a.stk_ud from wisescan w "
                                 "left join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                                 "left join stkname s on s.stk_no = w.stk_no where w.stk_date = ? and ") +
                         (highs ? "w.mon_self_arg between 1 and 3 order by w.mon_self_arg, w.stk_no"
                                : "w.mon_self_arg between -3 and -1 order by w.mon_self_arg desc, w.stk_no"),
                     {q.date});
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = quote_cells(static_cast<int>(rows.size()) + 1, r.text("stk_no"), r.text("stk_name"),
                                    r.number(r.column("stk_c")), r.number(r.column("stk_diff")), r.text("stk_ud"));
        row.push_back(lots_or_blank(r.number(r.column("stk_qty")), blue_grey));
        const long rank = std::lround(std::abs(r.real("mon_self_arg")));
        row.push_back({"　創第" + std::to_string(rank) + (highs ? "高" : "低"), highs ? red : green, white});
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- price below net value

// Listed stocks in list 1, OTC stocks in list 2; the net value as stored.
std::vector<ReportRow> net_value_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    auto r = c.query(
        "select w.stk_no, w.stk_val, s.stk_name, a.stk_c, a.stk_diff, a.stk_qty, a.stk_ud from wisescan w "
        "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
        "join stkname s on s.stk_no = w.stk_no "
        "where w.stk_date = ? and a.stk_c < w.stk_val and s.market = ? order by w.stk_no",
        {q.date, list.list == 1 ? market_code::listed : market_code::otc});
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = quote_cells(static_cast<int>(rows.size()) + 1, r.text("stk_no"), r.text("stk_name"),
                                    r.number(r.column("stk_c")), r.number(r.column("stk_diff")), r.text("stk_ud"));
        row.push_back(lots_or_blank(r.number(r.column("stk_qty")), blue_grey));
        row.push_back({r.text("stk_val"), red, white});
        rows.push_back(std::move(row));
    }
    return rows;
}

// The columns of the two one-day lists: number, stock, close, change,
// volume and the list's own figure.
std::vector<ReportColumn> day_list_columns(std::string stock_header, ReportColumn last) {
    return {{"No.", 0.07},
            {std::move(stock_header), 0.23, ColumnAlign::left},
            {"成交價", 0.17, ColumnAlign::general, kWidestPrice},
            {"漲跌", 0.17, ColumnAlign::right, kWidestChange},
            {"成交量", 0.18, ColumnAlign::general, "8888888"},
            std::move(last)};
}

ReportDef day_list_def(int number, std::string caption, std::vector<ReportColumn> columns, ComputeList compute) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.columns = std::move(columns);
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute;
    d.page_message = "必須為數字!!";
    return d;
}

}  // namespace

const ReportDef kPeRanking = [] {
    ReportDef d = numbered_report(15);
    d.caption = "本益比排行";
    d.columns = {{"No.", 0.05},
                 {"", 0.18, ColumnAlign::left},
                 {"成交價", 0.10, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.10, ColumnAlign::general, kWidestChange},
                 {"漲跌幅", 0.10, ColumnAlign::general, "-88.88%"},
                 {"最高", 0.10, ColumnAlign::general, kWidestPrice},
                 {"最低", 0.10, ColumnAlign::general, kWidestPrice},
                 {"成交張數", 0.14, ColumnAlign::general, "8888888"},
                 {"本益比", 0.13, ColumnAlign::general, "8888.88"}};
    d.market_filter = true;
    d.single_list = true;
    d.list_names = market_filter_names();
    d.params = ParamKind::date_count_market;
    // The rows found, never more than the ranking count: an empty day has
    // no page.
    d.row_bound = RowBound::data_rows;
    d.compute = pe_list;
    d.default_top = 50;
    d.max_top = 2 * kRepSelEntries;
    d.default_market = market_code::listed;
    return d;
}();

const ReportDef kRevenueHighLowList = [] {
    ReportDef d = day_list_def(58, "營收創新高/低個股", day_list_columns("股　　票", {"營收狀況", 0.18}), revenue_list);
    d.form = "F_income_hl";
    d.save_word = "營收創新高低個股";
    return d;
}();

const ReportDef kNetValueList = [] {
    ReportDef d =
        day_list_def(59, "股價低於淨值個股", day_list_columns("", {"每股淨值", 0.18, ColumnAlign::general, "8888.88"}),
                     net_value_list);
    d.list_names[0] = {"上市股票", "上櫃股票"};
    return d;
}();

void register_fundamental_lists() {
    register_report(kPeRanking);
    // The dialog is named for what the ranking is by.
    register_query_form(kPeRanking, kPeRanking.caption);
    for (const ReportDef* def : {&kRevenueHighLowList, &kNetValueList}) {
        register_report(*def);
        register_date_query(def->number, def->caption);
    }
}

}  // namespace reports
