// Candle parts (235-237, 180, 181), the day-trade ratio (179), the number
// of trades (205), the average's direction, slope and step (207, 208, 251)
// and the N-th previous wave (280), registered by add_candles
// (value_table.h).

#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/average_crosses.h"
#include "strategy/eval/candles.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

constexpr float kNoPreviousClose = -1;

float at(std::span<const float> column, int pos) {
    if (pos < 0 || pos > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return column[static_cast<std::size_t>(pos)];
}

float upper_shadow(float o, float h, float c) { return c > o ? h - c : h - o; }
float lower_shadow(float o, float l, float c) { return c > o ? o - l : c - l; }

enum class Part { lower, upper, body, upper_pct, lower_pct };

template <Part part>
float candle_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    if (f.no_data) return kNoPreviousClose;
    const PeriodSeries s = cx.bars.series(f.p);
    const int t = kNewest - f.k;
    const float prev = at(s.close, t - 1);
    if (!(prev > 0)) return kNoPreviousClose;
    const float o = at(s.open, t), h = at(s.high, t), l = at(s.low, t), c = at(s.close, t);
    switch (part) {
    case Part::lower: return lower_shadow(o, l, c);
    case Part::upper: return upper_shadow(o, h, c);
    case Part::body: return c - o;
    case Part::upper_pct: return static_cast<float>(static_cast<double>(upper_shadow(o, h, c)) / prev * 100);
    default: return static_cast<float>(static_cast<double>(lower_shadow(o, l, c)) / prev * 100);
    }
}

// The offset of 179 and 205: "#" names no bar of these values.
int plain_offset(const EvalState& st, std::string_view token, bool& no_data) {
    if (script::read_field(token, script::field::bars_ago) == "#")
        throw EvalError(EvalError::subscript, "K線位置超出範圍");
    const Frame f = open_data_item_frame(st, token);
    no_data = f.no_data;
    return f.k;
}

// 當沖比: day-trade volume over volume in percent, cut to two decimals.
float daytrade_ratio_value(EvalContext& cx, std::string_view token) {
    bool no_data = false;
    const int k = plain_offset(cx.st, token, no_data);
    if (no_data) return 0;
    const float v = at(cx.bars.chip_column(0, chip::volume), kNewest - k);
    const float w = at(cx.bars.chip_column(0, chip::day_trade), kNewest - k);
    if (!(v > 0)) return 0;
    return static_cast<float>(std::floor(static_cast<double>(w) / v * 10000) / 100);
}

// 成交筆數: the day table carries no number of trades, so there is none to give.
float trades_value(EvalContext& cx, std::string_view token) {
    bool no_data = false;
    plain_offset(cx.st, token, no_data);
    return 0;
}

// The length field of 207, 208 and 251: a number, "#" (the next list entry),
// "V" and a letter (the field's last character), anything else 10.
int average_length(const Frame& f, const EvalState& st, std::string_view token) {
    const std::string field = common::trim(script::read_field(token, script::field::length));
    if (common::is_numeric(field)) return to_integer(common::val(field));
    if (field.starts_with("#")) return to_integer(f.next < f.brackets.size() ? f.brackets[f.next] : 0.0f);
    if (field.starts_with("V")) return to_integer(scalar_by_letter(st, field.back()));
    return 10;
}

template <auto simple, auto exponential>
float average_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) return 0;
    const int n = average_length(f, cx.st, token);
    const bool exp = script::read_field(token, script::field::ema_flag) == "1";
    return static_cast<float>(exp ? exponential(cx.bars, f.p, f.k, n) : simple(cx.bars, f.p, f.k, n));
}

// A number parameter of 280: "name#" or "V" and a letter, rounded, or a number.
int wave_number(const EvalState& st, std::string_view p) {
    if (!p.empty() && p.back() == '#') return to_integer(st.custom.find_custom_slot(p));
    if (!p.empty() && p[0] == 'V') return to_integer(scalar_by_letter(st, p.size() > 1 ? p[1] : '\0'));
    if (!common::is_numeric(p)) throw EvalError(EvalError::type_mismatch, "參數不是數字: " + std::string(p));
    return to_integer(common::val(p));
}

// 前?波高低點: "高點" or "低點" / N / d / the figure's digit and caption / the period name.
float wave_value(EvalContext& cx, std::string_view token) {
    const auto p = slash_fields(script::read_field(token, script::field::text_params), 5);
    const bool high = p[0] == "高點";
    const int n = wave_number(cx.st, p[1]), d = wave_number(cx.st, p[2]);
    const std::string sel = common::left_chars(p[3], 1);
    if (sel.empty() || sel[0] < '0' || sel[0] > '9') throw EvalError(EvalError::type_mismatch, "選項不是數字: " + p[3]);
    const std::string letter = get_period_letter(p[4]);
    if (letter.empty()) throw EvalError(EvalError::subscript, "週期名稱無效: " + p[4]);
    return find_prev_wave(cx.bars, letter[0] - 64, high, n, d, sel[0] - '0');
}

}  // namespace

float find_prev_wave(const BarStore& bars, int p, bool high, int n, int d, int selector) {
    if (p < 4 || p > 14) throw EvalError(EvalError::subscript, "週期超出範圍");
    // A negative distance would walk towards the newest bar without end.
    if (n < 0 || d < 0) throw EvalError(EvalError::subscript, "波段數或距離小於 0");
    const int slot = p - 4;
    const int c = bars.bar_count(slot);
    const auto col = [&](int column) { return bars.column(slot, column); };
    const std::span<const float> highs = col(col::high), lows = col(col::low);
    int i = kNewest - d;
    int found = 0;
    while (i >= kNewest - c) {
        bool wave = true;
        for (int j = i - d; j <= i + d && wave; ++j) {
            if (j == i) continue;
            wave = high ? !(at(highs, j) > at(highs, i)) : !(at(lows, j) < at(lows, i));
        }
        if (wave && ++found == n) break;
        i -= wave ? d + 1 : 1;
    }
    const auto v = [&](int column) { return at(col(column), i); };
    switch (selector) {
    case 1: return v(col::high);
    case 2: return v(col::low);
    case 3: return static_cast<float>(kNewest - i);
    case 4: return v(col::volume);
    case 5: return upper_shadow(v(col::open), v(col::high), v(col::close));
    case 6: return lower_shadow(v(col::open), v(col::low), v(col::close));
    case 7: return v(col::close) - at(col(col::close), i - 1);
    case 8: return v(col::close);
    case 9: return v(col::open);
    default: return 0;
    }
}

void add_candles(ValueTable& t) {
    t.add(235, candle_value<Part::lower>);
    t.add(236, candle_value<Part::upper>);
    t.add(237, candle_value<Part::body>);
    t.add(180, candle_value<Part::upper_pct>);
    t.add(181, candle_value<Part::lower_pct>);
    t.add(179, daytrade_ratio_value);
    t.add(205, trades_value);
    t.add(207, average_value<sma_trend, ema_trend>);
    t.add(208, average_value<sma_slope, ema_slope>);
    t.add(251, average_value<sma_step, ema_step>);
    t.add(280, wave_value);
}

}  // namespace strategy::eval
