#include "support/exchange_market.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/cp950.h"
#include "common/price_limits.h"

namespace test_support::exchange {

namespace {

using common::Date;
using data::exchange::Market;

// splitmix64: the same figures on every machine and library.
struct Rng {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    double range(double a, double b) { return a + (b - a) * unit(); }
    std::int64_t below(std::int64_t n) { return n <= 0 ? 0 : std::int64_t(next() % std::uint64_t(n)); }
};

// The tick of the price ladder at a price (cents).
std::int64_t tick(std::int64_t cents) {
    if (cents < 1000) return 1;
    if (cents < 5000) return 5;
    if (cents < 10000) return 10;
    if (cents < 50000) return 50;
    if (cents < 100000) return 100;
    return 500;
}

std::int64_t on_ladder(double cents) {
    std::int64_t c = std::max<std::int64_t>(1, std::llround(cents));
    const std::int64_t t = tick(c);
    return std::max<std::int64_t>(t, (c + t / 2) / t * t);
}

std::int64_t limit_cents(double v) { return std::llround(v * 100); }

bool is_weekday(const Date& d) {
    const int w = common::weekday(d);
    return w != 1 && w != 7;
}

// A JSON string cell.
std::string q(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string join_cells(const std::vector<std::string>& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += cells[i];
    }
    return out + "]";
}

std::string rows_json(const std::vector<std::vector<std::string>>& rows) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) out += ',';
        out += join_cells(rows[i]);
    }
    return out + "]";
}

std::string fields_json(const std::vector<std::string>& names) {
    std::vector<std::string> cells;
    for (const auto& n : names) cells.push_back(q(n));
    return join_cells(cells);
}

std::string qc(std::int64_t v) { return q(with_commas(v)); }
std::string qp(std::int64_t cents) { return q(price_text(cents)); }

// Hundredths as text with two decimals and commas ("15,493.82"), signed when negative.
std::string hundredths(std::int64_t v) {
    const bool neg = v < 0;
    const std::int64_t a = neg ? -v : v;
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%02lld", static_cast<long long>(a % 100));
    return (neg ? "-" : "") + with_commas(a / 100) + frac;
}

// A ratio in hundredths of a percent as a bare JSON number the way the
// exchange's serializer writes it (71.73, 28.3, 100).
std::string bare_rate(std::int64_t hundredths_of_percent) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(hundredths_of_percent / 100),
                  static_cast<long long>(hundredths_of_percent % 100));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// a / b in hundredths, rounded half up; 0 when b is 0.
std::int64_t ratio_x100(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    return std::llround(double(a) * 100.0 / double(b));
}
std::int64_t percent_x100(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    return std::llround(double(a) * 10000.0 / double(b));
}

// The name padded with blanks as TWSE's T86 and TPEx's pages write it.
std::string padded(std::string_view name, int width = 16) {
    int chars = 0, cols = 0;
    for (unsigned char c : name) {
        if ((c & 0xC0) != 0x80) {
            ++chars;
            cols += c >= 0x80 ? 2 : 1;
        }
    }
    (void)chars;
    return std::string(name) + std::string(std::size_t(std::max(1, width - cols)), ' ');
}

const char* kNoData = "很抱歉，沒有符合條件的資料!";

std::string roc_compact(const Date& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", d.year - common::kRocYearOffset, d.month, d.day);
    return buf;
}
std::string roc_plain_chinese(const Date& d) {
    return std::to_string(d.year - common::kRocYearOffset) + "年" + std::to_string(d.month) + "月" +
           std::to_string(d.day) + "日";
}

std::string sign_cell(std::int64_t change, bool no_compare) {
    if (no_compare) return "<p>X</p>";
    if (change > 0) return "<p style= color:red>+</p>";
    if (change < 0) return "<p style= color:green>-</p>";
    return "<p> </p>";
}

bool ordinary(const ShareDef& s) { return !s.etf; }

// The ISIN of a code: "TW000" + the code filled to six characters + the check digit.
std::string isin_of(std::string_view code) {
    std::string body = "TW000" + (std::string(code) + "000000").substr(0, 6);
    std::string digits;
    for (char c : body) {
        if (c >= 'A' && c <= 'Z') digits += std::to_string(c - 'A' + 10);
        else digits += c;
    }
    int sum = 0;
    bool dbl = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int v = *it - '0';
        if (dbl) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
        dbl = !dbl;
    }
    return body + char('0' + (10 - sum % 10) % 10);
}

struct Event {
    const char* code;
    int day;
    std::int64_t cents = 0;
};

}  // namespace

// ------------------------------------------------------------ text forms

std::string with_commas(std::int64_t v) {
    const bool neg = v < 0;
    std::string digits = std::to_string(neg ? -v : v);
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) out += ',';
        out += digits[std::size_t(i)];
    }
    return (neg ? "-" : "") + out;
}

std::string price_text(std::int64_t cents) { return hundredths(cents); }

