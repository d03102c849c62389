#include "reports/margin/level_lists.h"

#include <array>

#include "data/db/connection.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

using namespace palette;

// A balance column a list shows, in its colour.
struct Shown {
    const char* column;
    Rgb fore;
};

// One level list: the wisescan marks it takes (a second mark for the
// combinations of a margin and a short level), the alldata balance and the
// bound it must pass, and the balances shown after the volume. Fixed texts,
// never user text.
struct Level {
    const char* mark;
    const char* letter;
    const char* mark2;  // nullptr: one mark
    const char* letter2;
    const char* bound_column;
    int bound;
    std::array<Shown, 2> shown;
    int shown_count;
};
constexpr Level kMarginHigh{"ts", "H", nullptr, nullptr, "ts_today_qty", 3000, {{{"ts_today_qty", red}}}, 1};
constexpr Level kMarginLow{"ts", "L", nullptr, nullptr, "ts_today_qty", 3000, {{{"ts_today_qty", red}}}, 1};
constexpr Level kShortHigh{"ch", "H", nullptr, nullptr, "ch_today_qty", 2000, {{{"ch_today_qty", red}}}, 1};
constexpr Level kShortLow{"ch", "L", nullptr, nullptr, "ch_today_qty", 2000, {{{"ch_today_qty", red}}}, 1};
// The combinations: bound on the short balance only; margin red, short dark green.
constexpr std::array<Shown, 2> kBothBalances{{{"ts_today_qty", red}, {"ch_today_qty", green}}};
constexpr Level kHighHigh{"ts", "H", "ch", "H", "ch_today_qty", 1000, kBothBalances, 2};
constexpr Level kHighLow{"ts", "H", "ch", "L", "ch_today_qty", 1000, kBothBalances, 2};
constexpr Level kLowHigh{"ts", "L", "ch", "H", "ch_today_qty", 1000, kBothBalances, 2};
constexpr Level kLowLow{"ts", "L", "ch", "L", "ch_today_qty", 1000, kBothBalances, 2};

// A quantity in lots as a bare whole number; blank when the day has none.
ReportCell lots_or_blank(const db::Rows& r, const char* column, Rgb fore) {
    return reports::lots_or_blank(r.number(r.column(column)), fore);
}

// The row number, the stock, the close and the change of a quote row.
ReportRow quote_cells(const db::Rows& r, int number, const std::string& name) {
    return reports::quote_cells(number, r.text("stk_no"), name, r.number(r.column("stk_c")),
                                r.number(r.column("stk_diff")), r.text("stk_ud"));
}

// List 1 holds the listed stocks (stkname market 1), list 2 the OTC ones
// (2). The join on stkname keeps a stock without a stkname row out of both.
std::vector<ReportRow> level_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Level& l) {
    std::string sql =
        "select w.stk_no, s.stk_name, a.* from wisescan w "
        "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
        "join stkname s on s.stk_no = w.stk_no "
        "where w.stk_date = ? and w." +
        std::string(l.mark) + " = ? and a." + l.bound_column + " > ? and s.market = ?";
    db::Params params{q.date, l.letter, l.bound, list.list};
    if (l.mark2) {
        sql += std::string(" and w.") + l.mark2 + " = ?";
        params.push_back(l.letter2);
    }
    auto r = c.query(sql + " order by w.stk_no", params);
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = quote_cells(r, static_cast<int>(rows.size()) + 1, r.text("stk_name"));
        row.push_back(lots_or_blank(r, "stk_qty", blue_grey));
        for (int k = 0; k < l.shown_count; ++k) {
            const Shown& s = l.shown[static_cast<std::size_t>(k)];
            row.push_back(lots_or_blank(r, s.column, s.fore));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A level list as the frame's computation of a list.
template <const Level& level>
std::vector<ReportRow> level_list_of(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return level_list(c, q, list, level);
}

// The lists of the margin-short list window (28 to 32, 55, 56): a click or
// double click on a row past the end of its list does nothing.
ReportDef blank_rows_inert(ReportDef d) {
    d.ignore_empty_rows = true;
    return d;
}

ReportDef mark_list_def(int number, std::string caption, std::string save_word, std::vector<ReportColumn> columns,
                        ComputeList compute) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.save_word = std::move(save_word);
    d.columns = std::move(columns);
    d.list_names[0] = {"上市股票", "上櫃股票"};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute;
    d.page_message = "必須為數字!!";
    return d;
}

ReportDef level_def(int number, std::string caption, std::string save_word, const char* balance_header,
                    ComputeList compute) {
    return mark_list_def(number, std::move(caption), std::move(save_word),
                         {{"No.", 0.07},
                          {"", 0.23, ColumnAlign::left},
                          {"成交價", 0.17, ColumnAlign::general, kWidestPrice},
                          {"漲跌", 0.17, ColumnAlign::right, kWidestChange},
                          {"成交量", 0.18, ColumnAlign::general, "8888888"},
                          {balance_header, 0.18, ColumnAlign::general, "888888"}},
                         compute);
}

ReportDef combination_def(int number, std::string caption, std::string save_word, ComputeList compute) {
    return blank_rows_inert(mark_list_def(number, std::move(caption), std::move(save_word),
                                          {{"No.", 0.05},
                                           {"", 0.2, ColumnAlign::left},
                                           {"成交價", 0.15, ColumnAlign::general, kWidestPrice},
                                           {"漲跌", 0.15, ColumnAlign::right, kWidestChange},
                                           {"成交量", 0.15, ColumnAlign::general, "8888888"},
                                           {"融資張數", 0.15, ColumnAlign::general, "888888"},
                                           {"融券張數", 0.15, ColumnAlign::general, "888888"}},
                                          compute));
}

// A sudden change of a balance: the wisescan mark column ("U" a sudden
// rise, list 1; "D" a sudden fall, list 2) and the balances of the day and
// of the day before.
struct Sudden {
    const char* mark;
    const char* today;
    const char* last;
};
constexpr Sudden kMarginSudden{"ts_big", "ts_today_qty", "ts_last_qty"};
constexpr Sudden kShortSudden{"ch_big", "ch_today_qty", "ch_last_qty"};
constexpr int kSuddenBound = 2000;

// Both markets together in code order; a stock without a stkname row is
// listed with its code alone.
std::vector<ReportRow> sudden_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Sudden& s) {
    auto r = c.query(std::string("select w.stk_no, s.stk_name, a.* from wisescan w "
                                 "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                                 "left join stkname s on s.stk_no = w.stk_no "
                                 "where w.stk_date = ? and w.") +
                         s.mark + " = ? and a." + s.today + " > ? order by w.stk_no",
                     {q.date, list.list == 1 ? "U" : "D", kSuddenBound});
    const Rgb diff_fore = list.list == 1 ? red : green;
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = quote_cells(r, static_cast<int>(rows.size()) + 1, r.text("stk_name"));
        row.push_back(lots_or_blank(r, "stk_qty", blue_grey));
        row.push_back(lots_or_blank(r, s.last, blue_grey));
        row.push_back(lots_or_blank(r, s.today, blue_grey));
        const auto today = r.number(r.column(s.today)), last = r.number(r.column(s.last));
        row.push_back(today && last ? lots_cell(*today - *last, diff_fore) : ReportCell{});
        rows.push_back(std::move(row));
    }
    return rows;
}

