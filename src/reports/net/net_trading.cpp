#include "reports/net/net_trading.h"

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

// The alldata columns of one institutional group, and their sums over a
// range: fixed texts, never user text. total() sums an empty column to 0, so
// a stock keeps its place when one institution has no figures in the range.
struct Group {
    const char* buy;
    const char* sale;
    const char* net;
    const char* buy_sum;
    const char* sale_sum;
    const char* net_sum;
    bool holding;  // the foreign holding and its ratio follow the net
};
constexpr Group kForeign{"f_buy", "f_sale", "f_diff", "total(a.f_buy)", "total(a.f_sale)", "total(a.f_diff)", true};
constexpr Group kTrust{"t_buy", "t_sale", "t_diff", "total(a.t_buy)", "total(a.t_sale)", "total(a.t_diff)", false};
constexpr Group kDealer{"s_buy", "s_sale", "s_diff", "total(a.s_buy)", "total(a.s_sale)", "total(a.s_diff)", false};
// The three institutions together (ranked over a range only).
constexpr Group kAll{"",
                     "",
                     "",
                     "total(a.f_buy) + total(a.t_buy) + total(a.s_buy)",
                     "total(a.f_sale) + total(a.t_sale) + total(a.s_sale)",
                     "total(a.f_diff) + total(a.t_diff) + total(a.s_diff)",
                     false};

// One ranked stock: its figures of the day (or sums over a range) and its
// close, change and limit code on the last day.
struct NetStock {
    std::string code, name;
    double close = 0, change = 0;
    std::string ud;
    double buy = 0, sale = 0, net = 0;
    double holding = 0, ratio = 0;
};

ReportRow net_row(int rank, const NetStock& s, bool buyers, bool holding) {
    const double base = base_price(s.close, s.change);
    ReportRow row{rank_cell(rank),
                  stock_cell(s.code, s.name),
                  close_cell(s.close, base, s.ud),
                  change_cell(s.change, s.close, base),
                  lots_cell(s.buy, red),
                  lots_cell(s.sale, green),
                  lots_cell(s.net, buyers ? red : green)};
    if (holding) {
        row.push_back(info_cell(common::format_number(s.holding, "#######0")));
        row.push_back(info_cell(common::format_number(s.ratio, "##0.00") + "%"));
    }
    return row;
}

// The rows of a ranking query whose columns are named code, stk_name,
// stk_c, change, stk_ud, buy, sale, net, f_total and f_rate, ranked 1, 2, ...
std::vector<ReportRow> net_rows(db::Rows& r, bool buyers, bool holding) {
    std::vector<ReportRow> rows;
    int rank = 0;
    while (r.next()) {
        const NetStock s{r.text("code"), r.text("stk_name"), r.real("stk_c"), r.real("change"),  r.text("stk_ud"),
                         r.real("buy"),  r.real("sale"),     r.real("net"),   r.real("f_total"), r.real("f_rate")};
        rows.push_back(net_row(++rank, s, buyers, holding));
    }
    return rows;
}

std::vector<ReportRow> day_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Group& g) {
    const bool buyers = list.list == 1;
    // rank() gives tied stocks one rank, so "rk <= count" keeps the ties at the last place.
    const std::string sql =
        std::string(
            "select * from (select a.stk_no as code, b.stk_name, a.stk_c, a.stk_diff as change, a.stk_ud, "
            "a.f_total, a.f_rate, ") +
        "a." + g.buy + " as buy, a." + g.sale + " as sale, a." + g.net + " as net, rank() over (order by a." + g.net +
        (buyers ? " desc" : " asc") +
        ") as rk from alldata a left join stkname b on b.stk_no = a.stk_no "
        "where a.stk_date = ? and a." +
        g.net + (buyers ? " > 0" : " < 0") + " and (? = 0 or b.market = ?)) where rk <= ? order by rk, code";
    auto r = c.query(sql, {q.date, list.market, list.market, q.top});
    return net_rows(r, buyers, g.holding);
}

// Over a range: temp is emptied and refilled with one row per stock of the
// market (key1 code, key2 "0", num1 bought, num2 sold, num3 net, num4 the
// change over the range); the first rep_top by num3 are shown with the close,
// limit code and holding of the last day. A stock that has no row on the
// last day is left out and the ranks close up.
std::vector<ReportRow> range_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Group& g) {
    refill_temp(c,
                std::string("insert into temp (key1, key2, num1, num2, num3, num4) select a.stk_no, '0', ") +
                    g.buy_sum + ", " + g.sale_sum + ", " + g.net_sum +
                    ", total(a.stk_diff) from alldata a left join stkname b on b.stk_no = a.stk_no "
                    "where a.stk_date between ? and ? and (? = 0 or b.market = ?) group by a.stk_no",
                {q.date, q.date2, list.market, list.market});
    const bool buyers = list.list == 1;
    // The ranked rows lead and each looks up its last day by key.
    const std::string sql =
        std::string(
            "select t.key1 as code, s.stk_name, e.stk_c, t.num4 as change, e.stk_ud, t.num1 as buy, "
            "t.num2 as sale, t.num3 as net, e.f_total, e.f_rate from (select key1, num1, num2, num3, num4, rank() over "
            "(order by num3") +
        (buyers ? " desc" : " asc") + ") as rk from temp where num3" + (buyers ? " > 0" : " < 0") +
        ") t cross join alldata e on e.stk_no = t.key1 and e.stk_date = ? "
        "left join stkname s on s.stk_no = t.key1 where t.rk <= ? order by t.rk, t.key1";
    auto r = c.query(sql, {q.date2, q.top});
    return net_rows(r, buyers, g.holding);
}

