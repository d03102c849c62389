#include "common/dates.h"

#include <cstdio>
#include <stdexcept>

namespace common {

namespace {

constexpr int kMaxKeyRocYear = 359;  // 'Z' (code 90) stands for ROC years 350..359

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int to_int(std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

std::string two_digits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
constexpr int days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civil_from_days(int z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = yoe + era * 400;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return Date{y + (m <= 2), m, d};
}

constexpr int kSerialEpoch = days_from_civil(1899, 12, 30);

// ROC year of a key's first two characters ("94" -> 94, "A7" -> 107).
std::optional<int> roc_year_of_key(std::string_view two) {
    char c0 = two[0], c1 = two[1];
    if (c1 < '0' || c1 > '9') return std::nullopt;
    int roc;
    if (c0 >= '0' && c0 <= '9') roc = (c0 - '0') * 10 + (c1 - '0');
    else if (c0 >= 'A' && c0 <= 'Z') roc = (c0 - 55) * 10 + (c1 - '0');
    else return std::nullopt;
    if (roc < 1) return std::nullopt;
    return roc;
}

// The two leading characters of a key for a ROC year (107 -> "A7").
std::string roc_year_key(int roc) {
    if (roc < 100) return two_digits(roc);
    std::string s(1, static_cast<char>(roc / 10 + 55));
    s += static_cast<char>('0' + roc % 10);
    return s;
}

std::optional<Date> make_date(int year, int month, int day) {
    if (!is_valid_date(year, month, day)) return std::nullopt;
    return Date{year, month, day};
}

}  // namespace

int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

bool is_valid_date(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

std::string date_key(const Date& d) {
    int roc = d.year - kRocYearOffset;
    if (!is_valid(d) || roc < 1 || roc > kMaxKeyRocYear) throw std::out_of_range("date has no date key");
    return roc_year_key(roc) + two_digits(d.month) + two_digits(d.day);
}

std::optional<Date> date_from_key(std::string_view key) {
    if (key.size() != 6 || !all_digits(key.substr(2))) return std::nullopt;
    auto roc = roc_year_of_key(key);
    if (!roc) return std::nullopt;
    return make_date(*roc + kRocYearOffset, to_int(key.substr(2, 2)), to_int(key.substr(4, 2)));
}

std::string picked_text(const Date& d) {
    return std::to_string(d.year - kRocYearOffset) + two_digits(d.month) + two_digits(d.day);
}

std::optional<Date> date_from_picked(std::string_view text) {
    if (text.size() < 5 || text.size() > 7 || !all_digits(text) || text[0] == '0') return std::nullopt;
    std::string_view year = text.substr(0, text.size() - 4);
    return make_date(to_int(year) + kRocYearOffset, to_int(text.substr(year.size(), 2)),
                     to_int(text.substr(year.size() + 2, 2)));
}

std::optional<Date> date_from_typed(std::string_view text) {
    std::optional<Date> d = text.size() == 8 ? date_from_ad_text(text) : date_from_picked(text);
    if (!d || d->year - kRocYearOffset < 1 || d->year - kRocYearOffset > kMaxKeyRocYear) return std::nullopt;
    return d;
}

std::optional<std::string> picked_to_date_key(std::string_view text) {
    auto d = date_from_picked(text);
    if (!d || d->year - kRocYearOffset > kMaxKeyRocYear) return std::nullopt;
    return date_key(*d);
}

std::optional<std::string> date_key_to_picked(std::string_view key) {
    auto d = date_from_key(key);
    if (!d) return std::nullopt;
    return picked_text(*d);
}

int date_number(const Date& d) { return (d.year - kRocYearOffset) * 10000 + d.month * 100 + d.day; }

std::optional<Date> date_from_number(int number) {
    if (number < 10101) return std::nullopt;
    return make_date(number / 10000 + kRocYearOffset, number / 100 % 100, number % 100);
}

std::optional<int> date_number_from_key(std::string_view key) {
    auto d = date_from_key(key);
    if (!d) return std::nullopt;
    return date_number(*d);
}

std::optional<std::string> date_key_from_number(int number) {
    auto d = date_from_number(number);
    if (!d || d->year - kRocYearOffset > kMaxKeyRocYear) return std::nullopt;
    return date_key(*d);
}

int month_number(const Date& d) { return (d.year - kRocYearOffset) * 100 + d.month; }

std::optional<int> month_number_from_key(std::string_view key) {
    if (key.size() != 4 && key.size() != 6) return std::nullopt;
    if (key.size() == 6) {
        auto n = date_number_from_key(key);
        return n ? std::optional<int>(*n / 100) : std::nullopt;
    }
    if (!all_digits(key.substr(2))) return std::nullopt;
    auto roc = roc_year_of_key(key);
    int month = to_int(key.substr(2, 2));
    if (!roc || month < 1 || month > 12) return std::nullopt;
    return *roc * 100 + month;
}

std::optional<std::string> month_key_from_number(int number) {
    int roc = number / 100, month = number % 100;
    if (roc < 1 || roc > kMaxKeyRocYear || month < 1 || month > 12) return std::nullopt;
    return roc_year_key(roc) + two_digits(month);
}

std::string ad_text(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<Date> date_from_ad_text(std::string_view text) {
    if (text.size() != 8 || !all_digits(text)) return std::nullopt;
    return make_date(to_int(text.substr(0, 4)), to_int(text.substr(4, 2)), to_int(text.substr(6, 2)));
}

int day_serial(const Date& d) { return days_from_civil(d.year, d.month, d.day) - kSerialEpoch; }

Date date_from_serial(int serial) { return civil_from_days(serial + kSerialEpoch); }

Date add_days(const Date& d, int days) { return date_from_serial(day_serial(d) + days); }

int weekday(const Date& d) {
    // Day 0 (30 Dec 1899) was a Saturday.
    int r = (day_serial(d) + 6) % 7;
    if (r < 0) r += 7;
    return r + 1;
}

int week_of_year(const Date& d) {
    // 1 January's serial is found once for both its day count and its weekday.
    const int new_year = day_serial(Date{d.year, 1, 1});
    int since_sunday = (new_year + 6) % 7;  // weekday(1 January) - 1
    if (since_sunday < 0) since_sunday += 7;
    return (day_serial(d) - new_year + since_sunday) / 7 + 1;
}

std::optional<int> minutes_from_hhmm(std::string_view hhmm) {
    if (hhmm.size() != 4 || !all_digits(hhmm)) return std::nullopt;
    int h = to_int(hhmm.substr(0, 2)), m = to_int(hhmm.substr(2, 2));
    if (h > 23 || m > 59) return std::nullopt;
    return h * 60 + m;
}

std::string hhmm_text(int minutes) { return two_digits(minutes / 60) + two_digits(minutes % 60); }

std::optional<int> seconds_from_hhmmss(std::string_view hhmmss) {
    if (hhmmss.size() != 6 || !all_digits(hhmmss)) return std::nullopt;
    auto minutes = minutes_from_hhmm(hhmmss.substr(0, 4));
    int s = to_int(hhmmss.substr(4, 2));
    if (!minutes || s > 59) return std::nullopt;
    return *minutes * 60 + s;
}

std::string hhmmss_text(int seconds) { return hhmm_text(seconds / 60) + two_digits(seconds % 60); }

int seconds_since_midnight(int hour, int minute, int second) { return hour * 3600 + minute * 60 + second; }

namespace {

constexpr int kFirstSlotStart = 9 * 60;  // 09:00

void check_slot(int slot) {
    if (slot < 1 || slot > kFiveMinuteSlots) throw std::out_of_range("five-minute slot number outside 1..54");
}

std::optional<int> slot_of_minutes(std::optional<int> minutes, int first) {
    if (!minutes || *minutes < first || (*minutes - first) % 5 != 0) return std::nullopt;
    int slot = (*minutes - first) / 5 + 1;
    if (slot > kFiveMinuteSlots) return std::nullopt;
    return slot;
}

}  // namespace

std::string slot_start_hhmm(int slot) {
    check_slot(slot);
    return hhmm_text(kFirstSlotStart + 5 * (slot - 1));
}

std::string slot_end_hhmm(int slot) {
    check_slot(slot);
    return hhmm_text(kFirstSlotStart + 5 * slot);
}

std::optional<int> slot_from_start_hhmm(std::string_view hhmm) {
    return slot_of_minutes(minutes_from_hhmm(hhmm), kFirstSlotStart);
}

std::optional<int> slot_from_end_hhmm(std::string_view hhmm) {
    return slot_of_minutes(minutes_from_hhmm(hhmm), kFirstSlotStart + 5);
}

}  // namespace common
