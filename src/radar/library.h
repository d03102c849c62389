#pragma once
// The radar's indicator library: the routines the indicator, range, swing
// and array terms call for the evaluated stock. Each reads the series of one
// period (1 day, 2 week, 3 month, 4..11 the minute periods) and leaves its
// result in its return value, in the work rows `series_rows` (row p belongs
// to the bar at place p) or in the result variables of RunState.
//
// A series routine first clears every work row, then writes its values from
// its warm-up start to row 250. With too few bars it writes its no-data mark
// into every row (KD -1/-1, MACD and MTM 100/-100, RSI, weighted RSI and PSY
// -1, BIAS 100, DMI and CCI 999, Williams %R and SAR -1), so a term never
// reads a row another routine or another stock left. Windows never reach
// before the oldest loaded bar: a warm-up start that would is moved up to it.
//
// P below is the place 250 - ago of the bar a term asks about.

#include <array>
#include <optional>
#include <string>

#include "indicators/bars.h"
#include "radar/run_state.h"

namespace radar {

// A period's series copied into place-indexed columns (places 0..250, 0 where
// no bar is loaded), the layout every routine works on. Within an evaluation
// of a run (RunState::evaluation) the columns are copied once per period, by
// the first term that reads them, and shared by the later ones.
class PeriodBars {
public:
    PeriodBars(const RunState& s, int period);
    PeriodBars(const PeriodBars&) = delete;
    PeriodBars& operator=(const PeriodBars&) = delete;

    int period() const { return period_; }
    int count() const { return count_; }
    int first_place() const { return kPlaces - count_; }
    bool minute() const { return period_ >= 4; }
    bool holds(int place) const { return place >= first_place() && place <= kNewest; }

