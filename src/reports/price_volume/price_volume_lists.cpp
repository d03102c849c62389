#include "reports/price_volume/price_volume_lists.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/f_rep_date_query.h"

namespace reports {

namespace {

using namespace palette;
using enum SignalCell;

// A whole number of lots, written bare like the rankings' lots.
ReportCell lots_cell(double lots, Rgb fore) {
    return {common::number_text(common::round_even(lots)), fore, white, true};
}

// The percentage over the previous close as read (the direction comes from
// the single-precision figures); a previous close of 0 gives none.
ReportCell change_pct_cell(double change, double stk_c, double close, double base) {
    if (close == base) return {"　0.00%", black, white};
    const Rgb fore = close > base ? red : green;
    const double prev = stk_c - change;
    if (prev == 0) return {"", fore, white};
    return {common::format_number(100 * change / prev, "##0.00") + "%", fore, white};
}

ReportRow signal_row(const SignalReport& report, const SignalListRule& rule, int n, const db::Rows& r) {
    const double close = common::single(r.real("stk_c"));
    const double change = r.real("stk_diff");
    const double base = common::single(close - change);
    ReportRow row;
    row.reserve(report.cells.size());
    for (const SignalCell kind : report.cells) {
        switch (kind) {
        case row_no: row.push_back({std::to_string(n), blue_grey, white}); break;
        case stock: row.push_back({r.text("stk_no") + " " + common::trim(r.text("stk_name")), blue_grey, white}); break;
        case SignalCell::close: row.push_back(close_cell(close, base, r.text("stk_ud"))); break;
        case SignalCell::change: row.push_back(change_cell(change, close, base)); break;
        case change_pct: row.push_back(change_pct_cell(change, r.real("stk_c"), close, base)); break;
        case volume: row.push_back(lots_cell(r.real("stk_qty"), blue_grey)); break;
        case bias:
            row.push_back(
                {r.is_null("bias") ? "" : common::format_number(r.real("bias"), "##0.00"), rule.color, white});
            break;
        case ma10:
            row.push_back(r.is_null("ma10") ? ReportCell{"", report.ma10_color, white}
                                            : lots_cell(r.real("ma10"), report.ma10_color));
            break;
        case label: row.push_back({rule.label, rule.color, white}); break;
        case figure: row.push_back(lots_cell(r.real("figure"), rule.color)); break;
        case figure_pct:
            row.push_back({common::format_number(r.real("figure"), "##0.00") + "%", rule.color, white});
            break;
        }
    }
    return row;
}

const std::vector<SignalCell> kLabelRow{row_no, stock, SignalCell::close, SignalCell::change, volume, label};

}  // namespace

std::vector<ReportColumn> signal_columns(const std::string& last_header) {
    return {{"No.", 0.07},    {"股　　票", 0.23, ColumnAlign::left},
            {"成交價", 0.17}, {"漲跌", 0.17, ColumnAlign::right},
            {"成交量", 0.18}, {last_header, 0.18}};
}

std::vector<ReportColumn> split_signal_columns(const std::string& last_header) {
    auto cols = signal_columns(last_header);
    cols[1].header.clear();
    return cols;
}

ReportDef signal_list_def(int number, std::string caption, std::string window_caption, std::string save_word,
                          std::vector<ReportColumn> columns, ComputeList compute_list) {
    const std::string n = std::to_string(number);
    return {
        .number = number,
        .form = "F_rep_" + n,
        .caption = std::move(caption),
        .window_caption = std::move(window_caption),
        .columns = std::move(columns),
        .list_names = {{{"上市股票", "上櫃股票"}}},
        .query_form = "F_rep" + n + "_query",
        .params = ParamKind::date_only,
        .row_bound = RowBound::data_rows,
        .compute = compute_list,
        .save_word = std::move(save_word),
        .page_message = "必須為數字!!",
        .ignore_empty_rows = true,
    };
}

std::vector<ReportRow> signal_list(db::Connection& comb, const SignalReport& report, const std::string& date, int list,
                                   std::optional<double> bound) {
    const SignalListRule& rule = report.lists[report.split_by_market ? 0 : static_cast<std::size_t>(list - 1)];
    const int market = report.split_by_market ? list : market_code::any;
    const std::string column = "w." + std::string(report.mark_column);
    std::string sql = "select w.stk_no, s.stk_name, a.stk_c, a.stk_diff, a.stk_qty, a.stk_ud, w.bias, w.ma10, " +
                      column +
                      " as figure "
                      "from wisescan w "
                      "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                      "left join stkname s on s.stk_no = w.stk_no "
                      "where w.stk_date = ? and " +
                      column;
    switch (report.test) {
    case SignalTest::mark_equals: sql += " = ?"; break;
    case SignalTest::figure_above: sql += " > ?"; break;
    case SignalTest::figure_at_least: sql += " >= ?"; break;
    }
    sql += " and (? < 0 or a.stk_qty > ? or (? <> 0 and a.stk_qty = ?)) and (? = 0 or s.market = ?)";
    if (report.skip_incomplete) {
        sql += " and a.stk_c is not null and a.stk_diff is not null and a.stk_qty is not null";
        if (std::find(report.cells.begin(), report.cells.end(), ma10) != report.cells.end())
            sql += " and w.ma10 is not null";
    }
    sql += report.ranked ? " order by " + column + " desc, w.stk_no" : " order by w.stk_no";
    const db::Value selector =
        report.test == SignalTest::mark_equals ? db::Value{rule.mark} : db::Value{bound.value_or(report.bound)};
    auto r = comb.query(
        sql, {date, selector, rule.min_lots, rule.min_lots, rule.lots_or_equal ? 1 : 0, rule.min_lots, market, market});
    std::vector<ReportRow> rows;
    while (r.next()) rows.push_back(signal_row(report, rule, static_cast<int>(rows.size()) + 1, r));
    return rows;
}

const SignalReport kGoldenDeathCrossSignals{
    .mark_column = "ma_cross_mark",
    .lists = {{{"G", -1, "　黃金交叉", red}, {"D", -1, "　死亡交叉", green}}},
    .cells = kLabelRow,
};
const SignalReport kBiasSignals{
    .mark_column = "bias_mark",
    .lists = {{{"+", 0, "", red}, {"-", 0, "", green}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, volume, bias},
};
const SignalReport kAboveBelowAllMaSignals{
    .mark_column = "allma1_mark",
    .lists = {{{"U", -1, "所有均線之上", red}, {"D", -1, "所有均線之下", green}}},
    .cells = kLabelRow,
};
const SignalReport kAllMaRisingFallingSignals{
    .mark_column = "allma2_mark",
    .lists = {{{"U", -1, "所有均線向上", red}, {"D", -1, "所有均線向下", green}}},
    .cells = kLabelRow,
};
const SignalReport kVolumeBurstSignals{
    .mark_column = "big_qty_mark",
    .split_by_market = true,
    .lists = {{{"Y", 2000}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, volume, ma10},
};
const SignalReport kOnVolumeSignals{
    .mark_column = "withqty_mark",
    .lists = {{{"U", -1, " 帶量紅K", red}, {"D", 500, " 帶量黑K", green}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, change_pct, volume, ma10, label},
    .ma10_color = blue_grey,
};
const SignalReport kDojiSignals{
    .mark_column = "cross_mark",
    .split_by_market = true,
    .lists = {{{"Y", 500}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, volume, ma10},
};

const ReportDef kGoldenDeathCross =
    signal_list_def(22, "均線黃金/死亡交叉", "黃金/死亡交叉", "黃金死亡交叉", signal_columns("均線交叉"),
                    signal_list_of<&kGoldenDeathCrossSignals>);
const ReportDef kBiasHighLow =
    signal_list_def(33, "BIAS高/低檔", "", "BIAS高低檔", signal_columns("BIAS值"), signal_list_of<&kBiasSignals>);
const ReportDef kAboveBelowAllMa = signal_list_def(40, "所有均線之上/下", "", "所有均線之上下", signal_columns("狀態"),
                                                   signal_list_of<&kAboveBelowAllMaSignals>);
const ReportDef kAllMaRisingFalling = signal_list_def(
    41, "所有均線向上/下", "", "所有均線向上下", signal_columns("狀態"), signal_list_of<&kAllMaRisingFallingSignals>);
const ReportDef kVolumeBurst = signal_list_def(34, "爆大量個股", "", "爆大量個股", split_signal_columns("10日均量"),
                                               signal_list_of<&kVolumeBurstSignals>);
const ReportDef kOnVolume = signal_list_def(36, "帶量上漲/下跌", "", "帶量上漲下跌",
                                            {{"No.", 0.05},
                                             {"股　　票", 0.18, ColumnAlign::left},
                                             {"成交價", 0.12},
                                             {"漲跌", 0.12, ColumnAlign::right},
                                             {"漲跌幅", 0.12},
                                             {"成交量", 0.13},
                                             {"10日均量", 0.13},
                                             {"狀態", 0.15}},
                                            signal_list_of<&kOnVolumeSignals>);
const ReportDef kDoji =
    signal_list_def(37, "收十字線", "", "收十字線", split_signal_columns("10日均量"), signal_list_of<&kDojiSignals>);

void register_signal_lists() {
    for (const ReportDef* def : {&kGoldenDeathCross, &kBiasHighLow, &kAboveBelowAllMa, &kAllMaRisingFalling,
                                 &kVolumeBurst, &kOnVolume, &kDoji}) {
        register_report(*def);
        register_date_query(def->number, def->caption);
    }
}

}  // namespace reports
