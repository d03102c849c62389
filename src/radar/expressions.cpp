#include "radar/expressions.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "common/numbers.h"
#include "radar/screening_program.h"
#include "radar/terms.h"

namespace radar {

namespace {

constexpr int kMaxRun = 200;

// A value as it reads back from its decimal text of `digits` significant digits.
template <class T>
T keep_digits(T v, int digits) {
    if (!std::isfinite(v) || v == 0) return v;
    // A whole number of at most `digits` digits reads back as itself.
    constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits < 16 && std::fabs(v) < kTens[digits] && v == std::trunc(v)) return v;
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
    T back = 0;
    std::from_chars(buf, end, back);
    return back;
}

double keep_15_digits(double r) { return keep_digits(r, 15); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double truth(bool b) { return b ? 1.0 : 0.0; }

// An operand or result read back as a Single; a value beyond the Single range
// is the error value (NaN here), so that no comparison with it holds.
float as_single(double v) {
    const double s = common::single(v);
    return std::isfinite(s) || std::isnan(v) ? static_cast<float>(s) : static_cast<float>(kNaN);
}

double apply(int op, float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    const double x = a, y = b;
    switch (op) {
    case code::power: return std::pow(x, std::floor(y));
    case code::times: return x * y;
    case code::divide: return y == 0 ? kNaN : x / y;
    case code::int_divide:
    case code::mod: {
        const auto p = common::to_int32(x), q = common::to_int32(y);
        if (!p || !q || *q == 0) return kNaN;
        const long long lp = *p, lq = *q;
        return static_cast<double>(op == code::mod ? lp % lq : lp / lq);
    }
    case code::plus: return x + y;
    case code::minus: return x - y;
    case code::eq: return truth(a == b);
    case code::gt: return truth(a > b);
    case code::ge: return truth(a >= b);
    case code::lt: return truth(a < b);
    case code::le: return truth(a <= b);
    case code::ne: return truth(a != b);
    case code::and_: return truth(a > 0 && b > 0);
    case code::or_: return truth(a > 0 || b > 0);
    case code::xor_: return truth(!((a > 0 && b > 0) || (a == 0 && b == 0)));
    default: return kNaN;
    }
}

}  // namespace

// How one expression of a line is valued, decoded once from its tokens: the
// runs without parentheses in the order they are valued (each group from the
// first ")" inward, the whole line last), each as its operands left to right
// and its operations in the order precedence applies them. Valuing it calls
// the terms in the same order and applies the same operations as reducing the
// tokens afresh would.
struct PreparedExpressions {
    struct Operand {
        enum class Kind : std::uint8_t { term, variable, group, constant, item };
        Kind kind = Kind::term;
        int index = 0;    // term, item: token place in the line (from 0); variable: 0..11; group: its number
        float value = 0;  // constant: its value as it enters
        DataItem item{};  // item: the data item of the token
    };
    struct Operation {
        int op = 0;
        bool unary = false;
        int a = 0, b = 0;  // slots of the operands (a unused for Not); the result takes the next free slot
    };
    struct FlatRun {
        std::vector<Operand> operands;  // slots 0..operands.size() - 1
        std::vector<Operation> operations;
        bool fails = false;  // a token that is no operand or operator, or operands and operators out of place
        int result = 0;      // slot of the value
    };
    struct Expression {
        int first = 0, last = 0;
        std::vector<FlatRun> runs;  // groups in the order valued; the last is the whole run unless unbalanced
        bool unbalanced = false;    // a ")" without "(" after the groups valued so far
    };
    std::vector<std::vector<Expression>> lines;  // [line - 1]: the token ranges asked for so far
};

namespace {

using Prepared = PreparedExpressions;

// A token of the run being decoded, or the group it was reduced to.
struct Item {
    int code = -1;
    int place = -1;  // token place in the line; -1 for a group
    int group = -1;
};

Prepared::FlatRun decode_flat_run(RunState& state, const std::vector<std::string>& row, const Item* items, int n) {
    Prepared::FlatRun run;
    struct Entry {
        int cls = 0;  // 0 operand, 1..10 operator
        int op = 0;
        int slot = 0;
    };
    std::vector<Entry> e;
    e.reserve(static_cast<std::size_t>(n));
    using Kind = Prepared::Operand::Kind;
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i];
        const int slot = static_cast<int>(run.operands.size());
        if (it.group >= 0) {
            run.operands.push_back({Kind::group, it.group, 0});
        } else if (const int cls = script::operator_level(it.code); cls > 0) {
            e.push_back({cls, it.code, 0});
            continue;
        } else if (it.code >= code::first_variable && it.code <= code::last_variable) {
            run.operands.push_back({Kind::variable, it.code - code::first_variable, 0});
        } else if (script::code_row(it.code).radar_term) {
            if (it.code == 25 || it.code == 26 || it.code == 27) {
                // A number or a truth constant: its value depends on its text alone.
                run.operands.push_back(
                    {Kind::constant, it.place, through_single_text(eval_term(state, row[it.place]))});
            } else if (const auto item = data_item(row[it.place])) {
                run.operands.push_back({Kind::item, it.place, 0, *item});
            } else {
                run.operands.push_back({Kind::term, it.place, 0});
            }
        } else {
            run.fails = true;  // the terms to its left are still valued
            return run;
        }
        e.push_back({0, 0, slot});
    }
    if (e.empty()) {
        run.fails = true;
        return run;
    }
    int next_slot = static_cast<int>(run.operands.size());
    for (int cls = 1; cls <= 10; ++cls) {
        for (std::size_t k = 0; k < e.size();) {
            if (e[k].cls != cls) {
                ++k;
                continue;
            }
            const bool unary = e[k].op == code::not_;
            const std::size_t left = unary ? k : k - 1;
            if (k + 1 >= e.size() || e[k + 1].cls != 0 || (!unary && (k == 0 || e[k - 1].cls != 0))) {
                run.fails = true;
                return run;
            }
            run.operations.push_back({e[k].op, unary, unary ? 0 : e[k - 1].slot, e[k + 1].slot});
            e[left] = Entry{0, 0, next_slot++};
            e.erase(e.begin() + static_cast<long>(left) + 1, e.begin() + static_cast<long>(k) + 2);
            k = left;
        }
    }
    if (e.size() != 1) {
        run.fails = true;
        return run;
    }
    run.result = e[0].slot;
    return run;
}

