#include "radar/terms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/array_terms.h"
#include "radar/library.h"
#include "radar/screening_program.h"
#include "radar/term_groups.h"
#include "script/code_table.h"

namespace radar {

namespace {

// Day columns read by the data items.
namespace col {
inline constexpr int open = 1, high = 2, low = 3, close = 4, volume = 5, amount = 6;
inline constexpr int f_diff = 7, t_diff = 8, s_diff = 9, f_baln = 10, t_baln = 11, s_baln = 12;
inline constexpr int in_qty = 13, out_qty = 14, ts_today_qty = 15, ch_today_qty = 16, ts_ch_baln = 17;
inline constexpr int brate = 18, turnover = 19, f_total = 20, f_rate = 21, stk_ud = 22;
inline constexpr int min_volume = 0;
}  // namespace col

float number_literal(const std::string& token) {
    const std::string text = common::trim(script::read_field(token, script::field::number));
    if (!common::is_numeric(text)) return kErrorValue;
    const double v = common::single(common::val(text));
    return std::isfinite(v) ? static_cast<float>(v) : kErrorValue;
}

float round_term(const RunState& s, const std::string& token) {
    const auto v = variable_of_code(s, script::read_field(token, script::field::variable));
    const std::string d = script::read_field(token, script::field::decimals);
    if (!v || d.size() != 1 || d[0] < '0' || d[0] > '9') return kErrorValue;
    const double scale = std::pow(10.0, d[0] - '0');
    const auto whole = common::to_int32(common::val(common::format_number(double(*v) * scale, "#####0")));
    if (!whole) return kErrorValue;
    return static_cast<float>(*whole / scale);
}

float max_min_term(const RunState& s, const std::string& token, bool max) {
    const std::string list = common::trim(script::read_field(token, script::field::variable_list));
    float running = max ? -100000000.0f : 100000000.0f;
    for (std::size_t i = 0; i < list.size(); i += 2) {
        const std::string idx = list.substr(i, 2);
        if (idx.size() != 2 || !common::is_numeric(idx)) return kErrorValue;
        const int k = (idx[0] - '0') * 10 + (idx[1] - '0');
        if (k < 0 || k >= kVariables) return kErrorValue;
        const float v = s.variable(k);
        if (max ? running < v : running > v) running = v;
    }
    return running;
}

// Data items served for the periods "A" to "K".
float all_periods_item(RunState& s, const DataItem& item) {
    if (item.period == 0) return 0;
    const SeriesView& v = s.series_of(item.period);
    const int p = kNewest - parse_bar_offset(s, item.ago);
    switch (item.code) {
    case 31: return v.at(p, col::open);
    case 32: return v.at(p, col::high);
    case 33: return v.at(p, col::low);
    case 34: return v.at(p, col::close);
    case 35: return static_cast<float>(double(v.at(p, col::close)) - v.at(p - 1, col::close));
    case 36: {
        const double prev = v.at(p - 1, col::close);
        if (!(prev > 0)) return -1;
        return static_cast<float>((v.at(p, col::close) - prev) / prev * 100);
    }
    default: return v.at(p, item.period >= 4 ? col::min_volume : col::volume);  // 37
    }
}

// Data items served for day, week and month: the column of each code.
float day_week_month_item(RunState& s, const DataItem& item) {
    if (item.period < 1 || item.period > 3) return 0;
    int column = 0;
    switch (item.code) {
    case 38: column = col::amount; break;
    case 46: column = col::f_diff; break;
    case 47: column = col::t_diff; break;
    case 48: column = col::s_diff; break;
    case 51: column = col::f_baln; break;
    case 52: column = col::t_baln; break;
    default: column = col::s_baln; break;  // 53
    }
    return s.series_of(item.period).at(kNewest - parse_bar_offset(s, item.ago), column);
}

float day_only_item(RunState& s, const DataItem& item) {
    const int p = kNewest - parse_bar_offset(s, item.ago);
    const SeriesView& d = s.day_bars;
    switch (item.code) {
    case 39: return d.at(p, col::in_qty);
    case 40: return d.at(p, col::out_qty);
    case 41: return d.at(p, col::ts_today_qty);
    case 42: return d.at(p, col::ch_today_qty);
    case 43: return d.at(p, col::ts_ch_baln);
    case 44: return d.at(p, col::brate);
    case 45: return d.at(p, col::turnover);
    case 49: return d.at(p, col::f_total);
    case 50: return d.at(p, col::f_rate);
    case 55: return d.at(p, col::stk_ud) == 4 ? 1.0f : 0.0f;
    case 56: return d.at(p, col::stk_ud) == 5 ? 1.0f : 0.0f;
    case 57: return d.at(p, col::stk_ud) == 1 ? 1.0f : 0.0f;
    default: return d.at(p, col::stk_ud) == 2 ? 1.0f : 0.0f;  // 58
    }
}

float inst_net_item(const RunState& s, const DataItem& item) {
    if (!item.days) return kErrorValue;
    int n = *item.days;
    return static_cast<float>(calc_inst_range_net(s, item.investor, n));
}

// A data item whose decoding depends on the variables (054 with its days in
// the V form) is valued from its token.
float inst_net_term(const RunState& s, const std::string& token) {
    const int kind = script::read_field(token, script::field::investor) == "外資" ? 1 : 2;
    auto n = v_form_param(s, script::read_field(token, script::field::investor_days), 1);
    if (!n) return kErrorValue;
    return static_cast<float>(calc_inst_range_net(s, kind, *n));
}

float data_item_term(RunState& s, int, const std::string& token) {
    const auto item = data_item(token);
    return item ? item_value(s, *item) : inst_net_term(s, token);
}

}  // namespace

std::optional<float> variable_of_code(const RunState& s, std::string_view field) {
    const int c = token_code(field);
    if (c < code::first_variable || c > code::last_variable) return std::nullopt;
    return s.variable(c - code::first_variable);
}

std::optional<float> variable_of_letter(const RunState& s, char letter) {
    if (letter < 'a' || letter > 'l') return std::nullopt;
    return s.variable(letter - 'a');
}

int period_number(char letter) { return letter >= 'A' && letter <= 'K' ? letter - 'A' + 1 : 0; }

int parse_bar_offset(const RunState& state, char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const auto v = variable_of_letter(state, c);
    if (!v) return 0;
    // A variable outside 0..100 names no bar: the term reads none and answers
    // its no-data value, as the strategy language does (strategy/eval/frame.cpp),
    // rather than reading the evaluated bar.
    const double r = common::round_even(*v);
    return r >= 0 && r <= 100 ? static_cast<int>(r) : kNoBar;
}

std::optional<int> v_form_param(const RunState& state, std::string_view field, int fallback) {
    if (common::is_numeric(field)) return common::to_int32(common::val(field));
    if (!field.empty() && field[0] == 'V') {
        const auto v = variable_of_letter(state, field.back());
        if (!v) return fallback;
        return common::to_int32(common::val(common::single_text(*v)));
    }
    return fallback;
}

std::optional<int> letter_form_param(const RunState& state, std::string_view field) {
    const std::string t = common::trim(field);
    if (common::is_numeric(t)) return common::to_int32(common::val(t));
    if (t.empty()) return std::nullopt;
    const auto v = variable_of_letter(state, t.back());
    if (!v) return std::nullopt;
    return common::to_int32(*v);
}

std::optional<DataItem> data_item(std::string_view token) {
    const script::Token tok(token);
    const int c = tok.code();
    if (c < 31 || c > 58) return std::nullopt;
    DataItem item;
    item.code = static_cast<std::int16_t>(c);
    if (c == 54) {
        const std::string days = script::read_field(token, script::field::investor_days);
        if (!days.empty() && days[0] == 'V') return std::nullopt;
        item.investor = script::read_field(token, script::field::investor) == "外資" ? 1 : 2;
        // Without a variable the field reads alike on every evaluation.
        static const RunState kNoVariables;
        item.days = v_form_param(kNoVariables, days, 1);
        return item;
    }
    item.ago = tok.char_of(script::field::bars_ago);
    const bool day_only = (c >= 39 && c <= 45) || c == 49 || c == 50 || c >= 55;
    item.period = static_cast<std::int8_t>(day_only ? 1 : period_number(tok.char_of(script::field::period)));
    return item;
}

float item_value(RunState& state, const DataItem& item) {
    const int c = item.code;
    if (c <= 37) return all_periods_item(state, item);
    if (c == 38 || (c >= 46 && c <= 48) || (c >= 51 && c <= 53)) return day_week_month_item(state, item);
    if (c == 54) return inst_net_item(state, item);
    return day_only_item(state, item);
}

namespace {

using TermFn = float (*)(RunState& s, int code, const std::string& token);

float variable_int(RunState& s, int, const std::string& token) {
    const auto v = variable_of_code(s, script::read_field(token, script::field::variable));
    return v ? std::floor(*v) : kErrorValue;
}
float variable_abs(RunState& s, int, const std::string& token) {
    const auto v = variable_of_code(s, script::read_field(token, script::field::variable));
    return v ? std::fabs(*v) : kErrorValue;
}

// The handler of every code the code table marks as a radar term, by code.
// 189 (Rnd in the strategy language) has no computation here: 0.
const auto kTerms = [] {
    std::array<TermFn, script::code::last_code + 1> t{};
    const auto add = [&t](int first, int last, TermFn fn) {
        for (int c = first; c <= last; ++c) t[static_cast<std::size_t>(c)] = fn;
    };
    add(25, 25, [](RunState&, int, const std::string& token) { return number_literal(token); });
    add(26, 26, [](RunState&, int, const std::string&) { return 1.0f; });
    add(27, 27, [](RunState&, int, const std::string&) { return 0.0f; });
    add(28, 28, variable_int);
    add(29, 29, [](RunState& s, int, const std::string& token) { return round_term(s, token); });
    add(31, 58, data_item_term);
    add(59, 95, eval_oscillator_term);
    add(96, 96, [](RunState& s, int, const std::string& token) { return max_min_term(s, token, true); });
    add(97, 97, [](RunState& s, int, const std::string& token) { return max_min_term(s, token, false); });
    add(98, 98, variable_abs);
    add(130, 131, eval_bar_term);
    add(150, 155, eval_bar_term);
    add(156, 156, eval_market_term);
    add(157, 158, eval_bar_term);
    add(159, 159, eval_market_term);
    add(160, 184, eval_bar_term);
    add(185, 187, eval_oscillator_term);
    add(188, 188, eval_bar_term);
    add(189, 189, [](RunState&, int, const std::string&) { return 0.0f; });
    add(190, 202, eval_array_term);
    add(203, 204, eval_market_term);
    add(205, 206, eval_bar_term);
    add(207, 210, eval_oscillator_term);
    add(252, 252, eval_oscillator_term);
    add(327, 327, eval_oscillator_term);
    return t;
}();

}  // namespace

namespace {

// Indicator terms whose routines read nothing of the daily series but its
// date, open, high, low, close and volume columns, through library.h
// PeriodBars: every loaded bar, whatever their lengths and offsets.
bool reads_period_bars_alone(int c) {
    switch (c) {
    case 63:  // day-trade, short and margin levels: other day columns
    case 64:
    case 66:
    case 67:
    case 68:
    case 91:  // money flow: in and out volumes
    case 92:
    case 186:
    case 187: return false;
    default: return (c >= 59 && c <= 95) || c == 185 || (c >= 207 && c <= 210) || c == 252 || c == 327;
    }
}

}  // namespace

std::optional<DayReach> day_reach(const std::string& token) {
    const script::Token tok(token);
    const int c = tok.code();
    if (!has_term(c)) return DayReach{};
    if ((c >= 25 && c <= 29) || (c >= 96 && c <= 98)) return DayReach{};
    const auto bit = [](int column) { return std::uint32_t{1} << column; };
    if (reads_period_bars_alone(c)) {
        if (tok.row().radar_period == script::RadarPeriod::own && tok.char_of(script::field::period) != 'A')
            return DayReach{0, 0, true};
        return DayReach{kMaxBars,
                        bit(0) | bit(col::open) | bit(col::high) | bit(col::low) | bit(col::close) | bit(col::volume),
                        true};
    }
    const bool item = (c >= 31 && c <= 53) || (c >= 55 && c <= 58);
    if (!item && c != 54) return std::nullopt;
    if (c == 54) {
        // The sum of the newest n days: n - 1 bars back.
        const std::string days = script::read_field(token, script::field::investor_days);
        if (!days.empty() && days[0] == 'V') return std::nullopt;
        const int n = common::is_numeric(days) ? common::to_int32(common::val(days)).value_or(kMaxBars) : 1;
        return DayReach{std::clamp(n - 1, 0, kMaxBars),
                        bit(script::read_field(token, script::field::investor) == "外資" ? col::f_diff : col::t_diff)};
    }
    const script::RadarPeriod kind = tok.row().radar_period;
    if (kind == script::RadarPeriod::own && tok.char_of(script::field::period) != 'A') return DayReach{};
    // A variable offset reads at most 100 bars back (terms.h parse_bar_offset).
    const char ago = tok.char_of(script::field::bars_ago);
    int bars = ago >= '0' && ago <= '9' ? ago - '0' : ago >= 'a' && ago <= 'l' ? 100 : 0;
    std::uint32_t columns = 0;
    switch (c) {
    case 31: columns = bit(col::open); break;
    case 32: columns = bit(col::high); break;
    case 33: columns = bit(col::low); break;
    case 34: columns = bit(col::close); break;
    case 35:
    case 36:
        columns = bit(col::close);
        ++bars;  // and the bar before
        break;
    case 37: columns = bit(col::volume); break;
    case 38: columns = bit(col::amount); break;
    case 39: columns = bit(col::in_qty); break;
    case 40: columns = bit(col::out_qty); break;
    case 41: columns = bit(col::ts_today_qty); break;
    case 42: columns = bit(col::ch_today_qty); break;
    case 43: columns = bit(col::ts_ch_baln); break;
    case 44: columns = bit(col::brate); break;
    case 45: columns = bit(col::turnover); break;
    case 46: columns = bit(col::f_diff); break;
    case 47: columns = bit(col::t_diff); break;
    case 48: columns = bit(col::s_diff); break;
    case 49: columns = bit(col::f_total); break;
    case 50: columns = bit(col::f_rate); break;
    case 51: columns = bit(col::f_baln); break;
    case 52: columns = bit(col::t_baln); break;
    case 53: columns = bit(col::s_baln); break;
    default: columns = bit(col::stk_ud); break;  // 55-58
    }
    return DayReach{bars, columns};
}

bool has_term(int code) { return code >= 0 && code <= script::code::last_code && kTerms[code] != nullptr; }

float eval_term(RunState& state, const std::string& token) {
    const int c = token_code(token);
    return has_term(c) ? kTerms[static_cast<std::size_t>(c)](state, c, token) : 0.0f;
}

}  // namespace radar
