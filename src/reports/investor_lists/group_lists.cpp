#include "reports/investor_lists/group_lists.h"

#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/records.h"
#include "data/db/connection.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"
#include "reports/frame/rep_files.h"
#include "reports/investor_lists/signal_cells.h"
#include "reports/investor_lists/signal_queries.h"

namespace reports {

namespace {

using namespace palette;

// The investor groups and their columns. Only these names ever reach a
// statement.
struct InvestorGroup {
    int code;
    const char* title;
    const char* buy_days;   // wisescan streak of net buying
    const char* sale_days;  // wisescan streak of net selling
    const char* mark;       // wisescan absolute mark, nullptr: none
    const char* bought;     // alldata figure shown for 'B'
    const char* sold;       // alldata figure shown for 'S'
    bool sold_unsigned;     // the 'S' figure without its sign
};

constexpr InvestorGroup kGroups[] = {
    {1, "外資", "f_buy_day", "f_sale_day", "abs_f", "f_diff", "f_diff", true},
    {2, "投信", "t_buy_day", "t_sale_day", "abs_t", "t_diff", "t_diff", true},
    {3, "自營商", "s_buy_day", "s_sale_day", "abs_s", "s_diff", "s_diff", true},
    {4, "主力", "m_buy_day", "m_sale_day", nullptr, nullptr, nullptr, false},
    {5, "大單", "b_buy_day", "b_sale_day", "abs_b", "b_buy", "b_sale", false},
};

const InvestorGroup* find_group(int number, int code) {
    for (const InvestorGroup& g : kGroups)
        if (g.code == code && (number == 54 || g.mark)) return &g;
    return nullptr;
}

const InvestorGroup& group_of(int number, int code) {
    const InvestorGroup* g = find_group(number, code);
    if (!g) throw ReportError("對象代碼 " + std::to_string(code) + " 不存在");
    return *g;
}

constexpr const char* kQuote = "w.stk_no, s.stk_name, a.stk_c, a.stk_diff, a.stk_ud";
constexpr const char* kJoin =
    " from wisescan w join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
    "left join stkname s on s.stk_no = w.stk_no ";

// A group's streak: the buying days in red, else the selling days negated
// in dark green, else "0".
ReportCell streak_cell(const db::Rows& r, const InvestorGroup& g) {
    const double bought = r.real(g.buy_days);
    const double sold = r.real(g.sale_days);
    if (bought > 0) return lots_cell(bought, red);
    if (sold > 0) return lots_cell(-sold, green);
    return lots_cell(0, blue_grey);
}

// A group's absolute mark: "買" and its buying figure in red, "賣" and its
// selling figure in dark green, else "-".
ReportCell absolute_cell(const db::Rows& r, const InvestorGroup& g) {
    const std::string mark = r.text(g.mark);
    const auto figure = [&](const char* column, bool unsigned_figure) {
        const auto v = r.number(r.column(column));
        if (!v) return std::string();
        return common::number_text(unsigned_figure ? std::fabs(*v) : *v);
    };
    if (mark == "B") return {"買" + figure(g.bought, false), red, white};
    if (mark == "S") return {"賣" + figure(g.sold, g.sold_unsigned), green, white};
    return {"-", blue_grey, white};
}

std::vector<ReportRow> compute_streaks(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return streak_list(comb, q.date, q.market, q.top, list.list);
}
std::vector<ReportRow> compute_absolute(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return absolute_list(comb, q.date, q.market, list.list);
}

// The group code of a parameter file line, as the report has it.
int read_group(common::RecordReader& in, int number, const std::string& path) {
    const std::string text = in.read_text();
    const auto code = common::is_numeric(text) ? common::to_int16(common::val(text)) : std::nullopt;
    if (!code || !has_investor_group(number, *code)) throw ReportError(path + "：對象代碼「" + text + "」不存在");
    return *code;
}

RepQuery read_streak_query(const std::string& path, const RepQuery& shown) {
    auto in = common::RecordReader::from_file(path);
    RepQuery q = shown;
    q.date = q.date2 = in.read_text();
    const std::string days = in.read_text();
    const auto n = parse_streak_days(days);
    if (!n) throw ReportError(path + "：日數「" + days + "」" + kStreakDaysMessage);
    q.top = *n;
    q.market = read_group(in, 54, path);
    return q;
}

RepQuery read_absolute_query(const std::string& path, const RepQuery& shown) {
    auto in = common::RecordReader::from_file(path);
    RepQuery q = shown;
    q.date = q.date2 = in.read_text();
    q.market = read_group(in, 57, path);
    return q;
}

std::string group_caption(int number, int code, const char* word) {
    const InvestorGroup* g = find_group(number, code);
    return std::string(g ? g->title : "") + word;
}
std::string streak_caption(const RepQuery& q) { return group_caption(54, q.market, "連日買/賣超"); }
std::string absolute_caption(const RepQuery& q) { return group_caption(57, q.market, "絕對買/賣超"); }

}  // namespace

bool has_investor_group(int number, int code) { return find_group(number, code) != nullptr; }

std::vector<ReportRow> streak_list(db::Connection& comb, const std::string& date, int group, int days, int list) {
    const InvestorGroup& chosen = group_of(54, group);
    const std::string column = std::string("w.") + (list == 1 ? chosen.buy_days : chosen.sale_days);
    std::string columns = kQuote;
    for (const InvestorGroup& g : kGroups) columns += std::string(", w.") + g.buy_days + ", w." + g.sale_days;
    auto r = comb.query("select " + columns + kJoin + "where w.stk_date = ? and " + column + " >= ? order by " +
                            column + " desc, w.stk_no",
                        {date, days});
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = signal_price_cells(static_cast<int>(rows.size()) + 1, r);
        for (const InvestorGroup& g : kGroups) row.push_back(streak_cell(r, g));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ReportRow> absolute_list(db::Connection& comb, const std::string& date, int group, int list) {
    const InvestorGroup& chosen = group_of(57, group);
    std::string columns = std::string(kQuote) + ", w.ma10, a.f_diff, a.t_diff, a.s_diff, a.b_buy, a.b_sale";
    for (const InvestorGroup& g : kGroups)
        if (g.mark) columns += std::string(", w.") + g.mark;
    auto r =
        comb.query("select " + columns + kJoin + "where w.stk_date = ? and w." + chosen.mark + " = ? order by w.stk_no",
                   {date, list == 1 ? "B" : "S"});
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = signal_price_cells(static_cast<int>(rows.size()) + 1, r);
        row.push_back(r.is_null("ma10") ? ReportCell{"", blue_grey, white}
                                        : count_cell(common::int_floor(r.real("ma10"))));
        for (const InvestorGroup& g : kGroups)
            if (g.mark) row.push_back(absolute_cell(r, g));
        rows.push_back(std::move(row));
    }
    return rows;
}

const ReportDef kStreaks = [] {
    ReportDef d = numbered_report(54);
    d.caption = "法人連日買/賣超";
    d.save_word = "連日買賣超";
    d.columns = {{"No.", 0.05},
                 {"股　票", 0.17, ColumnAlign::left},
                 {"成交價", 0.12, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.11, ColumnAlign::right, kWidestChange},
                 {"外資", 0.11, ColumnAlign::general, "-8888"},
                 {"投信", 0.11},
                 {"自營商", 0.11},
                 {"主力", 0.11},
                 {"大單", 0.11}};
    d.params = ParamKind::date_only;
    d.read_query = read_streak_query;
    d.title_caption = streak_caption;
    d.default_top = 5;
    d.default_market = 1;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_streaks;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

const ReportDef kAbsolute = [] {
    ReportDef d = numbered_report(57);
    d.caption = "法人絕對買/賣超";
    d.save_word = "絕對買賣超";
    d.columns = {{"No.", 0.05},
                 {"股　票", 0.16, ColumnAlign::left},
                 {"成交價", 0.11, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.11, ColumnAlign::right, kWidestChange},
                 {"10日均量", 0.13, ColumnAlign::right, "8888888"},
                 {"外資", 0.11, ColumnAlign::center, "買888888"},
                 {"投信", 0.11, ColumnAlign::center},
                 {"自營商", 0.11, ColumnAlign::center},
                 {"大單", 0.11, ColumnAlign::center}};
    d.params = ParamKind::date_only;
    d.read_query = read_absolute_query;
    d.title_caption = absolute_caption;
    d.default_market = 1;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_absolute;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

void register_group_lists() {
    register_report(kStreaks);
    register_report(kAbsolute);
    register_group_queries();
}

}  // namespace reports
