// Terms that read the databases instead of the loaded bars: the volume
// concentration at a price some ticks from the close (pres), the market
// index's points change (000), the capital (profile) and the monthly revenue
// (report1). Each evaluation reads through the thread's kept connection;
// values enter the statements as parameters.

#include <cmath>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "radar/term_groups.h"
#include "radar/terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

// One tick up (down) from a price in cents, by the tick of the current price.
long long tick_up(long long cents) {
    return cents < 1000 ? 1 : cents < 5000 ? 5 : cents < 10000 ? 10 : cents < 50000 ? 50 : 100;
}
long long tick_down(long long cents) {
    return cents <= 1000 ? 1 : cents <= 5000 ? 5 : cents <= 10000 ? 10 : cents <= 50000 ? 50 : 100;
}

}  // namespace

// The price k ticks from the close, in cents: up for k < 0, down for k > 0.
std::optional<long long> concentration_price_cents(float close, int k) {
    // A close that is no price (damaged data) has no price some ticks away.
    const double whole = common::round_even(double(close) * 100);
    if (!(std::fabs(whole) < kMostCents)) return std::nullopt;
    long long cents = static_cast<long long>(whole);
    for (int i = 0; i < std::abs(k); ++i) cents += k < 0 ? tick_up(cents) : -tick_down(cents);
    return cents;
}

// The revenue cut-off key (ROC year * 100 + month) of an evaluated day: the
// month before it after the 20th, else the month before that.
std::optional<int> revenue_cutoff(const std::string& date_key) {
    const auto d = common::date_from_key(date_key);
    if (!d) return std::nullopt;
    int year = d->year - 1911, month = d->month - (d->day > 20 ? 1 : 2);
    if (month <= 0) {
        month += 12;
        --year;
    }
    return year * 100 + month;
}

float calc_conc_index(const RunState& s, int level) {
    auto comb = db::open_db(db::Database::comb);
    if (!comb.table_exists("pres")) return 0;
    // Prices match at two decimals, whatever the stored float's last digits.
    const auto cents = concentration_price_cents(s.day_bars.at(kNewest, 4), level);
    if (!cents) return 0;
    const auto wt = comb.scalar(
        "select wt from pres where stk_no = ? and cast(round(price * 100) as integer) = ? "
        "order by rowid limit 1",
        {s.scan_stk, *cents});
    return wt && !wt->is_null() ? static_cast<float>(wt->as_real()) : 0.0f;
}

float calc_index_pts(const RunState& s, int ago) {
    auto user = db::open_db(db::Database::user);
    if (!user.table_exists("000")) return 0;
    auto r = user.query("select stk_diff from " + db::quote_name("000") +
                            " where stk_date >= '800000' and stk_date <= ? order by stk_date desc limit ?",
                        {s.scan_date, ago + 1});
    float v = 0;
    while (r.next()) v = static_cast<float>(r.real(0));
    return v;
}

namespace {

float conc_index_term(const RunState& s, const std::string& token) {
    const std::string field = common::trim(script::read_field(token, script::field::concentration_depth));
    const auto k = common::is_numeric(field) ? common::to_int32(common::val(field)) : std::optional<int>(0);
    if (!k || std::abs(*k) > 1000) return kErrorValue;
    return calc_conc_index(s, *k);
}

float capital(const RunState& s) {
    auto comb = db::open_db(db::Database::comb);
    if (!comb.table_exists("profile")) return 0;
    const auto v = comb.scalar("select fd1 from profile where stk_no = ? order by rowid limit 1", {s.scan_stk});
    return v && !v->is_null() ? static_cast<float>(v->as_real()) : 0.0f;
}

float revenue(const RunState& s, const std::string& token) {
    const script::Token tok(token);
    const int m = parse_bar_offset(s, tok.char_of(script::field::bars_ago));
    if (m == 0 || m == kNoBar) return 0;
    const std::string item = common::trim(tok[script::field::fundamental_name]);
    const char* column = item == "月營收"                 ? "incm_this"
                         : item == "月營收_年累計"        ? "total_year"
                         : item == "月營收_上月比較%"     ? "rate_mon"
                         : item == "月營收_去年同月比較%" ? "rate_year"
                         : item == "月營收_年累計比較%"   ? "rate_total"
                                                          : nullptr;
    if (!column) return 0;
    const auto cutoff = revenue_cutoff(s.scan_date);
    if (!cutoff) return 0;
    auto comb = db::open_db(db::Database::comb);
    if (!comb.table_exists("report1")) return 0;
    auto r = comb.query(std::string("select ") + column +
                            " from report1 where stk_no = ? and cast(stk_ym as integer) <= ? "
                            "order by cast(stk_ym as integer) desc limit ?",
                        {s.scan_stk, *cutoff, m});
    double v = 0;
    while (r.next()) v = r.real(0);
    const bool amount = column[0] == 'i' || column[0] == 't';
    return static_cast<float>(amount ? v / 100000 : v);
}

}  // namespace

float eval_market_term(RunState& s, int code, const std::string& token) {
    switch (code) {
    case 156: return conc_index_term(s, token);
    case 159: {
        const int ago = parse_bar_offset(s, script::Token(token).char_of(script::field::bars_ago));
        return ago == kNoBar ? 0.0f : calc_index_pts(s, ago);
    }
    case 203: return capital(s);
    default: return revenue(s, token);  // 204
    }
}

}  // namespace radar
