#include "reports/fund/fund_queries.h"

#include <algorithm>
#include <map>

#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/names.h"

namespace reports::fund {

namespace {

// The year of a period key column as a number, and the key's year text.
std::string year_number_sql(const std::string& col) {
    return "cast(substr(" + col + ", 1, length(" + col + ") - 2) as integer)";
}
std::string year_text_sql(const std::string& col) { return "substr(" + col + ", 1, length(" + col + ") - 2)"; }

// Rows of `table` (alias a) joined with stkname (alias b) whose code is the
// text or whose name contains it; two parameters.
std::string lookup_from(const std::string& table) {
    return " from " + table +
           " a left join stkname b on a.stk_no = b.stk_no where (a.stk_no = ? or b.stk_name like ? " +
           std::string(db::like_escape_clause) + ")";
}
db::Params lookup_params(const std::string& stock_text) { return {stock_text, db::like_contains(stock_text)}; }

std::optional<double> value_of(const db::Rows& r, int col) { return r.number(col); }

}  // namespace

std::optional<int> key_year(const std::string& key) {
    if (key.size() < 3) return std::nullopt;
    const std::string year = key.substr(0, key.size() - 2);
    if (!std::all_of(year.begin(), year.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return std::nullopt;
    if (year.size() > 6) return std::nullopt;
    return std::stoi(year);
}

std::optional<int> key_period(const std::string& key) {
    if (key.size() < 2) return std::nullopt;
    const std::string p = key.substr(key.size() - 2);
    if (!std::all_of(p.begin(), p.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return std::nullopt;
    return std::stoi(p);
}

bool is_lookup_text(const std::string& stock_text) { return !common::trim(stock_text).empty(); }

// ---------------------------------------------------------------- profile

std::optional<Profile> query_profile(db::Connection& c, const std::string& stock_text) {
    if (!is_lookup_text(stock_text)) return std::nullopt;
    auto r = c.query("select a.*, b.stk_name" + lookup_from("profile") + " limit 1", lookup_params(stock_text));
    if (!r.next()) return std::nullopt;
    Profile p;
    p.code = r.text("stk_no");
    p.name = common::trim(r.text("stk_name"));
    p.capital = r.text("fd1");
    for (int i = 2; i <= 11; ++i) p.fd[static_cast<std::size_t>(i)] = r.text("fd" + std::to_string(i));
    return p;
}

// ---------------------------------------------------------------- revenue

std::optional<RevenueReport> query_revenue(db::Connection& c, const std::string& stock_text) {
    if (!is_lookup_text(stock_text)) return std::nullopt;
    const std::string newest_first = " order by " + year_number_sql("stk_ym") + " desc, stk_ym desc";
    const std::string oldest_first = " order by " + year_number_sql("stk_ym") + ", stk_ym";

    auto first = c.query("select a.stk_no, b.stk_name, a.stk_ym" + lookup_from("report1") + " order by " +
                             year_number_sql("a.stk_ym") + " desc, a.stk_ym desc limit 1",
                         lookup_params(stock_text));
    if (!first.next()) return std::nullopt;
    RevenueReport rep;
    rep.code = first.text(0);
    rep.name = common::trim(first.text(1));
    const std::optional<int> newest = key_year(first.text(2));
    first.close();
    if (!newest) return std::nullopt;
    rep.year = *newest;

    // Month table: the previous and the current year.
    {
        auto r =
            c.query("select stk_ym, incm_this, rate_year, total_year, total_last_year from report1 where stk_no = ?" +
                        newest_first,
                    {rep.code});
        while (r.next()) {
            const std::string ym = r.text(0);
            const auto y = key_year(ym);
            const auto m = key_period(ym);
            if (!y || !m) continue;
            if (rep.year - *y >= 2) break;
            if (*m < 1 || *m > 12) continue;
            MonthEntry& e = rep.months[static_cast<std::size_t>((*y - rep.year + 1) * 12 + *m)];
            e.revenue = r.real(1);
            e.growth = r.real(2);
            e.total = r.real(3);
            const double last = r.real(4);
            e.total_growth = last != 0 ? (e.total - last) / last * 100 : 0;
        }
    }

    // Chart series: every month, oldest first.
    {
        auto r = c.query("select incm_this, stk_ym from report1 where stk_no = ?" + oldest_first, {rep.code});
        while (r.next()) {
            rep.series.push_back({r.real(0), r.text(1)});
            rep.series_max = std::max(rep.series_max, r.real(0));
        }
    }

    // The newest version of the current year's forecast.
    {
        auto r = c.query(
            "select fld_2, fld_8, fld_9, fld_10, fld_11, fld_12 from report4 where stk_no = ? and rep_year = ? "
            "order by fld_1 desc limit 1",
            {rep.code, std::to_string(rep.year)});
        if (r.next()) {
            rep.forecast_revenue = r.real(0);
            rep.forecast_eps = r.real(1);
            rep.forecast_pretax = r.real(2) + r.real(3) + r.real(4) + r.real(5);
        }
    }
    for (int e = 13; e <= 24; ++e) {
        MonthEntry& m = rep.months[static_cast<std::size_t>(e)];
        m.achievement = rep.forecast_revenue > 0 ? m.total / rep.forecast_revenue * 100 : 0;
    }

    // Quarters of the last three years, de-accumulated within each year.
    struct QuarterRow {
        double pretax, aftertax, eps;
    };
    std::map<std::string, QuarterRow> rows;
    {
        auto r = c.query("select rep_ys, fld_9, fld_14, fld_15 from report3 where stk_no = ? and " +
                             year_number_sql("rep_ys") + " between ? and ?",
                         {rep.code, rep.year - 2, rep.year});
        while (r.next()) rows[r.text(0)] = {r.real(1), r.real(2), r.real(3)};
    }
    for (int y = rep.year - 2; y <= rep.year; ++y) {
        double carried_pretax = 0, carried_aftertax = 0;
        for (int q = 1; q <= 4; ++q) {
            const auto it = rows.find(std::to_string(y) + "0" + std::to_string(q));
            if (it == rows.end()) continue;
            const QuarterRow& row = it->second;
            const auto e = static_cast<std::size_t>((y - rep.year + 2) * 4 + q);
            rep.pretax[e].profit = row.pretax - carried_pretax;
            rep.aftertax[e].profit = row.aftertax - carried_aftertax;
            rep.pretax[e].achievement = rep.forecast_pretax != 0 ? row.pretax / rep.forecast_pretax * 100 : 0;
            rep.aftertax[e].achievement = rep.forecast_eps != 0 ? row.eps / rep.forecast_eps * 100 : 0;
            carried_pretax = row.pretax;
            carried_aftertax = row.aftertax;
        }
    }
    for (auto* table : {&rep.pretax, &rep.aftertax}) {
        for (std::size_t e = 5; e <= 12; ++e) {
            QuarterEntry& q = (*table)[e];
            const double earlier = (*table)[e - 4].profit;
            q.growth = earlier > 0 && q.profit != 0 ? (q.profit - earlier) / earlier * 100 : 0;
        }
    }
    return rep;
}

// ---------------------------------------------------------------- quarter sheets

std::optional<QuarterSheet> query_quarter_sheet(db::Connection& c, SheetTable table, const std::string& stock_text,
                                                const std::string& year_text) {
    if (!is_lookup_text(stock_text)) return std::nullopt;
    const bool balance = table == SheetTable::balance;
    const std::string name = balance ? "report2" : "report3";
    const int lines = balance ? 21 : 15;

    db::Params p = lookup_params(stock_text);
    std::string sql =
        std::string("select a.stk_no, b.stk_name, a.rep_ys") + (balance ? ", a.bank" : "") + lookup_from(name);
    const std::string year = common::trim(year_text);
    if (!year.empty()) {
        sql += " and " + year_text_sql("a.rep_ys") + " = ?";
        p.push_back(year);
    }
    sql += " order by " + year_number_sql("a.rep_ys") + " desc, a.rep_ys desc limit 1";
    auto first = c.query(sql, p);
    if (!first.next()) return std::nullopt;
    QuarterSheet s;
    s.code = first.text(0);
    s.name = common::trim(first.text(1));
    const std::string key = first.text(2);
    s.year = key.size() > 2 ? key.substr(0, key.size() - 2) : key;
    if (balance) s.bank = first.text(3);
    first.close();

    auto r = c.query("select * from " + name + " where stk_no = ? and " + year_text_sql("rep_ys") + " = ?",
                     {s.code, s.year});
    std::array<int, 22> cols{};
    for (int n = 1; n <= lines; ++n) cols[static_cast<std::size_t>(n)] = r.column("fld_" + std::to_string(n));
    const int key_col = r.column("rep_ys");
    while (r.next()) {
        const auto q = key_period(r.text(key_col));
        if (!q || *q < 1 || *q > 4) continue;
        auto& quarter = s.cells[static_cast<std::size_t>(*q)];
        for (int n = 1; n <= lines; ++n)
            quarter[static_cast<std::size_t>(n)] = value_of(r, cols[static_cast<std::size_t>(n)]);
    }
    return s;
}

BalanceLayout balance_layout(const std::string& bank) {
    if (bank == "D" || bank == "N") return BalanceLayout::general;
    if (bank == "Y") return BalanceLayout::financial;
    return BalanceLayout::bank;
}

const std::array<const char*, 22>& balance_row_labels(BalanceLayout layout) {
    static const std::array<const char*, 22> general{
        "",         "流動資產", "基金及投資", "固定資產", "無形資產", "其他資產", "流動負債", "長期負債",
        "其他負債", "股本",     "資本公積",   "保留盈餘", "其它項目", "資產總計", "負債總計", "股東權益",
        "每股淨值", "其它項目", "資產總計",   "負債總計", "股東權益", "每股淨值"};
    static const std::array<const char*, 22> financial{
        "",         "流動資產",     "買匯貼現及放款", "基金長期投資及放款",
        "固定資產", "無形資產",     "其他資產",       "受託買賣借項",
        "流動負債", "存款及匯款",   "央行及同業融資", "長期負債",
        "其他負債", "受託買賣貸項", "股本",           "資本公積",
        "保留盈餘", "其它項目",     "資產總計",       "負債總計",
        "股東權益", "每股淨值"};
    static const std::array<const char*, 22> bank{
        "",         "現金及約當現金",     "買入票券及證券", "應收款項",       "買匯貼現及放款", "長期投資", "固定資產",
        "其他資產", "央行及銀行同業存款", "存款及匯款",     "央行及同業融資", "其他負債",       "股本",     "資本公積",
        "保留盈餘", "其它項目",           "資產總計",       "負債總計",       "股東權益",       "每股淨值", "",
        ""};
    switch (layout) {
    case BalanceLayout::general: return general;
    case BalanceLayout::financial: return financial;
    case BalanceLayout::bank: return bank;
    }
    return general;
}

const char* balance_pattern(BalanceLayout layout, int line) {
    constexpr const char* amount = "###,###,###,##0";
    constexpr const char* per_share = "###0.00";
    switch (layout) {
    case BalanceLayout::general: return line == 16 || line == 21 ? per_share : amount;
    case BalanceLayout::financial: return line == 21 ? per_share : amount;
    case BalanceLayout::bank: return line == 19 ? per_share : amount;
    }
    return amount;
}

// ---------------------------------------------------------------- forecast

std::optional<Forecast> query_forecast(db::Connection& c, const std::string& stock_text, const std::string& year_text) {
    if (!is_lookup_text(stock_text)) return std::nullopt;
    db::Params p = lookup_params(stock_text);
    std::string sql = "select a.stk_no, b.stk_name, a.rep_year" + lookup_from("report4");
    const std::string year = common::trim(year_text);
    if (!year.empty()) {
        sql += " and a.rep_year = ?";
        p.push_back(year);
    }
    sql += " order by cast(a.rep_year as integer) desc, a.fld_1 desc limit 1";
    auto first = c.query(sql, p);
    if (!first.next()) return std::nullopt;
    Forecast f;
    f.code = first.text(0);
    f.name = common::trim(first.text(1));
    f.year = first.text(2);
    first.close();

    auto r = c.query("select * from report4 where stk_no = ? and rep_year = ? order by fld_1", {f.code, f.year});
    std::array<int, 13> cols{};
    for (int n = 1; n <= 12; ++n) cols[static_cast<std::size_t>(n)] = r.column("fld_" + std::to_string(n));
    while (r.next()) {
        f.versions.push_back(r.real(cols[1]));
        auto& figures = f.figures.emplace_back();
        for (int n = 2; n <= 12; ++n)
            figures[static_cast<std::size_t>(n)] = value_of(r, cols[static_cast<std::size_t>(n)]);
    }
    return f;
}

// ---------------------------------------------------------------- holdings

std::optional<Holdings> query_holdings(db::Connection& c, const std::string& code) {
    if (!is_lookup_text(code)) return std::nullopt;
    auto r = c.query(
        "select a.m_position, a.m_people, a.hold_qty, a.hold_rate, b.stk_name from mhold a "
        "left join stkname b on a.stk_no = b.stk_no where a.stk_no = ? order by a.m_position",
        {code});
    Holdings h;
    while (r.next()) {
        if (h.rows.empty()) h.name = common::trim(r.text(4));
        h.rows.push_back({r.text(0), r.text(1), r.text(2), r.text(3)});
    }
    if (h.rows.empty()) return std::nullopt;
    return h;
}

}  // namespace reports::fund
