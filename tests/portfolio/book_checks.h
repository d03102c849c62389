#pragma once
// Checks of a stored trade book by SQL: each counts the rows that break one
// rule of the tables, so a sound book gives 0 for every one.

#include <string>
#include <vector>

#include "data/db/connection.h"

namespace portfolio::book_checks {

// Every row of a query, one text per row ("a|b|c|"), in the query's order.
inline std::vector<std::string> row_texts(db::Connection& c, const std::string& sql) {
    std::vector<std::string> v;
    db::Rows r = c.query(sql);
    while (r.next()) {
        std::string row;
        for (int i = 0; i < r.column_count(); ++i) row += r.text(i) + "|";
        v.push_back(row);
    }
    return v;
}

struct Check {
    const char* what;
    const char* sql;
};

// Every trade's quantity is its open part plus its links as a lot and as a
// closer.
inline constexpr Check kQuantities{
    "quantities",
    "select count(*) from trade_detail t where abs(t.qty - t.now_qty - "
    "(select coalesce(sum(cls_qty), 0) from trade1 k where k.trd_date = t.trd_date and k.seq = t.seq) - "
    "(select coalesce(sum(cls_qty), 0) from trade1 k where k.cls_date = t.trd_date and k.cls_seq = t.seq))"
    " > 0.0005"};

// Opposite lots are never open together: both sides of a futures code, or
// margin purchases and short sales of one stock.
inline constexpr Check kOpenLots[] = {
    {"futures on both sides",
     "select count(*) from (select stk_no from trade_detail where kind = '期貨' and now_qty > 0 "
     "group by stk_no having count(distinct bs) > 1)"},
    {"margin and short open together",
     "select count(*) from (select stk_no from trade_detail where kind in ('融資', '融券') and now_qty > 0 "
     "group by stk_no having count(distinct kind) > 1)"},
};

}  // namespace portfolio::book_checks
