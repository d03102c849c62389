// How long a term's lengths may be in each period of the screening
// language: a length the period's series cannot give a true value is
// refused by the dialog, as the value would read the routine's no-data mark
// (or 0) on every stock of every scan.

#include <algorithm>
#include <utility>

#include "radar/editor/catalogue_parts.h"
#include "radar/series.h"

namespace radar::catalogue {

namespace {

// An EMA reads 20 bars more than its length (calc_ema_price).
constexpr int kEmaWarmUpBars = 20;
// The weighted RSI and the DMI need 70 bars more than the other oscillators.
constexpr int kLateStart = 70;

// What a term reads, by its routine.
enum class Reads { nothing, average, kd, macd, mtm, oscillator, late_oscillator, price_divergence };

struct Term {
    Reads reads = Reads::nothing;
    int earlier = 0;        // the bars before the tested one also read (a cross)
    bool ranked = false;    // the last length is a level window over the line
    bool one_line = false;  // reads the first line alone (the MACD and MTM fast lines)
};

Term term_of(int code) {
    switch (code) {
    case 59:
    case 60:
    case 327: return {Reads::average};
    case 61:
    case 207:
    case 208: return {Reads::average, 1};
    case 69:
    case 70:
    case 252: return {Reads::kd};
    case 71: return {Reads::kd, 1};
    case 72: return {Reads::macd, 0, false, true};
    case 73: return {Reads::macd};
    case 74: return {Reads::macd, 1};
    case 75: return {Reads::macd, 0, true, true};
    case 76: return {Reads::mtm, 0, false, true};
    case 77: return {Reads::mtm};
    case 78: return {Reads::mtm, 1};
    case 79: return {Reads::mtm, 0, true};
    case 80:
    case 82:
    case 83:
    case 89:
    case 185: return {Reads::oscillator};
    case 90:
    case 95: return {Reads::oscillator, 0, true};
    case 81:
    case 84:
    case 85:
    case 86:
    case 210: return {Reads::late_oscillator};
    case 87:
    case 88: return {Reads::late_oscillator, 0, true};
    case 175:
    case 176: return {Reads::price_divergence, 1};
    default: return {};
    }
}

int bars_back(const std::string& bar_char) {
    return bar_char.size() == 1 && bar_char[0] >= '0' && bar_char[0] <= '9' ? bar_char[0] - '0' : 0;
}

int length_at(const std::vector<int>& n, std::size_t i) { return i < n.size() ? n[i] : 0; }

// Whether the term's value is true from a series of `held` bars, `k` bars
// back. The oscillators (calc_kd and the others) write their no-data mark
// below a bar count of their own; a level runs its routine w bars further
// back (its window takes the rows there are); a cross reads the bar before as well. The averages read their
// length and the bars back (an EMA 20 more); the MACD and the momentum
// must have begun their lines by the oldest bar read.
bool fits(const Term& t, const std::vector<int>& n, int k, bool ema, int held) {
    const int w = t.ranked && !n.empty() ? n.back() : 0;
    const int reach = k + w;         // the routine's bars back
    const int j = k + t.earlier;     // bars back of the oldest bar read
    const int oldest = kNewest - j;  // its place
    const int first = kPlaces - held;
    const int n0 = length_at(n, 0);
    switch (t.reads) {
    case Reads::nothing: return true;
    case Reads::average:
        return std::all_of(n.begin(), n.end(), [&](int x) { return x + j + (ema ? kEmaWarmUpBars : 0) <= held; });
    case Reads::kd:
        // The lines start n bars into the last min(3n + reach + 5, held).
        return 2 * n0 + reach <= held && kPlaces - std::min(3 * n0 + reach + 5, held) + n0 <= oldest;
    case Reads::macd: {
        const int signal = n0, fast = length_at(n, 1), slow = length_at(n, 2);
        const int f = std::min(3 * signal + reach + slow + 6, held);
        if (std::max(3 * fast, slow) > f) return false;
        const int o = std::max(kNewest - f, first);
        const int seed = std::max(o + slow - 1, first + std::max(fast, slow) - 1);
        return seed + (t.one_line ? 0 : signal - 1) <= oldest;
    }
    case Reads::mtm: {
        // The momentum starts n + reach bars back, its average m - 1 later.
        const int m = length_at(n, 1);
        if (2 * n0 + reach > held) return false;
        return kPlaces - n0 - reach + (t.one_line ? 0 : m - 1) <= oldest;
    }
    case Reads::oscillator: return 2 * n0 + reach <= held;
    case Reads::late_oscillator: return 2 * n0 + reach + kLateStart <= held;
    // More than 2n bars, the CCI of the typical price against the bar before.
    case Reads::price_divergence: return 2 * n0 < held && n0 + j <= held;
    }
    return true;
}

}  // namespace

std::optional<script::editor::TermExcess> term_excess(int code, const std::string& bar_char, const std::string& letter,
                                                      bool ema, std::vector<int> lengths) {
    const Term t = term_of(code);
    const int k = bars_back(bar_char), held = letter == "D" ? kMaxBars - 1 : kMaxBars;
    return script::editor::term_excess(std::move(lengths),
                                       [&](const std::vector<int>& n) { return fits(t, n, k, ema, held); });
}

int longest_term(int code, const std::string& bar_char, const std::string& letter, bool ema, int limit) {
    const auto excess = term_excess(code, bar_char, letter, ema, {limit});
    return excess ? excess->longest : limit;
}

}  // namespace radar::catalogue
