#include "radar/expressions.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "common/numbers.h"
#include "radar/day_series.h"
#include "radar/screening_program.h"
#include "radar/terms.h"
#include "script/code_table.h"

#include "radar_test_util.h"

namespace {

using namespace radar_test;

TEST(RadarExpressions, PrecedenceClassesApplyLeftToRight) {
    struct Case {
        std::vector<std::string> toks;
        float want;
    };
    const Case cases[] = {
        {{num("2"), Plus, num("3"), Times, num("4")}, 14},
        {{Open, num("2"), Plus, num("3"), Close, Times, num("4")}, 20},
        {{Open, Open, num("1"), Plus, num("1"), Close, Times, Open, num("2"), Close, Close, Pow, num("2")}, 16},
        {{num("8"), Minus, num("3"), Minus, num("2")}, 3},
        {{num("2"), Pow, num("3"), Pow, num("2")}, 64},
        {{num("2"), Pow, num("0.5")}, 1},
        {{num("2"), Pow, num("-0.5")}, 0.5},
        {{num("7"), IntDiv, num("2"), Times, num("2")}, 1},
        {{num("2.5"), IntDiv, num("1")}, 2},
        {{num("3.5"), IntDiv, num("1")}, 4},
        {{num("7"), Mod, num("-3")}, 1},
        {{num("-7"), Mod, num("3")}, -1},
        {{Not, num("1"), Gt, num("2")}, 1},
        {{Not, num("0"), And, num("1")}, 1},
        {{num("-1"), And, num("1")}, 0},
        {{num("-1"), Or, num("0")}, 0},
        {{num("-1"), Xor, num("-1")}, 1},
        {{num("0"), Xor, num("0")}, 0},
        {{num("1"), Xor, num("1")}, 0},
        {{num("1.5E+07")}, 15000000},
        {{num("0.1"), Plus, num("0.2"), Eq, num("0.3")}, 1},  // single precision: 0.3 either way
    };
    for (const Case& c : cases) {
        radar::RunState s;
        EXPECT_FLOAT_EQ(value_of(s, c.toks), c.want) << join(c.toks);
    }
}

TEST(RadarExpressions, FailuresGiveTheErrorValueThatNoComparisonHolds) {
    const std::vector<std::vector<std::string>> faults = {
        {A, Div, num("0")},
        {Open, A, Div, num("0"), Close, Plus, num("1")},
        {Open, A, Div, num("0"), Close, Lt, num("1")},
        {num("7"), IntDiv, num("0.4")},  // rounds to 0
        {num("7"), Mod, num("0")},
        {num("1"), Plus, "030"},  // no operand
        {num("1"), Plus},
        {num("1"), num("2")},
        {Open, num("2")},
        {num("2"), Close},
        {num("1E+30"), Times, num("1E+30")},
    };
    for (const auto& toks : faults) {
        radar::RunState s;
        EXPECT_TRUE(radar::is_error(value_of(s, toks))) << join(toks);
    }
    radar::RunState s;
    s.scalar_vals[0] = radar::kErrorValue;
    EXPECT_TRUE(radar::is_error(value_of(s, {A, "013", num("5")}))) << "<> with an error is no hit";
    EXPECT_TRUE(radar::is_error(value_of(s, {Not, A})));
}

TEST(RadarExpressions, TermsEnterWithSevenDigitsAndVariablesAsStored) {
    radar::RunState s;
    s.scalar_vals[0] = 1.0f / 3.0f;
    EXPECT_EQ(value_of(s, {A}), 1.0f / 3.0f);
    EXPECT_EQ(value_of(s, {num("0.3333333")}), 0.3333333f);
    EXPECT_EQ(value_of(s, {A, Eq, num("0.3333333")}), 0) << "the variable keeps all its digits";
}

}  // namespace

