#include <algorithm>
#include <cmath>
#include <span>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/single.h"
#include "radar/array_terms.h"
#include "radar/library.h"
#include "radar/term_groups.h"
#include "radar/terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

namespace F = script::field;
using script::read_field;

std::optional<int> rounded(double v) { return common::to_int32(common::round_even(v)); }

// The length field of 060 (average_length): numeric text, or "V", a variable
// letter and "E" for minus the variable; "V" and a letter for the variable;
// anything else 5.
std::optional<int> average_price_length(const RunState& s, const std::string& field) {
    if (common::is_numeric(field)) return common::to_int32(common::val(field));
    if (field.size() >= 2 && field[0] == 'V') {
        const auto v = variable_of_letter(s, field[1]);
        if (!v) return 5;
        const auto n = common::to_int32(common::val(common::single_text(*v)));
        if (!n) return std::nullopt;
        return common::trim(field).back() == 'E' ? -*n : *n;
    }
    return 5;
}

// The average form of 207 and 208 (average_length, untrimmed): a positive n
// the simple average of n bars, 0 or below the exponential one of -n bars.
std::optional<int> average_form(const RunState& s, const std::string& field) {
    if (common::is_numeric(field)) return common::to_int32(common::val(field));
    if (!field.empty() && field[0] == 'V') {
        const std::string t = common::trim(field);
        if (t.size() >= 2 && t.back() == 'E') {
            const auto v = variable_of_letter(s, t[1]);
            if (!v) return 10;
            const auto n = rounded(*v);
            return n ? std::optional(-*n) : std::nullopt;
        }
        const auto v = variable_of_letter(s, t.back());
        return v ? rounded(*v) : 10;
    }
    return 10;
}

// A SAR factor (trimmed): numeric text gives the number, otherwise the
// variable named by the last character, unrounded.
std::optional<float> factor_field(const RunState& s, const std::string& field) {
    const std::string t = common::trim(field);
    if (common::is_numeric(t)) return static_cast<float>(common::val(t));
    if (t.empty()) return std::nullopt;
    return variable_of_letter(s, t.back());
}

struct Lengths {
    std::optional<int> v[4];
    bool ok(int k) const {
        for (int i = 0; i < k; ++i)
            if (!v[i]) return false;
        return true;
    }
    int operator[](int i) const { return *v[i]; }
};

// Up to four length fields.
Lengths letter_fields(const RunState& s, const std::string& token, std::span<const script::FieldSpec> fields) {
    Lengths l;
    for (std::size_t i = 0; i < fields.size(); ++i) l.v[i] = letter_form_param(s, read_field(token, fields[i]));
    return l;
}

// The first k parameters of a term.
Lengths param_fields(const RunState& s, const std::string& token, int k) {
    return letter_fields(s, token, std::span(F::term_lengths).first(static_cast<std::size_t>(k)));
}

const SeriesRow& row_at(const RunState& s, int place) { return s.series_rows[static_cast<std::size_t>(place)]; }

float flag(bool b) { return b ? 1.0f : 0.0f; }

// The exponential averages at P and P - 1 of 207 and 208.
std::pair<float, float> ema_pair(const RunState& s, const TermFrame& f, int n) {
    return {calc_ema_price(s, f.period, f.ago, n), calc_ema_price(s, f.period, f.ago + 1, n)};
}

constexpr float kNoTangle = -1;

float tangle(const RunState& s, const TermFrame& f, const std::string& token) {
    const bool simple = read_field(token, F::ema_flag) == "0";
    const Lengths l = letter_fields(s, token, F::tangle_lengths);
    if (!l.ok(4)) return kErrorValue;
    std::vector<float> v;
    for (int i = 0; i < 4; ++i) {
        if (l[i] > 0)
            v.push_back(simple ? calc_avg_price(s, f.period, f.ago, l[i]) : calc_ema_price(s, f.period, f.ago, l[i]));
    }
    // No average, or one the bars cannot give (0): -1, as the strategy
    // language answers. A spread is never below 0, while 0 is the tightest
    // tangle, so a missing average must not read as one.
    if (v.empty()) return kNoTangle;
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    if (!(*lo > 0)) return kNoTangle;
    return ind::single((double(*hi) - *lo) / *lo * 100);
}

}  // namespace

