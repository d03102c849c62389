#include "data/download/page_cells.h"

#include <QByteArray>

#include <chrono>
#include <random>
#include <thread>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/records.h"
#include "common/strings.h"
#include "platform/clock.h"

namespace data {

namespace {

// One UTF-8 character at a time; the end of the input is noticed only when a
// read finds nothing more.
class CharReader {
public:
    explicit CharReader(std::string_view text) : s_(text) {}

    bool ended() const { return ended_; }

    bool next(std::string_view& ch) {
        if (pos_ >= s_.size()) {
            ended_ = true;
            return false;
        }
        const auto lead = static_cast<unsigned char>(s_[pos_]);
        std::size_t n = 1;
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        if (pos_ + n > s_.size()) n = s_.size() - pos_;
        ch = s_.substr(pos_, n);
        pos_ += n;
        return true;
    }

    // The next character that is neither CR nor LF.
    bool next_significant(std::string_view& ch) {
        while (next(ch)) {
            if (ch != "\r" && ch != "\n") return true;
        }
        return false;
    }

    // Reads up to and including the next `stop`; false when the input ended first.
    bool skip_past(std::string_view stop) {
        std::string_view ch;
        while (next(ch)) {
            if (ch == stop) return true;
        }
        return false;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

struct CellRules {
    bool upper_case = false;  // "TD" counts as well as "td"
    bool trim = false;
    std::size_t limit = download_cell_limit;
};

bool is_td(std::string_view c1, std::string_view c2, bool upper) {
    return (c1 == "t" && c2 == "d") || (upper && c1 == "T" && c2 == "D");
}

bool is_slash_td(std::string_view c1, std::string_view c2, std::string_view c3, bool upper) {
    return c1 == "/" && is_td(c2, c3, upper);
}

std::vector<std::string> parse_cells(std::string_view text, const CellRules& rules) {
    std::vector<std::string> cells;
    CharReader r(text);
    std::string_view ch, c1, c2, c3;
    while (!r.ended() && cells.size() < rules.limit) {
        // Cell start: a "<" followed by the two letters of a cell tag.
        bool started = false;
        while (!started) {
            if (!r.skip_past("<")) break;
            if (!r.next_significant(c1) || !r.next_significant(c2)) break;
            started = is_td(c1, c2, rules.upper_case);
        }
        std::string cell;
        if (started && r.skip_past(">")) {
            bool open = true;
            while (open && r.next(ch)) {
                if (ch != "<") {
                    if (ch != "\r" && ch != "\n") cell.append(ch);
                    continue;
                }
                if (!r.next_significant(c1) || !r.next_significant(c2)) break;
                if (c2 == ">") continue;  // a short tag such as <b>
                std::string_view last = c2;
                if (is_td(c1, c2, rules.upper_case)) {
                    open = false;  // a new cell's tag closes this one
                } else {
                    if (!r.next_significant(c3)) break;
                    last = c3;
                    if (c3 != ">" && is_slash_td(c1, c2, c3, rules.upper_case)) open = false;
                }
                if (last != ">" && !r.skip_past(">")) break;
            }
        }
        cells.push_back(rules.trim ? common::trim(cell) : cell);
    }
    return cells;
}

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

double seconds_now() { return platform::clock().now().seconds; }

}  // namespace

std::string decode_page_text(std::string_view bytes) { return common::cp950_to_utf8_lenient(bytes); }

std::string answer_file_text(std::string_view body) {
    std::string out;
    std::size_t pos = 0;
    do {
        // Walk whole characters so no double-byte character is cut.
        std::size_t end = pos;
        while (end < body.size()) {
            const std::size_t n = common::is_cp950_lead(static_cast<unsigned char>(body[end])) ? 2 : 1;
            if (end + n - pos > answer_chunk_bytes) break;
            end += n;
        }
        if (end > body.size()) end = body.size();
        out.append(body.substr(pos, end - pos));
        out += "\r\n";
        pos = end;
    } while (pos < body.size());
    return out;
}

std::vector<std::string> parse_td_cells(std::string_view text, std::size_t limit) {
    return parse_cells(text, CellRules{true, true, limit});
}

std::vector<std::string> parse_board_cells(std::string_view text) {
    return parse_cells(text, CellRules{false, false, board_cell_limit});
}

void write_cell_file(const std::filesystem::path& file, const std::vector<std::string>& cells) {
    common::RecordWriter w;
    for (const auto& c : cells) w.text_line(c);
    w.save(file.string());
}

std::vector<std::string> read_cell_file(const std::filesystem::path& file) {
    std::vector<std::string> cells;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return cells;
    auto reader = common::RecordReader::from_file(file.string());
    while (!reader.at_end()) cells.push_back(reader.read_text());
    return cells;
}

std::int16_t rand_pct() {
    std::uniform_int_distribution<int> d(1, 100);
    return static_cast<std::int16_t>(d(generator()));
}

std::string rand_nocache() {
    std::uniform_int_distribution<int> d(1, 100000);
    return std::to_string(d(generator()));
}

void wait_secs(double seconds) {
    double start = seconds_now();
    for (;;) {
        const double now = seconds_now();
        if (now < start) start -= 86400;  // midnight has passed
        if (now - start > seconds) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string url_encode(std::string_view value) {
    // Everything but the unreserved characters A-Z a-z 0-9 - . _ ~ is sent as
    // %XX of its byte, upper-case hex.
    return QByteArray(value.data(), static_cast<qsizetype>(value.size())).toPercentEncoding().toStdString();
}

}  // namespace data