Prepared::Expression decode(RunState& state, const std::vector<std::string>& row, int first, int last) {
    Prepared::Expression x;
    x.first = first;
    x.last = last;
    int n = last - first + 1;
    std::vector<Item> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        items[i].place = first - 1 + i;
        items[i].code = token_code(row[items[i].place]);
    }
    for (int group = 0;; ++group) {
        int open = -1, close = -1;
        for (int i = 0; i < n; ++i) {
            if (items[i].group >= 0) continue;
            if (items[i].code == code::open_paren) open = i;
            if (items[i].code == code::close_paren) {
                close = i;
                break;
            }
        }
        if (close < 0) {
            x.runs.push_back(decode_flat_run(state, row, items.data(), n));
            return x;
        }
        if (open < 0) {
            x.unbalanced = true;
            return x;
        }
        x.runs.push_back(decode_flat_run(state, row, items.data() + open + 1, close - open - 1));
        items[open] = Item{code::number, -1, group};
        const int removed = close - open;
        for (int j = open + 1; j + removed < n; ++j) items[j] = items[j + removed];
        n -= removed;
    }
}

float value_of_run(RunState& state, const std::vector<std::string>& row, const Prepared::FlatRun& run,
                   const float* groups) {
    std::array<double, 2 * kMaxRun> slot;
    int at = 0;
    using Kind = Prepared::Operand::Kind;
    for (const Prepared::Operand& o : run.operands) {
        switch (o.kind) {
        case Kind::term: slot[at++] = through_single_text(eval_term(state, row[o.index])); break;
        case Kind::item: slot[at++] = through_single_text(item_value(state, o.item)); break;
        case Kind::variable: slot[at++] = state.variable(o.index); break;
        case Kind::group: slot[at++] = groups[o.index]; break;
        case Kind::constant: slot[at++] = o.value; break;
        }
    }
    if (run.fails) return kErrorValue;
    for (const Prepared::Operation& op : run.operations) {
        const float b = as_single(slot[op.b]);
        double r;
        if (op.unary) {
            r = std::isnan(b) ? kNaN : truth(b <= 0);
        } else {
            r = apply(op.op, as_single(slot[op.a]), b);
        }
        if (!std::isfinite(r)) r = kNaN;
        slot[at++] = keep_15_digits(r);
    }
    const float v = as_single(slot[run.result]);
    return std::isnan(v) ? kErrorValue : v;
}

