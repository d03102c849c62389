#include "reports/broker/market_power.h"

#include <algorithm>
#include <cmath>

namespace reports::broker {

MarketPower compute_market_power(const std::vector<PowerSlot>& slots, long base_band) {
    MarketPower p;
    p.base_band = base_band;
    double held_value = 0;
    std::int64_t held_amount = 0;
    const std::string* day = nullptr;
    for (const PowerSlot& s : slots) {
        const bool new_day = day == nullptr || *day != s.date;
        if (day == nullptr || s.hhmm == "0900") {
            day = &s.date;
            held_value = s.cls_ms;
            held_amount = 0;
            continue;
        }
        if (new_day) held_amount = 0;  // the day's amount is counted from its start
        day = &s.date;
        const double v = s.cls_ms;
        if (s.ok_amt) {
            const auto a = static_cast<std::int64_t>(std::llround(*s.ok_amt));
            const long band = std::clamp<long>(static_cast<long>(std::floor(v / 10)) - base_band, 0, kTopBand);
            const std::int64_t inc = a - held_amount;
            if (v >= held_value) {
                p.bull_amt[band] += inc;
                p.bull_total += static_cast<double>(inc) / 100;
            } else {
                p.bear_amt[band] += inc;
                p.bear_total += static_cast<double>(inc) / 100;
            }
            held_amount = a;
        }
        held_value = v;
    }
    for (int k = kTopBand; k >= 0; --k)
        if (p.bull_amt[k] >= 1 || p.bear_amt[k] >= 1) {
            p.top_band = k;
            break;
        }
    return p;
}

MarketPower read_market_power(db::Connection& comb, const std::string& from, const std::string& to) {
    long base_band = 0;
    if (auto low = comb.scalar("select min(cls_ms) from day_class where stk_date between ? and ?", {from, to});
        low && !low->is_null())
        base_band = static_cast<long>(std::floor(low->as_real() / 10));
    std::vector<PowerSlot> slots;
    auto r = comb.query(
        "select c.stk_date, c.stk_hhmm, c.cls_ms, s.ok_amt from day_class c left join day_consign s "
        "on s.stk_date = c.stk_date and s.stk_hhmm = c.stk_hhmm where c.stk_date between ? and ? "
        "order by c.stk_date, c.stk_hhmm",
        {from, to});
    while (r.next()) slots.push_back({r.text(0), r.text(1), r.real(2), r.number(3)});
    return compute_market_power(slots, base_band);
}

long close_band_of(db::Connection& user, const std::string& date) {
    if (!user.table_exists("000")) return 0;
    auto c = user.scalar("select stk_c from \"000\" where stk_date = ?", {date});
    if (!c || c->is_null()) return 0;
    return static_cast<long>(std::floor(c->as_real() / 10));
}

}  // namespace reports::broker
