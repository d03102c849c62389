#include "reports/day/move_rankings.h"

#include "common/format.h"
#include "data/db/connection.h"
#include "reports/day/day_columns.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/report_run.h"
#include "reports/rank/ranking.h"

namespace reports {

namespace {

// ---- rises and falls

std::vector<ReportRow> rise_fall_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    // A null limit code is no candidate either: "<>" is not true for it.
    refill_temp(c,
                "insert into temp (key1, key2, num1) "
                "select a.stk_no, '0', a.stk_diff / (a.stk_c - a.stk_diff) "
                "from alldata a left join stkname b on b.stk_no = a.stk_no "
                "where a.stk_date = ? and a.stk_qty > 0 and a.stk_ud <> '4' and a.stk_ud <> '5' "
                "and a.stk_c <> a.stk_diff and (? = 0 or b.market = ?)",
                {q.date, list.market, list.market});
    const bool rises = list.list == 1;
    // rank() keeps the stocks tied with the last place.
    const std::string sql = std::string("select ") + kDayRowColumns +
                            ", t.num1 from (select key1, num1, rank() over (order by num1 " + (rises ? "desc" : "asc") +
                            ") as rk from temp where num1 " + (rises ? "> 0" : "< 0") +
                            ") t cross join alldata a on a.stk_no = t.key1 and a.stk_date = ? "
                            "left join stkname b on b.stk_no = t.key1 where t.rk <= ? order by t.rk, t.key1";
    auto r = c.query(sql, {q.date, q.top});
    std::vector<ReportRow> rows;
    int n = 0;
    while (r.next()) {
        const RankedStock s = ranked_stock(r);
        const double base = base_price(s.close, s.change);
        rows.push_back({rank_cell(++n), stock_cell(s.code, s.name), price_cell(s.close, base),
                        change_cell(s.change, s.close, base), percent_cell(r.real("num1") * 100, s.close, base),
                        high_cell_touched_limit(s.high, base, s.ud), low_cell_touched_limit(s.low, base, s.ud),
                        count_cell(s.lots)});
    }
    return rows;
}

// ---- ranges

std::vector<ReportRow> range_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    refill_temp(c,
                "insert into temp (key1, key2, num1) "
                "select stk_no, '0', (stk_h - stk_l) / (stk_c - stk_diff) from alldata "
                "where stk_date = ? and stk_qty > 0 and stk_no > '1100' and stk_c <> stk_diff",
                {q.date});
    const int market = list.list == 1 ? market_code::listed : market_code::otc;
    auto r = c.query(std::string("select ") + kDayRowColumns +
                         ", t.num1 from temp t cross join alldata a on a.stk_no = t.key1 and a.stk_date = ? "
                         "join stkname b on b.stk_no = t.key1 and b.market = ? "
                         "order by t.num1 desc, t.key1 limit ?",
                     {q.date, market, q.top});
    std::vector<ReportRow> rows;
    int n = 0;
    while (r.next()) {
        const RankedStock s = ranked_stock(r);
        const double base = base_price(s.close, s.change);
        rows.push_back({rank_cell(++n), stock_cell(s.code, s.name), close_cell(s.close, base, s.ud),
                        change_cell(s.change, s.close, base), percent_cell(s.change / base * 100, s.close, base),
                        high_cell_touched_limit(s.high, base, s.ud), low_cell_touched_limit(s.low, base, s.ud),
                        count_cell(s.lots), info_cell(common::format_number(r.real("num1") * 100, "##0.00") + "%")});
    }
    return rows;
}

}  // namespace

const ReportDef kRiseFallRanking{
    .number = 48,
    .form = "F_rep_48",
    .caption = "漲/趺幅排行",
    .columns = {{"No.", 0.07},
                {"", 0.21, ColumnAlign::left},
                {"成交價", 0.12, ColumnAlign::general, kWidestPrice},
                {"漲跌", 0.12, ColumnAlign::general, kWidestChange},
                {"漲幅", 0.12, ColumnAlign::general, "", "跌幅"},
                {"最高", 0.12, ColumnAlign::general, kWidestPrice},
                {"最低", 0.12, ColumnAlign::general, kWidestPrice},
                {"成交張數", 0.12}},
    .market_filter = true,
    .list_names = market_filter_names(),
    .query_form = "F_rep48_query",
    .params = ParamKind::date_count_market,
    .row_bound = RowBound::ranking_count,
    .compute = rise_fall_list,
    .default_market = market_code::listed,
    .save_word = "漲趺幅排行",
};

const ReportDef kRangeRanking{
    .number = 49,
    .form = "F_rep_49",
    .caption = "震幅排行",
    .columns = {{"No.", 0.06},
                {"", 0.2, ColumnAlign::left},
                {"成交價", 0.1, ColumnAlign::general, kWidestPrice},
                {"漲跌", 0.1, ColumnAlign::general, kWidestChange},
                {"漲跌幅", 0.1, ColumnAlign::general, "", "跌跌幅"},
                {"最高", 0.1, ColumnAlign::general, kWidestPrice},
                {"最低", 0.1, ColumnAlign::general, kWidestPrice},
                {"成交張數", 0.13},
                {"震幅", 0.11}},
    .list_names = {{{"上市股票", "上櫃股票"}}},
    .query_form = "F_rep49_query",
    .params = ParamKind::date_count,
    .row_bound = RowBound::ranking_count,
    .compute = range_list,
};

}  // namespace reports
