#include "screens/divergence/divergence_bars.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "common/dates.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "indicators/calendar_bars.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/rsi_window_mean.h"
#include "indicators/single.h"

namespace screens::divergence {

namespace {

// Week code of a date number: ROC year * 100 + Sunday-start week number.
int32_t week_code(int32_t date_number) {
    const std::optional<common::Date> d = common::date_from_number(date_number);
    if (!d) return 0;
    return (d->year - common::kRocYearOffset) * 100 + common::week_of_year(*d);
}

// Month code of a date number: ROC year * 100 + month.
int32_t month_code(int32_t date_number) { return date_number / 100; }

void recode(ind::Bars& bars, int32_t (*code_of)(int32_t)) {
    for (int32_t& d : bars.date) d = code_of(d);
}

// The window's columns as the indicator kernels read them: element i is slot i.
struct SlotColumns {
    std::array<float, kWorkSlots + 1> open{}, high{}, low{}, close{}, none{};

    explicit SlotColumns(const WorkBars& w) {
        for (int i = 0; i <= kWorkSlots; ++i) {
            open[std::size_t(i)] = w[std::size_t(i)][col_open];
            high[std::size_t(i)] = w[std::size_t(i)][col_high];
            low[std::size_t(i)] = w[std::size_t(i)][col_low];
            close[std::size_t(i)] = w[std::size_t(i)][col_close];
        }
    }
    ind::BarColumns columns() const { return {open, high, low, close, none, none}; }
};

void clear_indicator(DivergenceWork& w) {
    for (WorkBar& b : w.work_bars) b[col_ind] = 0;
    w.first_computed = kWorkSlots + 1;
}

void write_indicator(DivergenceWork& w, int first, const std::vector<float>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) w.work_bars[std::size_t(first) + k][col_ind] = values[k];
    if (!values.empty()) w.first_computed = std::min(w.first_computed, first);
}

void copy_bar(WorkBar& slot, const ind::Bars& bars, int b) {
    const auto u = static_cast<std::size_t>(b);
    slot = {static_cast<float>(bars.date[u]), bars.open[u], bars.high[u], bars.low[u], bars.close[u], 0};
}

}  // namespace

Period period_of(std::string_view text) {
    if (text == "d") return Period::day;
    if (text == "w") return Period::week;
    return Period::month;
}

std::string_view period_text(Period p) { return p == Period::day ? "d" : p == Period::week ? "w" : "m"; }

const ind::Bars& DivergenceWork::bars_of(Period p) const {
    return p == Period::day ? day_bars : p == Period::week ? week_bars : month_bars;
}

void set_window(DivergenceWork& w, int bar_count) {
    w.bar_count = bar_count;
    w.first_slot = std::max(1, kWorkSlots + 1 - bar_count);
}

int day_rows_needed(Period p, int count) {
    const long long c = std::max(count, 0);
    const long long rows = p == Period::day ? c : p == Period::week ? 7 * (c + 1) : 31 * (c + 1);
    return static_cast<int>(std::min<long long>(rows, std::numeric_limits<int>::max()));
}

ind::Bars read_day_rows(const std::string& code, const std::string& date_key, int limit) {
    auto user = db::open_db(db::Database::user);
    db::Rows r = user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_qty from " + db::quote_name(code) +
                                " where stk_date <= ? order by stk_date desc limit ?",
                            {date_key, limit});
    ind::Bars days;
    while (r.next()) {
        ind::Bar b;
        b.date = common::date_number_from_key(r.text_view(0)).value_or(0);
        b.open = ind::single(r.real(1));
        b.high = ind::single(r.real(2));
        b.low = ind::single(r.real(3));
        b.close = ind::single(r.real(4));
        b.volume = ind::single(r.real(5));
        days.append(b);
    }
    ind::reverse_bars(days);
    return days;
}

void fill_work_bars(DivergenceWork& w, Period p, int count, const ind::Bars& days) {
    w.work_bars = {};
    w.first_computed = kWorkSlots + 1;
    w.day_bars = days;
    w.week_bars.clear();
    w.month_bars.clear();
    // No more periods than rows: a huge count must not size the bars.
    const int periods = std::clamp(count, 1, std::max(days.size(), 1));
    if (p == Period::week) {
        w.week_bars = ind::week_bars_by_calendar_week(days, days.size() - 1, periods);
        recode(w.week_bars, week_code);
    } else if (p == Period::month) {
        w.month_bars = ind::month_bars_by_calendar_month(days, days.size() - 1, periods);
        recode(w.month_bars, month_code);
    }
    const ind::Bars& bars = w.bars_of(p);
    const int n = bars.size();
    w.short_flag = n < count ? -1 : 0;
    const int lowest = std::max(1, kWorkSlots + 1 - count);
    for (int i = kWorkSlots; i >= lowest; --i) {
        const int b = n - 1 - (kWorkSlots - i);
        if (b >= 0) copy_bar(w.work_bars[std::size_t(i)], bars, b);
        else if (n > 0) copy_bar(w.work_bars[std::size_t(i)], bars, 0);
    }
}

void load_stk_bars(DivergenceWork& w, Period p, int count) {
    fill_work_bars(w, p, count, read_day_rows(w.scan_code, w.scan_date, day_rows_needed(p, count)));
}

void calc_kd(DivergenceWork& w, int n) {
    clear_indicator(w);
    const int seed_slot = w.first_slot + n;
    if (n < 1 || seed_slot > kWorkSlots) return;
    w.work_bars[std::size_t(seed_slot)][col_ind] = 50;
    w.first_computed = seed_slot;
    const SlotColumns cols(w.work_bars);
    const ind::KdSeries kd = ind::kd(cols.columns(), seed_slot + 1, kWorkSlots, ind::KdParams{n, 3, 3, 50});
    write_indicator(w, kd.first, kd.k);
}

void calc_macd(DivergenceWork& w, int fast, int slow) {
    clear_indicator(w);
    if (fast < 1 || slow < 1) return;
    const int seed_slot = w.first_slot + std::max(fast, slow) - 1;
    if (seed_slot > kWorkSlots) return;
    const SlotColumns cols(w.work_bars);
    const ind::MacdSeries m = ind::macd(cols.columns(), seed_slot, kWorkSlots, ind::MacdParams{1, fast, slow});
    write_indicator(w, m.first, m.dif);
}

void calc_rsi(DivergenceWork& w, int n) {
    clear_indicator(w);
    const int first = w.first_slot + n;
    if (n < 1 || first > kWorkSlots) return;
    const SlotColumns cols(w.work_bars);
    const ind::RsiSeries r = ind::rsi_window_mean(cols.columns(), first, kWorkSlots, ind::RsiParams{n, 50, false});
    write_indicator(w, r.first, r.rsi);
}

}  // namespace screens::divergence
