#pragma once
// The indicator divergence scan without its window: the settings a scan
// fixes at its start, the working window they give, the candidate stocks of
// a date and the two divergence tests over one stock's working window.
//
// A rising divergence: the newest bar's high (slot 100) beats the highest
// high of the earlier bars searched while its indicator is lower than at
// that earlier peak. A falling divergence: the newest low undercuts the
// lowest low searched while its indicator is higher than at that trough.
// The search walks back from slot 98 for 2t bars (rising) or 2t - 1 bars
// (falling), t the divergence period, and stops early at a bar whose
// indicator has moved away from the newest one by more than the tolerance.
// It never reaches below slot 1 nor below the first slot whose indicator
// this stock's calculation wrote.

#include <optional>
#include <string>
#include <vector>

#include "screens/divergence/divergence_bars.h"

namespace screens::divergence {

enum class Indicator { kd, macd, rsi };
// "kd", "macd", "rsi".
std::string_view indicator_text(Indicator i);

struct ScanSettings {
    Period period = Period::day;
    Indicator indicator = Indicator::kd;
    int kd_n = 9, macd_n = 6, fast_n = 6, slow_n = 9, rsi_n = 10;
    double time_percent = 100;  // the time parameter, 50..150

    // The divergence period t: kd_n, macd_n or rsi_n by the indicator.
    int divergence_period() const;
    // How far the indicator may move away before the search stops: 40 (KD),
    // 0.2 (MACD), 35 (RSI).
    float tolerance() const;
    // 5 * t * time_percent / 100, halves to even (9 at 50 % gives 22).
    int bar_count() const;
};

// Loads the stock of w.scan_code up to w.scan_date with the settings' window
// and computes their indicator. Throws db::Error.
void load_and_calc(DivergenceWork& w, const ScanSettings& s, int bar_count);
// The settings' indicator over the loaded window.
void calc_indicator(DivergenceWork& w, const ScanSettings& s);

// The earlier peak's slot of a rising divergence, or nothing.
std::optional<int> rising_divergence(const DivergenceWork& w, int t, float tolerance);
// The earlier trough's slot of a falling divergence, or nothing.
std::optional<int> falling_divergence(const DivergenceWork& w, int t, float tolerance);

// What the scan finds in one loaded stock: nothing when it is short.
struct StockDivergences {
    std::optional<int> peak, trough;
};
StockDivergences find_divergences(const DivergenceWork& w, const ScanSettings& s);

// The candidates of a scan: alldata rows of the date whose code lies
// strictly between the two texts, with a close strictly above min_close and
// a volume of at least min_qty when those are set, by code, each with its
// stkname name (empty when it has none). Throws db::Error.
struct CandidateFilter {
    std::string date_key;
    std::string code_from, code_to;
    std::optional<double> min_close, min_qty;
};
struct Candidate {
    std::string code, name;
};
std::vector<Candidate> read_candidates(const CandidateFilter& f);

// One result row: "code name  上漲背離" or "code name  下跌背離" (no name:
// "code   上漲背離").
std::string hit_text(const Candidate& c, bool rising);

}  // namespace screens::divergence
