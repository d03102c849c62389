#include "strategy/platform/scan_results.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "strategy/editor/file_paths.h"

namespace strategy::platform {

void export_hits(const std::vector<std::string>& hit_texts, int hit_count, common::StockList& list) {
    const int n = std::min<int>(static_cast<int>(hit_texts.size()), kMaxExportHits);
    for (int i = 1; i <= n; ++i)
        list.stk_list[static_cast<std::size_t>(i)] = common::trim(hit_texts[static_cast<std::size_t>(i - 1)]);
    list.stk_list[0] = common::trim(common::mid_chars(list.stk_list[1], 1, 10));
    for (int i = std::max(hit_count, 0) + 1; i <= kMaxExportHits; ++i)
        list.stk_list[static_cast<std::size_t>(i)].clear();
}

void save_hits(const std::string& path, const std::vector<std::string>& hit_texts) {
    std::vector<std::string> lines;
    lines.reserve(hit_texts.size());
    for (const std::string& t : hit_texts) lines.push_back(common::trim(t));
    common::write_stock_list(native_file(path), lines);
}

std::optional<std::string> hand_off_code(const std::string& row_text) {
    const std::string head = common::mid_chars(row_text, 1, 4);
    if (!common::is_numeric(head)) return std::nullopt;
    const double v = common::val(head);
    if (!(v > 1100 && v < 9999) || v != static_cast<int>(v)) return std::nullopt;
    return std::to_string(static_cast<int>(v));
}

}  // namespace strategy::platform
