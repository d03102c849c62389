#pragma once
// A synthetic market for the recomputation run: deterministic day rows (with
// the chip columns) and five-minute rows per code, written into the per-code
// tables of a data folder and into alldata, and the same rows as the bar
// series the recomputation's calculations take, so that a stored wisescan row
// can be compared with what the calculations give on the full history.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "indicators/bars.h"
#include "indicators/recompute_bars.h"
#include "indicators/recompute_calc.h"
#include "indicators/recompute_marks.h"

namespace rc_test {

struct DayRow {
    std::string date;  // date_key
    double o = 0, h = 0, l = 0, c = 0, diff = 0, qty = 0;
    double f_diff = 0, t_diff = 0, s_diff = 0, ts = 0, ch = 0, baln = 0, f_total = 0;
};

struct MinRow {
    std::string date, hhmm;
    double o = 0, h = 0, l = 0, c = 0, qty = 0;
};

// Monday-to-Friday dates from `from` on.
inline std::vector<common::Date> trading_dates(int count, common::Date from = {2017, 1, 3}) {
    std::vector<common::Date> out;
    common::Date d = from;
    while (static_cast<int>(out.size()) < count) {
        const int wd = common::weekday(d);  // 1 = Sunday
        if (wd != 1 && wd != 7) out.push_back(d);
        d = common::add_days(d, 1);
    }
    return out;
}

inline std::vector<std::string> date_keys(const std::vector<common::Date>& dates) {
    std::vector<std::string> out;
    for (const auto& d : dates) out.push_back(common::date_key(d));
    return out;
}

// A small deterministic generator (no dependence on the library's random engines).
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    double unit()  // [0, 1)
    {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / double(1u << 24);
    }
    double centered() { return unit() - 0.5; }

private:
    uint32_t s_;
};