namespace {

// The evaluator as it reduced a line's tokens afresh at every evaluation: the
// reference the decoded form must match, value for value.
namespace reference {

constexpr int kMaxRun = 200;

struct Item {
    int code = -1;
    const std::string* token = nullptr;
    bool reduced = false;
    float value = 0;
};

struct Entry {
    int cls = 0;
    int op = 0;
    double value = 0;
};

template <class T>
T keep_digits(T v, int digits) {
    if (!std::isfinite(v) || v == 0) return v;
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
    T back = 0;
    std::from_chars(buf, end, back);
    return back;
}
double keep_15_digits(double v) { return keep_digits(v, 15); }
float through_single_text(float v) { return keep_digits(v, 7); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double truth(bool b) { return b ? 1.0 : 0.0; }

double apply(int op, float a, float b) {
    namespace code = script::code;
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

float eval_flat_run(radar::RunState& state, const Item* items, int n) {
    namespace code = script::code;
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
            out.value = through_single_text(radar::eval_term(state, *it.token));
        } else {
            return radar::kErrorValue;
        }
    }
    if (size == 0) return radar::kErrorValue;
    for (int cls = 1; cls <= 10; ++cls) {
        for (int k = 0; k < size;) {
            if (e[k].cls != cls) {
                ++k;
                continue;
            }
            const bool unary = e[k].op == code::not_;
            const int left = unary ? k : k - 1;
            if (k + 1 >= size || e[k + 1].cls != 0 || (!unary && (k == 0 || e[k - 1].cls != 0)))
                return radar::kErrorValue;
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
    if (size != 1) return radar::kErrorValue;
    const double v = e[0].value;
    if (std::isnan(v) || std::fabs(v) > std::numeric_limits<float>::max()) return radar::kErrorValue;
    return static_cast<float>(v);
}

float reduce_parens(radar::RunState& state, const std::vector<std::string>& row) {
    namespace code = script::code;
    int n = static_cast<int>(row.size());
    if (n <= 0 || n > kMaxRun) return radar::kErrorValue;
    std::array<Item, kMaxRun> items;
    for (int i = 0; i < n; ++i) {
        items[i].token = &row[i];
        items[i].code = radar::token_code(row[i]);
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
        if (open < 0) return radar::kErrorValue;
        const float v = eval_flat_run(state, items.data() + open + 1, close - open - 1);
        if (radar::is_error(v)) return radar::kErrorValue;
        items[open] = Item{code::number, nullptr, true, through_single_text(v)};
        const int removed = close - open;
        for (int j = open + 1; j + removed < n; ++j) items[j] = items[j + removed];
        n -= removed;
    }
}

}  // namespace reference

bool same_value(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Each program line is decoded once and valued many times: random lines of
// numbers, variables, functions, a data item, every operator, parentheses and
// tokens that are no operand, valued twice (the second time from the decoded
// form) with changing variables, give what reducing the tokens afresh gives.
TEST(RadarExpressions, DecodedLinesValueAsTheTokensDo) {
    const std::vector<std::string> operands = {
        num("2"), num("3"),       num("0"),       num("-7"),        num("0.1"), num("2.5"), num("1E+30"),
        num("x"), num("123.456"), num("1.5E+07"), num("1234567.8"), "026",      "027",      A,
        B,        "102",          "028101",       "098100",         "0291002",  "0340A",    "0351A",
        "0360a",  "09601000102"};
    const std::vector<std::string> operators = {Plus, Minus, Times, Div,   IntDiv, Mod, Pow, Eq, Gt,
                                                Lt,   "010", "012", "013", And,    Or,  Not, Xor};
    const std::vector<std::string> odd = {Open, Close, "030", "099", "", "7"};
    std::mt19937 rng(128);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    radar::RunState s;
    // Five bars of five columns, the closes in column 4.
    std::vector<float> bars(25);
    const float closes[] = {10.5f, 10.25f, 11.35f, 0, 12.05f};
    std::copy(std::begin(closes), std::end(closes), bars.begin() + 20);
    s.day_bars = radar::SeriesView(bars.data(), 5, 5, -(radar::kNewest - 4), 5);
    // Well-formed expressions, half of them with one token changed, and runs of
    // random tokens.
    std::function<void(std::vector<std::string>&, int)> expression = [&](std::vector<std::string>& out, int depth) {
        const int shape = depth > 3 ? 0 : std::uniform_int_distribution<int>(0, 3)(rng);
        if (shape == 0) {
            out.push_back(pick(operands));
        } else if (shape == 1) {
            out.push_back(Open);
            expression(out, depth + 1);
            out.push_back(Close);
        } else if (shape == 2) {
            expression(out, depth + 1);
            out.push_back(pick(operators));
            expression(out, depth + 1);
        } else {
            out.push_back(Not);
            expression(out, depth + 1);
        }
    };
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::string> toks;
        if (i % 3 != 2) {
            expression(toks, 0);
            if (i % 3 == 1) toks[std::uniform_int_distribution<std::size_t>(0, toks.size() - 1)(rng)] = pick(odd);
        } else {
            const int n = std::uniform_int_distribution<int>(1, 14)(rng);
            for (int k = 0; k < n; ++k) {
                const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
                if (kind < 9) {
                    toks.push_back(pick(operands));
                } else if (kind < 16) {
                    toks.push_back(pick(operators));
                } else {
                    toks.push_back(pick(odd));
                }
            }
        }
        lines.push_back(toks);
    }
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(join(l));
    radar::build_tok_matrix(s, texts);
    int errors = 0, values = 0;
    const float variables[][3] = {{1, 2, 3}, {-1.5f, 0, 1.0f / 3}, {radar::kErrorValue, 7, 0.1f}};
    for (const auto& vars : variables) {
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::copy(std::begin(vars), std::end(vars), s.scalar_vals.begin());
                const float want = reference::reduce_parens(s, s.tok_matrix[i]);
                const float got =
                    radar::reduce_parens(s, static_cast<int>(i) + 1, 1, static_cast<int>(lines[i].size()));
                ASSERT_TRUE(same_value(got, want)) << join(lines[i]) << ": " << got << " against " << want;
                (radar::is_error(want) ? errors : values)++;
            }
        }
    }
    EXPECT_GT(values, 4000) << "the lines value to numbers often enough";
    EXPECT_GT(errors, 4000) << "and fail often enough";
}

// The round trip through seven digits keeps recent values: a value met again,
// or one that takes another's place, gives the same as the text round trip.
TEST(RadarExpressions, SevenDigitValuesAsTheirTextReadsBack) {
    std::mt19937 rng(7);
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 1e7f,
                                 9999999.0f,
                                 16777217.0f,
                                 -3.0f,
                                 0.1f,
                                 1.0f / 3,
                                 1e-30f,
                                 3e38f,
                                 std::numeric_limits<float>::infinity(),
                                 radar::kErrorValue};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::uniform_int_distribution<int>(1, 200000)(rng) / 20.0f);  // prices on 0.05 ticks
        values.push_back(std::bit_cast<float>(static_cast<uint32_t>(rng())));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const float v : values) {
            ASSERT_TRUE(same_value(radar::through_single_text(v), reference::through_single_text(v))) << v;
        }
    }
}