TermFrame term_frame(const RunState& s, const std::string& token) {
    TermFrame f;
    const script::Token tok(token);
    f.ago = parse_bar_offset(s, tok.char_of(F::bars_ago));
    f.period = period_number(tok.char_of(F::period));
    f.place = kNewest - f.ago;
    return f;
}

float eval_oscillator_term(RunState& s, int code, const std::string& token) {
    const TermFrame f = term_frame(s, token);
    const int P = f.place;
    const auto first_length = [&] { return v_form_param(s, read_field(token, F::length), 1); };

    // Codes of the daily series only (the period letter is not read).
    switch (code) {
    case 63:
    case 64:
    case 66:
    case 67:
    case 68: {
        const auto n = first_length();
        if (!n) return kErrorValue;
        switch (code) {
        case 63: return calc_daytrade_level(s, f.ago, *n);
        case 64: return calc_short_change(s, f.ago, *n);
        case 66: return calc_margin_level(s, f.ago, *n);
        case 67: return calc_short_sale_level(s, f.ago, *n);
        default: return calc_foreign_hold_level(s, f.ago, *n);
        }
    }
    case 91: return calc_flow_change(s, f.ago);
    case 92: return calc_flow_level(s, f.ago);
    case 186: return calc_flow_amount(s, f.ago);
    // 區間條件排序 has no defined ranking: refused (the condition holding it is false).
    case 187: return kErrorValue;
    default: break;
    }
    if (f.period == 0) return 0;

    switch (code) {
    case 59: {
        const auto n = first_length();
        return n ? static_cast<float>(calc_avg_volume(s, f.period, f.ago, *n)) : kErrorValue;
    }
    case 60: {
        const auto n = average_price_length(s, read_field(token, F::average_length));
        if (!n) return kErrorValue;
        return *n >= 1 ? calc_avg_price(s, f.period, f.ago, *n) : calc_ema_price(s, f.period, f.ago, -*n);
    }
    case 61: {
        const Lengths l = param_fields(s, token, 2);
        if (!l.ok(2)) return kErrorValue;
        const bool exponential = !token.empty() && token.back() == 'E';
        return flag(exponential ? test_ema_cross(s, f.period, f.ago, l[0], l[1])
                                : test_ma_cross(s, f.period, f.ago, l[0], l[1]));
    }
    case 62:
    case 65:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 69:
    case 70:
    case 71:
    case 185:
    case 210:
    case 252: {
        const auto n = first_length();
        if (!n) return kErrorValue;
        switch (code) {
        case 62: return calc_volume_level(s, f.period, f.ago, *n);
        case 65: return calc_price_level(s, f.period, f.ago, *n);
        case 69: calc_kd(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 70: calc_kd(s, f.period, f.ago, *n); return row_at(s, P).second;
        case 252: calc_kd(s, f.period, f.ago, *n); return row_at(s, P).third;
        case 71: return flag(test_kd_cross(s, f.period, f.ago, *n));
        case 80: calc_rsi(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 81: calc_wrsi(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 82: calc_bias_series(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 83: calc_psy(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 84: calc_dmi(s, f.period, f.ago, *n); return row_at(s, P).first;
        case 85: calc_dmi(s, f.period, f.ago, *n); return row_at(s, P).second;
        case 86: calc_dmi(s, f.period, f.ago, *n); return row_at(s, P).third;
        case 185: calc_wr(s, f.period, f.ago, *n); return row_at(s, P).first;
        default: {  // 210: DX of the row; 0 on the no-data mark or without movement
            calc_dmi(s, f.period, f.ago, *n);
            const SeriesRow& r = row_at(s, P);
            const double sum = double(r.first) + r.second;
            if (r.first == 999 || sum == 0) return 0;
            return ind::single(std::fabs(double(r.first) - r.second) / sum * 100);
        }
        }
    }
    case 72:
    case 73:
    case 74:
    case 75: {
        const Lengths l = param_fields(s, token, code == 75 ? 4 : 3);
        if (!l.ok(code == 75 ? 4 : 3)) return kErrorValue;
        if (code == 74) return flag(test_macd_cross(s, f.period, f.ago, l[0], l[1], l[2]));
        if (code == 75) return calc_fast_line_level(s, f.period, f.ago, l[0], l[1], l[2], l[3]);
        calc_macd(s, f.period, f.ago, l[0], l[1], l[2]);
        return code == 72 ? row_at(s, P).first : row_at(s, P).second;
    }
    case 76:
    case 77:
    case 78:
    case 79: {
        const Lengths l = param_fields(s, token, code == 79 ? 3 : 2);
        if (!l.ok(code == 79 ? 3 : 2)) return kErrorValue;
        if (code == 78) return flag(test_mtm_cross(s, f.period, f.ago, l[0], l[1]));
        if (code == 79) return calc_mtm_level(s, f.period, f.ago, l[0], l[1], l[2]);
        calc_mtm(s, f.period, f.ago, l[0], l[1]);
        return code == 76 ? row_at(s, P).first : row_at(s, P).second;
    }
    case 87:
    case 88:
    case 90:
    case 95: {
        const Lengths l = param_fields(s, token, 2);
        if (!l.ok(2)) return kErrorValue;
        switch (code) {
        case 87: return calc_plus_di_level(s, f.period, f.ago, l[0], l[1]);
        case 88: return calc_minus_di_level(s, f.period, f.ago, l[0], l[1]);
        case 90: return calc_cci_level(s, f.period, f.ago, l[0], l[1]);
        default: return calc_bias_level(s, f.period, f.ago, l[0], l[1]);
        }
    }
    case 89: {
        const Lengths l = param_fields(s, token, 1);
        if (!l.ok(1)) return kErrorValue;
        calc_cci(s, f.period, f.ago, l[0]);
        return row_at(s, P).first;
    }
    case 93:
    case 94: {
        const Lengths l = param_fields(s, token, 1);
        const auto step = factor_field(s, read_field(token, F::sar_step));
        const auto max = factor_field(s, read_field(token, F::sar_max));
        if (!l.ok(1) || !step || !max) return kErrorValue;
        calc_sar(s, f.period, l[0], *step, *max);
        return code == 93 ? row_at(s, P).second : row_at(s, P).first;
    }
    case 207:
    case 208: {
        const auto n = average_form(s, read_field(token, F::average_length));
        if (!n) return kErrorValue;
        if (*n > 0) return code == 207 ? calc_ma_trend(s, f.period, f.ago, *n) : calc_ma_slope(s, f.period, f.ago, *n);
        const auto [e0, e1] = ema_pair(s, f, -*n);
        // The earlier average is 0 with too few bars: against a missing
        // average there is neither a trend nor a slope.
        if (e1 == 0) return 0;
        if (code == 207) return e0 > e1 ? 1.0f : e0 < e1 ? -1.0f : 0.0f;
        return ind::single((double(e0) - e1) / e1 * 10000);
    }
    case 209: {
        const int kind = read_field(token, F::mfi_kind) == "1" ? 1 : 0;
        const auto n = v_form_param(s, read_field(token, F::mfi_length), 14);
        return n ? calc_mfi(s, f.period, f.ago, kind, *n) : kErrorValue;
    }
    case 327: return tangle(s, f, token);
    default: return 0;
    }
}

}  // namespace radar
