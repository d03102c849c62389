#include "data/monitor/online_feed.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/dates.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/page_cells.h"
#include "platform/clock.h"

namespace data {

namespace {

// The characters of a UTF-8 text, each as its bytes (a stray byte is a
// character of its own), so positions count characters as the feed does.
std::vector<std::string_view> split_chars(std::string_view s) {
    std::vector<std::string_view> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// The digit of one character; -1 when it is not one. Only single-byte
// (ASCII) characters can be digits.
int digit_of(std::string_view ch, const FeedDigitTable& table) {
    if (ch.size() != 1) return -1;
    const auto code = static_cast<unsigned char>(ch[0]);
    return table[code];
}

double decode_chars(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count,
                    const FeedDigitTable& table, bool& bad) {
    const std::size_t end = std::min(chars.size(), from + count);
    if (from >= end) return 0;
    const std::size_t n = end - from;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = digit_of(chars[from + i], table);
        if (d < 0) {
            bad = true;
            break;
        }
        sum += d * std::pow(double(feed_digit_base), double(n - 1 - i));
    }
    return std::floor(sum + 0.1);
}

std::string join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < chars.size() && i < from + count; ++i) out += chars[i];
    return out;
}

}  // namespace

FeedDigitTable build_feed_digit_table(std::string_view digits) {
    if (digits.size() != std::size_t(feed_digit_base))
        throw std::invalid_argument("數字對照表有 " + std::to_string(digits.size()) + " 個字元，應為 80 個");
    FeedDigitTable table;
    table.fill(-1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto code = static_cast<unsigned char>(digits[i]);
        if (code <= 0x20 || code >= 0x7F)
            throw std::invalid_argument("數字對照表的第 " + std::to_string(i + 1) + " 個字元不是可列印的半形字元");
        if (table[code] >= 0)
            throw std::invalid_argument(std::string("數字對照表中的字元「") + char(code) + "」出現兩次");
        table[code] = static_cast<std::int16_t>(i);
    }
    return table;
}

std::string feed_digits_file() { return db::folders().native_data_file("feed_digits.inf").string(); }

FeedDigitTable read_feed_digit_table() {
    const std::string file = feed_digits_file();
    const std::string bytes = common::read_file_bytes(file);
    const std::string_view line = std::string_view(bytes).substr(0, bytes.find_first_of("\r\n"));
    try {
        return build_feed_digit_table(line);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("檔案 " + db::shown_database(file) + " 內容有誤：" + e.what());
    }
}

double decode_feed_num(std::string_view field, const FeedDigitTable& table, bool* bad) {
    bool b = false;
    const auto chars = split_chars(field);
    const double v = decode_chars(chars, 0, chars.size(), table, b);
    if (bad) *bad = b;
    return v;
}

FeedAnswer decode_feed(const std::vector<std::string>& values, std::string_view today_ad, const FeedDigitTable& table) {
    FeedAnswer out;
    if (values.size() < std::size_t(feed_line_count)) {
        out.status = FeedStatus::too_few_lines;
        return out;
    }
    auto date_of = [](const std::vector<std::string_view>& chars) { return join(chars, 0, 8); };

    const auto line1 = split_chars(values[0]);
    if (date_of(line1) != today_ad) {
        out.status = FeedStatus::not_today;
        return out;
    }
    out.data_time = join(line1, 8, 2) + ":" + join(line1, 10, 2) + ":" + join(line1, 12, 2);

    std::vector<FeedRow> rows;
    for (int l = 0; l < feed_line_count && rows.size() < feed_max_rows; ++l) {
        const auto chars = l == 0 ? line1 : split_chars(values[l]);
        if (l > 0 && date_of(chars) != today_ad) continue;
        for (std::size_t s = feed_head_chars; s < chars.size() && rows.size() < feed_max_rows; s += feed_record_chars) {
            auto field = [&](int k) {
                bool bad = false;
                const double v = decode_chars(chars, s + 3 * std::size_t(k), k == 7 ? 1 : 3, table, bad);
                if (bad) ++out.bad_fields;
                return v;
            };
            FeedRow r;
            r.code = static_cast<float>(field(0));
            r.open = static_cast<float>(field(1) / 100);
            r.high = static_cast<float>(field(2) / 100);
            r.low = static_cast<float>(field(3) / 100);
            r.last = static_cast<float>(field(4) / 100);
            r.level = static_cast<float>(field(5) / 100);
            r.reference = static_cast<float>(field(6) / 100);
            r.kind = static_cast<float>(field(7));
            rows.push_back(r);
        }
    }
    std::stable_partition(rows.begin(), rows.end(), [](const FeedRow& r) { return !r.is_band(); });
    out.rows = std::move(rows);
    return out;
}

std::string today_ad() {
    const auto now = platform::clock().now();
    return common::ad_text(common::Date{now.year(), now.month(), now.day()});
}

std::string online_feed_url(std::string_view base_url) {
    const auto now = platform::clock().now();
    const std::string hhmmss = common::hhmmss_text(now.hour() * 3600 + now.minute() * 60 + now.second());
    return std::string(base_url) + "online_data.asp?dmp=" + hhmmss + rand_nocache() +
           "&NoCache=" + std::to_string(rand_pct());
}

std::optional<std::string> monitor_base_url() {
    auto c = db::open_db(db::Database::comb);
    auto v = c.scalar("select url from url where site_no = ?", {"site1"});
    if (!v || v->is_null()) return std::nullopt;
    return v->as_text();
}

}  // namespace data
