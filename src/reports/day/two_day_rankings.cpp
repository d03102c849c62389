#include "reports/day/two_day_rankings.h"

#include "common/format.h"
#include "data/db/connection.h"
#include "reports/day/day_columns.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/report_run.h"

namespace reports {

namespace {

using namespace palette;

// ---- swing between two days

std::vector<ReportRow> swing_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    // Both closes are needed: a stock missing on either day has no change.
    refill_temp(c,
                "insert into temp (key1, key2, num1, num2, num3, num4) "
                "select s.stk_no, '0', e.stk_c - s.stk_c, s.stk_c, e.stk_c, (e.stk_c - s.stk_c) / s.stk_c * 100 "
                "from alldata s cross join alldata e on e.stk_no = s.stk_no and e.stk_date = ? "
                "left join stkname b on b.stk_no = s.stk_no "
                "where s.stk_date = ? and s.stk_no > '1000' and s.stk_c > 0 and e.stk_c > 0 "
                "and (? = 0 or b.market = ?)",
                {q.date2, q.date, list.market, list.market});
    const bool rises = list.list == 1;
    // A stock without a name row takes no rank; rank() keeps the ties at the last place.
    auto r = c.query(std::string("select t.key1, b.stk_name, t.num1, t.num2, t.num3, t.num4 from (select *, rank() "
                                 "over (order by num4 ") +
                         (rises ? "desc" : "asc") + ") as rk from temp where num1 " + (rises ? "> 0" : "< 0") +
                         ") t join stkname b on b.stk_no = t.key1 where t.rk <= ? order by t.rk, t.key1",
                     {q.top});
    std::vector<ReportRow> rows;
    int n = 0;
    while (r.next()) {
        const double change = r.real("num1");
        rows.push_back({rank_cell(++n),
                        stock_cell(r.text("key1"), r.text("stk_name")),
                        info_cell(common::format_number(r.real("num2"), "###0.00")),
                        info_cell(common::format_number(r.real("num3"), "###0.00")),
                        {(rises ? "△" : "▽") + common::format_number(rises ? change : -change, "###0.00"), red, white},
                        {common::format_number(r.real("num4"), "##0.00") + "%", red, white}});
    }
    return rows;
}

// ---- day-trading ratio

std::vector<ReportRow> day_trade_list(db::Connection& c, const RepQuery& q, const ListSpec&) {
    refill_temp(c,
                "insert into temp (key1, key2, num1, num2, num3, num4, num5, num6) "
                "select a.stk_no, '0', sum(a.stk_qty), sum(a.stk_diff), total(a.ts_ch_baln) / sum(a.stk_qty), "
                "max(a.stk_h), min(a.stk_l), total(a.ts_ch_baln) "
                "from alldata a join stkname b on b.stk_no = a.stk_no "
                "where a.stk_date between ? and ? and a.stk_qty > 0 and b.market = ? "
                "group by a.stk_no order by a.stk_no",
                {q.date, q.date2, market_code::listed});
    auto r = c.query(
        "select t.key1, b.stk_name, e.stk_c, e.stk_ud, t.num1, t.num2, t.num3, t.num4, t.num5, t.num6 "
        "from (select *, rank() over (order by num3 desc) as rk from temp) t "
        "cross join alldata e on e.stk_no = t.key1 and e.stk_date = ? "
        "left join stkname b on b.stk_no = t.key1 where t.rk <= ? order by t.rk, t.key1",
        {q.date2, q.top});
    std::vector<ReportRow> rows;
    int n = 0;
    while (r.next()) {
        const double close = r.real("stk_c"), change = r.real("num2");
        const double base = base_price(close, change);
        rows.push_back({rank_cell(++n), stock_cell(r.text("key1"), r.text("stk_name")),
                        close_cell(close, base, r.text("stk_ud")), change_cell(change, close, base),
                        price_cell(r.real("num4"), base), price_cell(r.real("num5"), base), count_cell(r.real("num1")),
                        count_cell(r.real("num6")),
                        info_cell(common::format_number(r.real("num3") * 100, "##0.00") + "%")});
    }
    return rows;
}

}  // namespace

const ReportDef kSwingRanking{
    .number = 53,
    .form = "F_rep_53",
    .caption = "波段漲/跌幅排行",
    .columns = {{"No.", 0.05},
                {"", 0.22, ColumnAlign::left},
                {"起算日價格", 0.2, ColumnAlign::general, kWidestPrice},
                {"最後成交價", 0.2, ColumnAlign::general, kWidestPrice},
                {"漲跌", 0.15, ColumnAlign::right, kWidestChange},
                {"漲幅", 0.18, ColumnAlign::general, "", "跌幅"}},
    .market_filter = true,
    .list_names = market_filter_names(),
    .query_form = "F_rep53_query",
    .params = ParamKind::swing,
    .row_bound = RowBound::ranking_count,
    .compute = swing_list,
    .default_market = market_code::listed,
    .start_days_back = 2,
    .save_word = "波段漲跌幅排行",
};

const ReportDef kDayTradeRanking{
    .number = 12,
    .form = "F_rep_12",
    .caption = "上市股票當沖比排行",
    .columns = {{"No.", 0.05},
                {"上市股票", 0.18, ColumnAlign::left},
                {"成交價", 0.10, ColumnAlign::general, kWidestPrice},
                {"漲跌", 0.10, ColumnAlign::general, kWidestChange},
                {"最高", 0.10, ColumnAlign::general, kWidestPrice},
                {"最低", 0.10, ColumnAlign::general, kWidestPrice},
                {"成交張數", 0.13},
                {"當沖張數", 0.12},
                {"當沖比", 0.12}},
    .single_list = true,
    .query_form = "F_rep12_query",
    .params = ParamKind::range_count,
    .row_bound = RowBound::ranking_count,
    .compute = day_trade_list,
    .default_top = 50,
    .save_word = "當沖比排行",
};

}  // namespace reports
