#include "indicators/calendar_bars.h"

#include <algorithm>
#include <optional>

#include "common/dates.h"
#include "indicators/single.h"

namespace ind {

namespace {

// The periods of date numbers, as integers that are equal exactly when two
// dates share a bar, -1 for a number that is no date (common::date_from_number
// gives nothing). It keeps the month of the last date asked: a share's rows
// come month by month, so a date is checked and placed with one division,
// and the calendar is consulted once a month.
class DayPeriods {
public:
    // The day serial (common::day_serial) of the first day of the date's
    // Sunday-start week within its calendar year: the week's Sunday, or
    // 1 January for the days of a week that began in the year before.
    int week(int32_t date) {
        const int day = day_of(date);
        if (day < 0) return -1;
        const int serial = day_zero_ + day;
        // Day 0 was a Saturday, and a ROC date lies after it: (serial + 6) % 7
        // counts the days since Sunday.
        return std::max(serial - (serial + 6) % 7, new_year_);
    }

    // ROC year * 100 + month.
    int month(int32_t date) { return day_of(date) < 0 ? -1 : month_; }

private:
    int month_ = -1;    // ROC year * 100 + month of the month kept
    int days_ = 0;      // its days; 0 when it is no month
    int day_zero_ = 0;  // day serial of the day before its first day
    int new_year_ = 0;  // day serial of 1 January of its year

    // The day of the month of a date number, -1 when it is no date.
    int day_of(int32_t date) {
        if (date < 10101) return -1;
        const int month = date / 100;
        if (month != month_) keep_month(month);
        const int day = date - month * 100;
        return day >= 1 && day <= days_ ? day : -1;
    }

    void keep_month(int month) {
        month_ = month;
        const int year = month / 100 + common::kRocYearOffset, m = month % 100;
        days_ = common::is_valid_date(year, m, 1) ? common::days_in_month(year, m) : 0;
        if (days_ == 0) return;
        day_zero_ = common::day_serial(common::Date{year, m, 1}) - 1;
        new_year_ = common::day_serial(common::Date{year, 1, 1});
    }
};

// The bars of rows whose neighbours share a period (a period below 0 joins
// no other row), walking back from the newest row so that only the kept
// periods are visited. Each row's period is found once; the bars are written
// from the back of `out`, which is cut to the bars found.
template <class PeriodOf>
void bars_by_period(const Bars& day, int end, int max_bars, PeriodOf period_of, Bars& out) {
    end = std::min(end, day.size() - 1);
    if (end < 0 || max_bars <= 0) {
        out.clear();
        return;
    }
    const int room = std::min(max_bars, end + 1);
    out.resize(static_cast<std::size_t>(room));

    int slot = room;  // the bar found next goes to slot - 1
    int i = end;
    int period = period_of(day.date[std::size_t(i)]);
    while (i >= 0 && slot > 0) {
        const int newest = i;
        const int key = period;
        float high = 0, low = 999999;
        for (;;) {
            high = std::max(high, day.high[std::size_t(i)]);
            low = std::min(low, day.low[std::size_t(i)]);
            if (i == 0) break;
            period = period_of(day.date[std::size_t(i) - 1]);
            if (key < 0 || period != key) break;
            --i;
        }
        const int oldest = i--;
        float volume = 0;
        for (int j = oldest; j <= newest; ++j) volume = single(double(volume) + day.volume[std::size_t(j)]);
        Bar b;
        b.date = day.date[std::size_t(newest)];
        b.open = day.open[std::size_t(oldest)];
        b.high = high;
        b.low = low;
        b.close = day.close[std::size_t(newest)];
        b.volume = volume;
        out.set(std::size_t(--slot), b);
    }
    if (slot > 0) {
        auto cut = [slot](auto& v) { v.erase(v.begin(), v.begin() + slot); };
        cut(out.date);
        cut(out.hhmm);
        cut(out.open);
        cut(out.high);
        cut(out.low);
        cut(out.close);
        cut(out.change);
        cut(out.volume);
    }
    for (int k = 0; k < out.size(); ++k) {
        const auto u = static_cast<std::size_t>(k);
        out.change[u] = k == 0 ? 0.0f : single(double(out.close[u]) - out.close[u - 1]);
    }
}

}  // namespace

int calendar_week_key(int32_t date) {
    const std::optional<common::Date> d = common::date_from_number(date);
    if (!d) return -1;
    return d->year * 100 + common::week_of_year(*d);
}

void week_bars_by_calendar_week(const Bars& day, int end, int max_bars, Bars& out) {
    DayPeriods periods;
    bars_by_period(
        day, end, max_bars, [&periods](int32_t date) { return periods.week(date); }, out);
}

void month_bars_by_calendar_month(const Bars& day, int end, int max_bars, Bars& out) {
    DayPeriods periods;
    bars_by_period(
        day, end, max_bars, [&periods](int32_t date) { return periods.month(date); }, out);
}

Bars week_bars_by_calendar_week(const Bars& day, int end, int max_bars) {
    Bars out;
    week_bars_by_calendar_week(day, end, max_bars, out);
    return out;
}

Bars month_bars_by_calendar_month(const Bars& day, int end, int max_bars) {
    Bars out;
    month_bars_by_calendar_month(day, end, max_bars, out);
    return out;
}

}  // namespace ind
