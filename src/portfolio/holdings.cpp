#include "portfolio/holdings.h"

#include <map>

#include "common/strings.h"
#include "data/db/names.h"

namespace portfolio {

std::optional<double> latest_close(db::Connection& user, const std::string& code) {
    if (!db::is_valid_name(code) || !user.table_exists(code)) return std::nullopt;
    const auto close = user.scalar("select stk_c from " + db::quote_name(code) + " order by stk_date desc limit 1");
    if (!close || close->is_null() || close->as_real() <= 0) return std::nullopt;
    return close->as_real();
}

Holding value_lot(const Trade& lot, std::string stk_name, std::optional<double> close) {
    Holding h;
    h.lot = lot;
    h.stk_name = std::move(stk_name);
    h.close = close;
    const bool buy = lot.bs == kBuy;
    const bool futures = lot.kind == kFutures;
    // Prices in ten-thousandths and quantities in thousandths: a price times
    // a quantity is exact in a double up to 2^53 of those units.
    const double q = stored_qty(lot.now_qty);
    const double price_qty = static_cast<double>(lot.price) * static_cast<double>(lot.now_qty) / 1e7;

    h.book = futures ? lot.rates.prom * q : price_qty * 1000;
    h.fee = lot.rates.com_rate * h.book / 100;
    if (lot.kind == kGeneral || futures) h.actual = h.book + h.fee;
    else if (lot.kind == kMargin) h.actual = lot.rates.ts_self_rate * h.book / 100 + h.fee;
    else if (lot.kind == kShort) h.actual = lot.rates.ch_prom_rate * h.book / 100 + h.fee;

    if (!close) return h;
    const Price c = price_from_stored(*close);
    h.losing = buy ? c < lot.price : c > lot.price;
    const std::optional<double> unit = futures ? futures_point_value(lot.stk_no) : std::optional<double>(1000);
    const Price gain = buy ? c - lot.price : lot.price - c;
    if (unit) h.profit = static_cast<double>(gain) * static_cast<double>(lot.now_qty) / 1e7 * *unit;
    return h;
}

Holdings read_holdings(db::Connection& comb, db::Connection& user) {
    Holdings out;
    std::map<std::string, std::optional<double>> closes;
    db::Rows r = comb.query(
        "select * from trade_detail a left join stkname b on a.stk_no = b.stk_no where now_qty > 0 "
        "order by kind,a.stk_no,trd_date,seq");
    while (r.next()) {
        Trade lot = read_trade(r);
        auto found = closes.find(lot.stk_no);
        if (found == closes.end()) found = closes.emplace(lot.stk_no, latest_close(user, lot.stk_no)).first;
        Holding h = value_lot(lot, common::trim(r.text("stk_name")), found->second);
        const bool futures = h.lot.kind == kFutures;
        if (h.actual) (futures ? out.fex_amt : out.stk_amt) += *h.actual;
        if (h.profit) (futures ? out.fex_ern : out.stk_ern) += *h.profit;
        out.lots.push_back(std::move(h));
    }
    return out;
}

}  // namespace portfolio
