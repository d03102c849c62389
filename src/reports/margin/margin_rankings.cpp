#include "reports/margin/margin_rankings.h"

#include "common/format.h"
#include "data/db/connection.h"
#include "reports/day/day_columns.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/report_run.h"

namespace reports {

namespace {

using namespace palette;

// What one change ranking sums per stock over its days: fixed texts, never
// user text. total() sums an empty column to 0; the ranking figure uses
// sum(), so a stock without any balance figures has none and stands in
// neither list.
struct ChangeSums {
    const char* bought;
    const char* sold;
    const char* figure;
    // List 2 takes the lowest figures above 0 (not the falls), and column 6
    // keeps the figure's decimals for the page to show as a percentage.
    bool usage;
};
constexpr ChangeSums kMarginChange{"total(a.ts_buy)", "total(a.ts_sale)", "sum(a.ts_today_qty) - sum(a.ts_last_qty)",
                                   false};
constexpr ChangeSums kShortChange{"total(a.ch_buy)", "total(a.ch_sale)", "sum(a.ch_today_qty) - sum(a.ch_last_qty)",
                                  false};
constexpr ChangeSums kMarginUsage{"total(a.ts_buy)", "total(a.ts_sale)", "sum(a.m_diff)", true};

// The first rep_top rows of local_temp in the order given (ties at the
// last place kept), each with the stock's row on `day`; the rows are read
// as code, stk_name, stk_c, stk_ud and t.num1 to t.num5. A stock without a
// row on that day is left out, and the later ranks close up.
db::Rows ranked_on_day(db::Connection& c, const std::string& where, const std::string& order, const std::string& day,
                       int top) {
    const std::string sql =
        "select t.key1 as code, s.stk_name, e.stk_c, e.stk_ud, t.num1, t.num2, t.num3, t.num4, t.num5 from "
        "(select *, rank() over (order by " +
        order + ") as rk from local_temp where " + where +
        ") t cross join alldata e on e.stk_no = t.key1 and e.stk_date = ? "
        "left join stkname s on s.stk_no = t.key1 where t.rk <= ? order by t.rk, t.key1";
    return c.query(sql, {day, top});
}

std::vector<ReportRow> change_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const ChangeSums& s) {
    refill_local_temp(
        c,
        std::string("insert into local_temp (key1, key2, num1, num2, num3, num4) select a.stk_no, '0', ") + s.bought +
            ", " + s.sold + ", " + s.figure +
            ", total(a.stk_diff) from alldata a left join stkname b on b.stk_no = a.stk_no "
            "where a.stk_date between ? and ? and (? = 0 or b.market = ?) group by a.stk_no",
        {q.date, q.date2, list.market, list.market});
    const bool first = list.list == 1;
    auto r =
        ranked_on_day(c, first || s.usage ? "num3 > 0" : "num3 < 0", first ? "num3 desc" : "num3 asc", q.date2, q.top);
    const Rgb side = first ? red : green;
    std::vector<ReportRow> rows;
    while (r.next()) {
        const double close = r.real("stk_c"), change = r.real("num4"), figure = r.real("num3");
        const double base = base_price(close, change);
        rows.push_back(
            {rank_cell(static_cast<int>(rows.size()) + 1), stock_cell(r.text("code"), r.text("stk_name")),
             close_cell(close, base, r.text("stk_ud")), change_cell(change, close, base),
             lots_cell(r.real("num1"), red), lots_cell(r.real("num2"), green),
             s.usage ? ReportCell{common::number_text(figure), side, white, true} : lots_cell(figure, side)});
    }
    return rows;
}

// A change ranking as the frame's computation of a list.
template <const ChangeSums& sums>
std::vector<ReportRow> change_list_of(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return change_list(c, q, list, sums);
}

// The stocks of the day with a margin balance, by short balance / margin
// balance, highest first. The percentage of the change is blank when the
// previous close is 0.
std::vector<ReportRow> ratio_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    refill_local_temp(c,
                      "insert into local_temp (key1, key2, num1, num2, num3, num4, num5) select a.stk_no, '0', "
                      "total(a.stk_qty), total(a.stk_diff), total(a.ts_today_qty), total(a.ch_today_qty), "
                      "total(a.ch_today_qty) / total(a.ts_today_qty) from alldata a "
                      "left join stkname b on b.stk_no = a.stk_no "
                      "where a.stk_date = ? and a.ts_today_qty > 0 and (? = 0 or b.market = ?) group by a.stk_no",
                      {q.date, list.market, list.market});
    auto r = ranked_on_day(c, "1", "num5 desc", q.date, q.top);
    std::vector<ReportRow> rows;
    while (r.next()) {
        const double close = r.real("stk_c"), change = r.real("num2");
        const double base = base_price(close, change);
        rows.push_back({rank_cell(static_cast<int>(rows.size()) + 1), stock_cell(r.text("code"), r.text("stk_name")),
                        close_cell(close, base, r.text("stk_ud")), change_cell(change, close, base),
                        percent_cell(base == 0 ? 0 : change / base * 100, close, base), count_cell(r.real("num1")),
                        count_cell(r.real("num3")), count_cell(r.real("num4")),
                        info_cell(common::format_number(r.real("num5") * 100, "##0.00") + "%")});
    }
    return rows;
}

