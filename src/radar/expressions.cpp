#include "radar/expressions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "radar/screening_program.h"
#include "radar/terms.h"

namespace radar {

namespace {

constexpr int kMaxRun = 200;

// A token of the run, or the value a group was reduced to.
struct Item {
    int code = -1;
    const std::string* token = nullptr;
    bool reduced = false;
    float value = 0;
};

struct Entry {
    int cls = 0;  // 0 operand, 1..10 operator
    int op = 0;
    double value = 0;
};

// A value as it reads back from its decimal text of `digits` significant digits.
template <class T>
T keep_digits(T v, int digits) {
    if (!std::isfinite(v) || v == 0) return v;
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
    T back = 0;
    std::from_chars(buf, end, back);
    return back;
}

double keep_15_digits(double r) { return keep_digits(r, 15); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double truth(bool b) { return b ? 1.0 : 0.0; }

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

float eval_flat_run(RunState& state, const Item* items, int n) {
    std::array<Entry, kMaxRun> e;
    int size = 0;
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i];
        Entry& out = e[size++];
        if (it.reduced) {
            out.value = it.value;
        } else if (const int cls = script::operator_level(it.code); cls > 0) {
            out.cls = cls;
            out.op = it.code;
        } else if (it.code >= code::first_variable && it.code <= code::last_variable) {
            out.value = state.scalar_vals[it.code - code::first_variable];
        } else if (script::code_row(it.code).radar_term) {
            out.value = through_single_text(eval_term(state, *it.token));
        } else {
            return kErrorValue;
        }
    }
    if (size == 0) return kErrorValue;

    for (int cls = 1; cls <= 10; ++cls) {
        for (int k = 0; k < size;) {
            if (e[k].cls != cls) {
                ++k;
                continue;
            }
            const bool unary = e[k].op == code::not_;
            const int left = unary ? k : k - 1;
            if (k + 1 >= size || e[k + 1].cls != 0 || (!unary && (k == 0 || e[k - 1].cls != 0))) return kErrorValue;
            const float b = static_cast<float>(e[k + 1].value);
            double r;
            if (unary) {
                r = std::isnan(b) ? kNaN : truth(b <= 0);
            } else {
                r = apply(e[k].op, static_cast<float>(e[k - 1].value), b);
            }
            if (!std::isfinite(r)) r = kNaN;
            e[left] = Entry{0, 0, keep_15_digits(r)};
            const int removed = k + 1 - left;
            for (int j = left + 1; j + removed < size; ++j) e[j] = e[j + removed];
            size -= removed;
            k = left;
        }
    }
    if (size != 1) return kErrorValue;
    const double v = e[0].value;
    if (std::isnan(v) || std::fabs(v) > std::numeric_limits<float>::max()) return kErrorValue;
    return static_cast<float>(v);
}

}  // namespace

float through_single_text(float v) { return keep_digits(v, 7); }

float reduce_parens(RunState& state, int line, int first, int last) {
    if (line < 1 || line > state.line_count) return kErrorValue;
    const auto& row = state.tok_matrix[line - 1];
    if (first < 1) first = 1;
    if (last > static_cast<int>(row.size())) last = static_cast<int>(row.size());
    int n = last - first + 1;
    if (n <= 0 || n > kMaxRun) return kErrorValue;
    std::array<Item, kMaxRun> items;
    for (int i = 0; i < n; ++i) {
        items[i].token = &row[first - 1 + i];
        items[i].code = token_code(*items[i].token);
    }
    for (;;) {
        int open = -1, close = -1;
        for (int i = 0; i < n; ++i) {
            if (items[i].reduced) continue;
            if (items[i].code == code::open_paren) open = i;
            if (items[i].code == code::close_paren) {
                close = i;
                break;
            }
        }
        if (close < 0) return eval_flat_run(state, items.data(), n);
        if (open < 0) return kErrorValue;
        const float v = eval_flat_run(state, items.data() + open + 1, close - open - 1);
        if (is_error(v)) return kErrorValue;
        items[open] = Item{code::number, nullptr, true, through_single_text(v)};
        const int removed = close - open;
        for (int j = open + 1; j + removed < n; ++j) items[j] = items[j + removed];
        n -= removed;
    }
}

}  // namespace radar
