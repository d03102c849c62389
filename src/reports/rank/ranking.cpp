#include "reports/rank/ranking.h"

#include "data/db/connection.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/report_run.h"

namespace reports {

namespace {

// The figures by which a ranking orders: fixed column names, never user text.
const char* day_column(RankBy by) { return by == RankBy::lots ? "stk_qty" : "stk_amt"; }
const char* range_column(RankBy by) { return by == RankBy::lots ? "num1" : "num3"; }

std::vector<ReportRow> day_list(db::Connection& c, const RepQuery& q, int market, RankBy by) {
    // rank() gives tied stocks one rank, so "rk <= count" keeps the ties at
    // the boundary as the ranking count asks.
    const std::string col = day_column(by);
    const std::string sql =
        "select * from (select a.stk_no, b.stk_name, a.stk_c, a.stk_diff, a.stk_h, a.stk_l, a.stk_qty, a.stk_amt, "
        "a.stk_ud, rank() over (order by a." +
        col +
        " desc) as rk "
        "from alldata a left join stkname b on b.stk_no = a.stk_no "
        "where a.stk_date = ? and (? = 0 or b.market = ?)) where rk <= ? order by rk, stk_no";
    auto r = c.query(sql, {q.date, market, market, q.top});
    std::vector<ReportRow> rows;
    int rank = 0;
    while (r.next()) rows.push_back(ranking_row(++rank, ranked_stock(r), false));
    return rows;
}

std::vector<ReportRow> range_list(db::Connection& c, const RepQuery& q, int market, RankBy by) {
    refill_temp(c,
                "insert into temp (key1, key2, num1, num2, num3, num4, num5) "
                "select a.stk_no, '0', sum(a.stk_qty), sum(a.stk_diff), sum(a.stk_amt), max(a.stk_h), min(a.stk_l) "
                "from alldata a left join stkname b on b.stk_no = a.stk_no "
                "where a.stk_date between ? and ? and (? = 0 or b.market = ?) "
                "group by a.stk_no order by a.stk_no",
                {q.date, q.date2, market, market});
    const std::string col = range_column(by);
    const std::string sql =
        "select t.key1, s.stk_name, e.stk_c, e.stk_ud, t.num1, t.num2, t.num3, t.num4, t.num5 "
        "from (select key1, num1, num2, num3, num4, num5, rank() over (order by " +
        col +
        " desc) as rk from temp) t "
        // The ranked rows lead and each looks up its end day by key.
        "cross join alldata e on e.stk_no = t.key1 and e.stk_date = ? "
        "left join stkname s on s.stk_no = t.key1 "
        "where t.rk <= ? order by t.rk, t.key1";
    auto r = c.query(sql, {q.date2, q.top});
    std::vector<ReportRow> rows;
    int rank = 0;
    while (r.next()) {
        const RankedStock s{r.text("key1"), r.text("stk_name"), r.real("stk_c"), r.real("num2"),  r.real("num4"),
                            r.real("num5"), r.real("num1"),     r.real("num3"),  r.text("stk_ud")};
        rows.push_back(ranking_row(++rank, s, true));
    }
    return rows;
}

}  // namespace

RankedStock ranked_stock(const db::Rows& r) {
    return {r.text("stk_no"), r.text("stk_name"), r.real("stk_c"),   r.real("stk_diff"), r.real("stk_h"),
            r.real("stk_l"),  r.real("stk_qty"),  r.real("stk_amt"), r.text("stk_ud")};
}

std::vector<ReportRow> ranking_list(db::Connection& comb, const RepQuery& q, const ListSpec& list, RankBy by) {
    return q.range ? range_list(comb, q, list.market, by) : day_list(comb, q, list.market, by);
}

ReportRow ranking_row(int rank, const RankedStock& s, bool range) {
    const double base = base_price(s.close, s.change);
    ReportRow row(9);
    row[0] = rank_cell(rank);
    row[1] = stock_cell(s.code, s.name);
    row[2] = close_cell(s.close, base, s.ud);
    row[3] = change_cell(s.change, s.close, base);
    row[4] = percent_cell(s.change / base * 100, s.close, base);
    if (range) {
        row[5] = price_cell(s.high, base);
        row[6] = price_cell(s.low, base);
    } else {
        row[5] = high_cell_closed_limit(s.high, s.close, base, s.ud);
        row[6] = low_cell_closed_limit(s.low, s.close, base, s.ud);
    }
    row[7] = count_cell(s.lots);
    row[8] = value_cell(s.value);
    return row;
}

std::vector<ReportColumn> ranking_columns() {
    return {{"No.", 0.05},
            {"", 0.18, ColumnAlign::left},
            {"成交價", 0.10, ColumnAlign::general, kWidestPrice},
            {"漲跌", 0.10, ColumnAlign::general, kWidestChange},
            {"漲跌幅", 0.10},
            {"最高", 0.10, ColumnAlign::general, kWidestPrice},
            {"最低", 0.10, ColumnAlign::general, kWidestPrice},
            {"成交張數", 0.12},
            {"成交值(億)", 0.15}};
}

const std::array<std::array<std::string, 2>, 4>& market_list_names() {
    static const std::array<std::array<std::string, 2>, 4> names{
        {{"上市股票", "上櫃股票"}, {"上市股票", "上市股票"}, {"上櫃股票", "上櫃股票"}, {"股　　票", "股　　票"}}};
    return names;
}

}  // namespace reports