std::string roc_slash(const Date& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d", d.year - common::kRocYearOffset, d.month, d.day);
    return buf;
}
std::string roc_chinese(const Date& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d年%02d月%02d日", d.year - common::kRocYearOffset, d.month, d.day);
    return buf;
}
std::string ad_slash(const Date& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

// ------------------------------------------------------------ the market

MarketOptions FixtureMarket::early_2023() {
    MarketOptions o;
    o.first = {2023, 1, 3};
    o.trading_days = 30;
    // The Lunar New Year closure: no trading from the 18th (two settlement-only
    // days, then the holidays) to the 29th.
    for (int d = 18; d <= 27; ++d) o.closed.push_back({2023, 1, d});
    o.open_saturdays = {{2023, 2, 18}};
    return o;
}

MarketOptions FixtureMarket::year_2023(int trading_days) {
    MarketOptions o = early_2023();
    o.seed = 20231229;
    o.trading_days = trading_days;
    o.open_saturdays.clear();
    const Date more[] = {{2023, 2, 27},  {2023, 2, 28}, {2023, 4, 3},  {2023, 4, 4},  {2023, 4, 5},
                         {2023, 5, 1},   {2023, 6, 22}, {2023, 6, 23}, {2023, 9, 29}, {2023, 10, 9},
                         {2023, 10, 10}, {2024, 1, 1},  {2024, 2, 8},  {2024, 2, 9},  {2024, 2, 12}};
    o.closed.insert(o.closed.end(), std::begin(more), std::end(more));
    return o;
}

FixtureMarket::FixtureMarket(MarketOptions options) : options_(std::move(options)) { build(); }

std::optional<int> FixtureMarket::day_index(const Date& d) const {
    const auto it = std::lower_bound(days_.begin(), days_.end(), d);
    if (it == days_.end() || *it != d) return std::nullopt;
    return int(it - days_.begin());
}

int FixtureMarket::share_index(std::string_view code) const {
    for (std::size_t i = 0; i < shares_.size(); ++i)
        if (shares_[i].code == code) return int(i);
    return -1;
}

const ShareDay& FixtureMarket::day(std::string_view code, const Date& d) const {
    const int s = share_index(code);
    const auto i = day_index(d);
    if (s < 0 || !i) throw std::out_of_range("fixture market: no share " + std::string(code) + " on that date");
    return day(s, *i);
}

int FixtureMarket::index_position(std::string_view name) const {
    for (std::size_t i = 0; i < indices_.size(); ++i)
        if (indices_[i].name == name) return int(i);
    return -1;
}

void FixtureMarket::set_first_day(ReportId report, Date first) {
    for (auto& [r, d] : first_days_)
        if (r == report) {
            d = first;
            return;
        }
    first_days_.emplace_back(report, first);
}

void FixtureMarket::build() {
    // The calendar.
    Date d = options_.first;
    while (int(days_.size()) < options_.trading_days) {
        const bool closed = std::find(options_.closed.begin(), options_.closed.end(), d) != options_.closed.end();
        const bool saturday = std::find(options_.open_saturdays.begin(), options_.open_saturdays.end(), d) !=
                              options_.open_saturdays.end();
        if ((is_weekday(d) && !closed) || saturday) days_.push_back(d);
        d = common::add_days(d, 1);
    }
    const int n = int(days_.size());
    const bool ev = options_.events;

    // The securities: code, name, market, industry, base price, issued, volume.
    auto add = [this](std::string code, std::string name, Market m, int industry, std::string industry_name,
                      std::int64_t base, std::int64_t issued, std::int64_t volume, std::string since, std::int64_t eps,
                      std::int64_t bvps, std::int64_t dividend, double foreign) {
        ShareDef s;
        s.code = std::move(code);
        s.name = std::move(name);
        s.market = m;
        s.industry = industry;
        s.industry_name = std::move(industry_name);
        s.etf = industry == 0;
        s.base_cents = base;
        s.issued = issued;
        s.volume = volume;
        s.listed_since = std::move(since);
        s.eps_cents = eps;
        s.bvps_cents = bvps;
        s.dividend_cents = dividend;
        s.foreign_share = foreign;
        shares_.push_back(std::move(s));
    };
    const Market L = Market::listed, O = Market::otc;
    add("0050", "元大台灣50", L, 0, "", 10935, 480'000'000, 6'000'000, "2003/06/30", 0, 0, 0, 0.05);
    add("00631L", "元大台灣50正2", L, 0, "", 9890, 50'000'000, 3'000'000, "2014/10/31", 0, 0, 0, 0.02);
    add("00878", "國泰永續高股息", L, 0, "", 1730, 9'000'000'000, 30'000'000, "2020/07/20", 0, 0, 0, 0.01);
    add("1101", "台泥", L, 1, "水泥工業", 3665, 7'098'000'000, 35'000'000, "1962/02/09", 120, 2900, 100, 0.27);
    add("1102", "亞泥", L, 1, "水泥工業", 4450, 3'361'000'000, 5'000'000, "1962/06/08", 310, 5800, 250, 0.18);
    add("1216", "統一", L, 2, "食品工業", 6800, 5'682'000'000, 8'000'000, "1987/12/28", 300, 2500, 270, 0.38);
    add("2317", "鴻海", L, 31, "其他電子業", 9970, 13'863'000'000, 30'000'000, "1991/06/18", 1060, 11000, 520, 0.40);
    add("2330", "台積電", L, 24, "半導體業", 44800, 25'930'380'458, 30'000'000, "1994/09/05", 3420, 9781, 1100, 0.717);
    add("2454", "聯發科", L, 24, "半導體業", 62400, 1'599'000'000, 4'000'000, "2001/07/23", 7000, 24000, 7300, 0.55);
    add("2603", "長榮", L, 15, "航運業", 15550, 2'116'000'000, 15'000'000, "1987/09/21", 6300, 11000, 1800, 0.22);
    add("2646", "星宇航空", L, 15, "航運業", 2750, 700'000'000, 20'000'000, "2023/01/31", -150, 1500, 0, 0.03);
    add("2881", "富邦金", L, 17, "金融保險業", 5620, 13'000'000'000, 12'000'000, "2001/12/19", 380, 4200, 350, 0.20);
    add("2882", "國泰金", L, 17, "金融保險業", 4010, 14'669'000'000, 15'000'000, "2001/12/31", 280, 3000, 90, 0.18);
    add("9918", "欣天然", L, 23, "油電燃氣業", 4225, 182'000'000, 40'000, "1998/08/26", 121, 2200, 200, 0.02);
    add("006201", "元大富櫃50", O, 0, "", 1900, 20'000'000, 100'000, "2011/01/27", 0, 0, 0, 0.01);
    add("3105", "穩懋", O, 24, "半導體業", 13450, 423'000'000, 6'000'000, "2010/12/07", 300, 6500, 500, 0.28);
    add("3293", "鈊象", O, 32, "文化創意業", 57000, 71'000'000, 400'000, "2006/01/09", 4000, 12000, 2700, 0.35);
    add("5347", "世界", O, 24, "半導體業", 10050, 1'639'000'000, 8'000'000, "1998/03/03", 1010, 2600, 450, 0.30);
    add("5483", "中美晶", O, 24, "半導體業", 14200, 586'000'000, 3'000'000, "2001/03/21", 1300, 9000, 600, 0.25);
    add("6131", "悠克", O, 28, "電子零組件業", 1865, 60'000'000, 200'000, "2002/08/15", 20, 1200, 0, 0.01);
    add("6488", "環球晶", O, 24, "半導體業", 49300, 435'237'000, 3'000'000, "2015/09/25", 2900, 16000, 1400, 0.30);
    add("8069", "元太", O, 26, "光電業", 17600, 1'140'404'715, 20'000'000, "2004/03/02", 830, 3600, 350, 0.45);
    add("8299", "群聯", O, 24, "半導體業", 35000, 199'000'000, 1'500'000, "2004/03/02", 3000, 15000, 2000, 0.38);
    // Made-up ordinary shares for markets the size of the real ones.
    {
        Rng names{options_.seed ^ 0x5EEDull};
        const int sectors[] = {1, 2, 3, 4, 5, 15, 17, 20, 21, 22, 24, 25, 26, 27, 28, 31};
        auto fill = [&](int count, int from, Market m) {
            for (int code = from, made = 0; made < count; ++code) {
                const std::string c = std::to_string(code);
                if (share_index(c) >= 0) continue;
                const int ind = sectors[names.below(16)];
                add(c, "樣本" + c, m, ind, "其他業", on_ladder(names.range(1000, 30000)),
                    (20 + names.below(2000)) * 1'000'000, (1 + names.below(40)) * 100'000, "2000/01/04",
                    50 + names.below(800), 1000 + names.below(5000), names.below(300), names.range(0.02, 0.4));
                ++made;
            }
        };
        fill(options_.extra_listed, 1300, L);
        fill(options_.extra_otc, 4100, O);
    }
    std::stable_sort(shares_.begin(), shares_.end(), [](const ShareDef& a, const ShareDef& b) {
        return a.market != b.market ? a.market < b.market : a.code < b.code;
    });

    std::vector<Event> limit_up, limit_down, no_trade, ex_dividend;
    if (ev) {
        limit_up = {{"2603", 4}, {"3293", 15}};
        limit_down = {{"8299", 9}, {"2882", 17}};
        no_trade = {{"9918", 6}, {"5483", 8}};
        ex_dividend = {{"5347", 23, 450}, {"2330", 24, 275}};
        shares_[std::size_t(share_index("2646"))].first_day = std::min(12, n - 1);
        shares_[std::size_t(share_index("6131"))].last_day = std::min(19, n - 1);
    }
    auto event_on = [](const std::vector<Event>& list, const std::string& code, int day) -> const Event* {
        for (const Event& e : list)
            if (code == e.code && day == e.day) return &e;
        return nullptr;
    };

    share_days_.assign(shares_.size(), std::vector<ShareDay>(std::size_t(n)));
    for (std::size_t si = 0; si < shares_.size(); ++si) {
        const ShareDef& s = shares_[si];
        Rng rng{options_.seed * 1000003ull + si * 7919ull + 17};
        std::int64_t close = s.base_cents;
        std::int64_t held = std::llround(double(s.issued) * s.foreign_share);
        std::int64_t m_bal = s.etf ? 0 : std::int64_t(double(s.volume) / 1000.0 * rng.range(1.0, 3.0));
        std::int64_t s_bal = m_bal / 10;
        const int last = s.last_day < 0 ? n - 1 : s.last_day;
        for (int di = 0; di < n; ++di) {
            ShareDay& sd = share_days_[si][std::size_t(di)];
            if (di < s.first_day || di > last) continue;
            sd.exists = true;
            const std::string key = common::date_key(days_[std::size_t(di)]);
            sd.prev_close = close;
            sd.reference = close;
            if (const Event* e = event_on(ex_dividend, s.code, di)) {
                sd.ex_dividend = true;
                sd.no_compare = true;
                sd.cash_dividend = e->cents;
                sd.reference = close - e->cents;
            }
            if (di == s.first_day && s.first_day > 0) sd.no_compare = true;
            const auto lim = common::limit_prices(double(sd.reference) / 100.0, key);
            sd.limit_up = limit_cents(lim.up);
            sd.limit_down = limit_cents(lim.down);

            const double move = rng.range(-0.035, 0.035);
            const double open_move = rng.range(-0.012, 0.012);
            const double vol_f = rng.range(0.5, 1.6);
            const std::int64_t extra_hi = rng.below(4), extra_lo = rng.below(4);
            sd.traded = !event_on(no_trade, s.code, di);
            if (sd.traded) {
                const std::int64_t up_in = sd.limit_up - tick(sd.limit_up - 1);
                const std::int64_t down_in = sd.limit_down + tick(sd.limit_down);
                auto inside = [&](std::int64_t p) { return std::clamp(p, down_in, up_in); };
                sd.close = inside(on_ladder(double(sd.reference) * (1 + move)));
                sd.open = inside(on_ladder(double(sd.reference) * (1 + open_move)));
                sd.high = std::max(sd.open, sd.close);
                for (std::int64_t k = 0; k < extra_hi; ++k) sd.high = inside(sd.high + tick(sd.high));
                sd.low = std::min(sd.open, sd.close);
                for (std::int64_t k = 0; k < extra_lo; ++k) sd.low = inside(sd.low - tick(sd.low - 1));
                if (event_on(limit_up, s.code, di)) sd.close = sd.high = sd.limit_up;
                if (event_on(limit_down, s.code, di)) sd.close = sd.low = sd.limit_down;
                const std::int64_t lots = std::max<std::int64_t>(1, std::llround(double(s.volume) * vol_f / 1000.0));
                sd.shares = lots * 1000 + (rng.below(3) == 0 ? 0 : rng.below(1000));
                const std::int64_t avg4 = sd.open + sd.high + sd.low + sd.close;
                sd.amount = (sd.shares * avg4 + 200) / 400;
                sd.trades = std::max<std::int64_t>(1, sd.shares / (2000 + rng.below(6000)));
                sd.bid = std::max(sd.limit_down, sd.close - tick(sd.close - 1));
                sd.ask = std::min(sd.limit_up, sd.close + tick(sd.close));
                if (sd.close == sd.limit_up) sd.bid = sd.close;
                if (sd.close == sd.limit_down) sd.ask = sd.close;
            } else {
                // Odd lots at most: a volume without a price.
                sd.close = sd.reference;
                sd.shares = s.market == Market::listed ? 110 : 0;
                sd.amount = s.market == Market::listed ? 4710 : 0;
                sd.trades = s.market == Market::listed ? 13 : 0;
                sd.bid = std::max(sd.limit_down, sd.reference - 10 * tick(sd.reference - 1));
                sd.ask = std::min(sd.limit_up, sd.reference + 30 * tick(sd.reference));
            }
            sd.bid_lots = 1 + rng.below(200);
            sd.ask_lots = 1 + rng.below(2000);
            close = sd.close;

            // Institutional trading.
            auto part = [&](double lo, double hi) {
                const std::int64_t v = std::llround(double(sd.shares) * rng.range(lo, hi));
                return rng.below(4) == 0 ? v : v / 1000 * 1000;
            };
            if (sd.traded) {
                sd.has_institutional = true;
                sd.fi_buy = part(0.10, 0.35);
                sd.fi_sell = part(0.10, 0.35);
                if (s.code == "2330" || rng.below(5) == 0) {
                    sd.fd_buy = part(0.0, 0.01);
                    sd.fd_sell = part(0.0, 0.01);
                }
                sd.it_buy = part(0.0, 0.04);
                sd.it_sell = part(0.0, 0.04);
                sd.ds_buy = part(0.0, 0.03);
                sd.ds_sell = part(0.0, 0.03);
                sd.dh_buy = part(0.0, 0.03);
                sd.dh_sell = part(0.0, 0.03);
            }
            held = std::clamp<std::int64_t>(held + (sd.fi_buy - sd.fi_sell) + (sd.fd_buy - sd.fd_sell), 0, s.issued);
            sd.foreign_held = held;

            // Margin and short balances; a new listing has none in its first week.
            if (!s.etf || s.code == "0050") {
                if (di >= s.first_day + (s.first_day > 0 ? 5 : 0)) {
                    sd.has_margin = true;
                    const std::int64_t vlots = sd.shares / 1000;
                    sd.m_limit = s.issued / 1000 / 4;
                    sd.s_limit = sd.m_limit;
                    sd.m_prev = m_bal;
                    sd.s_prev = s_bal;
                    if (sd.traded) {
                        sd.m_buy = rng.below(vlots / 20 + 2);
                        sd.m_sell = std::min(m_bal + sd.m_buy, rng.below(vlots / 20 + 2));
                        sd.m_repay = std::min(m_bal + sd.m_buy - sd.m_sell, rng.below(vlots / 200 + 2));
                        sd.s_sell = rng.below(vlots / 100 + 2);
                        sd.s_buy = std::min(s_bal + sd.s_sell, rng.below(vlots / 100 + 2));
                        sd.s_repay = std::min(s_bal + sd.s_sell - sd.s_buy, rng.below(3));
                        sd.offset = std::min(sd.m_buy, rng.below(vlots / 300 + 2));
                    }
                    sd.m_today = m_bal + sd.m_buy - sd.m_sell - sd.m_repay;
                    sd.s_today = s_bal + sd.s_sell - sd.s_buy - sd.s_repay;
                    sd.m_finance = sd.m_today / 50;
                    sd.s_finance = sd.s_today / 50;
                    m_bal = sd.m_today;
                    s_bal = sd.s_today;
                }
            }

            // Day trading.
            if (sd.traded && sd.shares >= 1000) {
                sd.dt_shares = std::llround(double(sd.shares) * rng.range(0.05, 0.30)) / 1000 * 1000;
                sd.dt_buy_amount = sd.dt_shares * (sd.low + sd.high) / 200;
                sd.dt_sell_amount = sd.dt_shares * (sd.open + sd.close) / 200;
            }
        }
    }
    build_indices();
}

void FixtureMarket::build_indices() {
    auto add = [this](std::string name, std::string intraday, Market m, std::vector<int> members,
                      std::vector<int> left_out, std::int64_t base) {
        indices_.push_back({std::move(name), std::move(intraday), m, std::move(members), std::move(left_out), base});
    };
    const Market L = Market::listed, O = Market::otc;
    const std::vector<int> electronics = {24, 25, 26, 27, 28, 29, 30, 31};
    add("寶島股價指數", "", L, {}, {}, 1664381);
    add("發行量加權股價指數", "發行量加權股價指數", L, {}, {}, 1413771);
    add("未含金融保險股指數", "未含金融保險股指數", L, {}, {17}, 1223310);
    add("未含電子股指數", "未含電子股指數", L, {}, electronics, 1576402);
    {
        std::vector<int> fe = electronics;
        fe.push_back(17);
        add("未含金融電子股指數", "未含金融電子股指數", L, {}, fe, 1660127);
    }
    add("水泥類指數", "水泥類指數", L, {1}, {}, 15233);
    add("食品類指數", "食品類指數", L, {2}, {}, 195017);
    add("塑膠類指數", "塑膠類指數", L, {3}, {}, 21544);
    add("紡織纖維類指數", "紡織纖維類指數", L, {4}, {}, 60411);
    add("電機機械類指數", "電機機械類指數", L, {5}, {}, 24687);
    add("電子工業類指數", "電子類指數", L, electronics, {}, 71392);
    add("半導體類指數", "半導體類指數", L, {24}, {}, 33516);
    add("其他電子類指數", "其他電子類指數", L, {31}, {}, 12377);
    add("建材營造類指數", "建材營造類指數", L, {14}, {}, 37425);
    add("航運類指數", "航運類指數", L, {15}, {}, 15088);
    add("金融保險類指數", "金融保險類指數", L, {17}, {}, 161297);
    add("油電燃氣類指數", "油電燃氣類指數", L, {23}, {}, 8915);
    add("其他類指數", "其他類指數", L, {20}, {}, 42215);
    add("櫃買指數", "", O, {}, {}, 18850);
    add("電子工業", "", O, electronics, {}, 28394);
    add("半導體業", "", O, {24}, {}, 45510);
    add("光電業", "", O, {26}, {}, 22368);
    add("電子零組件業", "", O, {28}, {}, 17302);
    add("文化創意業", "", O, {32}, {}, 30411);
    add("生技醫療", "", O, {22}, {}, 11864);

    const int n = int(days_.size());
    const int rows = (4 * 3600 + 30 * 60) / std::max(1, options_.intraday_step_seconds) + 1;
    index_days_.assign(indices_.size(), std::vector<IndexDayValues>(std::size_t(n)));
    for (std::size_t ii = 0; ii < indices_.size(); ++ii) {
        const IndexDef& x = indices_[ii];
        Rng rng{options_.seed * 31ull + ii * 104729ull + 5};
        std::int64_t prev = x.base;
        for (int di = 0; di < n; ++di) {
            // The day's move: the members' value against their reference value.
            double now = 0, before = 0;
            for (std::size_t si = 0; si < shares_.size(); ++si) {
                const ShareDef& s = shares_[si];
                const ShareDay& sd = share_days_[si][std::size_t(di)];
                if (s.market != x.market || !ordinary(s) || !sd.exists) continue;
                const bool in = x.industries.empty() ||
                                std::find(x.industries.begin(), x.industries.end(), s.industry) != x.industries.end();
                const bool out = std::find(x.left_out.begin(), x.left_out.end(), s.industry) != x.left_out.end();
                if (!in || out) continue;
                now += double(s.issued) * double(sd.close);
                before += double(s.issued) * double(sd.reference);
            }
            const double ratio = before > 0 ? now / before : 1.0 + rng.range(-0.012, 0.012);
            IndexDayValues& v = index_days_[ii][std::size_t(di)];
            v.prev = prev;
            v.close = std::llround(double(prev) * ratio);
            v.open = std::llround(double(prev) * (1.0 + rng.range(-0.005, 0.005)));
            v.path.resize(std::size_t(rows));
            v.path[0] = prev;
            for (int r = 1; r < rows; ++r) {
                const double t = rows > 2 ? double(r - 1) / double(rows - 2) : 1.0;
                const double wave = std::sin(t * 3.14159265358979 * 3.0) * double(prev) * 0.004;
                v.path[std::size_t(r)] =
                    std::llround(double(v.open) + double(v.close - v.open) * t + wave * (1.0 - t) * t * 4.0);
            }
            v.path[1] = v.open;
            v.path[std::size_t(rows - 1)] = v.close;
            // The previous close is met during the day, so that the day's high and
            // low are the same whether or not the 09:00:00 row is counted.
            if (rows > 3) v.path[2] = prev;
            v.high = *std::max_element(v.path.begin() + 1, v.path.end());
            v.low = *std::min_element(v.path.begin() + 1, v.path.end());
            prev = v.close;
        }
    }
}

void FixtureMarket::correct_margin(int last_days, std::int64_t extra_lots) {
    const int n = int(days_.size());
    for (auto& series : share_days_) {
        std::int64_t carried = 0;
        for (int di = std::max(0, n - last_days); di < n; ++di) {
            ShareDay& sd = series[std::size_t(di)];
            if (!sd.has_margin) continue;
            sd.m_prev += carried;
            sd.m_buy += extra_lots;
            carried += extra_lots;
            sd.m_today += carried;
            sd.m_finance = sd.m_today / 50;
        }
    }
}

std::string FixtureMarket::security_page() {
    std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "<title>FOR SECURITY REASONS</title><style>body{font-family:Arial,sans-serif;font-size:14px;"
        "color:#333333;background-color:#ffffff;margin:40px;}div.msg{border:1px solid #cccccc;padding:20px;}"
        "</style></head><body><div class=\"msg\">"
        "因為安全性考量，您所執行的頁面無法呈現。<BR>FOR SECURITY REASONS, THIS PAGE CAN NOT BE ACCESSED.<BR>"
        "</div>";
    page += "<!--";
    while (page.size() < 796) page += ' ';
    page += "--></body></html>";
    return page;
}

// ------------------------------------------------------------ answers

namespace {

bool is_twse(ReportId r) {
    switch (r) {
    case ReportId::tpex_quotes:
    case ReportId::tpex_institutional:
    case ReportId::tpex_margin:
    case ReportId::tpex_day_trade:
    case ReportId::tpex_valuation:
    case ReportId::tpex_ex_rights:
    case ReportId::tpex_indices:
    case ReportId::tpex_summary: return false;
    default: return true;
    }
}

// The fields of each TPEx report (also written on a day without data).
const std::vector<std::string>& tpex_fields(ReportId r) {
    static const std::vector<std::string> quotes = {
        "代號",           "名稱",     "收盤",         "漲跌",        "開盤",       "最高",           "最低",
        "均價",           "成交股數", "成交金額(元)", "成交筆數",    "最後買價",   "最後買量(千股)", "最後賣價",
        "最後賣量(千股)", "發行股數", "次日 參考價",  "次日 漲停價", "次日 跌停價"};
    static const std::vector<std::string> insti = [] {
        std::vector<std::string> f = {"代號", "名稱"};
        for (int i = 0; i < 7; ++i) f.insert(f.end(), {"買進股數", "賣出股數", "買賣超股數"});
        f.push_back("三大法人買賣超股數合計");
        return f;
    }();
    static const std::vector<std::string> margin = {
        "代號",     "名稱",        "前資餘額(張)", "資買",         "資賣",         "現償", "資餘額",
        "資屬證金", "資使用率(%)", "資限額",       "前券餘額(張)", "券賣",         "券買", "券償",
        "券餘額",   "券屬證金",    "券使用率(%)",  "券限額",       "資券相抵(張)", "備註"};
    static const std::vector<std::string> day_trade = {"證券代號",
                                                       "證券名稱",
                                                       "暫停現股賣出後現款買進當沖註記",
                                                       "當日沖銷交易成交股數",
                                                       "當日沖銷交易買進成交金額",
                                                       "當日沖銷交易賣出成交金額"};
    static const std::vector<std::string> pe = {"股票代號", "公司名稱",  "本益比",    "每股股利",
                                                "股利年度", "殖利率(%)", "股價淨值比"};
    static const std::vector<std::string> ex = {"除權息日期",     "代號",           "名稱",
                                                "除權息前收盤價", "除權息參考價",   "權值",
                                                "息值",           "權值+息值",      "權/息",
                                                "漲停價",         "跌停價",         "開始交易基準價",
                                                "減除股利參考價", "現金股利",       "每仟股無償配股",
                                                "現金增資股數",   "現金增資認購價", "公開承銷股數",
                                                "員工認購股數",   "原股東認購股數", "按持股比例仟股認購"};
    static const std::vector<std::string> sect = {"類股名稱", "收市", "漲跌", "開市", "最高", "最低"};
    static const std::vector<std::string> highlight = {"上櫃家數",
                                                       "總資本額(佰萬元)",
                                                       "總市值(佰萬元)",
                                                       "本日總成交值(佰萬元)",
                                                       "本日總成交股數(仟股)",
                                                       "收市指數",
                                                       "指數漲跌",
                                                       "上漲家數",
                                                       "漲停家數",
                                                       "下跌家數",
                                                       "跌停家數",
                                                       "平盤家數",
                                                       "未成交(含暫停交易)家數"};
    switch (r) {
    case ReportId::tpex_quotes: return quotes;
    case ReportId::tpex_institutional: return insti;
    case ReportId::tpex_margin: return margin;
    case ReportId::tpex_day_trade: return day_trade;
    case ReportId::tpex_valuation: return pe;
    case ReportId::tpex_ex_rights: return ex;
    case ReportId::tpex_indices: return sect;
    default: return highlight;
    }
}

const char* tpex_title(ReportId r) {
    switch (r) {
    case ReportId::tpex_quotes: return "上櫃股票行情";
    case ReportId::tpex_institutional: return "三大法人買賣明細資訊";
    case ReportId::tpex_margin: return "上櫃股票融資融券餘額";
    case ReportId::tpex_day_trade: return "當日沖銷交易標的及成交量值";
    case ReportId::tpex_valuation: return "上櫃股票個股本益比、殖利率、股價淨值比";
    case ReportId::tpex_ex_rights: return "除權除息計算結果表";
    case ReportId::tpex_indices: return "櫃買指數及類股指數";
    default: return "上櫃股票市場現況";
    }
}

// A TPEx answer: one table (or more), the envelope's date and stat "ok".
struct TpexTable {
    std::string title, subtitle;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> data;
    std::vector<std::vector<std::string>> summary;
};

std::string tpex_answer(const std::vector<TpexTable>& tables, const Date& echo) {
    std::string out = "{\"tables\":[";
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const TpexTable& t = tables[i];
        if (i) out += ',';
        out += "{\"title\":" + q(t.title) + ",\"subtitle\":" + q(t.subtitle) + ",\"date\":" + q(roc_slash(echo)) +
               ",\"fields\":" + fields_json(t.fields) + ",\"data\":" + rows_json(t.data) +
               ",\"totalCount\":" + q(std::to_string(t.data.size())) + ",\"summary\":" + rows_json(t.summary) +
               ",\"notes\":[\"本資訊僅供參考。\"]}";
    }
    out += "],\"date\":" + q(common::ad_text(echo)) + ",\"stat\":\"ok\"}";
    return out;
}

// A TWSE one-table answer.
std::string twse_single(const std::string& title, const std::vector<std::string>& fields,
                        const std::vector<std::vector<std::string>>& data, const Date& echo,
                        const std::string& extra = "") {
    return "{\"stat\":\"OK\",\"date\":" + q(common::ad_text(echo)) + ",\"title\":" + q(title) +
           ",\"fields\":" + fields_json(fields) + ",\"data\":" + rows_json(data) + extra +
           ",\"notes\":[\"本資料由本公司依各證券商申報彙整。\"],\"total\":" + std::to_string(data.size()) + "}";
}

struct TwseTable {
    std::string title;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> data;
    std::string groups;  // JSON array or empty
    std::string hints;
    bool empty = false;  // written as {}
};

std::string twse_tables(const std::vector<TwseTable>& tables, const std::string& params, const Date& echo) {
    std::string out = "{\"tables\":[";
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const TwseTable& t = tables[i];
        if (i) out += ',';
        if (t.empty) {
            out += "{}";
            continue;
        }
        out += "{\"title\":" + q(t.title) + ",\"fields\":" + fields_json(t.fields) + ",\"data\":" + rows_json(t.data);
        if (!t.groups.empty()) out += ",\"groups\":" + t.groups;
        out += ",\"notes\":[]";
        if (!t.hints.empty()) out += ",\"hints\":" + q(t.hints);
        out += "}";
    }
    out += "],\"params\":" + params + ",\"stat\":\"OK\",\"date\":" + q(common::ad_text(echo)) + "}";
    return out;
}

std::string change_signed_tpex(std::int64_t change) {
    if (change > 0) return "+" + price_text(change);
    if (change < 0) return price_text(change) + " ";
    return "0.00";
}

}  // namespace

std::string FixtureMarket::answer(ReportId report, const Date& asked, const Date& echo) const {
    for (const auto& [r, first] : first_days_) {
        if (r == report && asked < first && is_twse(report))
            return "{\"stat\":\"查詢日期小於" + roc_plain_chinese(first) + "，請重新查詢!\"}";
        if (r == report && asked < first)
            return tpex_answer({{tpex_title(report), "", tpex_fields(report), {}, {}}}, echo);
    }
    if (const auto di = day_index(asked)) return render_day(report, *di, echo);
    // A date without trading.
    switch (report) {
    case ReportId::twse_quotes:
        return "{\"tables\":[{},{},{},{},{},{},{},{},{},{}],\"stat\":\"" + std::string(kNoData) + "\"}";
    case ReportId::twse_margin: return "{\"stat\":\"很抱歉，沒有符合條件的資料\",\"total\":0}";
    default:
        if (is_twse(report)) return "{\"stat\":\"" + std::string(kNoData) + "\",\"total\":0}";
        return tpex_answer({{tpex_title(report), "", tpex_fields(report), {}, {}}}, echo);
    }
}

std::string FixtureMarket::render_day(ReportId report, int di, const Date& echo) const {
    const Market want = is_twse(report) ? Market::listed : Market::otc;
    const std::string roc = roc_chinese(echo);
    const std::string ymd = common::ad_text(echo);
    const std::size_t day = std::size_t(di);
    // The shares of the report's market present on the day.
    std::vector<std::size_t> present;
    for (std::size_t si = 0; si < shares_.size(); ++si)
        if (shares_[si].market == want && share_days_[si][day].exists) present.push_back(si);
    auto sd_of = [&](std::size_t si) -> const ShareDay& { return share_days_[si][day]; };
    auto pe_cell = [&](const ShareDef& s, const ShareDay& sd) -> std::string {
        if (s.eps_cents <= 0) return "";
        return price_text(ratio_x100(sd.close, s.eps_cents));
    };
    auto index_row_of = [&](Market m) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < indices_.size(); ++i)
            if (indices_[i].market == m) out.push_back(i);
        return out;
    };

    switch (report) {
    case ReportId::twse_quotes: {
        std::vector<TwseTable> t(10);
        // Price indices.
        t[0].title = roc + " 價格指數(臺灣證券交易所)";
        t[0].fields = {"指數", "收盤指數", "漲跌(+/-)", "漲跌點數", "漲跌百分比(%)", "特殊處理註記"};
        for (std::size_t ii : index_row_of(Market::listed)) {
            const IndexDayValues& v = index_days_[ii][day];
            const std::int64_t ch = v.close - v.prev;
            t[0].data.push_back({q(indices_[ii].name), q(hundredths(v.close)), q(sign_cell(ch, false)),
                                 q(hundredths(std::llabs(ch))), q(hundredths(percent_x100(ch, v.prev))), q("")});
        }
        const IndexDayValues& taiex = index_days_[std::size_t(index_position("發行量加權股價指數"))][day];
        auto other = [&](std::size_t k, const std::string& title, const std::string& name, double scale) {
            t[k].title = roc + " " + title;
            t[k].fields = t[0].fields;
            const std::int64_t c = std::llround(double(taiex.close) * scale),
                               p = std::llround(double(taiex.prev) * scale);
            t[k].data.push_back({q(name), q(hundredths(c)), q(sign_cell(c - p, false)),
                                 q(hundredths(std::llabs(c - p))), q(hundredths(percent_x100(c - p, p))), q("")});
        };
        other(1, "價格指數(跨市場)", "臺灣生技指數", 0.37);
        other(2, "價格指數(臺灣指數公司)", "臺灣50指數", 0.85);
        other(3, "報酬指數(臺灣證券交易所)", "發行量加權股價報酬指數", 1.83);
        other(4, "報酬指數(跨市場)", "臺灣生技報酬指數", 0.41);
        other(5, "報酬指數(臺灣指數公司)", "臺灣50報酬指數", 1.42);
        // Totals.
        std::int64_t amt[2] = {0, 0}, shs[2] = {0, 0}, trd[2] = {0, 0};
        int up[2] = {}, upl[2] = {}, down[2] = {}, downl[2] = {}, flat[2] = {}, none[2] = {}, nocmp[2] = {};
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            const int k = ordinary(shares_[si]) ? 0 : 1;
            amt[k] += sd.amount;
            shs[k] += sd.shares;
            trd[k] += sd.trades;
            for (int col = 0; col < 2; ++col) {
                if (col == 1 && k == 1) continue;  // the 股票 column counts ordinary shares only
                if (!sd.traded) ++none[col];
                else if (sd.no_compare) ++nocmp[col];
                else if (sd.close > sd.prev_close) {
                    ++up[col];
                    if (sd.close == sd.limit_up) ++upl[col];
                } else if (sd.close < sd.prev_close) {
                    ++down[col];
                    if (sd.close == sd.limit_down) ++downl[col];
                } else ++flat[col];
            }
        }
        t[6].title = roc + " 大盤統計資訊";
        t[6].fields = {"成交統計", "成交金額(元)", "成交股數(股)", "成交筆數"};
        auto total_row = [&](const char* label, std::int64_t a, std::int64_t s, std::int64_t n) {
            t[6].data.push_back({q(label), qc(a), qc(s), qc(n)});
        };
        total_row("1.一般股票", amt[0], shs[0], trd[0]);
        total_row("2.台灣存託憑證", 0, 0, 0);
        total_row("3.受益憑證", 0, 0, 0);
        total_row("4.ETF", amt[1], shs[1], trd[1]);
        total_row("5.受益證券", 0, 0, 0);
        total_row("6.變更交易股票", 0, 0, 0);
        total_row("證券合計(1+6+14+15)", amt[0], shs[0], trd[0]);
        total_row("總計(1~15)", amt[0] + amt[1], shs[0] + shs[1], trd[0] + trd[1]);
        t[7].title = roc + " 漲跌證券數合計";
        t[7].fields = {"類型", "整體市場", "股票"};
        auto count2 = [](int a, int b) { return with_commas(a) + "(" + with_commas(b) + ")"; };
        t[7].data = {{q("上漲(漲停)"), q(count2(up[0], upl[0])), q(count2(up[1], upl[1]))},
                     {q("下跌(跌停)"), q(count2(down[0], downl[0])), q(count2(down[1], downl[1]))},
                     {q("持平"), qc(flat[0]), qc(flat[1])},
                     {q("未成交"), qc(none[0]), qc(none[1])},
                     {q("無比價"), qc(nocmp[0]), qc(nocmp[1])}};
        // The quotes.
        t[8].title = roc + "每日收盤行情(全部(不含權證、牛熊證))";
        t[8].fields = {"證券代號",     "證券名稱",     "成交股數",     "成交筆數",  "成交金額", "開盤價",
                       "最高價",       "最低價",       "收盤價",       "漲跌(+/-)", "漲跌價差", "最後揭示買價",
                       "最後揭示買量", "最後揭示賣價", "最後揭示賣量", "本益比"};
        t[8].groups = R"J([{"start":0,"span":11,"title":"(元,股)"},{"start":11,"span":5,"title":"(元,交易單位)"}])J";
        t[8].hints = "單位：元、股";
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            const std::string none_price = "--";
            const std::int64_t ch = sd.close - sd.prev_close;
            t[8].data.push_back(
                {q(s.code), q(s.name), qc(sd.shares), qc(sd.trades), qc(sd.amount),
                 q(sd.traded ? price_text(sd.open) : none_price), q(sd.traded ? price_text(sd.high) : none_price),
                 q(sd.traded ? price_text(sd.low) : none_price), q(sd.traded ? price_text(sd.close) : none_price),
                 q(sd.traded ? sign_cell(ch, sd.no_compare) : "<p> </p>"),
                 q(sd.traded && !sd.no_compare ? price_text(std::llabs(ch)) : "0.00"), qp(sd.bid), qc(sd.bid_lots),
                 qp(sd.ask), qc(sd.ask_lots), q(s.eps_cents > 0 ? pe_cell(s, sd) : "0.00")});
        }
        t[9].empty = true;
        return twse_tables(t, "{\"response\":\"json\",\"date\":" + q(ymd) + ",\"type\":\"ALLBUT0999\"}", echo);
    }
    case ReportId::twse_institutional: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            if (!sd.has_institutional) continue;
            const std::int64_t f = sd.fi_buy - sd.fi_sell, fd = sd.fd_buy - sd.fd_sell, it = sd.it_buy - sd.it_sell;
            const std::int64_t ds = sd.ds_buy - sd.ds_sell, dh = sd.dh_buy - sd.dh_sell;
            rows.push_back({q(shares_[si].code), q(padded(shares_[si].name)), qc(sd.fi_buy), qc(sd.fi_sell), qc(f),
                            qc(sd.fd_buy), qc(sd.fd_sell), qc(fd), qc(sd.it_buy), qc(sd.it_sell), qc(it), qc(ds + dh),
                            qc(sd.ds_buy), qc(sd.ds_sell), qc(ds), qc(sd.dh_buy), qc(sd.dh_sell), qc(dh),
                            qc(f + fd + it + ds + dh)});
        }
        return twse_single(
            roc + " 三大法人買賣超日報",
            {"證券代號", "證券名稱", "外陸資買進股數(不含外資自營商)", "外陸資賣出股數(不含外資自營商)",
             "外陸資買賣超股數(不含外資自營商)", "外資自營商買進股數", "外資自營商賣出股數", "外資自營商買賣超股數",
             "投信買進股數", "投信賣出股數", "投信買賣超股數", "自營商買賣超股數", "自營商買進股數(自行買賣)",
             "自營商賣出股數(自行買賣)", "自營商買賣超股數(自行買賣)", "自營商買進股數(避險)", "自營商賣出股數(避險)",
             "自營商買賣超股數(避險)", "三大法人買賣超股數"},
            rows, echo, ",\"selectType\":\"ALLBUT0999\"");
    }
    case ReportId::twse_margin: {
        std::vector<TwseTable> t(2);
        std::int64_t m[5] = {}, s[5] = {}, ma[5] = {};
        t[1].title = roc + " 融資融券彙總 (全部)";
        t[1].fields = {"代號", "名稱", "買進",     "賣出",     "現金償還", "前日餘額", "今日餘額", "限額",
                       "買進", "賣出", "現券償還", "前日餘額", "今日餘額", "限額",     "資券互抵", "註記"};
        t[1].groups = R"J([{"start":0,"span":2,"title":"股票"},{"start":2,"span":6,"title":"融資(交易單位)"},)J"
                      R"J({"start":8,"span":6,"title":"融券(交易單位)"},{"start":14,"span":2,"title":""}])J";
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            if (!sd.has_margin) continue;
            const std::int64_t mv[5] = {sd.m_buy, sd.m_sell, sd.m_repay, sd.m_prev, sd.m_today};
            const std::int64_t sv[5] = {sd.s_buy, sd.s_sell, sd.s_repay, sd.s_prev, sd.s_today};
            for (int k = 0; k < 5; ++k) {
                m[k] += mv[k];
                s[k] += sv[k];
                ma[k] += mv[k] * sd.close / 100;  // lots x NT$ = NT$ thousands
            }
            t[1].data.push_back({q(shares_[si].code), q(shares_[si].name), qc(sd.m_buy), qc(sd.m_sell), qc(sd.m_repay),
                                 qc(sd.m_prev), qc(sd.m_today), qc(sd.m_limit), qc(sd.s_buy), qc(sd.s_sell),
                                 qc(sd.s_repay), qc(sd.s_prev), qc(sd.s_today), qc(sd.s_limit), qc(sd.offset), q(" ")});
        }
        t[0].title = roc + " 信用交易統計";
        t[0].fields = {"項目", "買進", "賣出", "現金(券)償還", "前日餘額", "今日餘額"};
        t[0].data = {{q("融資(交易單位)"), qc(m[0]), qc(m[1]), qc(m[2]), qc(m[3]), qc(m[4])},
                     {q("融券(交易單位)"), qc(s[0]), qc(s[1]), qc(s[2]), qc(s[3]), qc(s[4])},
                     {q("融資金額(仟元)"), qc(ma[0]), qc(ma[1]), qc(ma[2]), qc(ma[3]), qc(ma[4])}};
        return twse_tables(t, "{\"response\":\"json\",\"date\":" + q(ymd) + ",\"selectType\":\"ALL\"}", echo);
    }
    case ReportId::twse_day_trade:
    case ReportId::tpex_day_trade: {
        std::vector<std::vector<std::string>> rows;
        std::int64_t total = 0, buy = 0, sell = 0, mkt_shares = 0, mkt_amount = 0;
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            mkt_shares += sd.shares;
            mkt_amount += sd.amount;
            if (sd.dt_shares <= 0) continue;
            total += sd.dt_shares;
            buy += sd.dt_buy_amount;
            sell += sd.dt_sell_amount;
            rows.push_back({q(shares_[si].code), q(shares_[si].name), q(shares_[si].code == "2646" ? "Y" : ""),
                            qc(sd.dt_shares), qc(sd.dt_buy_amount), qc(sd.dt_sell_amount)});
        }
        const std::vector<std::string> tf = {"當日沖銷交易總成交股數",     "當日沖銷交易總成交股數占市場比重%",
                                             "當日沖銷交易總買進成交金額", "當日沖銷交易總買進成交金額占市場比重%",
                                             "當日沖銷交易總賣出成交金額", "當日沖銷交易總賣出成交金額占市場比重%"};
        const std::vector<std::string> totals = {qc(total), q(hundredths(percent_x100(total, mkt_shares))),
                                                 qc(buy),   q(hundredths(percent_x100(buy, mkt_amount))),
                                                 qc(sell),  q(hundredths(percent_x100(sell, mkt_amount)))};
        if (report == ReportId::tpex_day_trade)
            return tpex_answer(
                {{"當日沖銷交易統計", "", tf, {totals}, {}}, {tpex_title(report), "", tpex_fields(report), rows, {}}},
                echo);
        std::vector<TwseTable> t(2);
        t[0].title = roc + " 當日沖銷交易統計資訊";
        t[0].fields = tf;
        t[0].data = {totals};
        t[1].title = roc + " 當日沖銷交易標的及成交量值";
        t[1].fields = tpex_fields(ReportId::tpex_day_trade);
        t[1].data = rows;
        return twse_tables(t, "{\"response\":\"json\",\"date\":" + q(ymd) + ",\"selectType\":\"All\"}", echo);
    }
    case ReportId::twse_valuation: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            if (!ordinary(s)) continue;
            rows.push_back({q(s.code), q(s.name), q(hundredths(percent_x100(s.dividend_cents, sd.close))), "110",
                            q(s.eps_cents > 0 ? pe_cell(s, sd) : "-"),
                            q(hundredths(ratio_x100(sd.close, s.bvps_cents))), q("111/3")});
        }
        return twse_single(roc + " 個股日本益比、殖利率及股價淨值比",
                           {"證券代號", "證券名稱", "殖利率(%)", "股利年度", "本益比", "股價淨值比", "財報年/季"}, rows,
                           echo, ",\"selectType\":\"ALL\"");
    }
    case ReportId::twse_foreign: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            const std::int64_t avail = s.issued - sd.foreign_held;
            rows.push_back({q(s.code), q(s.name), q(isin_of(s.code)), qc(s.issued), qc(avail), qc(sd.foreign_held),
                            bare_rate(percent_x100(avail, s.issued)),
                            bare_rate(percent_x100(sd.foreign_held, s.issued)), q("100.00"), q("100.00"), q(""),
                            q("111/05/23")});
        }
        return twse_single(
            roc + " 外資及陸資投資持股統計",
            {"證券代號", "證券名稱", "國際證券編碼", "發行股數", "外資及陸資尚可投資股數", "全體外資及陸資持有股數",
             "外資及陸資尚可投資比率", "全體外資及陸資持股比率", "外資及陸資共用法令投資上限比率",
             "陸資法令投資上限比率", "與前日異動原因(註)", "最近一次上市公司申報外資及陸資持股異動日期"},
            rows, echo, ",\"selectType\":\"ALLBUT0999\"");
    }
    case ReportId::twse_ex_rights:
    case ReportId::tpex_ex_rights: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            if (!sd.ex_dividend) continue;
            const std::string cash6 = price_text(sd.cash_dividend) + "0000";
            if (report == ReportId::twse_ex_rights)
                rows.push_back({q(roc), q(s.code), q(s.name), qp(sd.prev_close), qp(sd.reference), q(cash6), q("息"),
                                qp(sd.limit_up), qp(sd.limit_down), qp(sd.reference), qp(sd.reference),
                                q(s.code + "," + ymd), q("111Q3"), q(price_text(s.bvps_cents)),
                                q(price_text(s.eps_cents))});
            else
                rows.push_back({q(roc_slash(echo)),
                                q(s.code),
                                q(padded(s.name, 18)),
                                qp(sd.prev_close),
                                qp(sd.reference),
                                q("0.000000"),
                                q(cash6),
                                q(cash6),
                                q("除息"),
                                qp(sd.limit_up),
                                qp(sd.limit_down),
                                qp(sd.reference),
                                qp(sd.reference),
                                q(cash6 + "00"),
                                q("0.00000000"),
                                q("0"),
                                q("0.00"),
                                q("0"),
                                q("0"),
                                q("0"),
                                q("0.00000000")});
        }
        if (report == ReportId::tpex_ex_rights)
            return tpex_answer({{tpex_title(report), "", tpex_fields(report), rows, {}}}, echo);
        if (rows.empty()) return "{\"stat\":\"" + std::string(kNoData) + "\",\"total\":0}";
        return twse_single(roc + "至" + roc + " 除權除息計算結果表",
                           {"資料日期", "股票代號", "股票名稱", "除權息前收盤價", "除權息參考價", "權值+息值", "權/息",
                            "漲停價格", "跌停價格", "開盤競價基準", "減除股利參考價", "詳細資料",
                            "最近一次申報資料 季別/日期", "最近一次申報每股 (單位)淨值", "最近一次申報每股 (單位)盈餘"},
                           rows, echo);
    }
    case ReportId::twse_index_intraday: {
        std::vector<std::string> fields = {"時間"};
        std::vector<std::size_t> cols;
        for (std::size_t ii = 0; ii < indices_.size(); ++ii)
            if (!indices_[ii].intraday_name.empty()) {
                fields.push_back(indices_[ii].intraday_name);
                cols.push_back(ii);
            }
        const std::size_t rows_n = index_days_[cols.front()][day].path.size();
        std::vector<std::vector<std::string>> rows;
        rows.reserve(rows_n);
        for (std::size_t r = 0; r < rows_n; ++r) {
            const int secs = 9 * 3600 + int(r) * options_.intraday_step_seconds;
            char hms[48];
            std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
            std::vector<std::string> row = {q(hms)};
            for (std::size_t ii : cols) row.push_back(q(hundredths(index_days_[ii][day].path[r])));
            rows.push_back(std::move(row));
        }
        return twse_single(roc + " 每5秒指數盤後統計", fields, rows, echo);
    }
    case ReportId::twse_inst_amounts: {
        std::int64_t b[5] = {}, s[5] = {};
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            const std::int64_t buys[5] = {sd.ds_buy, sd.dh_buy, sd.it_buy, sd.fi_buy, sd.fd_buy};
            const std::int64_t sells[5] = {sd.ds_sell, sd.dh_sell, sd.it_sell, sd.fi_sell, sd.fd_sell};
            for (int k = 0; k < 5; ++k) {
                b[k] += buys[k] * sd.close / 100;
                s[k] += sells[k] * sd.close / 100;
            }
        }
        const char* names[5] = {"自營商(自行買賣)", "自營商(避險)", "投信", "外資及陸資(不含外資自營商)", "外資自營商"};
        std::vector<std::vector<std::string>> rows;
        for (int k = 0; k < 5; ++k) rows.push_back({q(names[k]), qc(b[k]), qc(s[k]), qc(b[k] - s[k])});
        const std::int64_t tb = b[0] + b[1] + b[2] + b[3], ts = s[0] + s[1] + s[2] + s[3];
        rows.push_back({q("合計"), qc(tb), qc(ts), qc(tb - ts)});
        return twse_single(roc + " 三大法人買賣金額統計表", {"單位名稱", "買進金額", "賣出金額", "買賣差額"}, rows,
                           echo);
    }
    case ReportId::tpex_quotes: {
        std::vector<std::vector<std::string>> rows;
        std::int64_t amount = 0, shares = 0, trades = 0;
        const std::string next_key =
            common::date_key(di + 1 < int(days_.size()) ? days_[day + 1] : common::add_days(days_[day], 1));
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            amount += sd.amount;
            shares += sd.shares;
            trades += sd.trades;
            const auto next = common::limit_prices(double(sd.close) / 100.0, next_key);
            const std::string avg =
                sd.shares > 0 ? price_text((sd.amount * 100 + sd.shares / 2) / sd.shares) : price_text(sd.reference);
            if (!sd.traded) {
                rows.push_back({q(s.code), q(s.name), q(" ---"), q("--- "), q("---"), q("---"), q("---"), q(avg),
                                q("0"), q("0"), q("0"), q("0.00"), q("0"), qp(sd.ask), qc(sd.ask_lots), qc(s.issued),
                                qp(sd.close), qp(limit_cents(next.up)), qp(limit_cents(next.down))});
                continue;
            }
            const std::string change = sd.ex_dividend  ? "除息 "
                                       : sd.no_compare ? "X "
                                                       : change_signed_tpex(sd.close - sd.prev_close);
            rows.push_back({q(s.code), q(s.name), qp(sd.close), q(change), qp(sd.open), qp(sd.high), qp(sd.low), q(avg),
                            qc(sd.shares), qc(sd.amount), qc(sd.trades), qp(sd.bid), qc(sd.bid_lots), qp(sd.ask),
                            qc(sd.ask_lots), qc(s.issued), qp(sd.close), qp(limit_cents(next.up)),
                            qp(limit_cents(next.down))});
        }
        const std::string subtitle = roc + " 總成交金額: " + with_commas(amount) +
                                     "元 總成交股數: " + with_commas(shares) + "股 總成交筆數: " + with_commas(trades) +
                                     "筆";
        return tpex_answer({{tpex_title(report), subtitle, tpex_fields(report), rows, {}},
                            {"管理股票", "", tpex_fields(report), {}, {}}},
                           echo);
    }
    case ReportId::tpex_institutional: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            if (!sd.has_institutional) continue;
            const std::int64_t fb = sd.fi_buy + sd.fd_buy, fs = sd.fi_sell + sd.fd_sell;
            const std::int64_t db = sd.ds_buy + sd.dh_buy, ds = sd.ds_sell + sd.dh_sell;
            rows.push_back({q(shares_[si].code),
                            q(shares_[si].name),
                            qc(sd.fi_buy),
                            qc(sd.fi_sell),
                            qc(sd.fi_buy - sd.fi_sell),
                            qc(sd.fd_buy),
                            qc(sd.fd_sell),
                            qc(sd.fd_buy - sd.fd_sell),
                            qc(fb),
                            qc(fs),
                            qc(fb - fs),
                            qc(sd.it_buy),
                            qc(sd.it_sell),
                            qc(sd.it_buy - sd.it_sell),
                            qc(sd.ds_buy),
                            qc(sd.ds_sell),
                            qc(sd.ds_buy - sd.ds_sell),
                            qc(sd.dh_buy),
                            qc(sd.dh_sell),
                            qc(sd.dh_buy - sd.dh_sell),
                            qc(db),
                            qc(ds),
                            qc(db - ds),
                            qc(fb - fs + sd.it_buy - sd.it_sell + db - ds)});
        }
        return tpex_answer({{tpex_title(report), roc, tpex_fields(report), rows, {}}}, echo);
    }
    case ReportId::tpex_margin: {
        std::vector<std::vector<std::string>> rows;
        std::int64_t sum[12] = {}, amt[5] = {};
        for (std::size_t si : present) {
            const ShareDay& sd = sd_of(si);
            if (!sd.has_margin) continue;
            const std::int64_t v[12] = {sd.m_prev, sd.m_buy,  sd.m_sell, sd.m_repay, sd.m_today, sd.m_finance,
                                        sd.s_prev, sd.s_sell, sd.s_buy,  sd.s_repay, sd.s_today, sd.offset};
            for (int k = 0; k < 12; ++k) sum[k] += v[k];
            const std::int64_t a[5] = {sd.m_prev, sd.m_buy, sd.m_sell, sd.m_repay, sd.m_today};
            for (int k = 0; k < 5; ++k) amt[k] += a[k] * sd.close / 100;
            rows.push_back({q(shares_[si].code),
                            q(shares_[si].name),
                            qc(sd.m_prev),
                            qc(sd.m_buy),
                            qc(sd.m_sell),
                            qc(sd.m_repay),
                            qc(sd.m_today),
                            qc(sd.m_finance),
                            q(hundredths(percent_x100(sd.m_today, sd.m_limit))),
                            qc(sd.m_limit),
                            qc(sd.s_prev),
                            qc(sd.s_sell),
                            qc(sd.s_buy),
                            qc(sd.s_repay),
                            qc(sd.s_today),
                            qc(sd.s_finance),
                            q(hundredths(percent_x100(sd.s_today, sd.s_limit))),
                            qc(sd.s_limit),
                            qc(sd.offset),
                            q(sd.offset > 0 ? "*" : "")});
        }
        std::vector<std::vector<std::string>> summary = {
            {q("合計(張)"), q(""), qc(sum[0]), qc(sum[1]), qc(sum[2]),  qc(sum[3]), qc(sum[4]),
             qc(sum[5]),    q(""), q(""),      qc(sum[6]), qc(sum[7]),  qc(sum[8]), qc(sum[9]),
             qc(sum[10]),   q(""), q(""),      q(""),      qc(sum[11]), q("")},
            {q("融資金(仟元)"),
             q(""),
             qc(amt[0]),
             qc(amt[1]),
             qc(amt[2]),
             qc(amt[3]),
             qc(amt[4]),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q(""),
             q("")}};
        return tpex_answer({{tpex_title(report), roc, tpex_fields(report), rows, summary}}, echo);
    }
    case ReportId::tpex_valuation: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            if (!ordinary(s)) continue;
            rows.push_back({q(s.code), q(padded(s.name)), q(s.eps_cents > 0 ? pe_cell(s, sd) : "N/A"),
                            qp(s.dividend_cents), "111", q(hundredths(percent_x100(s.dividend_cents, sd.close))),
                            q(hundredths(ratio_x100(sd.close, s.bvps_cents)))});
        }
        return tpex_answer({{tpex_title(report), roc, tpex_fields(report), rows, {}}}, echo);
    }
    case ReportId::tpex_indices: {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t ii : index_row_of(Market::otc)) {
            const IndexDayValues& v = index_days_[ii][day];
            rows.push_back({q(indices_[ii].name), q(hundredths(v.close)), q(hundredths(v.close - v.prev)),
                            q(hundredths(v.open)), q(hundredths(v.high)), q(hundredths(v.low))});
        }
        return tpex_answer({{tpex_title(report), roc, tpex_fields(report), rows, {}}}, echo);
    }
    case ReportId::tpex_summary: {
        int count = 0, up = 0, upl = 0, down = 0, downl = 0, flat = 0, none = 0;
        std::int64_t capital = 0, value = 0, amount = 0, shares = 0;
        for (std::size_t si : present) {
            const ShareDef& s = shares_[si];
            const ShareDay& sd = sd_of(si);
            amount += sd.amount;
            shares += sd.shares;
            if (!ordinary(s)) continue;
            ++count;
            capital += s.issued * 10;
            value += s.issued * sd.close / 100;
            if (!sd.traded) ++none;
            else if (sd.no_compare) continue;
            else if (sd.close > sd.prev_close) {
                ++up;
                if (sd.close == sd.limit_up) ++upl;
            } else if (sd.close < sd.prev_close) {
                ++down;
                if (sd.close == sd.limit_down) ++downl;
            } else ++flat;
        }
        const IndexDayValues& v = index_days_[std::size_t(index_position("櫃買指數"))][day];
        const std::vector<std::string> row = {qc(count),
                                              qc(capital / 1'000'000),
                                              qc(value / 1'000'000),
                                              qc((amount + 500'000) / 1'000'000),
                                              qc((shares + 500) / 1000),
                                              q(hundredths(v.close)),
                                              q(hundredths(v.close - v.prev)),
                                              qc(up),
                                              qc(upl),
                                              qc(down),
                                              qc(downl),
                                              qc(flat),
                                              qc(none)};
        return tpex_answer({{tpex_title(report), roc, tpex_fields(report), {row}, {}}}, echo);
    }
    }
    return "{}";
}

