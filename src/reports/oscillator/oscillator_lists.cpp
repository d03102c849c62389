#include "reports/oscillator/oscillator_lists.h"

#include <stdexcept>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

using namespace palette;

const OscSignalReport& signal_report(int number) {
    for (const OscSignalReport& r : osc_signal_reports())
        if (r.number == number) return r;
    throw std::logic_error("no signal list " + std::to_string(number));
}

template <int N>
std::vector<ReportRow> compute(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return osc_signal_list(signal_report(N), comb, q, list);
}

ComputeList compute_of(int number) {
    switch (number) {
    case 16: return compute<16>;
    case 17: return compute<17>;
    case 18: return compute<18>;
    case 19: return compute<19>;
    case 20: return compute<20>;
    case 21: return compute<21>;
    case 39: return compute<39>;
    default: throw std::logic_error("no computation for signal list " + std::to_string(number));
    }
}

ReportCell value_cell(const ValueColumn& v, const db::Rows& r, int list) {
    const auto k = static_cast<std::size_t>(list - 1);
    if (v.form == ValueForm::fixed_text) return {v.text[k], v.fore[k], white};
    const int col = r.column(v.field);
    // A value the recomputation or the download left empty shows as nothing.
    if (r.is_null(col)) return {"", v.fore[k], white};
    const double x = common::single(r.real(col));
    Rgb fore = v.fore[k];
    if (v.ink == ValueInk::non_negative) fore = x >= 0 ? v.fore[0] : v.fore[1];
    if (v.ink == ValueInk::positive) fore = x > 0 ? v.fore[0] : v.fore[1];
    return {v.form == ValueForm::plain ? common::single_text(x) : common::format_number(x, "##0.00"), fore, white};
}

ReportRow signal_row(const OscSignalReport& report, int n, const db::Rows& r, int list) {
    const double close = common::single(r.real("stk_c"));
    const double change = common::single(r.real("stk_diff"));
    const double base = common::single(close - change);
    ReportRow row;
    row.reserve(5 + report.values.size());
    row.push_back({std::to_string(n), blue_grey, white});
    row.push_back({r.text("stk_no") + " " + common::trim(r.text("stk_name")), blue_grey, white});
    row.push_back(close_cell(close, base, r.text("stk_ud")));
    row.push_back(change_cell(change, close, base));
    row.push_back({common::number_text(common::round_even(r.real("stk_qty"))), blue_grey, white, true});
    for (const ValueColumn& v : report.values) row.push_back(value_cell(v, r, list));
    return row;
}

std::vector<ReportDef> make_defs() {
    std::vector<ReportDef> defs;
    for (const OscSignalReport& s : osc_signal_reports()) {
        std::vector<ReportColumn> cols{{"No.", s.widths[0]},
                                       {s.stock_header, s.widths[1], ColumnAlign::left},
                                       {"成交價", s.widths[2]},
                                       {"漲跌", s.widths[3], ColumnAlign::right},
                                       {"成交量", s.widths[4]}};
        for (const ValueColumn& v : s.values) cols.push_back({v.header, v.width});
        const std::string n = std::to_string(s.number);
        defs.push_back({
            .number = s.number,
            .form = "F_rep_" + n,
            .caption = s.caption,
            .window_caption = "",
            .columns = std::move(cols),
            .list_names = {{{"上市股票", "上櫃股票"}}},
            .query_form = "F_rep" + n + "_query",
            .params = ParamKind::date_only,
            .row_bound = RowBound::data_rows,
            .compute = compute_of(s.number),
            .save_word = s.list_file_word,
            .page_message = s.page_message,
        });
    }
    return defs;
}

const std::vector<ReportDef>& defs() {
    static const std::vector<ReportDef> all = make_defs();
    return all;
}

// The K and D cells of the daily KD lists.
std::vector<ValueColumn> kd_values() {
    return {{.header = "K 值", .width = 0.15, .field = "k", .fore = {red, red}},
            {.header = "D 值", .width = 0.15, .field = "d", .fore = {green, green}}};
}

// The quote columns of the RSI and W%R lists, which show one value.
constexpr std::array<double, 5> kOneValueWidths{0.07, 0.23, 0.17, 0.17, 0.18};

}  // namespace

