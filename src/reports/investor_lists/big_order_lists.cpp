#include "reports/investor_lists/big_order_lists.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/numbers.h"
#include "common/records.h"
#include "reports/frame/f_rep_date_query.h"
#include "data/db/connection.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/rep_files.h"
#include "reports/investor_lists/signal_cells.h"
#include "reports/investor_lists/signal_queries.h"

namespace reports {

namespace {

using namespace palette;

constexpr const char* kWidestVolume = "8888888";
constexpr const char* kWidestNet = "-888888";

// The quote columns every list of the file reads, the stock from `stock`.
std::string quote_columns(const char* stock) {
    return std::string("select ") + stock +
           ".stk_no, s.stk_name, a.stk_c, a.stk_diff, a.stk_ud, a.stk_qty, a.b_buy, a.b_sale, a.n_buy, a.n_sale ";
}

// Counts the rows of `r`, each from the price cells, the volume and the
// cells `more` adds.
template <typename More>
std::vector<ReportRow> collect(db::Rows& r, More more) {
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = signal_price_cells(static_cast<int>(rows.size()) + 1, r);
        row.push_back(signal_figure_cell(r, "stk_qty", blue_grey));
        more(row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The threshold as the decimal the share reads with seven significant
// digits, so that a quotient equal to the share asked for qualifies.
double share_threshold(float ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(ratio));
    return std::strtod(text, nullptr);
}

// Whether alldata holds a big-order or retail figure on the query's day: a
// folder filled from the exchanges' public data has none (no public source
// publishes them).
bool has_big_order_figures(db::Connection& comb, const RepQuery& q) {
    return comb
        .scalar(
            "select 1 from alldata where stk_date = ? and (b_buy is not null or b_sale is not null or "
            "n_buy is not null or n_sale is not null) limit 1",
            {q.date})
        .has_value();
}

// Whether wisescan holds a last trade's volume on the query's day (it comes
// from the day's ticks, which no public source gives).
bool has_last_trade_figures(db::Connection& comb, const RepQuery& q) {
    return comb.scalar("select 1 from wisescan where stk_date = ? and last_one is not null limit 1", {q.date})
        .has_value();
}

constexpr const char* kNoBigOrderFigures = "（此資料夾沒有大單及散戶買賣資料，公開資料未提供）";

std::vector<ReportRow> compute_last_trade(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return last_trade_big_order_list(comb, q.date, q.ratio, list.list);
}
std::vector<ReportRow> compute_big_orders(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return big_order_list(comb, q.date, list.list);
}
std::vector<ReportRow> compute_big_orders_retail(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return big_order_retail_list(comb, q.date, list.list);
}

RepQuery read_share_query(const std::string& path, const RepQuery& shown) {
    auto in = common::RecordReader::from_file(path);
    RepQuery q = shown;
    q.date = q.date2 = in.read_text();
    const std::string percent = in.read_text();
    const auto share = parse_share_percent(percent);
    if (!share) throw ReportError(path + "：佔總成交量「" + percent + "」" + kPercentMessage);
    q.ratio = *share;
    return q;
}

}  // namespace

const char* const kPercentMessage = "必須為數字!!";

std::optional<float> parse_share_percent(std::string_view text) {
    if (!common::is_numeric(text)) return std::nullopt;
    const float share = static_cast<float>(common::val(text) / 100.0);
    if (!std::isfinite(share)) return std::nullopt;
    return share;
}

std::vector<ReportRow> last_trade_big_order_list(db::Connection& comb, const std::string& date, float ratio, int list) {
    const bool buying = list == 1;
    auto r = comb.query(quote_columns("w") +
                            ", w.last_one from wisescan w "
                            "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                            "left join stkname s on s.stk_no = w.stk_no "
                            "where w.stk_date = ? and a.stk_qty > 2000 and 1.0 * w.last_one / a.stk_qty " +
                            (buying ? ">=" : "<=") + " ? order by w.stk_no",
                        {date, (buying ? 1 : -1) * share_threshold(ratio)});
    const Rgb side = buying ? red : green;
    return collect(r, [&](ReportRow& row) { row.push_back(signal_figure_cell(r, "last_one", side)); });
}

std::vector<ReportRow> big_order_list(db::Connection& comb, const std::string& date, int list) {
    const bool buying = list == 1;
    auto r = comb.query(quote_columns("a") +
                            "from alldata a left join stkname s on s.stk_no = a.stk_no "
                            "where a.stk_date = ? and (a.b_buy + a.b_sale) > a.stk_qty / 10.0 and " +
                            (buying ? "a.b_buy > a.b_sale * 1.5" : "a.b_sale > a.b_buy * 1.5") + " order by a.stk_no",
                        {date});
    return collect(r, [&](ReportRow& row) {
        row.push_back(signal_figure_cell(r, "b_buy", red));
        row.push_back(signal_figure_cell(r, "b_sale", green));
        row.push_back(lots_cell(r.real("b_buy") - r.real("b_sale"), buying ? red : green));
    });
}

std::vector<ReportRow> big_order_retail_list(db::Connection& comb, const std::string& date, int list) {
    const bool buying = list == 1;
    auto r = comb.query(
        quote_columns("a") +
            "from alldata a left join stkname s on s.stk_no = a.stk_no "
            "where a.stk_date = ? and " +
            (buying ? "(a.b_buy - a.b_sale) > a.stk_qty / 20.0 and (a.n_sale - a.n_buy) > a.stk_qty / 20.0"
                    : "(a.n_buy - a.n_sale) > a.stk_qty / 20.0 and (a.b_sale - a.b_buy) > a.stk_qty / 20.0") +
            " order by a.stk_no",
        {date});
    const double side = buying ? 1 : -1;
    return collect(r, [&](ReportRow& row) {
        row.push_back(lots_cell(side * (r.real("b_buy") - r.real("b_sale")), buying ? red : green));
        row.push_back(lots_cell(side * (r.real("n_sale") - r.real("n_buy")), buying ? green : red));
        row.push_back({buying ? "大單買散戶賣" : "大單賣散戶買", buying ? red : green, white});
    });
}

const ReportDef kLastTradeBigOrders = [] {
    ReportDef d = numbered_report(50);
    d.caption = "最後一盤大單買/賣";
    d.save_word = "最後一盤大單買賣";
    d.columns = {{"No.", 0.07},
                 {"股　　票", 0.23, ColumnAlign::left},
                 {"成交價", 0.17, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.17, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.18, ColumnAlign::general, kWidestVolume},
                 {"大單買", 0.18, ColumnAlign::general, kWidestNet, "大單賣"}};
    d.params = ParamKind::date_only;
    d.read_query = read_share_query;
    d.default_ratio = 0.07f;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_last_trade;
    d.has_figures = has_last_trade_figures;
    d.no_figures_text = kNoBigOrderFigures;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

const ReportDef kBigOrders = [] {
    ReportDef d = numbered_report(51);
    d.caption = "大單買/賣超";
    d.window_caption = "大單買/賣";
    d.save_word = "大單買賣超";
    d.columns = {{"No.", 0.05},
                 {"股　　票", 0.19, ColumnAlign::left},
                 {"成交價", 0.14, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.14, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.12, ColumnAlign::general, kWidestVolume},
                 {"大單買", 0.12, ColumnAlign::general, kWidestVolume},
                 {"大單賣", 0.12, ColumnAlign::general, kWidestVolume},
                 {"差異", 0.12, ColumnAlign::general, kWidestNet}};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_big_orders;
    d.has_figures = has_big_order_figures;
    d.no_figures_text = kNoBigOrderFigures;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

const ReportDef kBigOrdersRetail = [] {
    ReportDef d = numbered_report(52);
    d.caption = "大單/散戶買賣超相異";
    d.save_word = "大單散戶買賣超相異";
    d.columns = {{"No.", 0.05},
                 {"股　　票", 0.17, ColumnAlign::left},
                 {"成交價", 0.12, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.12, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.12, ColumnAlign::general, kWidestVolume},
                 {"大單買超", 0.12, ColumnAlign::general, kWidestVolume, "大單賣超"},
                 {"散戶賣超", 0.12, ColumnAlign::general, kWidestVolume, "散戶買超"},
                 {"狀態", 0.18, ColumnAlign::general, "大單買散戶賣"}};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_big_orders_retail;
    d.has_figures = has_big_order_figures;
    d.no_figures_text = kNoBigOrderFigures;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

void register_big_order_lists() {
    for (const ReportDef* d : {&kLastTradeBigOrders, &kBigOrders, &kBigOrdersRetail}) register_report(*d);
    register_share_query();
    register_date_query(kBigOrders.number, kBigOrders.shown_caption());
    register_date_query(kBigOrdersRetail.number, kBigOrdersRetail.caption);
}

}  // namespace reports