    float date(int p) const { return at(0, p); }
    float open(int p) const { return at(1, p); }
    float high(int p) const { return at(2, p); }
    float low(int p) const { return at(3, p); }
    float close(int p) const { return at(4, p); }
    float volume(int p) const { return at(5, p); }
    // The date of the bar at p as a result-variable text ("0" for minute bars).
    std::string date_text(int p) const;
    // Price columns for the kernels of src/indicators: index = place.
    ind::BarColumns columns() const;

private:
    float at(int c, int p) const { return p >= 0 && p <= kNewest ? (*cols_)[c][p] : 0.0f; }
    int period_ = 0, count_ = 0;
    const PeriodColumns::Places* cols_ = nullptr;  // the evaluation's, or own_
    PeriodColumns::Places own_;                    // filled only outside an evaluation
};

// The highest and lowest value of a level window, with the dates of their
// bars in level_max_date and level_min_date (an equal value keeps the older
// date).
struct LevelScan {
    RunState& s;
    float hi, lo;
    void high(float x, const PeriodBars& b, int p) {
        if (x > hi) {
            hi = x;
            s.level_max_date = b.date_text(p);
        }
    }
    void low(float x, const PeriodBars& b, int p) {
        if (x < lo) {
            lo = x;
            s.level_min_date = b.date_text(p);
        }
    }
    void both(float x, const PeriodBars& b, int p) {
        high(x, b, p);
        low(x, b, p);
    }
};

// ---- Averages ----------------------------------------------------------
// Institutional net buying over the newest n daily bars, whatever the term's
// offset and period: column 7 (which 1, foreign investors) or 8 (any other,
// investment trusts), the running sum rounded to a whole number after each
// addition. n is cut to the loaded days in the caller's variable; n of 0 or
// less gives 0.
long long calc_inst_range_net(const RunState& s, int which, int& n);
// A sum or mean of market values as a whole number: 0 (missing data) when it
// is no finite number or too large to be one exactly (2^53 and beyond).
long long whole_market_value(double v);
// 0 when fewer than n + ago bars are loaded or n < 1.
long long calc_avg_volume(const RunState& s, int period, int ago, int n);
float calc_avg_price(const RunState& s, int period, int ago, int n);
// Seeded 20 bars back: 0 when fewer than n + ago + 20 bars are loaded.
float calc_ema_price(const RunState& s, int period, int ago, int n);
// 1, 0, -1 as the mean of the n closes ending at P is above, equal to or below
// the one ending at P - 1; 0 with fewer than n + ago + 1 bars.
int calc_ma_trend(const RunState& s, int period, int ago, int n);
// (mean at P - mean at P - 1) / mean at P - 1 * 10,000; 0 with too few bars
// or an earlier mean of 0.
float calc_ma_slope(const RunState& s, int period, int ago, int n);
// Whether the n-bar average crossed the m-bar one between P - 1 and P (death
// cross tested first); sets cross_dir. With too few bars for either average
// at P - 1: no cross.
bool test_ma_cross(RunState& s, int period, int ago, int n, int m);
// The same with the exponential averages (calc_ema_price).
bool test_ema_cross(RunState& s, int period, int ago, int n, int m);

// ---- Series in the work rows ------------------------------------------
void calc_kd(RunState& s, int period, int reach, int n);  // K, D, J
// MACD over the last 3 signal + reach + slow + 6 bars: the fast line from the
// averages' seed bar on, the slow line seeded with the mean of the fast line's
// first `signal` values; rows before either line begins hold its mark.
void calc_macd(RunState& s, int period, int reach, int signal, int fast, int slow);
void calc_mtm(RunState& s, int period, int reach, int k, int m);
void calc_rsi(RunState& s, int period, int reach, int n);
void calc_wrsi(RunState& s, int period, int reach, int n);
void calc_bias_series(RunState& s, int period, int reach, int n);
void calc_psy(RunState& s, int period, int reach, int n);
void calc_dmi(RunState& s, int period, int reach, int n);  // +DI, -DI, ADX
void calc_cci(RunState& s, int period, int reach, int n);
void calc_wr(RunState& s, int period, int reach, int n);
// first: the stop of a long run, second: the stop of a short run.
void calc_sar(RunState& s, int period, int n, float step, float max);

// Cross of the first line through the second between rows t - 1 and t of the
// series just computed; sets cross_dir. KD needs K > 0 at t, MACD and MTM a
// first line other than 100 at t; MACD also both lines on both bars.
bool test_kd_cross(RunState& s, int period, int ago, int n);
bool test_macd_cross(RunState& s, int period, int ago, int signal, int fast, int slow);
bool test_mtm_cross(RunState& s, int period, int ago, int k, int m);

// Levels (位階) of an indicator line: the value at P within the range of the
// line(s) over the n rows ending at P, in percent; -1 at the no-data mark or
// without a range. They set level_max_date and level_min_date.
float calc_fast_line_level(RunState& s, int period, int ago, int signal, int fast, int slow, int n);
float calc_mtm_level(RunState& s, int period, int ago, int k, int m, int n);
float calc_bias_level(RunState& s, int period, int ago, int len, int n);
float calc_plus_di_level(RunState& s, int period, int ago, int len, int n);
float calc_minus_di_level(RunState& s, int period, int ago, int len, int n);
float calc_cci_level(RunState& s, int period, int ago, int len, int n);

// ---- In/out flow (daily) ----------------------------------------------
// The running flow total in the first value (shifted so that its lowest is
// 0) and the day's flow in the second, for the loaded places from 2 on.
void calc_flow_line(RunState& s);
float calc_flow_level(RunState& s, int ago);
float calc_flow_change(RunState& s, int ago);
// The flow of the day at place p; nothing without a loaded bar, previous
// close or volume split.
std::optional<float> day_flow(const RunState& s, int p);
// The flow of the day at P; 0 without a loaded bar, previous close or volume split.
float calc_flow_amount(const RunState& s, int ago);
// The largest (direction 1) or smallest (-1) day flow of the window, with the
// second extreme and dates; -99,999 / 99,999 when no day qualifies.
float find_range_max_flow(RunState& s, int ago, int n, int direction);

// ---- Levels of bar data and range extremes ------------------------------
float calc_price_level(RunState& s, int period, int ago, int n);
float calc_volume_level(RunState& s, int period, int ago, int n);
float calc_daytrade_level(RunState& s, int ago, int n);
float calc_margin_level(RunState& s, int ago, int n);
float calc_short_sale_level(RunState& s, int ago, int n);
float calc_foreign_hold_level(RunState& s, int ago, int n);
float calc_short_change(const RunState& s, int ago, int n);
float find_range_low(RunState& s, int period, int ago, int n);
float find_range_high(RunState& s, int period, int ago, int n);
float calc_range_amplitude(const RunState& s, int period, int ago, int n);
float calc_boll_upper(const RunState& s, int period, int ago, int n);
float calc_boll_lower(const RunState& s, int period, int ago, int n);
float calc_boll_width(const RunState& s, int period, int ago, int n);
// The upper (first) and lower (second) band of every place 1..250 into
// series_rows, each over the n bars ending `ago` bars before it; -1 where
// that window reaches before the loaded bars.
void calc_boll_series(RunState& s, int period, int ago, int n);
float calc_mfi(const RunState& s, int period, int ago, int kind, int n);
int calc_gap_type(const RunState& s, int period, int ago);

// ---- Swings, divergences and patterns ------------------------------------
float find_prev_wave_high(RunState& s, int period, int ago);
float find_prev_wave_low(RunState& s, int period, int ago);
int calc_bar_distance(const RunState& s, int period, char first, char second);
int find_vol_price_div_hi(const RunState& s, int ago);
int find_vol_price_div_lo(const RunState& s, int ago);
int find_divergence_hi(RunState& s, int period, int ago, int fast, int slow);
int find_divergence_lo(RunState& s, int period, int ago, int fast, int slow);
int test_price_making_alert(const RunState& s, int ago);
int find_avg_price_div_hi(const RunState& s, int period, int ago, int n);
int find_avg_price_div_lo(const RunState& s, int period, int ago, int n);
int calc_sky_ground_signal(const RunState& s, int period, int ago);

}  // namespace radar
