#include "reports/margin/level_lists.h"

#include "data/db/connection.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

using namespace palette;

// One level list: the wisescan mark and its letter, the alldata balance
// and the bound it must pass. Fixed texts, never user text.
struct Level {
    const char* mark;
    const char* letter;
    const char* balance;
    int bound;
};
constexpr Level kMarginHigh{"ts", "H", "ts_today_qty", 3000};
constexpr Level kMarginLow{"ts", "L", "ts_today_qty", 3000};
constexpr Level kShortHigh{"ch", "H", "ch_today_qty", 2000};

// List 1 holds the listed stocks (stkname market 1), list 2 the OTC ones (2).
std::vector<ReportRow> level_list(db::Connection& c, const RepQuery& q, const ListSpec& list, const Level& l) {
    auto r =
        c.query(std::string("select w.stk_no, s.stk_name, a.stk_c, a.stk_diff, a.stk_ud, a.stk_qty, a.") + l.balance +
                    " as balance from wisescan w "
                    "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                    "join stkname s on s.stk_no = w.stk_no "
                    "where w.stk_date = ? and w." +
                    l.mark + " = ? and a." + l.balance + " > ? and s.market = ? order by w.stk_no",
                {q.date, l.letter, l.bound, list.list});
    std::vector<ReportRow> rows;
    while (r.next()) {
        const double close = r.real("stk_c"), change = r.real("stk_diff");
        const double base = base_price(close, change);
        rows.push_back({rank_cell(static_cast<int>(rows.size()) + 1), stock_cell(r.text("stk_no"), r.text("stk_name")),
                        close_cell(close, base, r.text("stk_ud")), change_cell(change, close, base),
                        lots_cell(r.real("stk_qty"), blue_grey), lots_cell(r.real("balance"), red)});
    }
    return rows;
}

// A level list as the frame's computation of a list.
template <const Level& level>
std::vector<ReportRow> level_list_of(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return level_list(c, q, list, level);
}

ReportDef level_def(int number, std::string caption, std::string save_word, const char* balance_header,
                    ComputeList compute) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.save_word = std::move(save_word);
    d.columns = {{"No.", 0.07},
                 {"", 0.23, ColumnAlign::left},
                 {"成交價", 0.17, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.17, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.18, ColumnAlign::general, "8888888"},
                 {balance_header, 0.18, ColumnAlign::general, "888888"}};
    d.list_names[0] = {"上市股票", "上櫃股票"};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute;
    d.page_message = "必須為數字!!";
    return d;
}

}  // namespace

const ReportDef kMarginHighList = level_def(25, "融資高檔股票", "融資高檔", "融資張數", level_list_of<kMarginHigh>);
const ReportDef kMarginLowList = level_def(26, "融資低檔股票", "融資低檔", "融資張數", level_list_of<kMarginLow>);
const ReportDef kShortHighList = level_def(27, "融券高檔股票", "融券高檔股票", "融券張數", level_list_of<kShortHigh>);

void register_level_lists() {
    for (const ReportDef* def : {&kMarginHighList, &kMarginLowList, &kShortHighList}) {
        register_report(*def);
        register_date_query(def->number, def->caption);
    }
}

}  // namespace reports
