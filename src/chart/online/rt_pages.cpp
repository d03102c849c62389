#include "chart/online/rt_pages.h"

#include <algorithm>
#include <exception>

#include "chart/chart_state.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/download/page_cells.h"

namespace chart {

namespace {

bool printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u < 127;
}

// Reads characters from `text` at `i`, skipping those outside printable
// ASCII; '\0' at the end.
char next_printable(std::string_view text, std::size_t& i) {
    while (i < text.size()) {
        const char c = text[i++];
        if (printable(c)) return c;
    }
    return '\0';
}

void skip_past(std::string_view text, std::size_t& i, char c) {
    while (i < text.size() && text[i++] != c) {}
}

bool is_four_digit_code(const std::string& t) {
    return t.size() == 4 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int QuoteList::row_of(int code) const {
    if (code <= 0) return 0;
    const int last = std::min(quote_count, kQuoteRows);
    for (int r = 1; r <= last; ++r) {
        if (quote_codes[static_cast<std::size_t>(r)] == code) return r;
    }
    return 0;
}

std::vector<std::string> scan_rt_cells(std::string_view text) {
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (i < text.size() && cells.size() < kRtPageCells) {
        // The next cell's opening tag.
        skip_past(text, i, '<');
        if (i >= text.size()) break;
        const char a = next_printable(text, i);
        const char b = next_printable(text, i);
        if (a != 't' || b != 'd') continue;
        skip_past(text, i, '>');

        std::string cell;
        bool closed = false;
        while (i < text.size() && !closed) {
            const char c = text[i++];
            if (c == '\r' || c == '\n') continue;
            if (c != '<' && c != '/') {
                cell += c;
                continue;
            }
            const char c1 = next_printable(text, i);
            const char c2 = next_printable(text, i);
            if (c2 == '>') continue;
            if (c1 == 't' && c2 == 'd') {
                closed = true;
                skip_past(text, i, '>');
                continue;
            }
            const char c3 = next_printable(text, i);
            if (c3 == '>') continue;
            closed = c1 == '/' && c2 == 't' && c3 == 'd';
            skip_past(text, i, '>');
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

bool parse_rt_list(QuoteList& q, const std::vector<std::string>& cells, int kind) {
    const bool listed = kind == 1;
    if (cells.size() < (listed ? kListedPageMinCells : kOtcPageMinCells)) return false;
    int count = listed ? 0 : kListedRows;
    const int last_row = listed ? kListedRows : kQuoteRows;
    if (listed) std::fill(q.quote_row_of.begin(), q.quote_row_of.end(), 0);
    for (const std::string& cell : cells) {
        const std::string t = common::trim(cell);
        if (!is_four_digit_code(t)) continue;
        if (count >= last_row) break;
        const int code = std::stoi(t);
        ++count;
        q.quote_codes[static_cast<std::size_t>(count)] = code;
        q.record_codes[static_cast<std::size_t>(count)] = code;
        q.quote_row_of[static_cast<std::size_t>(code)] = count;
    }
    q.quote_count = count;
    return true;
}

void parse_rt_page(FeedState& feed, int kind) {
    try {
        if (db::folders().is_set()) {
            const auto file = db::folders().native_root_file("sys2.inf");
            const std::string text = data::decode_page_text(common::read_file_bytes(file.string()));
            parse_rt_list(feed.quotes, scan_rt_cells(text), kind);
        }
    } catch (const std::exception&) {
        // An unreadable page leaves the list as it was.
    }
    feed.rt_busy = 0;
}

}  // namespace chart
