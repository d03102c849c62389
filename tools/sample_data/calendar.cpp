#include "sample_data/calendar.h"

#include <algorithm>

namespace sample {

namespace {

// Lunar New Year's Day (AD month and day) by year; years outside the table
// take 5 February, which keeps a break of the right length in the calendar.
common::Date lunar_new_year(int year) {
    struct Entry {
        int year, month, day;
    };
    static const Entry table[] = {
        {2005, 2, 9},  {2006, 1, 29}, {2007, 2, 18}, {2008, 2, 7},  {2009, 1, 26}, {2010, 2, 14}, {2011, 2, 3},
        {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8},  {2017, 1, 28}, {2018, 2, 16},
        {2019, 2, 5},  {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1},  {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29},
        {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3},  {2031, 1, 23}, {2032, 2, 11},
        {2033, 1, 31}, {2034, 2, 19}, {2035, 2, 8},
    };
    for (const auto& e : table) {
        if (e.year == year) return {e.year, e.month, e.day};
    }
    return {year, 2, 5};
}

}  // namespace

bool is_trading_day(const common::Date& d) {
    const int wd = common::weekday(d);  // Sunday 1 .. Saturday 7
    if (wd == 1 || wd == 7) return false;
    const int md = d.month * 100 + d.day;
    if (md == 101 || md == 228 || md == 404 || md == 405 || md == 501 || md == 1010) return false;
    // The market closes from three days before Lunar New Year's Day to four days after.
    for (int y : {d.year, d.year + 1}) {
        const int lny = common::day_serial(lunar_new_year(y));
        const int s = common::day_serial(d);
        if (s >= lny - 3 && s <= lny + 4) return false;
    }
    return true;
}

std::vector<common::Date> trading_days_between(const common::Date& first_excluded, const common::Date& last) {
    std::vector<common::Date> out;
    for (int s = common::day_serial(first_excluded) + 1; s <= common::day_serial(last); ++s) {
        const common::Date d = common::date_from_serial(s);
        if (is_trading_day(d)) out.push_back(d);
    }
    return out;
}

std::vector<common::Date> last_trading_days(const common::Date& last, int count) {
    std::vector<common::Date> out;
    for (int s = common::day_serial(last); static_cast<int>(out.size()) < count; --s) {
        const common::Date d = common::date_from_serial(s);
        if (is_trading_day(d)) out.push_back(d);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace sample