template <const Sudden& sudden>
std::vector<ReportRow> sudden_list_of(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return sudden_list(c, q, list, sudden);
}

ReportDef sudden_def(int number, std::string caption, std::string save_word, const char* balance_word,
                     ComputeList compute) {
    const std::string word(balance_word);
    ReportColumn diff{"增加張數", 0.13, ColumnAlign::general, "-88888"};
    diff.header2 = "減少張數";
    return blank_rows_inert(mark_list_def(number, std::move(caption), std::move(save_word),
                                          {{"No.", 0.05},
                                           {"股　　票", 0.17, ColumnAlign::left},
                                           {"成交價", 0.13, ColumnAlign::general, kWidestPrice},
                                           {"漲跌", 0.13, ColumnAlign::right, kWidestChange},
                                           {"成交量", 0.13, ColumnAlign::general, "8888888"},
                                           {"昨日" + word, 0.13, ColumnAlign::general, "888888"},
                                           {"今日" + word, 0.13, ColumnAlign::general, "888888"},
                                           diff},
                                          compute));
}

}  // namespace

const ReportDef kMarginHighList = level_def(25, "融資高檔股票", "融資高檔", "融資張數", level_list_of<kMarginHigh>);
const ReportDef kMarginLowList = level_def(26, "融資低檔股票", "融資低檔", "融資張數", level_list_of<kMarginLow>);
const ReportDef kShortHighList = level_def(27, "融券高檔股票", "融券高檔股票", "融券張數", level_list_of<kShortHigh>);
const ReportDef kShortLowList =
    blank_rows_inert(level_def(28, "融券低檔股票", "融券低檔股票", "融券張數", level_list_of<kShortLow>));
const ReportDef kHighHighList = combination_def(29, "融資高/融券高", "融資高融券高", level_list_of<kHighHigh>);
const ReportDef kHighLowList = combination_def(30, "融資高/融券低", "融資高融券低", level_list_of<kHighLow>);
const ReportDef kLowHighList = combination_def(31, "融資低/融券高", "融資低融券高", level_list_of<kLowHigh>);
const ReportDef kLowLowList = combination_def(32, "融資低/融券低", "融資低融券低", level_list_of<kLowLow>);
const ReportDef kMarginSuddenList = sudden_def(55, "融資暴增/減", "融資暴增減", "融資", sudden_list_of<kMarginSudden>);
const ReportDef kShortSuddenList = sudden_def(56, "融券暴增/減", "融券暴增減", "融券", sudden_list_of<kShortSudden>);

void register_level_lists() {
    for (const ReportDef* def : {&kMarginHighList, &kMarginLowList, &kShortHighList, &kShortLowList, &kHighHighList,
                                 &kHighLowList, &kLowHighList, &kLowLowList, &kMarginSuddenList, &kShortSuddenList}) {
        register_report(*def);
        register_date_query(def->number, def->caption);
    }
}

}  // namespace reports
