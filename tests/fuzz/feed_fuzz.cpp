// The real-time monitor's feed: the page's values (one per input line)
// decoded against a fixed day and digit table.

#include <cstdint>
#include <string_view>

#include "common/text_file.h"
#include "data/monitor/online_feed.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto table = data::build_feed_digit_table(
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%()*+,-./:;=?@[");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = common::split_lines(text);
    const auto feed = data::decode_feed(values, "20151214", table);
    FUZZ_CHECK(feed.rows.size() <= data::feed_max_rows);
    bool bad = false;
    for (const auto& v : values) data::decode_feed_num(v, table, &bad);
    return 0;
}
