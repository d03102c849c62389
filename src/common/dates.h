#pragma once
// Calendar dates and times of day in the forms the system stores and shows.
//
// Forms of a date (27 Dec 2005 / 25 Jun 2018):
//   date_key     "941227" / "A70625": the six-character key of every table. ROC
//                year (AD - 1911) as two digits, then MMDD; from ROC year 100 the
//                first two digits of the ROC year become the letter whose code is
//                their value + 55 (100-109 'A', 110-119 'B', ...), followed by the
//                last digit. Keys sort as text in date order.
//   picked text  "941227" / "1070625": the screen form (date picker, date
//                buttons): ROC year without leading zeros, then MMDD. Six digits
//                before ROC year 100, seven from then on; it does not sort as text.
//   date number  941227 / 1070625: ROC year * 10000 + month * 100 + day, the
//                form of the bar series; month bars use ROC year * 100 + month
//                (9412 / 10706).
//   AD text      "20051227": yyyymmdd.
// Every parse function validates (digits, month 1-12, day within the month, ROC
// year 1 or later) and gives nullopt for bad text.
//
// Times: "hhmm" text, "hhmmss" text, seconds since midnight. The trading day has
// 54 five-minute slots, numbered 1..54. A slot is named either by its start,
// "0900".."1325" (the `stk_hhmm` of the minute tables), or by its end,
// "0905".."1330" (the labels of the remote quote slots); the last slot runs on to
// 13:39:59.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace common {

struct Date {
    int year = 0;   // AD
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    friend auto operator<=>(const Date&, const Date&) = default;
};

inline constexpr int kRocYearOffset = 1911;

bool is_valid_date(int year, int month, int day);
inline bool is_valid(const Date& d) { return is_valid_date(d.year, d.month, d.day); }
int days_in_month(int year, int month);

// --- date_key ---
// Throws std::out_of_range for a date that has no key (before ROC year 1 or
// after ROC year 359) or is not a valid date.
std::string date_key(const Date& d);
std::optional<Date> date_from_key(std::string_view key);

// --- picked text (screen form) ---
std::string picked_text(const Date& d);
std::optional<Date> date_from_picked(std::string_view text);
// "1070625" -> "A70625", "941227" -> "941227".
std::optional<std::string> picked_to_date_key(std::string_view text);
// "A70625" -> "1070625".
std::optional<std::string> date_key_to_picked(std::string_view key);

// --- date numbers ---
int date_number(const Date& d);
std::optional<Date> date_from_number(int number);
// "A30301" -> 1030301; "941227" -> 941227.
std::optional<int> date_number_from_key(std::string_view key);
// 1030301 -> "A30301".
std::optional<std::string> date_key_from_number(int number);
// Month numbers: ROC year * 100 + month. The key form is the first four
// characters of a date_key ("9412", "A303").
int month_number(const Date& d);
std::optional<int> month_number_from_key(std::string_view key);  // 4 or 6 characters
std::optional<std::string> month_key_from_number(int number);    // 10303 -> "A303"

// --- AD text ---
std::string ad_text(const Date& d);  // "20180625"
std::optional<Date> date_from_ad_text(std::string_view text);
// A date as typed into the date picker: the picked text ("941227",
// "1130101": ROC year, five to seven digits) or the AD text ("20240101":
// eight digits); nullopt for anything else, a date that has no date_key
// among them.
std::optional<Date> date_from_typed(std::string_view text);

// --- arithmetic ---
// Day serial number, day 0 = 30 Dec 1899 (the original's date numbering), for
// differences and stepping; negative before that day.
int day_serial(const Date& d);
Date date_from_serial(int serial);
Date add_days(const Date& d, int days);
// Sunday = 1 ... Saturday = 7.
int weekday(const Date& d);
// Week of the year, weeks starting on Sunday, week 1 holding 1 January (1..54).
int week_of_year(const Date& d);

// --- times of day ---
// "0905" -> 545 minutes since midnight; nullopt unless four digits, hh 0-23, mm 0-59.
std::optional<int> minutes_from_hhmm(std::string_view hhmm);
std::string hhmm_text(int minutes_since_midnight);  // 545 -> "0905"
// "090512" -> 32712 seconds since midnight.
std::optional<int> seconds_from_hhmmss(std::string_view hhmmss);
std::string hhmmss_text(int seconds_since_midnight);  // 32712 -> "090512"
int seconds_since_midnight(int hour, int minute, int second);

// --- five-minute slots ---
inline constexpr int kFiveMinuteSlots = 54;
// Slot 1 -> "0900" ... slot 54 -> "1325". Throws std::out_of_range outside 1..54.
std::string slot_start_hhmm(int slot);
// Slot 1 -> "0905" ... slot 54 -> "1330". Throws std::out_of_range outside 1..54.
std::string slot_end_hhmm(int slot);
// Inverse of slot_start_hhmm / slot_end_hhmm; nullopt for text that names no slot.
std::optional<int> slot_from_start_hhmm(std::string_view hhmm);
std::optional<int> slot_from_end_hhmm(std::string_view hhmm);

}  // namespace common
