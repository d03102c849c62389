#include "common/skipped_stocks.h"

#include <algorithm>

namespace common {

void SkippedStocks::add(const std::string& code, const std::string& why) {
    const auto same = [&code](const auto& c) { return c.first == code; };
    if (std::find_if(codes_.begin(), codes_.end(), same) == codes_.end()) codes_.emplace_back(code, why);
}

std::string SkippedStocks::text() const {
    if (codes_.empty()) return {};
    std::string out = std::to_string(codes_.size()) + " 檔股票：";
    for (std::size_t i = 0; i < codes_.size() && i < static_cast<std::size_t>(kNamed); ++i) {
        if (i > 0) out += "、";
        out += codes_[i].first;
        if (!codes_[i].second.empty()) out += "（" + codes_[i].second + "）";
    }
    if (codes_.size() > static_cast<std::size_t>(kNamed)) out += " 等";
    return out;
}

}  // namespace common
