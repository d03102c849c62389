#include "sample_data/fundamentals.h"

#include <algorithm>
#include <cmath>

#include "sample_data/rng.h"

namespace sample {

namespace {

// The first trading day on or after a calendar day (the day count when past the end).
int first_day_from(const Market& m, const common::Date& d) {
    const int s = common::day_serial(d);
    for (int t = 0; t < m.day_count(); ++t) {
        if (common::day_serial(m.days[t]) >= s) return t;
    }
    return m.day_count();
}

// Average close (NT$) of the trading days of a calendar range, or of the nearest day.
double avg_close(const Series& s, const Market& m, const common::Date& from, const common::Date& to) {
    const int a = common::day_serial(from), z = common::day_serial(to);
    double sum = 0;
    int n = 0;
    for (int t = 0; t < m.day_count(); ++t) {
        const int ds = common::day_serial(m.days[t]);
        if (ds >= a && ds <= z) {
            sum += static_cast<double>(s.bars[t].c) / 100;
            ++n;
        }
    }
    if (n > 0) return sum / n;
    const Bar& b = common::day_serial(to) < common::day_serial(m.days.front()) ? s.bars.front() : s.bars.back();
    return static_cast<double>(b.c) / 100;
}

template <class T, class Get>
void rank_window(std::vector<T>& v, std::size_t window, Get get, int T::*out) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::size_t from = i + 1 >= window ? i + 1 - window : 0;
        if (i - from < 6) continue;  // too short a history to rank
        int higher = 0, lower = 0;
        for (std::size_t j = from; j < i; ++j) {
            if (get(v[j]) > get(v[i])) ++higher;
            if (get(v[j]) < get(v[i])) ++lower;
        }
        if (higher < 3) v[i].*out = higher + 1;
        else if (lower < 3) v[i].*out = -(lower + 1);
    }
}

double sector_gross_margin(const std::string& sector) {
    if (sector == "023" || sector == "045") return 0.42;
    if (sector == "028") return 0.6;
    if (sector == "026") return 0.3;
    if (sector == "044") return 0.55;
    return 0.22;
}

}  // namespace

std::string roc_period_key(int ad_year, int two_digit) {
    std::string s = std::to_string(ad_year - common::kRocYearOffset);
    if (two_digit < 10) s += "0";
    return s + std::to_string(two_digit);
}

const MonthRevenue* Fundamentals::month_known(int day) const {
    const MonthRevenue* best = nullptr;
    for (const auto& r : months) {
        if (r.published <= day) best = &r;
    }
    return best;
}

const QuarterReport* Fundamentals::quarter_known(int day) const {
    const QuarterReport* best = nullptr;
    for (const auto& q : quarters) {
        if (q.published <= day) best = &q;
    }
    return best;
}

double Fundamentals::trailing_eps(int day) const {
    int last = -1;
    for (int i = 0; i < static_cast<int>(quarters.size()); ++i) {
        if (quarters[i].published <= day) last = i;
    }
    double sum = 0;
    for (int i = std::max(0, last - 3); i <= last && last >= 0; ++i) sum += quarters[i].eps;
    return sum;
}