// The seven digits worked out without the text: every price of two decimals
// up to 10,000, floats spread over the whole range, the floats a few units
// from each power of two and ten (where the gap to a neighbour halves and the
// digit count changes), ratios of prices (percentages, turnover), and whole
// numbers from 1E+7 on (share sums) with those whose dropped digits are
// exactly half a unit, give what the text round trip gives.
TEST(RadarExpressions, ValuesAtTheirDigitsReadBackAsTheTextDoes) {
    std::vector<float> values;
    for (int cents = 1; cents <= 1000000; ++cents) values.push_back(static_cast<float>(cents / 100.0));
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 4099)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    for (int e = -30; e <= 30; ++e) {
        for (const double edge : {std::ldexp(1.0, e), std::pow(10.0, e / 3)}) {
            float v = static_cast<float>(edge);
            for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0f);
            for (int i = 0; i < 16; ++i, v = std::nextafter(v, 1e38f)) {
                values.push_back(v);
                values.push_back(-v);
            }
        }
    }
    for (int a = 1; a <= 2000; a += 3)
        for (int b = 1; b <= 2000; b += 7) values.push_back(static_cast<float>((a - b) / 100.0 / (b / 100.0) * 100));
    for (double n = 1e7; n < 1e15; n = n * 1.0013 + 7) {
        const double unit = std::pow(10.0, std::floor(std::log10(n)) - 6);
        for (const double whole : {std::floor(n), std::floor(n / unit) * unit + unit / 2}) {
            values.push_back(static_cast<float>(whole));
            values.push_back(-static_cast<float>(whole));
        }
    }
    for (const float v : values)
        ASSERT_TRUE(same_value(radar::through_single_text(v), reference::through_single_text(v))) << v;
}

// A line's data items are decoded once: valued again after the bars, the
// variables of their offsets or the days of an institutional sum changed,
// they read what the tokens read afresh.
TEST(RadarExpressions, DecodedDataItemsReadEachEvaluationsBars) {
    radar::RunState s;
    const std::vector<std::string> line = {"0340A",     Plus, "0341a", Plus, "0360A", Plus,  "054外資 3", Plus,
                                           "054投信Vb", Plus, "0452A", Plus, "0550A", Times, "0370A"};
    radar::build_tok_matrix(s, {join(line)});
    radar_test::Days first = radar_test::wavy(30), second = radar_test::wavy(40);
    for (radar_test::Days* d : {&first, &second}) {
        std::vector<float> f, t, turnover, mark;
        for (int i = 0; i < d->n; ++i) {
            f.push_back(static_cast<float>((i * 37 % 23) - 11));
            t.push_back(static_cast<float>((i * 53 % 19) - 9) + (d == &second ? 0.5f : 0.0f));
            turnover.push_back(0.013f * static_cast<float>(i));
            mark.push_back(static_cast<float>(i % 5));
        }
        d->set(7, f);
        d->set(8, t);
        d->set(19, turnover);
        d->set(22, mark);
    }
    int checked = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const radar_test::Days* d : {&first, &second}) {
            for (const float a : {0.0f, 1.0f, 2.0f, 150.0f}) {
                for (const float b : {1.0f, 4.0f, 25.0f}) {
                    d->bind(s);
                    s.scalar_vals[0] = a;
                    s.scalar_vals[1] = b;
                    const float want = reference::reduce_parens(s, s.tok_matrix[0]);
                    const float got = radar::reduce_parens(s, 1, 1, static_cast<int>(line.size()));
                    ASSERT_TRUE(same_value(got, want)) << d->n << " bars, a " << a << ", b " << b;
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 48);
}

}  // namespace
