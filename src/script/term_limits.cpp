#include "script/term_limits.h"

#include <algorithm>
#include <cctype>

namespace script {

namespace {

// Above this a length is far past every period's bars.
constexpr int kFarPast = 1000;

}  // namespace

std::optional<TermExcess> term_excess(std::vector<int> lengths,
                                      const std::function<bool(const std::vector<int>&)>& fits) {
    for (int& x : lengths) x = std::min(x, kFarPast);
    if (lengths.empty() || fits(lengths)) return std::nullopt;
    std::vector<std::size_t> order(lengths.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    for (const std::size_t i : order) {
        std::vector<int> tried = lengths;
        for (int longest = lengths[i] - 1; longest >= 0; --longest) {
            tried[i] = longest;
            if (fits(tried)) return TermExcess{i, longest};
        }
    }
    return TermExcess{0, 0};
}

std::string bars_limit_message(int longest) { return "K線數不可大於" + std::to_string(longest) + "!!"; }

std::string limit_message_of(const std::string& message, int longest) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto from = std::find_if(message.begin(), message.end(), digit);
    if (from == message.end()) return bars_limit_message(longest);
    const auto to = std::find_if_not(from, message.end(), digit);
    return std::string(message.begin(), from) + std::to_string(longest) + std::string(to, message.end());
}

bool macd_seed_fits(int seed, int fast, int newest) { return seed - fast + 1 >= 0 && seed <= newest; }

}  // namespace script
