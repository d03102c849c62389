#pragma once
// The real-time monitor's quote feed: the page online_data.asp of the data
// server carries four feed lines; each line is a date ("yyyymmdd"), a time
// ("hhmmss") and records of 22 characters back to back. Every field of a
// record is a base-80 number whose digits are characters; which character
// carries which digit is a setting shared with the data server (the digit
// table, feed_digits.inf in the data folder).
//
//   const auto table = data::read_feed_digit_table();
//   const auto feed = data::decode_feed(requester.cells(), data::today_ad(), table);
//   if (feed.status == data::FeedStatus::ok) draw(feed.rows);
//
// No windows here: the window F_online fetches the page, shows what went
// wrong in its status line and draws the rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr int feed_line_count = 4;
inline constexpr std::size_t feed_record_chars = 22;
inline constexpr std::size_t feed_head_chars = 14;  // date and time in front of the records
inline constexpr std::size_t feed_max_rows = 150;   // cells of the board
inline constexpr int feed_digit_base = 80;
inline constexpr int feed_kind_band = 8;  // a band record; every other kind is a quote

// The digit of every single-byte character code; -1 for a code that is not a
// digit.
using FeedDigitTable = std::array<std::int16_t, 256>;

// The table of the 80 digit characters given in digit order (digit 0 first).
// The characters must be 80 different printable ASCII characters other than
// the blank (the feed's cells are trimmed and their text is plain ASCII);
// anything else throws std::invalid_argument saying what is wrong.
FeedDigitTable build_feed_digit_table(std::string_view digits);

// A digit table of that form, which a new sample folder carries: the
// digits, the letters, then punctuation.
inline constexpr std::string_view sample_feed_digits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%()*+,-./:;=?@[";

// feed_digits.inf in the data folder: its first line holds the 80 digit
// characters in digit order, as they stand (not quoted), for example
// sample_feed_digits.
// Throws common::FileError when the file cannot be read and
// std::invalid_argument (naming the file) when its line is not a digit table.
std::string feed_digits_file();
FeedDigitTable read_feed_digit_table();

// One field: the characters from the most significant digit on, each
// weighing 80 to the power of its place from the right. A character that is
// not a digit ends the reading: the result is what the digits before it sum
// to, and *bad is set. An empty field gives 0.
double decode_feed_num(std::string_view field, const FeedDigitTable& table, bool* bad = nullptr);

// One decoded record, in single precision as the board keeps it; prices in
// currency units (the feed's hundredths divided by 100).
struct FeedRow {
    float code = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float last = 0;
    float level = 0;      // the watch level; the top of the band for a band record
    float reference = 0;  // the change's base; the bottom of the band for a band record
    float kind = 0;

    bool is_band() const { return kind == feed_kind_band; }
    bool operator==(const FeedRow&) const = default;
};

enum class FeedStatus {
    ok,
    too_few_lines,  // the answer holds fewer than four values
    not_today,      // line 1 is not of today
};

struct FeedAnswer {
    FeedStatus status = FeedStatus::ok;
    // The time of line 1 as "hh:mm:ss" (empty unless the date check passed).
    std::string data_time;
    // The records of line 1 and of lines 2 to 4 of today, the quote records
    // first and the band records after them, each group in the order read;
    // at most 150 (records beyond the 150th are not read).
    std::vector<FeedRow> rows;
    // How many fields held a character that is not a digit.
    int bad_fields = 0;
};

// Decodes the first four values of an answer against today's date
// ("yyyymmdd").
FeedAnswer decode_feed(const std::vector<std::string>& values, std::string_view today_ad, const FeedDigitTable& table);

// Today's date as "yyyymmdd" by the platform clock.
std::string today_ad();

// The request of one poll: base address, "online_data.asp", the time
// "hhmmss" by the platform clock followed by rand_nocache() in dmp, and
// rand_pct() in NoCache.
std::string online_feed_url(std::string_view base_url);

// The data server's address: the url row 'site1' of comb.fan; nothing when
// there is none. Throws db::Error when comb.fan cannot be read.
std::optional<std::string> monitor_base_url();

}  // namespace data
