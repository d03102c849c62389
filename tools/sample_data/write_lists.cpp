// The scan universe's stock lists: stk1000.inf holds the four-digit shares of
// the sample by the newest day's volume, largest first (the whole sample is
// far below the list's 1,000 places), and stk2000.inf, the other stocks, is
// empty. comb.fan's `url` row "stk1000" (written with the server rows) dates
// them the day the folder is built, so the strategy platform reads them that
// day without a quote server.

#include <algorithm>

#include "common/dates.h"
#include "common/stock_list_file.h"
#include "platform/clock.h"
#include "sample_data/writers.h"

namespace sample {

std::vector<std::string> scan_list_codes(const Sample& s) {
    std::vector<const Series*> shares;
    for (const Series& sh : s.market.shares) {
        const std::string& code = sh.inst->code;
        if (code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
            shares.push_back(&sh);
    }
    std::stable_sort(shares.begin(), shares.end(),
                     [](const Series* a, const Series* b) { return a->bars.back().qty > b->bars.back().qty; });
    std::vector<std::string> codes;
    for (const Series* sh : shares) codes.push_back(sh->inst->code);
    return codes;
}

std::string build_day_text() {
    const auto now = ::platform::clock().now();
    return common::ad_text({now.year(), now.month(), now.day()});
}

void write_stock_lists(const std::filesystem::path& folder, const Sample& s) {
    common::write_stock_list((folder / "stk1000.inf").string(), scan_list_codes(s));
    common::write_stock_list((folder / "stk2000.inf").string(), {});
}

}  // namespace sample