constexpr const char* kWidestLots = "888888";
constexpr const char* kWidestChangeLots = "-88888";

// What every ranking here shares: the market filter, opening on 上市 with
// the ranking count given, which also bounds the rows shown.
ReportDef ranking_def(int number, std::string caption, ComputeList compute, int default_top) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.market_filter = true;
    d.list_names = market_filter_names();
    d.row_bound = RowBound::ranking_count;
    d.compute = compute;
    d.default_top = default_top;
    d.default_market = market_code::listed;
    return d;
}

ReportDef change_def(int number, std::string caption, std::string save_word, const char* bought, const char* sold,
                     ComputeList compute) {
    ReportDef d = ranking_def(number, std::move(caption), compute, 25);
    d.save_word = std::move(save_word);
    d.columns = {{"No.", 0.05},
                 {"", 0.2, ColumnAlign::left},
                 {"成交價", 0.15, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.15, ColumnAlign::right, kWidestChange},
                 {bought, 0.15, ColumnAlign::general, kWidestLots},
                 {sold, 0.15, ColumnAlign::general, kWidestLots},
                 {"增加張數", 0.15, ColumnAlign::general, kWidestChangeLots, "減少張數"}};
    d.params = ParamKind::range_count_market;
    d.page_message = "必須為數字!!";
    return d;
}

}  // namespace

const ReportDef kMarginChangeRanking =
    change_def(23, "融資增/減排行", "融資增減排行", "融資買進", "融資賣出", change_list_of<kMarginChange>);
const ReportDef kShortChangeRanking =
    change_def(24, "融券增/減排行", "融券增減排行", "融券回補", "融券賣出", change_list_of<kShortChange>);
const ReportDef kMarginUsageRanking = [] {
    ReportDef d = change_def(62, "融資使用率排行", "", "融資買進", "融資賣出", change_list_of<kMarginUsage>);
    d.columns[6] = {"使用率", 0.15, ColumnAlign::general, "888.88%"};
    d.columns[6].fill_percent = true;
    d.params = ParamKind::day_count_market;
    return d;
}();
const ReportDef kShortMarginRatioRanking = [] {
    ReportDef d = ranking_def(13, "券資比排行", ratio_list, 50);
    d.columns = {{"No.", 0.05},
                 {"", 0.18, ColumnAlign::left},
                 {"成交價", 0.10, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.10, ColumnAlign::general, kWidestChange},
                 {"漲跌幅", 0.10, ColumnAlign::general, "-88.88%"},
                 {"成交張數", 0.12, ColumnAlign::general, "8888888"},
                 {"融資張數", 0.12, ColumnAlign::general, kWidestLots},
                 {"融券張數", 0.12, ColumnAlign::general, kWidestLots},
                 {"券資比", 0.11, ColumnAlign::general, "888.88%"}};
    d.single_list = true;
    d.params = ParamKind::date_market_count;
    return d;
}();

void register_margin_rankings() {
    for (const ReportDef* def :
         {&kMarginChangeRanking, &kShortChangeRanking, &kMarginUsageRanking, &kShortMarginRatioRanking}) {
        register_report(*def);
        register_query_form(*def, def->caption);
    }
}

}  // namespace reports
