// How long a term's lengths may be in each period: a length the weeks or
// months held cannot give a true value is refused by the dialog, as the
// value would read the routine's no-data marker, a position it never wrote
// or bars the stock does not have, on every stock of every scan; and in
// every period, MACD lengths whose averages the window cannot seed, which
// would stop the run.

#include <algorithm>
#include <optional>
#include <utility>

#include "script/code_table.h"
#include "script/term_limits.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/eval/bar_store.h"

namespace strategy::palette {

namespace {

constexpr int kNewest = eval::kNewest;
constexpr int kEmaWarmUpBars = 20;
// The weighted RSI and the DMI start 70 bars after the other oscillators.
constexpr int kLateStart = 70;

// The bars of a period in the run's store: 100 weeks and 62 months (the
// chip stores B and C as well), 250 of the others.
int period_bars(const std::string& letter) {
    if (letter == "M" || letter == "B") return eval::kMaxWeekBars;
    if (letter == "N" || letter == "C") return eval::kMaxMonthBars;
    return kNewest;
}

int bars_back(const std::string& bar_char) {
    return bar_char.size() == 1 && bar_char[0] >= '0' && bar_char[0] <= '9' ? bar_char[0] - '0' : 0;
}

// What a term reads, by its routine.
enum class Reads {
    nothing,  // no length that reads the period's bars
    average,  // each length an average of that many bars, an EMA 20 more
    window,   // one window of n bars: the ranges, the ranks, the bands
    kd,
    macd,
    mtm,
    rsi,
    wrsi,
    bias,
    psy,
    wr,
    cci,
    dmi,
    adxr,
    price_divergence,  // the CCI of the typical price against the bar before
};

struct Term {
    Reads reads = Reads::nothing;
    int earlier = 0;        // the bars before the tested one also read (a cross)
    bool ranked = false;    // the last length is a rank window over the lines
    bool one_line = false;  // reads the first line alone (the MACD and MTM fast lines)
};

// The term of `code`; `kind` is the money flow's kind (1 the typical price
// against the bar before, 2 each bar's close within its own range).
Term term_of(int code, int kind) {
    if (script::is_range_term(code)) return {Reads::window};
    switch (code) {
    case 59:
    case 60:
    case 246:
    case 327: return {Reads::average};
    case 61:
    case 207:
    case 208:
    case 251: return {Reads::average, 1};
    case 62:
    case 63:
    case 65:
    case 66:
    case 67:
    case 68: return {Reads::window};
    case 209:
        // Kind 1 compares each bar's typical price with the bar before's.
        if (kind == 1) return {Reads::window, 1};
        return {Reads::window};
    case 69:
    case 70:
    case 247:
    case 252: return {Reads::kd};
    case 71: return {Reads::kd, 1};
    case 72: return {Reads::macd, 0, false, true};
    case 73:
    case 248:
    case 253: return {Reads::macd};
    case 74: return {Reads::macd, 1};
    case 75: return {Reads::macd, 0, true};
    case 76: return {Reads::mtm, 0, false, true};
    case 77:
    case 249: return {Reads::mtm};
    case 78: return {Reads::mtm, 1};
    case 79: return {Reads::mtm, 0, true};
    case 80: return {Reads::rsi};
    case 81: return {Reads::wrsi};
    case 82: return {Reads::bias};
    case 95: return {Reads::bias, 0, true};
    case 83: return {Reads::psy};
    case 84:
    case 85:
    case 86: return {Reads::dmi};
    case 87:
    case 88: return {Reads::dmi, 0, true};
    case 262: return {Reads::adxr};
    case 89: return {Reads::cci};
    case 90: return {Reads::cci, 0, true};
    case 185: return {Reads::wr};
    case 175:
    case 176: return {Reads::price_divergence, 1};
    default: return {};
    }
}

int length_at(const std::vector<int>& n, std::size_t i) { return i < n.size() ? n[i] : 0; }

// The MACD's start on a stock that holds the period's `held` bars, at the
// routine's bar offset `kr` (calc_macd): nothing when it writes only its
// marker.
std::optional<int> macd_start(const std::vector<int>& n, int kr, int held) {
    const int r = length_at(n, 0), q = length_at(n, 2);
    const int start = std::max(std::min(6 * r + kr + q + 6, held), 1);
    if (start > kNewest - 3 * r) return std::nullopt;
    return std::max(start, eval::kPositions - held);
}

// Whether the MACD's averages can be seeded (script::macd_seed_fits): in
// every period, as lengths that miss it stop the run.
bool macd_seeds(const std::vector<int>& n, int kr, int held) {
    const auto a = macd_start(n, kr, held);
    return !a || script::macd_seed_fits(*a + length_at(n, 2) - 1, length_at(n, 1), kNewest);
}

// Whether the term's value is true with the period's `held` bars, `k` bars
// back. The oscillators run over the positions 0..250 of the window from a
// start counted from position 0 (the MACD and the DMI no lower than the
// period's first bar) and write their marker below a bar count of their own
// (calc_kd and the others); a ranked term runs its routine w bars
// further back, over a window within the period's bars (which may reach
// below the routine's start: the rank takes those positions as it finds
// them); a cross reads the bar before as well. Each length's window must lie
// within the bars, and the routine must pass its count and have started by
// the oldest bar the value reads.
bool fits(const Term& t, const std::vector<int>& n, int k, bool ema, int held) {
    const int w = t.ranked && !n.empty() ? n.back() : 0;
    const int kr = k + w;         // the routine's bar offset
    const int j = k + t.earlier;  // bars back of the oldest bar read
    const int oldest = kNewest - j;
    const int n0 = length_at(n, 0);
    const int first_bar = eval::kPositions - held;  // the MACD and the DMI start no lower
    if (t.reads == Reads::macd && !macd_seeds(n, kr, held)) return false;
    // The days and the minutes keep the lengths their dialogs give for the
    // oscillators and their ranks: a length their 250 bars cannot warm up
    // reads the routine's no-data marker. Their averages and ranges are held
    // to the bars as in every period, and the MACD's seed as above.
    if (held >= kNewest && t.reads != Reads::average && t.reads != Reads::window) return true;
    if (w + k > held) return false;  // a rank window past the period's bars
    switch (t.reads) {
    case Reads::nothing: return true;
    case Reads::average:
        return std::all_of(n.begin(), n.end(), [&](int x) { return x + j + (ema ? kEmaWarmUpBars : 0) <= held; });
    case Reads::window: return n0 + j <= held;
    case Reads::kd: return 2 * n0 + kr <= held && std::min(3 * n0 + kr + 5, held) <= oldest && n0 + j <= held;
    case Reads::macd: {
        const int r = n0, s = length_at(n, 1), q = length_at(n, 2);
        const auto start = macd_start(n, kr, held);
        if (!start) return false;
        const int a = *start;
        if (t.one_line) return a + q <= oldest && std::max(s, q) + j <= held;
        return a + q + r - 1 <= oldest && std::max(s, q) + r + j <= held;
    }
    case Reads::mtm: {
        const int m = length_at(n, 1), a = 2 * n0 + kr;
        if (a > held) return false;
        if (t.one_line) return a <= oldest && n0 + 1 + j <= held;
        return a + m - 1 <= oldest && n0 + m + j <= held;
    }
    case Reads::rsi: return 2 * n0 + kr <= held && 2 * n0 + kr <= oldest && n0 + 1 + j <= held;
    case Reads::psy: return 2 * n0 + kr <= held && std::max(2 * n0 + kr, 1) <= oldest && n0 + 1 + j <= held;
    case Reads::bias: return 2 * n0 + kr <= held && 2 * n0 + kr - 1 <= oldest && n0 + j <= held;
    case Reads::wr: return 2 * n0 + kr <= held && n0 <= oldest && n0 + j <= held;
    // The CCI's windows reach the routine's bar whatever its start.
    case Reads::cci: return 2 * n0 + kr <= held && n0 + j <= held;
    case Reads::wrsi: {
        const int f = std::max(2 * n0 + kr + kLateStart, 1);
        return f <= held && f + n0 - 1 <= oldest && n0 + 1 + j <= held;
    }
    case Reads::price_divergence:
        // More than 2n bars, the typical prices from 3n + k bars back.
        return 2 * n0 < held && 3 * n0 + k < kNewest && n0 + j <= held;
    case Reads::dmi:
    case Reads::adxr: {
        // The first row sits n - 2 bars after the start, ADXR n rows later.
        const int start = std::max(2 * n0 + kr + kLateStart, 1);
        const int a = std::max(start, first_bar + 1);
        const int first = a + n0 - 2 + (t.reads == Reads::adxr ? n0 : 0);
        return start <= held && first <= oldest && n0 + 1 + j <= held;
    }
    }
    return true;
}

}  // namespace

std::optional<TermExcess> term_excess(int code, const std::string& bar_char, const std::string& letter, bool ema,
                                      std::vector<int> lengths, int kind) {
    const Term t = term_of(code, kind);
    const int k = bars_back(bar_char), held = period_bars(letter);
    return script::term_excess(std::move(lengths), [&](const std::vector<int>& n) { return fits(t, n, k, ema, held); });
}

int longest_term(int code, const std::string& bar_char, const std::string& letter, bool ema, int limit, int kind) {
    const auto excess = term_excess(code, bar_char, letter, ema, {limit}, kind);
    return excess ? excess->longest : limit;
}

std::optional<TermExcess> macd_seed_excess(const std::string& letter, std::vector<int> lengths) {
    const int held = period_bars(letter);
    return script::term_excess(std::move(lengths), [&](const std::vector<int>& n) { return macd_seeds(n, 0, held); });
}

}  // namespace strategy::palette
