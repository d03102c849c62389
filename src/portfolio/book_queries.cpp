#include "portfolio/book_queries.h"

#include <chrono>
#include <map>

#include "common/strings.h"
#include "data/db/databases.h"
#include "portfolio/holdings.h"

namespace portfolio {

namespace {

// The condition of a kind filter on `column`, with its parameters.
std::string kind_condition(const KindFilter& f, const char* column, db::Params& p) {
    const std::string col = column;
    switch (f.product) {
    case Product::all: return "";
    case Product::futures: p.emplace_back(std::string(kFutures)); return " and " + col + " = ?";
    case Product::stock:
        if (f.stock_kind.empty()) return "";
        if (f.stock_kind == "全部") {
            p.emplace_back(std::string(kFutures));
            return " and " + col + " <> ?";
        }
        p.emplace_back(f.stock_kind);
        return " and " + col + " = ?";
    }
    return "";
}

// The calendar date of a date key (ROC year + 1911).
std::optional<std::chrono::sys_days> key_date(std::string_view key) {
    const std::string s = screen_date(key);
    if (s.size() != 6 && s.size() != 7) return std::nullopt;
    for (char ch : s)
        if (ch < '0' || ch > '9') return std::nullopt;
    const std::size_t y = s.size() - 4;
    const std::chrono::year_month_day d{std::chrono::year{std::stoi(s.substr(0, y)) + 1911},
                                        std::chrono::month{unsigned(std::stoi(s.substr(y, 2)))},
                                        std::chrono::day{unsigned(std::stoi(s.substr(y + 2, 2)))}};
    if (!d.ok()) return std::nullopt;
    return std::chrono::sys_days{d};
}

}  // namespace

// ---- trade history ------------------------------------------------------

std::vector<HistoryRow> read_history(db::Connection& comb, db::Connection& user, const HistoryQuery& q) {
    db::Params p{q.first, q.last};
    std::string sql =
        "select a.*, b.stk_name from trade_detail a left join stkname b on a.stk_no = b.stk_no "
        "where trd_date >= ? and trd_date <= ?";
    sql += kind_condition(q.kinds, "kind", p);
    if (!q.bs.empty()) {
        sql += " and bs = ?";
        p.emplace_back(q.bs);
    }
    sql += q.by_kind ? " order by kind,a.stk_no,trd_date,seq" : " order by trd_date,seq";
    std::vector<HistoryRow> rows;
    std::map<std::string, std::optional<double>> closes;
    db::Rows r = comb.query(sql, p);
    while (r.next()) {
        HistoryRow row{read_trade(r), common::trim(r.text("stk_name")), std::nullopt};
        auto found = closes.find(row.trade.stk_no);
        if (found == closes.end()) found = closes.emplace(row.trade.stk_no, latest_close(user, row.trade.stk_no)).first;
        row.close = found->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- closed-trade report ------------------------------------------------

std::optional<int> days_between(std::string_view from_key, std::string_view to_key) {
    const auto from = key_date(from_key), to = key_date(to_key);
    if (!from || !to) return std::nullopt;
    return static_cast<int>((*to - *from).count());
}

std::optional<LinkEstimate> estimate_link(const Trade& lot, Qty q, Price price, std::string_view cls_date) {
    const TradeRates& x = lot.rates;
    const double qty = stored_qty(q), po = stored_price(lot.price), pc = stored_price(price);
    const double c = x.com_rate, t = x.tex_rate;
    double k = 0, r = 0, amount = 0;
    if (lot.kind == kFutures) {
        const auto v = futures_point_value(lot.stk_no);
        if (!v) return std::nullopt;
        const double fo = qty * po * *v, fc = qty * pc * *v, fee = c * x.prom * qty / 100;
        amount = fo;
        if (lot.bs == kBuy) {
            k = fo + fee + t * fo / 100;
            r = fc - fee - t * fc / 100;
        } else {
            r = fo - fee - t * fo / 100;
            k = fc + fee + t * fc / 100;
        }
        return LinkEstimate{amount, r - k};
    }
    const double ao = po * qty * 1000, ac = pc * qty * 1000;
    const auto days = days_between(lot.trd_date, cls_date);
    const double y = (days.value_or(0) + 1) / 365.0;
    amount = ao;
    if (lot.kind == kGeneral || lot.kind == kMargin) {
        k = ao + ao * c / 100;
        r = ac - ac * c / 100 - ac * t / 100;
        if (lot.kind == kMargin) r -= x.ts_rate * (y * (100 - x.ts_self_rate) * ao / 100) / 100;
    } else if (lot.kind == kShort) {
        r = ao - ao * c / 100 - ao * t / 100 - ao * x.ch_com_rate / 100;
        k = ac + ac * c / 100 - x.ch_rate * (y * ao) / 100;
    } else {
        return std::nullopt;
    }
    return LinkEstimate{amount, r - k};
}

ClosedReport read_closed_report(db::Connection& comb, const ClosedQuery& q) {
    db::Params p{q.first, q.last};
    std::string sql =
        "select a.trd_date, a.seq, a.cls_date, a.cls_seq, a.cls_qty, a.cls_price, b.stk_no, b.kind, b.bs "
        "from trade1 a left join trade_detail b on a.cls_date = b.trd_date and a.cls_seq = b.seq "
        "where a.cls_date >= ? and a.cls_date <= ?";
    sql += kind_condition(q.kinds, "b.kind", p);
    sql += q.by_date ? " order by a.cls_date, a.cls_seq" : " order by b.kind, a.cls_date, a.cls_seq";
    sql += ", a.trd_date, a.seq, a.cls_no";

    ClosedReport report;
    {
        db::Rows r = comb.query(sql, p);
        while (r.next()) {
            ClosedRow row;
            row.lot_date = r.text(0);
            row.lot_seq = static_cast<int>(r.integer(1));
            row.cls_date = r.text(2);
            row.cls_seq = static_cast<int>(r.integer(3));
            row.cls_qty = qty_from_stored(r.real(4));
            row.cls_price = price_from_stored(r.real(5));
            row.stk_no = r.text(6);
            row.kind = r.text(7);
            row.bs = r.text(8);
            report.rows.push_back(std::move(row));
        }
    }
    std::map<std::string, std::string> names;
    for (ClosedRow& row : report.rows) {
        db::Rows lot =
            comb.query("select * from trade_detail where trd_date = ? and seq = ?", {row.lot_date, row.lot_seq});
        if (lot.next()) row.lot = read_trade(lot);
        if (!row.stk_no.empty()) {
            auto found = names.find(row.stk_no);
            if (found == names.end()) {
                found = names.emplace(row.stk_no, common::trim(db::stock_name(comb, row.stk_no).value_or(""))).first;
            }
            row.stk_name = found->second;
        }
        if (!row.lot) continue;
        row.estimate = estimate_link(*row.lot, row.cls_qty, row.cls_price, row.cls_date);
        if (!row.estimate) continue;
        (row.futures() ? report.fex_amt : report.stk_amt) += row.estimate->amount;
        (row.futures() ? report.fex_ern : report.stk_ern) += row.estimate->profit;
    }
    return report;
}

}  // namespace portfolio
