#include "reports/broker/broker_lists.h"

#include <optional>

#include "common/format.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "reports/frame/rep_files.h"

namespace reports::broker {

namespace {

ReportCell cell(std::string text, Rgb fore, Rgb back = colour::white) { return {std::move(text), fore, back}; }

// The stock head rule over the rows of one list as they are read.
class HeadRule {
public:
    ReportCell stock_cell(const std::string& text, bool always_head) {
        const bool head = always_head || first_ || text != last_;
        first_ = false;
        last_ = text;
        return head ? cell(text, colour::white, colour::red) : cell(text, colour::red);
    }

private:
    bool first_ = true;
    std::string last_;
};

std::string stock_text_of(const db::Rows& r, int code, int name) { return r.text(code) + " " + r.text(name); }

std::string broker_of(const BrokerNames& names, const db::Rows& r, int col) {
    if (r.is_null(col)) return {};
    const std::int64_t n = r.integer(col);
    return n >= 0 && n <= kMaxBroker ? names[static_cast<std::size_t>(n)] : std::string();
}

// Red above 0, green below, black for 0 and a missing value.
Rgb sign_colour(std::optional<double> v) {
    if (v && *v > 0) return colour::red;
    if (v && *v < 0) return colour::green;
    return colour::black;
}

}  // namespace

std::vector<Broker> read_brokers(db::Connection& mio) {
    std::vector<Broker> out;
    auto r = mio.query("select m_no, m_name from mname");
    while (r.next()) {
        if (r.is_null(0)) continue;
        const std::int64_t n = r.integer(0);
        if (n < 0 || n > kMaxBroker) continue;
        out.push_back({static_cast<int>(n), r.text(1)});
    }
    return out;
}

BrokerNames broker_names_of(const std::vector<Broker>& brokers) {
    BrokerNames names;
    for (const Broker& b : brokers) names[static_cast<std::size_t>(b.m_no)] = b.name;
    return names;
}

std::vector<std::string> read_dates(db::Connection& mio, std::string_view table) {
    std::vector<std::string> out;
    if (!mio.table_exists(table)) return out;
    auto r = mio.query("select distinct stk_date from " + db::quote_name(table) +
                       " where stk_date is not null order by stk_date desc");
    while (r.next()) out.push_back(r.text(0));
    return out;
}

int broker_number(const BrokerNames& names, const std::string& text) {
    if (common::trim(text).empty()) return 0;
    for (int n = 1; n <= kMaxBroker; ++n)
        if (names[static_cast<std::size_t>(n)] == text) return n;
    return 0;
}

std::string slashed_date(std::string_view display) {
    const std::size_t year = display.size() == 7 ? 3 : 2;
    return common::mid_chars(display, 1, year) + "/" + common::mid_chars(display, year + 1, 2) + "/" +
           common::mid_chars(display, year + 3, 2);
}

std::string title_date(std::string_view key) { return slashed_date(shown_date(key)); }

std::string net_ratio_text(double net, double ma10) { return common::format_number(net / ma10 * 100, "###0") + "%"; }

std::vector<ReportRow> main_broker_rows(db::Connection& mio, const std::string& date, int market, MainOrder order,
                                        const BrokerNames& names) {
    const std::string sql =
        "select d.stk_no, n.stk_name, d.m_no, d.diff_1, d.diff_3, d.ma10 from mdiff d "
        "left join stkname n on n.stk_no = d.stk_no where d.stk_date = ? and n.market = ? order by " +
        std::string(order == MainOrder::by_stock ? "d.stk_no, d.m_no" : "d.m_no, d.stk_no");
    auto r = mio.query(sql, {date, market});
    std::vector<ReportRow> rows;
    HeadRule head;
    while (r.next()) {
        const auto ma10 = r.number(5);
        ReportRow row{head.stock_cell(stock_text_of(r, 0, 1), false), cell(broker_of(names, r, 2), colour::dark_red)};
        for (int col : {3, 4}) {
            const auto net = r.number(col);
            const Rgb fore = sign_colour(net);
            const bool shown = net && *net != 0;
            row.push_back(cell(shown ? r.text(col) : "", fore));
            row.push_back(cell(shown && ma10 && *ma10 > 0 ? net_ratio_text(*net, *ma10) : "", fore));
        }
        row.push_back(cell(r.text(5), colour::black));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ReportRow> broker_day_rows(db::Connection& mio, int m_no, const std::string& date, bool buy_list,
                                       bool by_net) {
    const std::string table = db::broker_table_name(m_no);
    if (!mio.table_exists(table)) return {};
    std::string order = "s.stk_no";
    if (by_net) order = buy_list ? "s.m_diff desc, s.stk_no" : "s.m_diff, s.stk_no";
    const std::string sql = "select s.stk_no, n.stk_name, s.m_buy, s.m_sale, s.m_diff from " + db::quote_name(table) +
                            " s left join stkname n on n.stk_no = s.stk_no where s.stk_date = ? and s.m_diff " +
                            (buy_list ? ">= 0" : "< 0") + " order by " + order;
    auto r = mio.query(sql, {date});
    std::vector<ReportRow> rows;
    while (r.next()) {
        rows.push_back({cell(stock_text_of(r, 0, 1), colour::dark_red), cell(r.text(2), colour::black),
                        cell(r.text(3), colour::black), cell(r.text(4), buy_list ? colour::red : colour::green)});
    }
    return rows;
}

std::vector<ReportRow> ten_day_rows(db::Connection& mio, const std::string& date, TenDayOrder order,
                                    const BrokerNames& names) {
    const char* by = "t.stk_no, t.m_no";
    if (order == TenDayOrder::by_broker) by = "t.m_no, t.stk_no";
    if (order == TenDayOrder::by_buy_rate) by = "t.buy_rate desc, t.stk_no, t.m_no";
    if (order == TenDayOrder::by_gain_rate) by = "t.gain_rate, t.stk_no, t.m_no";
    auto r = mio.query(std::string("select t.stk_no, n.stk_name, t.m_no, t.k_buy, t.avg_buy, t.ma10, t.stk_c, "
                                   "t.buy_rate, t.gain_rate from mio10buy t left join stkname n on n.stk_no = t.stk_no "
                                   "where t.stk_date = ? order by ") +
                           by,
                       {date});
    std::vector<ReportRow> rows;
    HeadRule head;
    auto percent = [&r](int col) { return r.is_null(col) ? std::string() : r.text(col) + "%"; };
    while (r.next()) {
        const auto cost = r.number(4);
        const auto gain = r.number(8);
        rows.push_back({head.stock_cell(stock_text_of(r, 0, 1), order != TenDayOrder::by_stock),
                        cell(broker_of(names, r, 2), colour::dark_red), cell(r.text(3), colour::red),
                        cell(cost ? common::format_number(*cost, "##0.00") : "", colour::red),
                        cell(r.text(5), colour::blue), cell(r.text(6), colour::blue), cell(percent(7), colour::black),
                        cell(percent(8), gain && *gain < 0 ? colour::green : colour::red)});
    }
    return rows;
}

}  // namespace reports::broker