inline double cents(double v) {
    return static_cast<double>(static_cast<int64_t>(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100;
}

inline std::vector<DayRow> make_days(uint32_t seed, const std::vector<std::string>& dates) {
    Lcg g(seed);
    std::vector<DayRow> out;
    out.reserve(dates.size());
    double price = 20 + 80 * g.unit();
    double margin = 2000 + 20000 * g.unit();
    double shorts = margin * 0.3 * g.unit();
    double foreign = 10 + 60 * g.unit();
    for (const std::string& date : dates) {
        DayRow r;
        r.date = date;
        r.o = cents(price * (1 + 0.01 * g.centered()));
        const double prev = price;
        price = std::max(1.0, price * (1 + 0.05 * g.centered()));
        r.c = cents(price);
        r.h = cents(std::max(r.o, r.c) * (1 + 0.01 * g.unit()));
        r.l = cents(std::min(r.o, r.c) * (1 - 0.01 * g.unit()));
        r.diff = cents(r.c - cents(prev));
        r.qty = std::floor(300 + 6000 * g.unit());
        r.f_diff = std::floor(1000 * g.centered());
        r.t_diff = std::floor(300 * g.centered());
        r.s_diff = std::floor(300 * g.centered());
        margin = std::max(0.0, std::floor(margin * (1 + 0.06 * g.centered())));
        shorts = std::max(0.0, std::floor(shorts * (1 + 0.1 * g.centered())));
        r.ts = margin;
        r.ch = shorts;
        r.baln = std::floor(r.qty * 0.4 * g.unit());
        foreign = std::min(100.0, std::max(0.0, cents(foreign + 2 * g.centered())));
        r.f_total = foreign;
        out.push_back(r);
    }
    return out;
}

// 54 five-minute rows for each of the given days.
inline std::vector<MinRow> make_minutes(uint32_t seed, const std::vector<std::string>& dates) {
    Lcg g(seed ^ 0x5a5a5a5au);
    std::vector<MinRow> out;
    double p = 20 + 80 * g.unit();
    for (const std::string& date : dates) {
        for (int slot = 1; slot <= common::kFiveMinuteSlots; ++slot) {
            MinRow m;
            m.date = date;
            m.hhmm = common::slot_start_hhmm(slot);
            m.o = cents(p);
            p = std::max(1.0, p * (1 + 0.01 * g.centered()));
            m.c = cents(p);
            m.h = cents(std::max(m.o, m.c) * (1 + 0.003 * g.unit()));
            m.l = cents(std::min(m.o, m.c) * (1 - 0.003 * g.unit()));
            m.qty = std::floor(10 + 200 * g.unit());
            out.push_back(m);
        }
    }
    return out;
}

// Writers on open connections (the caller holds the transaction).
inline void write_days(db::Connection& user, const std::string& code, const std::vector<DayRow>& rows) {
    db::create_code_table(user, db::CodeTable::day, code);
    auto st = user.prepare("insert into " + db::quote_name(code) +
                           " (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, f_diff, t_diff,"
                           " s_diff, ts_today_qty, ch_today_qty, ts_ch_baln, f_total)"
                           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const DayRow& r : rows) {
        st.run(
            {r.date, r.o, r.h, r.l, r.c, r.diff, r.qty, r.f_diff, r.t_diff, r.s_diff, r.ts, r.ch, r.baln, r.f_total});
    }
}

inline void write_minutes(db::Connection& minuate, const std::string& code, const std::vector<MinRow>& rows) {
    db::create_code_table(minuate, db::CodeTable::minute, code);
    auto st = minuate.prepare("insert into " + db::quote_name(code) +
                              " (stk_date, stk_hhmm, stk_o, stk_h, stk_l, stk_c, qty) values (?, ?, ?, ?, ?, ?, ?)");
    for (const MinRow& m : rows) st.run({m.date, m.hhmm, m.o, m.h, m.l, m.c, m.qty});
}

// alldata rows of a code for the given days (only the key and the prices matter to the run).
inline void write_alldata(db::Connection& comb, const std::string& code, const std::vector<std::string>& dates) {
    auto st = comb.prepare("insert into alldata (stk_no, stk_date, stk_c) values (?, ?, ?)");
    for (const std::string& d : dates) st.run({code, d, 10.0});
}

// The same rows as the calculations' series.
inline void to_bars(const std::vector<DayRow>& rows, ind::Bars& day, ind::Chips& chips) {
    day.clear();
    chips.clear();
    for (const DayRow& r : rows) {
        ind::Bar b;
        b.date = *common::date_number_from_key(r.date);
        b.open = float(r.o);
        b.high = float(r.h);
        b.low = float(r.l);
        b.close = float(r.c);
        b.change = float(r.diff);
        b.volume = float(r.qty);
        day.append(b);
        chips.append(ind::ChipRow{float(r.f_diff), float(r.t_diff), float(r.s_diff), float(r.ts), float(r.ch),
                                  float(r.baln), float(r.f_total)});
    }
}

inline ind::Bars to_bars(const std::vector<MinRow>& rows) {
    ind::Bars five;
    for (const MinRow& m : rows) {
        ind::Bar b;
        b.date = *common::date_number_from_key(m.date);
        b.hhmm = static_cast<int16_t>(std::stoi(m.hhmm));
        b.open = float(m.o);
        b.high = float(m.h);
        b.low = float(m.l);
        b.close = float(m.c);
        b.volume = float(m.qty);
        five.append(b);
    }
    return five;
}

// What the calculations give for the stock on `date` over its whole history
// (every day row and five-minute row up to the date).
inline ind::RcRow expected_row(const std::vector<DayRow>& days, const std::vector<MinRow>& minutes,
                               const std::string& date, const ind::RcParams& p) {
    ind::Bars day;
    ind::Chips chips;
    to_bars(days, day, chips);
    const int32_t dnum = *common::date_number_from_key(date);
    const int end = ind::last_index_up_to(day, dnum);
    const ind::Bars week = ind::rc_build_week_bars(day, end);
    const ind::Bars five = to_bars(minutes);
    const ind::RcMinuteBars minute = ind::rc_build_minute_bars(five, ind::last_index_up_to(five, dnum));
    ind::RcStock s = ind::rc_stock(day, &chips, end);
    s.week = &week;
    s.minute = &minute;
    return ind::rc_recompute(s, p);
}

}  // namespace rc_test
