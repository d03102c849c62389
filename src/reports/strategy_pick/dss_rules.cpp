#include "reports/strategy_pick/dss_rules.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace reports::strategy_pick {

namespace {

constexpr int kSwingReach = 16;
constexpr int kConfirmBars = 5;

std::string percent_text(float v, std::string_view pattern) { return common::format_number(v, pattern) + "%"; }

}  // namespace

std::string star_text(double star) {
    if (star == 4) return "☆☆☆☆";
    if (star == 3) return "☆☆☆";
    if (star == 2) return "☆☆";
    if (star == 1) return "☆";
    return {};
}

long threshold_of(std::string_view text) {
    if (!common::is_numeric(text)) return 0;
    const double v = common::round_even(common::val(text));
    return static_cast<long>(std::clamp(v, -2147483648.0, 2147483647.0));
}

std::string slashed_shown(std::string_view shown) {
    const std::string s = common::trim(shown);
    const std::size_t year = s.size() >= 7 ? 3 : 2;
    if (s.size() < year + 4) return s;
    return s.substr(0, year) + "/" + s.substr(year, 2) + "/" + s.substr(year + 2, 2);
}

std::string position_text(const std::vector<Bar>& bars) {
    if (bars.empty()) return " ----";
    float high = 0, low = 9999;
    for (const Bar& b : bars) {
        high = std::max(high, b.h);
        low = std::min(low, b.l);
    }
    if (!(high - low > 0)) return " ----";
    return percent_text((bars[0].c - low) / (high - low) * 100, "##0");
}

std::string swing_text(const std::vector<float>& closes) {
    if (closes.empty()) return "0%";
    const int n = static_cast<int>(closes.size());
    const float close = closes[0];
    float peak = close, trough = close;
    const int reach = std::min(kSwingReach, n - 1);
    bool confirmed = false;
    // None of the older bars that exist, up to five, passes the value.
    const auto unpassed = [&](int k, auto passes) {
        for (int j = k + 1; j <= std::min(k + kConfirmBars, n - 1); ++j)
            if (passes(closes[j])) return false;
        return true;
    };
    for (int k = 1; k <= reach && !confirmed; ++k) {
        const float c = closes[k];
        if (c > peak) {
            peak = c;
            confirmed = unpassed(k, [c](float o) { return o > c; });
            if (confirmed) break;
        }
        if (c < trough) {
            trough = c;
            confirmed = unpassed(k, [c](float o) { return o < c; });
        }
    }
    const float up = peak - close, down = close - trough;
    const bool whole_reach = !confirmed && reach == kSwingReach;
    const float lead = whole_reach ? 2.0f : 1.0f;
    if (lead * down < up && peak > 0) return percent_text((close - peak) / peak * 100, "##0.0");
    if (down > lead * up && trough > 0) return percent_text((close - trough) / trough * 100, "##0.0");
    return whole_reach ? "盤整" : "0%";
}

long ten_day_average(double volume_sum) { return static_cast<long>(common::round_even(volume_sum / 10)); }

HoldingCost holding_cost(const std::vector<Holding>& levels) {
    HoldingCost cost;
    double amount = 0;
    for (const Holding& l : levels) {
        if (!(l.hold > 0)) continue;
        cost.total += l.hold;
        amount += l.price * l.hold;
    }
    if (cost.total > 0) cost.average = amount / cost.total;
    return cost;
}

bool absolute_buying_passes(double net, double volume) { return volume > 0 && (net >= 1000 || net / volume >= 0.25); }

bool absolute_share_is_red(double net, double volume) { return volume > 0 && net / volume >= 0.495; }

std::string absolute_share_text(double net, double volume) {
    return common::format_number(net / volume * 100, "##0") + "%";
}

}  // namespace reports::strategy_pick
