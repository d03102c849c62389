#include "strategy/platform/stock_lists.h"

#include <array>
#include <exception>
#include <filesystem>

#include "common/numbers.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "common/text_file.h"

namespace strategy::platform {

namespace {

// A byte reader over the page with the look-ahead rules of the cell reader.
class PageCursor {
public:
    explicit PageCursor(std::string_view page) : page_(page) {}
    bool at_end() const { return pos_ >= page_.size(); }
    char next() { return page_[pos_++]; }
    // The next printable character (codes 32..126); '\0' at the end.
    char next_printable() {
        while (pos_ < page_.size()) {
            const auto c = static_cast<unsigned char>(page_[pos_++]);
            if (c >= 32 && c <= 126) return static_cast<char>(c);
        }
        return '\0';
    }
    // Past the next occurrence of c; false when there is none.
    bool skip_past(char c) {
        while (pos_ < page_.size())
            if (page_[pos_++] == c) return true;
        return false;
    }

private:
    std::string_view page_;
    std::size_t pos_ = 0;
};

// Past the next "<td" and the end of its tag; false at the end of the page.
bool find_cell_start(PageCursor& in) {
    while (in.skip_past('<')) {
        const char a = in.next_printable();
        const char b = in.next_printable();
        if (a == 't' && b == 'd') {
            in.skip_past('>');
            return true;
        }
    }
    return false;
}

enum class CellEnd { closed, next_cell, page_end };

// The text of the open cell up to its end.
CellEnd read_cell_text(PageCursor& in, std::string& text) {
    while (!in.at_end()) {
        const char c = in.next();
        if (c != '<' && c != '/') {
            if (c != '\r' && c != '\n') text += c;
            continue;
        }
        const char a = in.next_printable();
        const char b = in.next_printable();
        if (b == '>') continue;  // a short tag such as <b>, dropped
        if (a == 't' && b == 'd') {
            in.skip_past('>');
            return CellEnd::next_cell;
        }
        const char d = in.next_printable();
        if (d == '>') continue;  // a tag such as <br>, dropped
        const bool closes = a == '/' && b == 't' && d == 'd';
        in.skip_past('>');
        if (closes) return CellEnd::closed;
    }
    return CellEnd::page_end;
}

std::string list_file_name_ok(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == ".." ||
        name == ".")
        return {};
    return std::string(name);
}

int first_position(ListKind kind) { return kind == ListKind::first ? 1 : kFirstListEnd + 1; }
int last_position(ListKind kind) { return kind == ListKind::first ? kFirstListEnd : kMaxPositions; }

}  // namespace

std::vector<std::string> extract_list_cells(std::string_view page) {
    std::vector<std::string> cells;
    PageCursor in(page);
    bool open = false;
    while (cells.size() < kMaxListCells) {
        if (!open && !find_cell_start(in)) break;
        std::string text;
        const CellEnd end = read_cell_text(in, text);
        cells.push_back(std::move(text));
        if (end == CellEnd::page_end) break;
        open = end == CellEnd::next_cell;
    }
    return cells;
}

void fill_list(const std::vector<std::string>& codes, ListKind kind, Universe& u) {
    int p = first_position(kind) - 1;
    for (const std::string& c : codes) {
        if (p >= last_position(kind)) break;
        ++p;
        u.universe_codes[static_cast<std::size_t>(p)] = c;
    }
    u.universe_count = p;
}

bool parse_stk_list(const std::vector<std::string>& cells, ListKind kind, Universe& u, const std::string& list_file) {
    const std::size_t threshold = kind == ListKind::first ? 1000 : 2;
    if (cells.size() < threshold) return false;
    std::vector<std::string> codes;
    const auto room = static_cast<std::size_t>(last_position(kind) - first_position(kind) + 1);
    for (const std::string& cell : cells) {
        std::string code = common::trim(cell);
        if (is_list_code(code) && codes.size() < room) codes.push_back(std::move(code));
    }
    common::write_stock_list(list_file, codes);
    fill_list(codes, kind, u);
    return true;
}

std::optional<std::vector<std::string>> read_list_file(const std::string& path) {
    if (!common::file_exists(path)) return std::nullopt;
    try {
        std::vector<std::string> codes;
        for (const std::string& entry : common::read_stock_list(path)) {
            std::string code = common::trim(entry);
            if (is_list_code(code)) codes.push_back(std::move(code));
        }
        return codes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> entry_code_number(std::string_view entry) {
    const std::string head = common::trim(entry.substr(0, std::min<std::size_t>(4, entry.size())));
    if (head.empty()) return std::nullopt;
    for (char c : head)
        if (c < '0' || c > '9') return std::nullopt;
    const int v = std::stoi(head);
    if (v > 10000) return std::nullopt;
    return v;
}

bool load_include_list(Universe& u, std::string_view list_name, const std::vector<std::string>& shared_list,
                       const std::string& data_dir) {
    const int last = u.universe_count;
    if (list_name.empty()) {
        for (int p = 1; p <= last; ++p) u.include_flags[static_cast<std::size_t>(p)] = -1;
        return true;
    }
    std::vector<std::string> entries;
    bool found = true;
    if (list_name == kSharedListName) {
        entries = shared_list;
    } else {
        const std::string name = list_file_name_ok(list_name);
        const std::string path = (std::filesystem::path(data_dir) / name).string();
        try {
            if (name.empty() || !common::file_exists(path)) found = false;
            else entries = common::read_stock_list(path);
        } catch (const std::exception&) {
            found = false;
        }
    }
    std::array<bool, 10001> marked{};
    for (const std::string& e : entries) {
        if (e.empty()) break;
        const auto n = entry_code_number(e);
        if (!n) break;
        marked[static_cast<std::size_t>(*n)] = true;
    }
    for (int p = 1; p <= last; ++p) {
        const std::string& code = u.universe_codes[static_cast<std::size_t>(p)];
        const auto n = code.empty() ? std::nullopt : entry_code_number(code);
        u.include_flags[static_cast<std::size_t>(p)] = n && marked[static_cast<std::size_t>(*n)] ? -1 : 0;
    }
    return found;
}

int included_count(const Universe& u) {
    int n = 0;
    for (int p = 1; p <= u.universe_count && p <= kMaxPositions; ++p)
        if (u.include_flags[static_cast<std::size_t>(p)] == -1) ++n;
    return n;
}

std::string empty_scan_list_message(std::string_view list_name) {
    return "自選股 [" + std::string(list_name) + "] 中沒有可搜尋的股票：清單是空的，或其中的股票代號都不在股票清單中";
}

}  // namespace strategy::platform