std::string FixtureMarket::too_late(ReportId report) const {
    if (is_twse(report)) return "{\"stat\":\"查詢日期大於今日，請重新查詢!\"}";
    return tpex_answer({{tpex_title(report), "", tpex_fields(report), {}, {}}}, days_.back());
}

std::string FixtureMarket::isin_page(Market market) const {
    const bool listed = market == Market::listed;
    const std::string title = listed ? "本國上市證券國際證券辨識號碼一覽表" : "本國上櫃證券國際證券辨識號碼一覽表";
    const std::string cell = "<td bgcolor=#FAFAD2>";
    std::string html =
        "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=MS950\">"
        "<link rel=\"stylesheet\" href=\"/isin/style1.css\" type=\"text/css\"><title>" +
        title + "</title></HEAD>\n<BODY><table align=center><h2><strong><font class='h1'>" + title +
        "</font></strong></h2><h2><strong><font class='h1'><center>最近更新日期:" + ad_slash(days_.back()) +
        "  </center> </font></strong></h2><h2><font color='red'><center>掛牌日以正式公告為準</center></font></h2>"
        "</table>\n<TABLE class='h4' align=center cellSpacing=3 cellPadding=2 width=750 border=0>"
        "<tr align=center><td bgcolor=#D5FFD5>有價證券代號及名稱 </td><td bgcolor=#D5FFD5>國際證券辨識號碼(ISIN Code)"
        "</td><td bgcolor=#D5FFD5>上市日</td><td bgcolor=#D5FFD5>市場別</td><td bgcolor=#D5FFD5>產業別</td>"
        "<td bgcolor=#D5FFD5>CFICode</td><td bgcolor=#D5FFD5>備註</td></tr>\n";
    auto group = [&](const char* name) {
        html += "<tr><td bgcolor=#FAFAD2 colspan=7 ><B> " + std::string(name) + " <B> </td></tr>\n";
    };
    const int last = int(days_.size()) - 1;
    auto row = [&](const ShareDef& s, const char* cfi) {
        html += "<tr>" + cell + s.code + "　" + s.name + "</td>" + cell + isin_of(s.code) + "</td>" + cell +
                s.listed_since + "</td>" + cell + (listed ? "上市" : "上櫃") + "</td>" + cell + s.industry_name +
                "</td>" + cell + cfi + "</td>" + cell + "</td></tr>\n";
    };
    auto current = [&](std::size_t si) { return share_days_[si][std::size_t(last)].exists; };
    group("股票");
    for (std::size_t si = 0; si < shares_.size(); ++si)
        if (shares_[si].market == market && ordinary(shares_[si]) && current(si)) row(shares_[si], "ESVUFR");
    group(listed ? "上市認購(售)權證" : "上櫃認購(售)權證");
    {
        ShareDef w;
        w.code = listed ? "030001" : "700001";
        w.name = listed ? "台積電元大32購01" : "環球晶元大32購01";
        w.listed_since = "2023/01/05";
        row(w, "RWSCCE");
    }
    group("ETF");
    for (std::size_t si = 0; si < shares_.size(); ++si)
        if (shares_[si].market == market && !ordinary(shares_[si]) && current(si)) row(shares_[si], "CEOGEU");
    html += "</table></BODY></HTML>\n";
    return common::utf8_to_cp950(html);
}

