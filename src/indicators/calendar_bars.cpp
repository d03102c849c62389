#include "indicators/calendar_bars.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/dates.h"
#include "indicators/single.h"

namespace ind {

namespace {

// The day serials (common::day_serial) of one period, first to last.
struct Span {
    int first = 1, last = 0;  // none when last < first

    bool holds(int serial) const { return serial >= first && serial <= last; }
};

// The days of date numbers and the periods that hold them. It keeps the
// month of the last date asked: a share's rows come month by month, so most
// dates are checked and placed with a subtraction and a comparison, and the
// calendar is consulted once a month.
class DayPeriods {
public:
    // The day serial of a date number, -1 when it is no date
    // (common::date_from_number gives nothing).
    int serial(int32_t date) {
        if (static_cast<uint32_t>(date) - first_ < days_) return date + to_serial_;
        if (date < 10101) return -1;
        const int month = date / 100;
        if (month != month_) keep_month(month);
        const int day = date - month * 100;
        return day >= 1 && day <= static_cast<int>(days_) ? date + to_serial_ : -1;
    }

    // The days of the Sunday-start week, within its calendar year, of the
    // serial the last call of serial() gave.
    Span week(int serial) const {
        // Day 0 was a Saturday, and a ROC date lies after it: (serial + 6) % 7
        // counts the days since Sunday.
        const int sunday = serial - (serial + 6) % 7;
        return Span{std::max(sunday, new_year_), std::min(sunday + 6, next_year_ - 1)};
    }

    // The days of the month of the serial the last call of serial() gave.
    Span month(int /*serial*/) const { return Span{day_zero_ + 1, day_zero_ + static_cast<int>(days_)}; }

private:
    int month_ = -1;      // ROC year * 100 + month of the month kept
    uint32_t first_ = 0;  // the date number of its first day
    uint32_t days_ = 0;   // its days; 0 when it is no month
    int to_serial_ = 0;   // a date number of it plus this is its day serial
    int day_zero_ = 0;    // day serial of the day before its first day
    int new_year_ = 0;    // day serials of 1 January of its year
    int next_year_ = 0;   // and of the year after

    void keep_month(int month) {
        month_ = month;
        first_ = static_cast<uint32_t>(month) * 100 + 1;
        const int year = month / 100 + common::kRocYearOffset, m = month % 100;
        days_ = common::is_valid_date(year, m, 1) ? static_cast<uint32_t>(common::days_in_month(year, m)) : 0;
        if (days_ == 0) return;
        day_zero_ = common::day_serial(common::Date{year, m, 1}) - 1;
        to_serial_ = day_zero_ - month * 100;
        new_year_ = common::day_serial(common::Date{year, 1, 1});
        next_year_ = common::day_serial(common::Date{year + 1, 1, 1});
    }
};

// The bars of rows whose neighbours lie in one period (a row that is no date
// joins none), walking back from the newest row so that only the kept
// periods are visited. Each row's date is converted once, and a row joins
// the bar when its day lies in the bar's period; the bars are written from
// the back of `out`, which is cut to the bars found.
template <Span (DayPeriods::*period_of)(int) const>
void bars_by_period(const Bars& day, int end, int max_bars, Bars& out) {
    end = std::min(end, day.size() - 1);
    if (end < 0 || max_bars <= 0) {
        out.clear();
        return;
    }
    const int room = std::min(max_bars, end + 1);
    out.resize(static_cast<std::size_t>(room));

    DayPeriods days;
    int slot = room;  // the bar found next goes to slot - 1
    int i = end;
    int serial = days.serial(day.date[std::size_t(i)]);
    while (i >= 0 && slot > 0) {
        const int newest = i;
        const Span period = serial < 0 ? Span{} : (days.*period_of)(serial);
        float high = 0, low = 999999;
        for (;;) {
            high = std::max(high, day.high[std::size_t(i)]);
            low = std::min(low, day.low[std::size_t(i)]);
            if (i == 0) break;
            serial = days.serial(day.date[std::size_t(i) - 1]);
            if (!period.holds(serial)) break;
            --i;
        }
        const int oldest = i--;
        float volume = 0;
        for (int j = oldest; j <= newest; ++j) volume = single_sum(volume, day.volume[std::size_t(j)]);
        Bar b;
        b.date = day.date[std::size_t(newest)];
        b.open = day.open[std::size_t(oldest)];
        b.high = high;
        b.low = low;
        b.close = day.close[std::size_t(newest)];
        b.volume = volume;
        out.set(std::size_t(--slot), b);
    }
    if (slot > 0) out.drop_oldest(static_cast<std::size_t>(slot));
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
    bars_by_period<&DayPeriods::week>(day, end, max_bars, out);
}

void month_bars_by_calendar_month(const Bars& day, int end, int max_bars, Bars& out) {
    bars_by_period<&DayPeriods::month>(day, end, max_bars, out);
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
