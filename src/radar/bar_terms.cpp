#include <cmath>

#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/single.h"
#include "radar/library.h"
#include "radar/term_groups.h"
#include "radar/terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

namespace F = script::field;
using ind::single;
using script::read_field;

float date_value(const std::string& text) { return static_cast<float>(common::val(text)); }

// Candle body and shadows in percent of the previous close; -1 without one.
float candle_term(const RunState& s, int code, const TermFrame& f) {
    if (f.period == 0) return 0;
    const PeriodBars b(s, f.period);
    const int p = f.place;
    const double prev = b.close(p - 1);
    if (!(prev > 0)) return -1;
    const double o = b.open(p), c = b.close(p);
    switch (code) {
    case 155: return single((c - o) / prev * 100);
    case 180: return single((b.high(p) - std::max(o, c)) / prev * 100);
    default: return single((std::min(o, c) - b.low(p)) / prev * 100);  // 181
    }
}

// Range, Bollinger and extreme-of-range terms.
float range_term(RunState& s, int code, const std::string& token, const TermFrame& f) {
    const auto n = v_form_param(s, read_field(token, F::length), 1);
    if (!n) return kErrorValue;
    switch (code) {
    case 158: calc_daytrade_level(s, f.ago, *n); return s.range_max_daytrade;
    case 182: return find_range_max_flow(s, f.ago, *n, 1);
    case 183: return find_range_max_flow(s, f.ago, *n, -1);
    default: break;
    }
    if (f.period == 0) return 0;
    switch (code) {
    case 150: return find_range_low(s, f.period, f.ago, *n);
    case 151: return find_range_high(s, f.period, f.ago, *n);
    case 152: return calc_boll_upper(s, f.period, f.ago, *n);
    case 153: return calc_boll_lower(s, f.period, f.ago, *n);
    case 154: return calc_boll_width(s, f.period, f.ago, *n);
    case 157: calc_volume_level(s, f.period, f.ago, *n); return s.range_max_volume;
    case 188: calc_volume_level(s, f.period, f.ago, *n); return s.range_min_volume;
    default: return calc_range_amplitude(s, f.period, f.ago, *n);  // 169
    }
}

float swing_term(RunState& s, int code, const std::string& token, const TermFrame& f) {
    switch (code) {
    case 170: return static_cast<float>(find_vol_price_div_hi(s, f.ago));
    case 171: return static_cast<float>(find_vol_price_div_lo(s, f.ago));
    case 174: return static_cast<float>(test_price_making_alert(s, f.ago));
    default: break;
    }
    if (f.period == 0) return 0;
    switch (code) {
    case 160: return find_prev_wave_high(s, f.period, f.ago);
    case 161: return find_prev_wave_low(s, f.period, f.ago);
    case 172:
    case 173: {
        // The signal length (the first parameter) does not enter the value.
        const auto fast = letter_form_param(s, read_field(token, F::second_length));
        const auto slow = letter_form_param(s, read_field(token, F::third_length));
        if (!letter_form_param(s, read_field(token, F::length)) || !fast || !slow) return kErrorValue;
        return static_cast<float>(code == 172 ? find_divergence_hi(s, f.period, f.ago, *fast, *slow)
                                              : find_divergence_lo(s, f.period, f.ago, *fast, *slow));
    }
    case 175:
    case 176: {
        const auto n = letter_form_param(s, read_field(token, F::length));
        if (!n) return kErrorValue;
        return static_cast<float>(code == 175 ? find_avg_price_div_hi(s, f.period, f.ago, *n)
                                              : find_avg_price_div_lo(s, f.period, f.ago, *n));
    }
    default: return static_cast<float>(calc_sky_ground_signal(s, f.period, f.ago));  // 184
    }
}

}  // namespace

float eval_bar_term(RunState& s, int code, const std::string& token) {
    const TermFrame f = term_frame(s, token);
    switch (code) {
    case 130: {
        const auto v = variable_of_code(s, read_field(token, F::variable));
        // A negative variable has no square root: the term has no value.
        if (!v || *v < 0) return kErrorValue;
        return single(std::sqrt(double(*v)));
    }
    case 131: {
        const auto v = variable_of_code(s, read_field(token, F::variable));
        if (!v) return kErrorValue;
        return *v > 0 ? 1.0f : *v < 0 ? -1.0f : 0.0f;
    }
    case 155:
    case 180:
    case 181: return candle_term(s, code, f);
    case 179: {
        const SeriesView& d = s.day_bars;
        const double v = d.at(f.place, 5);
        if (!(v > 0)) return 0;
        return single(std::floor(d.at(f.place, 17) / v * 10000) / 100);
    }
    case 178: return f.period == 0 ? 0.0f : static_cast<float>(calc_gap_type(s, f.period, f.ago));
    case 205:
        if (f.period == 1) return s.day_bars.at(f.place, 24);
        if (f.period == 2 || f.period == 3) return s.series_of(f.period).at(f.place, 19);
        return 0;
    case 206: return s.day_bars.at(f.place, 25);
    case 164: {
        const script::Token tok(token);
        const int period = period_number(tok.char_of(F::period));
        if (period == 0 || token.size() < 7) return 0;
        return static_cast<float>(
            calc_bar_distance(s, period, tok.char_of(F::first_bar_variable), tok.char_of(F::second_bar_variable)));
    }
    case 162: return date_value(s.scan_date_shown);
    case 163: return date_value(s.range_hit_date);
    case 165: return s.range_second;
    case 166: return date_value(s.range_second_date);
    case 167: return date_value(s.level_max_date);
    case 168: return date_value(s.level_min_date);
    case 177: return static_cast<float>(s.cross_dir);
    case 160:
    case 161:
    case 170:
    case 171:
    case 172:
    case 173:
    case 174:
    case 175:
    case 176:
    case 184: return swing_term(s, code, token, f);
    default: return script::is_range_term(code) ? range_term(s, code, token, f) : 0.0f;
    }
}

}  // namespace radar
