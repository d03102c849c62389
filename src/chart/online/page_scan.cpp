#include "chart/online/page_scan.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <random>

#include "chart/online/page_fetch.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/download/page_cells.h"

namespace chart {

namespace {

class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}
    bool at_end() const { return i_ >= t_.size(); }
    // The next character; '\0' at the end.
    char next() { return at_end() ? '\0' : t_[i_++]; }
    // The next character of a tag: carriage returns and line feeds skipped.
    char tag_char() {
        while (!at_end()) {
            const char c = t_[i_++];
            if (c != '\r' && c != '\n') return c;
        }
        return '\0';
    }
    void skip_past_gt() {
        while (!at_end()) {
            if (tag_char() == '>') return;
        }
    }

private:
    std::string_view t_;
    std::size_t i_ = 0;
};

bool is_one_of(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> scan_page_cells(std::string_view text, const PageScanRules& rules) {
    std::vector<std::string> cells;
    Reader r(text);
    auto store = [&](const std::string& cell) {
        if (cells.size() < kPageCellLimit) cells.push_back(rules.note_page ? cell : common::trim(cell));
    };
    while (cells.size() < kPageCellLimit) {
        // Seek an opening tag.
        bool found = false;
        while (!r.at_end()) {
            if (r.next() != '<') continue;
            std::string name;
            name += r.tag_char();
            name += r.tag_char();
            if (is_one_of(name, rules.open_names)) {
                found = true;
                break;
            }
        }
        if (!found) {
            store("");
            break;
        }
        r.skip_past_gt();
        // Collect the cell's text.
        std::string cell;
        bool closed = false;
        while (!closed && !r.at_end()) {
            const char c = r.next();
            if (c == '\r' || c == '\n') continue;
            if (c != '<' && !(rules.note_page && c == '/')) {
                cell += c;
                continue;
            }
            const char c1 = r.tag_char();
            const char c2 = r.tag_char();
            if (c2 == '>') continue;
            const std::string two{c1, c2};
            if (is_one_of(two, rules.open_names)) {
                r.skip_past_gt();
                if (rules.note_page) {
                    closed = true;
                } else {
                    store(cell);
                    cell.clear();
                }
                continue;
            }
            const char c3 = r.tag_char();
            closed = c3 != '>' && is_one_of(two + c3, rules.close_names);
            r.skip_past_gt();
        }
        store(cell);
        if (!closed) break;
    }
    return cells;
}

std::optional<std::vector<std::string>> scan_root_file_cells(const std::string& name, const PageScanRules& rules) {
    std::optional<std::vector<std::string>> cells;
    try {
        const auto file = db::folders().native_root_file(name);
        try {
            cells = scan_page_cells(data::decode_page_text(common::read_file_bytes(file.string())), rules);
        } catch (const std::exception&) {
            cells.reset();
        }
        std::error_code ec;
        std::filesystem::remove(file, ec);
    } catch (const std::exception&) {
        cells.reset();
    }
    return cells;
}

std::optional<std::vector<std::string>> fetch_page_cells(const std::string& url, const std::string& stem,
                                                         const PageScanRules& rules) {
    // A token of this run and a serial of the call: no other window's work
    // file (nor another program's in the same folder) has the name.
    static const unsigned run_token = std::random_device{}();
    static std::atomic<unsigned> serial{0};
    const std::string name = stem + "-" + std::to_string(run_token) + "-" + std::to_string(++serial) + ".txt";
    if (!fetch_page_to_root_file(url, name)) return std::nullopt;
    return scan_root_file_cells(name, rules);
}

}  // namespace chart
