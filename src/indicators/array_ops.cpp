#include "indicators/array_ops.h"

#include <functional>
#include <vector>

namespace ind {

namespace {

// The search of the consolidation blocks ends at the first of these.
struct SearchEnd {};

constexpr int kMaxWalk = 50;       // positions a core may reach back
constexpr int kMaxOutsiders = 30;  // bars outside the core's range that it may record

}  // namespace

void find_consolidation_blocks(std::span<const float> high, std::span<const float> low, int d, int w,
                               std::span<float> result) {
    for (int c = 1; c <= kArrayNewest; ++c) result[static_cast<std::size_t>(c)] = -1;
    const auto bar = [&](int i) {
        if (i < 0 || i > kArrayNewest) throw SearchEnd{};
        return std::pair{high[static_cast<std::size_t>(i)], low[static_cast<std::size_t>(i)]};
    };
    int found = 0;
    try {
        for (int e = kArrayNewest; e >= kArrayNewest - d; --e) {
            // The core: bars back from e within bar e's range, up to two bars in a row outside it.
            const auto [hi1, lo1] = bar(e);
            std::vector<int> q;
            int pos = 1;
            for (;;) {
                if (++pos > kMaxWalk) throw SearchEnd{};
                const auto [h, l] = bar(e - pos + 1);
                if ((h > lo1 || l > lo1) && (h < hi1 || l < hi1)) continue;
                const bool follows = !q.empty() && q.back() == pos - 1;
                if (static_cast<int>(q.size()) >= kMaxOutsiders) throw SearchEnd{};
                q.push_back(pos);
                if (follows) break;
            }
            const int len = pos - 2;
            const int g = len - static_cast<int>(std::count_if(q.begin(), q.end(), [&](int x) { return x <= len; }));
            if (g < 8) continue;

            // The three highest highs and lowest lows of the core, its first two outsiders left out.
            std::vector<float> highs, lows;
            for (int j = 1; j <= len; ++j) {
                if (j == q[0] || j == q[1]) continue;
                const auto [h, l] = bar(e - j + 1);
                highs.push_back(h);
                lows.push_back(l);
            }
            std::partial_sort(highs.begin(), highs.begin() + 3, highs.end(), std::greater<>());
            std::partial_sort(lows.begin(), lows.begin() + 3, lows.end());
            const float h1 = highs[0], h2 = highs[1], h3 = highs[2];
            const float l1 = lows[0], l2 = lows[1], l3 = lows[2];
            const bool tight = static_cast<float>(h2 - l2) <= static_cast<float>(l2 * 0.0075 * (g + 1)) &&
                               static_cast<float>(h1 - l1) <= static_cast<float>(l1 * 0.1);
            if (!tight) continue;

            // The box runs forward until a bar lies wholly above or below it.
            int o = kArrayNewest;
            for (int k = e + 1; k <= kArrayNewest; ++k) {
                const auto [h, l] = bar(k);
                if ((h >= h3 && l >= h3) || (h <= l3 && l <= l3)) {
                    o = k - 1;
                    break;
                }
            }
            if (o >= kArrayNewest - d && (o - e + 1) + len >= w) {
                const int r = 4 * ++found;
                if (r > static_cast<int>(result.size()) - 1) throw SearchEnd{};
                result[static_cast<std::size_t>(r - 3)] = static_cast<float>(kArrayNewest - o);
                result[static_cast<std::size_t>(r - 2)] = static_cast<float>(o - e + len);
                result[static_cast<std::size_t>(r - 1)] = h3;
                result[static_cast<std::size_t>(r)] = l3;
            }
            e -= len;
            if (e < kArrayNewest - (d + w + 15)) break;
        }
    } catch (const SearchEnd&) {}
}

}  // namespace ind
