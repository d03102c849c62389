#include "radar/editor/result_files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"

namespace radar {

std::optional<HitRow> parse_hit_row(const std::string& row) {
    if (!row.starts_with('[')) return std::nullopt;
    const std::size_t close = row.find(']');
    if (close == std::string::npos) return std::nullopt;
    HitRow h{row.substr(1, close - 1), common::trim(row.substr(close + 1))};
    const bool digits = std::all_of(h.date.begin(), h.date.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || h.date.size() < 6 || h.date.size() > 7 || h.stock.empty()) return std::nullopt;
    return h;
}

std::vector<std::string> hit_stocks(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const std::string& r : records)
        if (const auto h = parse_hit_row(r)) out.push_back(h->stock);
    return out;
}

std::string check_record(const HitRow& hit) { return hit.date + " " + common::left_chars(hit.stock, 10); }

std::vector<std::string> result_file_records(const std::vector<std::string>& rows,
                                             const std::vector<std::string>& hits) {
    std::vector<std::string> out{kResultFileMark};
    for (const std::string& row : rows) {
        const bool hit = std::find(hits.begin(), hits.end(), row) != hits.end();
        out.push_back(hit ? kHitMark + row : row);
    }
    return out;
}

std::optional<ResultFile> read_result_records(const std::vector<std::string>& records) {
    if (records.empty() || records.front() != kResultFileMark) return std::nullopt;
    ResultFile f;
    for (std::size_t i = 1; i < records.size(); ++i) {
        std::string row = records[i];
        if (row.starts_with(kHitMark)) {
            row = common::left_chars(row.substr(2), kMaxResultRowChars);
            f.hits.push_back(row);
        }
        f.rows.push_back(row);
    }
    return f;
}

bool records_end_closed(std::string_view text) { return text.empty() || text.back() == '\n' || text.back() == '\r'; }

std::vector<std::string> read_records(const std::string& path) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(path)) return out;
    const std::string text = common::read_text_file(path);
    if (!records_end_closed(text)) throw std::runtime_error("檔案在最後一筆資料的結尾前中斷，可能已損壞");
    common::RecordReader r(text, path);
    while (!r.at_end()) {
        out.push_back(r.read_text());
        if (!common::is_plain_record_text(out.back()))
            throw std::runtime_error("第 " + std::to_string(out.size()) +
                                     " 筆資料含有控制字元或雙引號，檔案可能已損壞");
    }
    return out;
}

void write_records(const std::string& path, const std::vector<std::string>& records) {
    common::RecordWriter w;
    for (const std::string& r : records) w.plain_text_line(r);
    w.save(path);
}

}  // namespace radar
