#include "reports/rank/ranking.h"

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

using namespace palette;

// The figures by which a ranking orders: fixed column names, never user text.
const char* day_column(RankBy by) { return by == RankBy::lots ? "stk_qty" : "stk_amt"; }
const char* range_column(RankBy by) { return by == RankBy::lots ? "num1" : "num3"; }

RankedStock day_stock(const db::Rows& r) {
    return {r.text("stk_no"), r.text("stk_name"), r.real("stk_c"),   r.real("stk_diff"), r.real("stk_h"),
            r.real("stk_l"),  r.real("stk_qty"),  r.real("stk_amt"), r.text("stk_ud")};
}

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
    while (r.next()) rows.push_back(ranking_row(++rank, day_stock(r), false));
    return rows;
}

std::vector<ReportRow> range_list(db::Connection& c, const RepQuery& q, int market, RankBy by) {
    {
        db::Transaction t(c);
        c.exec("delete from temp");
        c.exec(
            "insert into temp (key1, key2, num1, num2, num3, num4, num5) "
            "select a.stk_no, '0', sum(a.stk_qty), sum(a.stk_diff), sum(a.stk_amt), max(a.stk_h), min(a.stk_l) "
            "from alldata a left join stkname b on b.stk_no = a.stk_no "
            "where a.stk_date between ? and ? and (? = 0 or b.market = ?) "
            "group by a.stk_no order by a.stk_no",
            {q.date, q.date2, market, market});
        t.commit();
    }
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

Rgb trend_color(double v, double base) { return v > base ? red : v < base ? green : black; }

}  // namespace

std::vector<ReportRow> ranking_list(db::Connection& comb, const RepQuery& q, const ListSpec& list, RankBy by) {
    return q.range ? range_list(comb, q, list.market, by) : day_list(comb, q, list.market, by);
}

ReportRow ranking_row(int rank, const RankedStock& s, bool range) {
    const double close = common::single(s.close);
    const double base = common::single(close - s.change);
    const double high = common::single(s.high);
    const double low = common::single(s.low);
    const bool up = close > base, down = close < base;
    const bool limit_up = s.ud == "4", limit_down = s.ud == "5";
    const Rgb move = up ? red : down ? green : black;

    ReportRow row(9);
    row[0] = {std::to_string(rank), blue_grey, white};
    row[1] = {common::trim(s.code + " " + s.name), blue_grey, white};

    row[2] = close_cell(close, base, s.ud);
    row[3] = change_cell(s.change, close, base);

    // A previous close of 0 (a first day without a reference) has no percentage.
    row[4] = {base == 0 ? "" : common::format_number(s.change / base * 100, "##0.00") + "%", move, white};

    if (range) {
        row[5] = {common::format_number(high, "###0.00"), trend_color(high, base), white};
        row[6] = {common::format_number(low, "###0.00"), trend_color(low, base), white};
    } else {
        Rgb hf = black, hb = white;
        if (high > base && !limit_up) hf = red;
        else if (high > base) hf = white, hb = red;
        else if (high < base && !limit_down) hf = green;
        else if (high == close && limit_down) hf = white, hb = deep_green;
        row[5] = {common::format_number(high, "###0.00"), hf, hb};

        Rgb lf = black, lb = white;
        if (low > base && !limit_up) lf = red;
        else if (low == close && limit_up) lf = white, lb = red;
        else if (low < base && !limit_down) lf = green;
        else if (low < base && limit_down) lf = white, lb = deep_green;
        row[6] = {common::format_number(low, "###0.00"), lf, lb};
    }
    row[7] = {common::number_text(s.lots), blue_grey, white, true};
    row[8] = {common::format_number(s.value / 100000000.0, "###0.000"), blue_grey, white};
    return row;
}

std::vector<ReportColumn> ranking_columns() {
    return {{"No.", 0.05},       {"", 0.18, ColumnAlign::left},
            {"成交價", 0.10},    {"漲跌", 0.10},
            {"漲跌幅", 0.10},    {"最高", 0.10},
            {"最低", 0.10},      {"成交張數", 0.12},
            {"成交值(億)", 0.15}};
}

const std::array<std::array<std::string, 2>, 4>& market_list_names() {
    static const std::array<std::array<std::string, 2>, 4> names{
        {{"上市股票", "上櫃股票"}, {"上市股票", "上市股票"}, {"上櫃股票", "上櫃股票"}, {"股　　票", "股　　票"}}};
    return names;
}

}  // namespace reports
