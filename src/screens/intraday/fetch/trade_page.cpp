#include "screens/intraday/fetch/trade_page.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "common/dates.h"
#include "common/numbers.h"

namespace screens::intraday {

namespace {

constexpr std::size_t kHeadCells = 9;
constexpr std::size_t kTradeCells = 6;

// A number that a single-precision variable holds.
bool is_single(const std::string& text) {
    if (!common::is_numeric(text)) return false;
    const double v = common::val(text);
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

bool is_price(const std::string& text) { return is_single(text) && common::val(text) >= 0; }

bool is_lots(const std::string& text) {
    if (!is_single(text)) return false;
    const double v = common::val(text);
    return v >= 0 && v == std::floor(v) && v <= std::numeric_limits<std::int32_t>::max();
}

bool is_time(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int h = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(2, 2)), s = std::stoi(text.substr(4, 2));
    return h < 24 && m < 60 && s < 60;
}

bool is_side(const std::string& text) { return text == "1" || text == "-1" || text == "0"; }

}  // namespace

std::string trade_page_name(std::string_view code) { return "dtl_" + std::string(code) + ".htm"; }

std::optional<TradePage> read_trade_page(const std::vector<std::string>& cells, std::string* why) {
    auto refuse = [why](std::string text) -> std::optional<TradePage> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    std::size_t n = cells.size();
    // The cell reader ends with one empty cell when the page goes on after
    // its last cell.
    if (n > 0 && cells[n - 1].empty()) --n;
    if (n < kHeadCells) return refuse("the page has no figures");
    if ((n - kHeadCells) % kTradeCells != 0) return refuse("the page ends inside a trade");
    if ((n - kHeadCells) / kTradeCells > kMaxPageTrades) return refuse("the page has too many trades");

    TradePage p;
    p.code = cells[0];
    if (p.code.empty()) return refuse("the page names no stock");
    const std::string& date = cells[1];
    const bool date_digits =
        (date.size() == 6 || date.size() == 7) && date.find_first_not_of("0123456789") == std::string::npos;
    const auto key = date_digits && common::date_from_picked(date) ? common::picked_to_date_key(date) : std::nullopt;
    if (!key) return refuse("the trading date \"" + date + "\" is no date");
    p.date_key = *key;

    std::string* figures[] = {&p.open, &p.high, &p.low, &p.close, &p.change, &p.volume, &p.ref_price};
    for (std::size_t k = 0; k < 7; ++k) *figures[k] = cells[2 + k];
    for (const std::string* price : {&p.open, &p.high, &p.low, &p.close, &p.ref_price})
        if (!is_price(*price)) return refuse("the figure \"" + *price + "\" is no price");
    if (!is_single(p.change)) return refuse("the change \"" + p.change + "\" is no number");
    if (!is_lots(p.volume)) return refuse("the volume \"" + p.volume + "\" is no number of lots");

    p.trades.reserve((n - kHeadCells) / kTradeCells);
    for (std::size_t i = kHeadCells; i < n; i += kTradeCells) {
        PageTrade t{cells[i], cells[i + 1], cells[i + 2], cells[i + 3], cells[i + 4], cells[i + 5]};
        const std::string where = "the trade at cell " + std::to_string(i + 1);
        if (!is_time(t.time)) return refuse(where + " has no time");
        if (!is_price(t.bid) || !is_price(t.ask) || !is_price(t.price))
            return refuse(where + " has a price that is no number");
        if (!is_lots(t.qty)) return refuse(where + " has no number of lots");
        if (!is_side(t.side)) return refuse(where + " has no side");
        p.trades.push_back(std::move(t));
    }
    return p;
}

std::string trade_page_text(const TradePage& p) {
    const auto date = common::date_key_to_picked(p.date_key);
    if (!date) throw std::invalid_argument("\"" + p.date_key + "\" is no date_key");
    std::string out = "<html><body><table>\r\n<tr>";
    auto cell = [&out](const std::string& v) { out += "<td>" + v + "</td>"; };
    cell(p.code);
    cell(*date);
    for (const std::string* v : {&p.open, &p.high, &p.low, &p.close, &p.change, &p.volume, &p.ref_price}) cell(*v);
    out += "</tr>\r\n";
    for (const PageTrade& t : p.trades) {
        out += "<tr>";
        for (const std::string* v : {&t.time, &t.bid, &t.ask, &t.price, &t.qty, &t.side}) cell(*v);
        out += "</tr>\r\n";
    }
    out += "</table></body></html>\r\n";
    return out;
}

}  // namespace screens::intraday