const Prepared::Expression& prepared(RunState& state, int line, int first, int last) {
    if (!state.prepared_expressions) state.prepared_expressions = std::make_shared<Prepared>();
    auto& lines = state.prepared_expressions->lines;
    if (lines.size() != state.tok_matrix.size()) lines.assign(state.tok_matrix.size(), {});
    auto& known = lines[line - 1];
    for (const Prepared::Expression& x : known)
        if (x.first == first && x.last == last) return x;
    known.push_back(decode(state, state.tok_matrix[line - 1], first, last));
    return known.back();
}

}  // namespace

namespace {

// Whether a double lies within one unit of its last place of a value halfway
// between two singles (the last 29 of its 52 fraction bits 1000...0, give or
// take one). Away from such a value, the double and any value within half a
// unit of it round to the same single.
bool near_single_tie(double q) {
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1, kHalf = std::uint64_t{1} << 28;
    const std::uint64_t low = std::bit_cast<std::uint64_t>(q) & kDropped;
    return low + 1 >= kHalf && low <= kHalf + 1;
}

// The value v reads back as from its 7-significant-digit text, worked out
// without writing the text; nothing where that is not certain (exact ties,
// values below 1E-6, fractions from 1E+7 on, infinities, NaN). The text's
// digits are those of the whole number m nearest to the exact |v| * 10^k,
// for the k (or the division by 10^j) that leaves 7 digits in front of the
// point, and the text reads back as the single nearest to m / 10^k:
//   - from 1E-6 to 1E+7, |v| * 10^k is exact in double (k <= 12: 24 bits
//     times 5^k of at most 28), and the quotient m / 10^k is the double
//     nearest to the text's value; the single nearest to it is the text's
//     unless it lies next to a value halfway between two singles;
//   - from 1E+7 on a single is a whole number: m and the digits dropped are
//     whole-number arithmetic, and m * 10^j converts to the nearest single.
std::optional<float> seven_digit_value(float v) {
    const double a = std::fabs(double(v));
    float r = 0;
    if (a >= 1e-6 && a < 1e7) {
        constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
        int k = 0;
        double d = a;
        while (d < 1e6) {
            if (++k > 12) return std::nullopt;
            d = a * kTens[k];
        }
        const double m = std::round(d);
        if (std::fabs(d - m) == 0.5) return std::nullopt;
        const double q = m / kTens[k];
        if (near_single_tie(q)) return std::nullopt;
        r = static_cast<float>(q);
    } else if (a >= 1e7 && a < 0x1p62 && a == std::trunc(a)) {
        const auto n = static_cast<std::uint64_t>(a);
        std::uint64_t unit = 1;
        while (n / unit >= 10000000) unit *= 10;
        std::uint64_t m = n / unit;
        const std::uint64_t dropped = n % unit;
        if (2 * dropped == unit) return std::nullopt;
        if (2 * dropped > unit) ++m;
        r = static_cast<float>(static_cast<std::int64_t>(m * unit));
    } else {
        return std::nullopt;
    }
    return v < 0 ? -r : r;
}

}  // namespace

float through_single_text(float v) {
    if (const auto r = seven_digit_value(v)) return *r;
    // Prices and volumes recur from stock to stock and day to day: the values
    // of recent round trips are kept, by their bits (all zero: 0 gives 0).
    struct Kept {
        std::uint32_t bits = 0;
        float value = 0;
    };
    static thread_local std::array<Kept, 2048> kept{};
    const auto bits = std::bit_cast<std::uint32_t>(v);
    Kept& k = kept[(bits * 2654435761u) >> 21];
    if (k.bits == bits) return k.value;
    k = {bits, keep_digits(v, 7)};
    return k.value;
}

float reduce_parens(RunState& state, int line, int first, int last) {
    if (line < 1 || line > state.line_count) return kErrorValue;
    const auto& row = state.tok_matrix[line - 1];
    if (first < 1) first = 1;
    if (last > static_cast<int>(row.size())) last = static_cast<int>(row.size());
    const int n = last - first + 1;
    if (n <= 0 || n > kMaxRun) return kErrorValue;
    const Prepared::Expression& x = prepared(state, line, first, last);
    std::array<float, kMaxRun> groups;
    const std::size_t whole = x.unbalanced ? x.runs.size() : x.runs.size() - 1;
    for (std::size_t g = 0; g < whole; ++g) {
        const float v = value_of_run(state, row, x.runs[g], groups.data());
        if (is_error(v)) return kErrorValue;
        groups[g] = through_single_text(v);
    }
    if (x.unbalanced) return kErrorValue;
    return value_of_run(state, row, x.runs.back(), groups.data());
}

}  // namespace radar