std::vector<ReportRow> net_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Group& g) {
    return q.range ? range_list(c, q, list, g) : day_list(c, q, list, g);
}

std::vector<ReportRow> foreign_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return net_list(c, q, list, kForeign);
}
std::vector<ReportRow> trust_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return net_list(c, q, list, kTrust);
}
std::vector<ReportRow> dealer_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return net_list(c, q, list, kDealer);
}
// One day of the three together is the range of that day.
std::vector<ReportRow> all_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return range_list(c, q, list, kAll);
}

// ---- foreign holding ratio

// The stocks of the day whose foreign holding ratio is above 0, highest
// first, the first rep_top with the ties at the last place; one list over
// both grids. The net cell is red whatever its sign.
std::vector<ReportRow> holding_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    auto r = c.query(
        "select * from (select a.stk_no as code, b.stk_name, a.stk_c, a.stk_diff as change, a.stk_ud, a.f_buy as buy, "
        "a.f_sale as sale, a.f_diff as net, a.f_total, a.f_rate, rank() over (order by a.f_rate desc) as rk "
        "from alldata a left join stkname b on b.stk_no = a.stk_no "
        "where a.stk_date = ? and a.f_rate > 0 and (? = 0 or b.market = ?)) where rk <= ? order by rk, code",
        {q.date, list.market, list.market, q.top});
    return net_rows(r, true, true);
}

// The widest figures the lots columns must show whole.
constexpr const char* kWidestLots = "888888";
constexpr const char* kWidestNet = "-888888";

ReportDef net_def(int number, std::string caption, ComputeList compute, bool holding) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    if (holding) {
        d.columns = {{"No.", 0.05},
                     {"", 0.17, ColumnAlign::left},
                     {"成交價", 0.10, ColumnAlign::general, kWidestPrice},
                     {"漲跌", 0.10, ColumnAlign::right, kWidestChange},
                     {"買進", 0.11, ColumnAlign::general, kWidestLots},
                     {"賣出", 0.11, ColumnAlign::general, kWidestLots},
                     {"買超", 0.11, ColumnAlign::general, kWidestNet, "賣超"},
                     {"外資持股", 0.13, ColumnAlign::general, "88888888"},
                     {"持股比率", 0.12, ColumnAlign::general, "100.00%"}};
    } else {
        d.columns = {{"No.", 0.05},
                     {"", 0.20, ColumnAlign::left},
                     {"成交價", 0.15, ColumnAlign::general, kWidestPrice},
                     {"漲跌", 0.15, ColumnAlign::right, kWidestChange},
                     {"買進張數", 0.15, ColumnAlign::general, kWidestLots},
                     {"賣出張數", 0.15, ColumnAlign::general, kWidestLots},
                     {"買超張數", 0.15, ColumnAlign::general, kWidestNet, "賣超張數"}};
    }
    d.market_filter = true;
    d.list_names = market_filter_names();
    d.params = ParamKind::range_count_market;
    d.row_bound = RowBound::ranking_count;
    d.compute = compute;
    d.default_top = 25;
    d.default_market = market_code::listed;
    // A row below the end of its list is neither selected nor handed to the chart.
    d.ignore_empty_rows = true;
    return d;
}

}  // namespace

const ReportDef kForeignNetRanking = net_def(3, "外資買賣超", foreign_list, true);
const ReportDef kTrustNetRanking = net_def(4, "投信買賣超", trust_list, false);
const ReportDef kDealerNetRanking = net_def(5, "自營商買賣超", dealer_list, false);
const ReportDef kAllNetRanking = net_def(7, "三大法人買賣超", all_list, false);
const ReportDef kHoldingRatioRanking = [] {
    ReportDef d = net_def(14, "外資持股比排行", holding_list, true);
    d.columns[6].header2.clear();
    d.single_list = true;
    d.params = ParamKind::date_count_market;
    d.default_top = 50;
    return d;
}();

void register_net_reports() {
    for (const ReportDef* def :
         {&kForeignNetRanking, &kTrustNetRanking, &kDealerNetRanking, &kAllNetRanking, &kHoldingRatioRanking}) {
        register_report(*def);
        register_query_form(*def, def->caption);
    }
}

}  // namespace reports
