#include "chart/notes/note_page.h"

#include <algorithm>

#include "chart/online/feed_state.h"
#include "chart/online/page_scan.h"
#include "data/db/online_sites.h"

namespace chart {

namespace {

constexpr std::string_view kNoteMark = "◎◎";
constexpr std::size_t kNoteChars = 100;

// The first `n` characters of UTF-8 text.
std::string first_chars(const std::string& t, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < t.size(); ++k) {
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
    }
    return t.substr(0, i);
}

}  // namespace

std::vector<std::string> read_tmp_page(FeedState& feed, const std::string& url) {
    static const PageScanRules rules{{"td"}, {"/td"}, true};
    feed.rt_busy = -1;
    auto cells = fetch_page_cells(url, "tmp", rules);
    feed.rt_busy = 0;
    return cells ? std::move(*cells) : std::vector<std::string>{};
}

std::string note_of_cells(const std::vector<std::string>& cells) {
    if (cells.empty() || cells[0].compare(0, kNoteMark.size(), kNoteMark) != 0) return {};
    return first_chars(cells[0].substr(kNoteMark.size()), kNoteChars);
}

std::string read_comment_note(FeedState& feed, const std::string& date) {
    if (date.size() < 6 || date.size() > 7 ||
        !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const std::string base = db::online_address(1);
    if (base.empty()) return {};
    return note_of_cells(read_tmp_page(feed, base + "rda/ana" + date + ".htm"));
}

}  // namespace chart