std::vector<ReportRow> osc_signal_list(const OscSignalReport& report, db::Connection& comb, const RepQuery& q,
                                       const ListSpec& list) {
    const auto k = static_cast<std::size_t>(list.list - 1);
    const std::size_t which = report.split_by_market ? 0 : k;
    // The conditions and orders are the descriptions' own texts; the date and
    // the market are bound.
    std::string sql =
        "select a.*, b.stk_c, b.stk_diff, b.stk_qty, b.stk_ud, n.stk_name "
        "from wisescan a join alldata b on b.stk_no = a.stk_no and b.stk_date = a.stk_date "
        "left join stkname n on n.stk_no = a.stk_no "
        "where a.stk_date = ? and (" +
        report.conditions[which] + ")";
    db::Params params{q.date};
    if (report.split_by_market) {
        sql += " and trim(n.market) = ?";
        params.push_back(std::to_string(list.list));
    }
    sql += " order by " + report.orders[which] + " limit ?";
    params.push_back(kRepSelEntries);
    auto r = comb.query(sql, params);
    std::vector<ReportRow> rows;
    while (r.next()) rows.push_back(signal_row(report, static_cast<int>(rows.size()) + 1, r, list.list));
    return rows;
}

const std::vector<OscSignalReport>& osc_signal_reports() {
    static const std::vector<OscSignalReport> all{
        {.number = 16,
         .caption = "KD高/低檔交叉",
         .list_file_word = "KD高低檔交叉",
         .page_message = "頁數必須為數字!!",
         .conditions = {"a.kd_mark = 'T'", "a.kd_mark = 'B'"},
         .orders = {"a.stk_no", "a.stk_no"},
         .values = kd_values()},
        {.number = 17,
         .caption = "KD高/低檔轉平",
         .list_file_word = "KD高低檔轉平",
         .page_message = "頁數必須為數字!!",
         .conditions = {"a.kd_mark = 'H'", "a.kd_mark = 'L'"},
         .orders = {"a.stk_no", "a.stk_no"},
         .values = kd_values()},
        {.number = 18,
         .caption = "MACD差離柱轉向",
         .conditions = {"a.macd_mark = 'R'", "a.macd_mark = 'B'"},
         .orders = {"a.stk_no", "a.stk_no"},
         .values = {{.header = "DIF值", .width = 0.15, .field = "df", .fore = {blue_grey, blue_grey}},
                    {.header = "轉向",
                     .width = 0.15,
                     .form = ValueForm::fixed_text,
                     .fore = {red, green},
                     .text = {"由空轉多", "由多轉空"}}}},
        {.number = 19,
         .caption = "MACD DIF轉折",
         .list_file_word = "MACD轉折",
         .widths = {0.07, 0.2, 0.14, 0.14, 0.15},
         .stock_header = "",
         .conditions = {"a.macd_mark = 'C'", ""},
         .orders = {"a.stk_no", ""},
         .split_by_market = true,
         .values = {{.header = "DIF 值", .width = 0.15, .field = "df", .ink = ValueInk::non_negative},
                    {.header = "差離柱值", .width = 0.15, .field = "dsm", .ink = ValueInk::positive}}},
        {.number = 20,
         .caption = "RSI高/低檔",
         .list_file_word = "RSI高低檔",
         .widths = kOneValueWidths,
         .conditions = {"a.rsi >= 90", "a.rsi <= 10"},
         .orders = {"a.rsi desc, a.stk_no", "a.rsi, a.stk_no"},
         .values = {{.header = "RSI值", .width = 0.18, .field = "rsi"}}},
        {.number = 21,
         .caption = "威廉指標高/低檔",
         .list_file_word = "威廉指標高低檔",
         .widths = kOneValueWidths,
         .conditions = {"a.wr = 100", "a.wr = 0"},
         .orders = {"a.stk_no desc", "a.stk_no"},
         .values = {{.header = "W%R值", .width = 0.18, .field = "wr"}}},
        {.number = 39,
         .caption = "60分線 KD高/低檔交叉",
         .list_file_word = "_60分線KD高低檔交叉",
         .conditions = {"a.min_mark = 'T'", "a.min_mark = 'B'"},
         .orders = {"a.stk_no", "a.stk_no"},
         .values = {{.header = "K 值", .width = 0.15, .field = "k60", .fore = {red, red}},
                    {.header = "10日均量",
                     .width = 0.15,
                     .field = "ma10",
                     .form = ValueForm::plain,
                     .fore = {green, green}}}},
    };
    return all;
}

const ReportDef& osc_signal_report_def(int number) {
    for (const ReportDef& d : defs())
        if (d.number == number) return d;
    throw std::logic_error("no signal list " + std::to_string(number));
}

void register_osc_signal_lists() {
    for (const ReportDef& d : defs()) {
        register_report(d);
        register_date_query(d.number, d.caption);
    }
}

}  // namespace reports