std::string FixtureMarket::profiles(Market market) const {
    const bool listed = market == Market::listed;
    const int last = int(days_.size()) - 1;
    const std::string out_date = roc_compact(days_.back());
    std::string out = "[";
    bool first = true;
    for (std::size_t si = 0; si < shares_.size(); ++si) {
        const ShareDef& s = shares_[si];
        if (s.market != market || !ordinary(s) || !share_days_[si][std::size_t(last)].exists) continue;
        if (!first) out += ',';
        first = false;
        std::string since = s.listed_since;
        since.erase(std::remove(since.begin(), since.end(), '/'), since.end());
        const std::string capital = std::to_string(s.issued * 10);
        const std::string ind = (s.industry < 10 ? "0" : "") + std::to_string(s.industry);
        const std::string phone = "(02)2" + s.code.substr(0, 3) + "-" + s.code;
        const std::string web = "https://www.c" + s.code + ".com.tw";
        auto kv = [&](const char* k, const std::string& v, bool comma = true) {
            out += q(k) + ":" + q(v) + (comma ? "," : "");
        };
        out += "{";
        if (listed) {
            kv("出表日期", out_date);
            kv("公司代號", s.code);
            kv("公司名稱", s.name + "股份有限公司");
            kv("公司簡稱", s.name);
            kv("外國企業註冊地國", "－ ");
            kv("產業別", ind);
            kv("住址", "臺北市信義區市府路" + s.code.substr(0, 2) + "號");
            kv("營利事業統一編號", "2" + s.code + "000");
            kv("董事長", "董事長" + s.code);
            kv("總經理", "總經理" + s.code);
            kv("發言人", "發言人" + s.code);
            kv("發言人職稱", "財務長");
            kv("代理發言人", "代理人" + s.code);
            kv("總機電話", phone);
            kv("成立日期", "19" + s.code.substr(0, 2) + "0101");
            kv("上市日期", since);
            kv("普通股每股面額", "新台幣                 10.0000元");
            kv("實收資本額", capital);
            kv("私募股數", "0");
            kv("特別股", "0");
            kv("編制財務報表類型", "1");
            kv("股票過戶機構", "過戶代理" + s.code);
            kv("過戶電話", "(02)2381-6288");
            kv("過戶地址", "臺北市中正區");
            kv("簽證會計師事務所", "會計師事務所");
            kv("簽證會計師1", "會計師甲");
            kv("簽證會計師2", "會計師乙");
            kv("英文簡稱", "C" + s.code);
            kv("英文通訊地址", "Taipei");
            kv("傳真機號碼", phone);
            kv("電子郵件信箱", "ir@c" + s.code + ".com.tw");
            kv("網址", web);
            kv("已發行普通股數或TDR原股發行股數", std::to_string(s.issued), false);
        } else {
            kv("Date", out_date);
            kv("SecuritiesCompanyCode", s.code);
            kv("CompanyName", s.name + "股份有限公司");
            kv("CompanyAbbreviation", s.name);
            kv("Registration", "－ ");
            kv("SecuritiesIndustryCode", ind);
            kv("Address", "新竹市科學園區" + s.code.substr(0, 2) + "號");
            kv("UnifiedBusinessNo", "8" + s.code + "000");
            kv("Chairman", "董事長" + s.code);
            kv("GeneralManager", "總經理" + s.code);
            kv("Spokesman", "發言人" + s.code);
            kv("TitleOfSpokesman", "財務長");
            kv("DeputySpokesperson", "代理人" + s.code);
            kv("Telephone", phone);
            kv("DateOfIncorporation", "19" + s.code.substr(0, 2) + "0101");
            kv("DateOfListing", since);
            kv("ParValueOfCommonStock", "新台幣                 10.0000元");
            kv("Paidin.Capital.NTDollars", capital);
            kv("PrivateStock", "0");
            kv("PreferredStock", "0");
            kv("PreparationOfFinancialReport", "1");
            kv("StockTransferAgent", "過戶代理" + s.code);
            kv("StockTransferAgentTelephone", "(02)2381-6288");
            kv("StockTransferAgentAddress", "臺北市中正區");
            kv("AccountingFirm", "會計師事務所");
            kv("CPA.CharteredPublicAccountant.First", "會計師甲");
            kv("CPA.CharteredPublicAccountant.Second", "會計師乙");
            kv("Symbol", "C" + s.code);
            kv("Address(E)", "Hsinchu");
            kv("FaxNumber", phone);
            kv("EmailAddress", "ir@c" + s.code + ".com.tw");
            kv("WebAddress", web);
            kv("IssueShares", std::to_string(s.issued), false);
        }
        out += "}";
    }
    return out + "]";
}

}  // namespace test_support::exchange
