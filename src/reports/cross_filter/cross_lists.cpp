#include "reports/cross_filter/cross_lists.h"

#include <unordered_map>

#include "common/strings.h"

namespace reports::cross_filter {

bool is_radar_record(std::string_view record) { return record.starts_with("||"); }

std::string display_form(std::string_view record) {
    return is_radar_record(record) ? common::mid_chars(record, 3, 20) : std::string(record);
}

FileKind file_kind(std::string_view path) {
    const std::string end = common::right_chars(path, 3);
    if (end == "sel" || end == "stk") return FileKind::stock_list;
    if (end == "txt") return FileKind::radar;
    return FileKind::unknown;
}

std::optional<std::vector<std::string>> radar_records(const std::vector<std::string>& records) {
    if (records.empty() || records[0] != "txt") return std::nullopt;
    std::vector<std::string> out;
    for (std::size_t i = 1; i < records.size(); ++i)
        if (is_radar_record(records[i])) out.push_back(records[i]);
    return out;
}

std::vector<std::string> combine(const std::vector<std::string>& main, const std::vector<std::string>& filtered,
                                 SetOp op, std::size_t limit, bool* cut) {
    std::unordered_map<std::string, int> in_main, in_filtered;
    for (const std::string& r : main) ++in_main[common::trim(r)];
    for (const std::string& r : filtered) ++in_filtered[common::trim(r)];
    const auto count = [](const std::unordered_map<std::string, int>& m, const std::string& r) {
        const auto it = m.find(common::trim(r));
        return it == m.end() ? 0 : it->second;
    };
    std::vector<std::string> out;
    bool over = false;
    const auto append = [&](const std::string& r) {
        if (out.size() < limit) out.push_back(r);
        else over = true;
    };
    switch (op) {
    case SetOp::intersection:
        for (const std::string& r : main)
            for (int i = count(in_filtered, r); i > 0; --i) append(r);
        break;
    case SetOp::union_of:
        for (const std::string& r : main) append(r);
        for (const std::string& r : filtered)
            if (count(in_main, r) == 0) append(r);
        break;
    case SetOp::minus:
    case SetOp::symmetric:
        for (const std::string& r : main)
            if (count(in_filtered, r) == 0) append(r);
        if (op == SetOp::symmetric)
            for (const std::string& r : filtered)
                if (count(in_main, r) == 0) append(r);
        break;
    }
    if (cut) *cut = over;
    return out;
}

std::vector<std::string> saved_records(const std::vector<std::string>& result) {
    std::vector<std::string> out;
    if (!result.empty() && is_radar_record(result[0])) out.push_back("txt");
    for (const std::string& r : result) out.push_back(common::trim(common::left_chars(r, 20)));
    return out;
}

std::string stock_list_entry(std::string_view record) {
    if (!is_radar_record(record)) return common::trim(common::left_chars(record, 10));
    // The radar's line is "[" date "] " stock; the date has six or seven
    // digits, so the stock part is found after the bracket, not at a place.
    const std::size_t close = record.find(']');
    if (close == std::string_view::npos) return common::trim(common::mid_chars(record, 11, 10));
    return common::trim(common::left_chars(common::trim(record.substr(close + 1)), 10));
}

}  // namespace reports::cross_filter
