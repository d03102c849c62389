#include "screens/intraday/tick_day.h"

#include <algorithm>
#include <map>

#include "data/db/databases.h"
#include "data/db/names.h"

namespace screens::intraday {

std::vector<Trade> read_trades(std::string_view code, std::string_view date) {
    std::vector<Trade> out;
    if (!db::stk_table_exists(code, db::Database::detail)) return out;
    db::Connection c = db::open_db(db::Database::detail);
    db::Rows r = c.query("select stk_time, ok_price, qty, bs, con_buy, con_sale from " + db::quote_name(code) +
                             " where stk_date = ? order by stk_time, rowid",
                         {std::string(date)});
    const int time = r.column("stk_time"), price = r.column("ok_price"), qty = r.column("qty"), bs = r.column("bs"),
              buy = r.column("con_buy"), sale = r.column("con_sale");
    while (r.next()) {
        Trade t;
        t.stk_time = r.text(time);
        t.buy_text = r.text(buy);
        t.sale_text = r.text(sale);
        t.price_text = r.text(price);
        t.qty_text = r.text(qty);
        t.con_buy = static_cast<float>(r.real(buy));
        t.con_sale = static_cast<float>(r.real(sale));
        t.ok_price = static_cast<float>(r.real(price));
        t.qty = r.integer(qty);
        t.bs = static_cast<int>(r.integer(bs));
        out.push_back(std::move(t));
    }
    return out;
}

int trade_minute(std::string_view stk_time, int session_start) {
    auto digits = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = at; i < at + 2 && i < stk_time.size(); ++i)
            if (stk_time[i] >= '0' && stk_time[i] <= '9') v = v * 10 + (stk_time[i] - '0');
        return v;
    };
    return digits(0) * 60 + digits(2) - session_start;
}

MinuteVolume minute_volume(const std::vector<Trade>& trades, int session_start, int last_minute) {
    MinuteVolume v;
    v.qty.assign(static_cast<std::size_t>(last_minute + 1), 0);
    for (const Trade& t : trades) {
        const int m = std::clamp(trade_minute(t.stk_time, session_start), 0, last_minute);
        std::int64_t& e = v.qty[static_cast<std::size_t>(m)];
        e += t.qty;
        v.max = std::max(v.max, e);
    }
    return v;
}

SideVolume side_volume(const std::vector<Trade>& trades) {
    SideVolume s;
    for (const Trade& t : trades) {
        if (t.bs == 1) s.outer += t.qty;
        if (t.bs == -1) s.inner += t.qty;
    }
    return s;
}

SizeBuckets size_buckets(const std::vector<Trade>& trades, std::string_view after_time) {
    SizeBuckets b;
    for (const Trade& t : trades) {
        if (t.stk_time <= after_time || (t.bs != 1 && t.bs != -1)) continue;
        const std::size_t k = t.qty >= 500 ? 0 : t.qty >= 250 ? 1 : t.qty >= 100 ? 2 : 3;
        (t.bs == 1 ? b.buy : b.sale)[k] += t.qty;
    }
    return b;
}

std::vector<PriceVolume> volume_by_price(const std::vector<Trade>& trades, bool all_in_buy) {
    std::map<float, PriceVolume> by;
    for (const Trade& t : trades) {
        if (!all_in_buy && t.bs != 1 && t.bs != -1) continue;
        PriceVolume& e = by[t.ok_price];
        e.price = t.ok_price;
        (all_in_buy || t.bs == 1 ? e.buy : e.sale) += static_cast<double>(t.qty);
    }
    std::vector<PriceVolume> out;
    out.reserve(by.size());
    for (const auto& [price, e] : by) out.push_back(e);
    return out;
}

}  // namespace screens::intraday