Fundamentals make_fundamentals(const Series& s, const Market& m, std::uint64_t seed) {
    const Instrument& in = *s.inst;
    Rng rng(seed, "fundamentals/" + in.code);
    Fundamentals f;
    const int y0 = m.days.front().year - 2;
    const common::Date last = m.days.back();

    const double gm = sector_gross_margin(in.sector) * rng.uniform(0.8, 1.2);
    const double net_margin = in.pe > 0 ? gm * rng.uniform(0.3, 0.6) : -rng.uniform(0.02, 0.1);
    const double pb = in.sector == "028" ? rng.uniform(0.9, 1.5) : rng.uniform(1.3, 4.0);
    const double growth = rng.normal(0.06, 0.06);
    // Revenue grows smoothly towards the level at which the newest earnings fit
    // the newest price (earnings = price / P-E); earnings follow revenue.
    const double last_price = static_cast<double>(s.bars.back().c) / 100;
    const double annual_net = (in.pe > 0 ? last_price / in.pe : -last_price * 0.05) * s.outstanding;
    const double annual_revenue = std::fabs(annual_net / net_margin);

    for (int y = y0; y <= last.year; ++y) {
        for (int q = 1; q <= 4; ++q) {
            const common::Date qend{y, q * 3, common::days_in_month(y, q * 3)};
            const common::Date pub = q == 4 ? common::Date{y + 1, 3, 31} : common::add_days(qend, 45);
            if (common::day_serial(pub) > common::day_serial(last)) break;
            QuarterReport r;
            r.year = y;
            r.quarter = q;
            r.published = first_day_from(m, pub);
            const double years_before = (common::day_serial(last) - common::day_serial(qend)) / 365.25;
            const double season = 1 + 0.05 * std::sin(q * 1.5708);
            r.revenue =
                std::round(annual_revenue / 4 * std::exp(-growth * years_before) * season * rng.uniform(0.93, 1.07));
            r.net = std::round(r.revenue * net_margin * rng.uniform(0.8, 1.2));
            r.eps = std::round(r.net / s.outstanding * 100) / 100;
            r.gross_margin = std::round(gm * rng.uniform(0.9, 1.1) * 10000) / 100;
            r.gross = std::round(r.revenue * r.gross_margin / 100);
            r.cost = r.revenue - r.gross;
            r.pretax = std::round(r.net > 0 ? r.net / 0.82 : r.net);
            r.tax = r.pretax - r.net;
            r.nonop_in = std::round(r.revenue * rng.uniform(0.005, 0.03));
            r.nonop_out = std::round(r.revenue * rng.uniform(0.002, 0.02));
            r.op_income = r.pretax - r.nonop_in + r.nonop_out;
            r.opex = r.gross - r.op_income;
            const double price = avg_close(s, m, {y, q * 3 - 2, 1}, qend);
            r.book_value = std::round(price / pb * 100) / 100;
            r.equity = std::round(r.book_value * s.outstanding);
            r.liabilities = std::round(r.equity * (in.sector == "028" ? rng.uniform(10, 15) : rng.uniform(0.4, 1.5)));
            r.assets = r.equity + r.liabilities;
            f.quarters.push_back(r);
        }
    }
    rank_window(
        f.quarters, 12, [](const QuarterReport& r) { return r.gross_margin; }, &QuarterReport::margin_rank);

    // Months split their quarter's revenue with a little seasonality and growth.
    for (int y = y0; y <= last.year; ++y) {
        for (int mo = 1; mo <= 12; ++mo) {
            const common::Date pub{mo == 12 ? y + 1 : y, mo == 12 ? 1 : mo + 1, 10};
            if (common::day_serial(pub) > common::day_serial(last)) break;
            MonthRevenue r;
            r.year = y;
            r.month = mo;
            r.published = first_day_from(m, pub);
            double base = 0;
            for (const auto& q : f.quarters) {
                if (q.year == y && q.quarter == (mo - 1) / 3 + 1) base = q.revenue / 3;
            }
            if (base == 0 && !f.quarters.empty()) {
                // The newest months have no statement yet: carry the newest quarter on.
                base = f.quarters.back().revenue / 3 * (1 + growth / 4);
            }
            const double season = 1 + 0.08 * std::sin((mo - 2) * 0.5236);
            r.revenue = std::round(base * season * rng.uniform(0.9, 1.1));
            f.months.push_back(r);
        }
    }
    // Some companies publish a weak newest month, the lowest of their recent
    // three years (the revenue lows list has rows).
    if (f.months.size() > 7 && rng.chance(0.12)) {
        const std::size_t from = f.months.size() > 36 ? f.months.size() - 36 : 0;
        double low = f.months[from].revenue;
        for (std::size_t i = from; i + 1 < f.months.size(); ++i) low = std::min(low, f.months[i].revenue);
        f.months.back().revenue = std::round(low * rng.uniform(0.85, 0.97));
    }
    for (std::size_t i = 0; i < f.months.size(); ++i) {
        MonthRevenue& r = f.months[i];
        r.ytd = r.revenue;
        if (r.month > 1 && i > 0) r.ytd += f.months[i - 1].ytd;
        const MonthRevenue* prev = i > 0 ? &f.months[i - 1] : nullptr;
        const MonthRevenue* year_ago = i >= 12 ? &f.months[i - 12] : nullptr;
        r.ytd_last = year_ago ? year_ago->ytd : std::round(r.ytd / (1 + growth));
        auto pct = [](double now, double before) {
            return before > 0 ? std::round((now - before) / before * 10000) / 100 : 0.0;
        };
        r.rate_mon = prev ? pct(r.revenue, prev->revenue) : 0;
        r.rate_year = year_ago ? pct(r.revenue, year_ago->revenue) : 0;
        r.rate_total = pct(r.ytd, r.ytd_last);
    }
    rank_window(
        f.months, 36, [](const MonthRevenue& r) { return r.revenue; }, &MonthRevenue::rank);
    return f;
}

}  // namespace sample
