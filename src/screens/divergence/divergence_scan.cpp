#include "screens/divergence/divergence_scan.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "indicators/single.h"

namespace screens::divergence {

namespace {

float indicator_at(const DivergenceWork& w, int slot) { return w.work_bars[std::size_t(slot)][col_ind]; }
float high_at(const DivergenceWork& w, int slot) { return w.work_bars[std::size_t(slot)][col_high]; }
float low_at(const DivergenceWork& w, int slot) { return w.work_bars[std::size_t(slot)][col_low]; }

// The oldest slot a search of `bars` bars back from slot 98 may reach.
int search_floor(const DivergenceWork& w, int bars) { return std::max({kWorkSlots - 1 - bars, w.first_computed, 1}); }

}  // namespace

std::string_view indicator_text(Indicator i) {
    return i == Indicator::kd ? "kd" : i == Indicator::macd ? "macd" : "rsi";
}

int ScanSettings::divergence_period() const {
    return indicator == Indicator::kd ? kd_n : indicator == Indicator::macd ? macd_n : rsi_n;
}

float ScanSettings::tolerance() const {
    return indicator == Indicator::kd ? 40.0f : indicator == Indicator::macd ? 0.2f : 35.0f;
}

int ScanSettings::bar_count() const {
    return static_cast<int>(common::round_even(5.0 * divergence_period() * time_percent / 100.0));
}

void calc_indicator(DivergenceWork& w, const ScanSettings& s) {
    switch (s.indicator) {
    case Indicator::kd: calc_kd(w, s.kd_n); break;
    case Indicator::macd: calc_macd(w, s.fast_n, s.slow_n); break;
    case Indicator::rsi: calc_rsi(w, s.rsi_n); break;
    }
}

void load_and_calc(DivergenceWork& w, const ScanSettings& s, int bar_count) {
    set_window(w, bar_count);
    load_stk_bars(w, s.period, bar_count);
    calc_indicator(w, s);
}

std::optional<int> rising_divergence(const DivergenceWork& w, int t, float tolerance) {
    if (w.first_computed > kWorkSlots) return std::nullopt;
    const float newest = indicator_at(w, kWorkSlots);
    const float limit = ind::single(double(newest) - tolerance);
    float peak = high_at(w, 99);
    int at = 99;
    for (int i = 98; i >= search_floor(w, 2 * t); --i) {
        if (indicator_at(w, i) < limit) break;
        if (high_at(w, i) > peak) {
            peak = high_at(w, i);
            at = i;
        }
    }
    if (high_at(w, kWorkSlots) > peak && at < 99 && newest < indicator_at(w, at)) return at;
    return std::nullopt;
}

std::optional<int> falling_divergence(const DivergenceWork& w, int t, float tolerance) {
    if (w.first_computed > kWorkSlots) return std::nullopt;
    const float newest = indicator_at(w, kWorkSlots);
    const float limit = ind::single(double(newest) + tolerance);
    float trough = low_at(w, 99);
    int at = 99;
    for (int j = 98; j >= search_floor(w, 2 * t - 1); --j) {
        if (indicator_at(w, j) > limit) break;
        if (low_at(w, j) < trough) {
            trough = low_at(w, j);
            at = j;
        }
    }
    if (low_at(w, kWorkSlots) < trough && at < 99 && newest > indicator_at(w, at)) return at;
    return std::nullopt;
}

StockDivergences find_divergences(const DivergenceWork& w, const ScanSettings& s) {
    if (w.short_flag != 0) return {};
    const int t = s.divergence_period();
    return {rising_divergence(w, t, s.tolerance()), falling_divergence(w, t, s.tolerance())};
}

std::vector<Candidate> read_candidates(const CandidateFilter& f) {
    std::string sql =
        "select a.stk_no, s.stk_name from alldata a left join stkname s on s.stk_no = a.stk_no "
        "where a.stk_no > ? and a.stk_no < ? and a.stk_date = ?";
    db::Params params{f.code_from, f.code_to, f.date_key};
    if (f.min_close) {
        sql += " and a.stk_c > ?";
        params.push_back(*f.min_close);
    }
    if (f.min_qty) {
        sql += " and a.stk_qty >= ?";
        params.push_back(*f.min_qty);
    }
    sql += " order by a.stk_no";
    auto comb = db::open_db(db::Database::comb);
    db::Rows r = comb.query(sql, params);
    std::vector<Candidate> out;
    while (r.next()) out.push_back({common::trim(r.text(0)), common::trim(r.text(1))});
    return out;
}

std::string hit_text(const Candidate& c, bool rising) {
    return c.code + " " + c.name + (rising ? "  上漲背離" : "  下跌背離");
}

}  // namespace screens::divergence
