#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/sma.h"
#include "radar/array_terms.h"
#include "radar/library.h"
#include "script/code_table.h"

namespace radar {

namespace {

std::optional<int> digits(const std::string& text) {
    const std::string t = common::trim(text);
    if (t.empty() || !common::is_numeric(t)) return std::nullopt;
    const double v = common::val(t);
    if (std::fabs(v) > 1e9) return std::nullopt;
    return static_cast<int>(v);
}

// A target field: blank means none (0).
std::optional<int> target(const std::string& token, const script::FieldSpec& spec) {
    const std::string f = common::trim(script::read_field(token, spec));
    if (f.empty()) return 0;
    const auto a = digits(f);
    if (!a || *a > kArrays) return std::nullopt;
    return *a;
}

// The source column of a plain series kind (00-19, 34) for a period, as the
// columns summed; empty when the period does not serve the kind.
std::vector<int> plain_columns(int kind, int period) {
    if (period >= 4) {
        static const std::array<int, 5> minute{1, 2, 3, 4, 0};
        if (kind <= 4) return {minute[static_cast<std::size_t>(kind)]};
        return {};
    }
    const bool daily = period == 1;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return {kind + 1};
    case 5: return {13};
    case 6: return {14};
    case 7: return daily ? std::vector<int>{15} : std::vector<int>{};
    case 8: return daily ? std::vector<int>{16} : std::vector<int>{};
    case 9: return {17};
    case 10:
    case 11:
    case 12: return {kind - 3};
    case 13: return {7, 8, 9};
    case 14: return daily ? std::vector<int>{20} : std::vector<int>{};
    case 15: return daily ? std::vector<int>{21} : std::vector<int>{};
    case 16:
    case 17:
    case 18: return {kind - 6};
    case 19: return {10, 11, 12};
    case 34: return {daily ? 23 : 18};
    default: return {};
    }
}

void copy_rows(RunState& s, const std::array<int, 3>& out, std::array<float SeriesRow::*, 3> lines) {
    for (int k = 0; k < 3; ++k) {
        if (out[static_cast<std::size_t>(k)] < 1) continue;
        for (int p = 1; p <= kNewest; ++p)
            s.array_cell(p, out[static_cast<std::size_t>(k)]) =
                s.series_rows[static_cast<std::size_t>(p)].*lines[static_cast<std::size_t>(k)];
    }
}

}  // namespace

void load_data_array(RunState& s, int period, const std::string& token) {
    if (period < 1 || period > 11) return;
    const std::string source = common::trim(script::read_field(token, script::field::load_source));
    const auto kind = digits(common::left_chars(source, 2));
    const auto t1 = target(token, script::field::first_output), t2 = target(token, script::field::second_output),
               t3 = target(token, script::field::third_output);
    if (!kind || !t1 || !t2 || !t3) return;
    const auto param = [&](int from) { return digits(common::mid_chars(source, static_cast<std::size_t>(from), 3)); };
    const SeriesView& bars = s.series_of(period);

    if (*kind <= 19 || *kind == 34) {
        const std::vector<int> cols = plain_columns(*kind, period);
        if (*t1 < 1 || cols.empty()) return;
        for (int p = 1; p <= kNewest; ++p) {
            float v = 0;
            for (int c : cols) v += bars.at(p, c);
            s.array_cell(p, *t1) = v;
        }
        return;
    }
    if (*kind == 20 || *kind == 21) {
        const auto n = param(3);
        if (*t1 < 1 || !n || *n < 1 || *n > kNewest) return;
        const bool volume = *kind == 20;
        const int col = volume ? (period >= 4 ? 0 : 5) : 4;
        std::array<float, kPlaces> values{};
        for (int p = 1; p <= kNewest; ++p) values[static_cast<std::size_t>(p)] = bars.at(p, col);
        const std::vector<float> means = volume ? ind::sliding_whole_sum_means(values, *n, kNewest)
                                                : ind::sma(values, *n, kNewest, ind::SmaParams{*n, 1, -1});
        for (std::size_t i = 0; i < means.size(); ++i) s.array_cell(*n + static_cast<int>(i), *t1) = means[i];
        return;
    }
    if (*kind > 33) return;

    const std::array<int, 3> out{*t1, *t2, *t3};
    const int lines = *kind == 29 ? 3 : (*kind == 22 || *kind == 23 || *kind == 24 || *kind == 33) ? 2 : 1;
    bool any = false;
    for (int k = 0; k < lines; ++k) any = any || out[static_cast<std::size_t>(k)] >= 1;
    if (!any) return;
    const std::array<int, 3> used{lines >= 1 ? out[0] : 0, lines >= 2 ? out[1] : 0, lines >= 3 ? out[2] : 0};

    std::vector<int> periods;
    const int count = *kind == 23 ? 3 : *kind == 24 ? 2 : *kind == 31 ? 0 : 1;
    for (int k = 0; k < count; ++k) {
        const auto v = param(3 + 3 * k);
        if (!v || *v < 5) return;
        periods.push_back(*v);
    }
    const auto all_lines = std::array<float SeriesRow::*, 3>{&SeriesRow::first, &SeriesRow::second, &SeriesRow::third};
    switch (*kind) {
    case 22: calc_kd(s, period, 0, periods[0]); break;
    case 23: calc_macd(s, period, 0, periods[0], periods[1], periods[2]); break;
    case 24: calc_mtm(s, period, 0, periods[0], periods[1]); break;
    case 25: calc_rsi(s, period, 0, periods[0]); break;
    case 26: calc_wrsi(s, period, 0, periods[0]); break;
    case 27: calc_psy(s, period, 0, periods[0]); break;
    case 28: calc_bias_series(s, period, 0, periods[0]); break;
    case 29: calc_dmi(s, period, 0, periods[0]); break;
    case 30: calc_cci(s, period, 0, periods[0]); break;
    case 31:
        calc_flow_line(s);
        copy_rows(s, used, {&SeriesRow::second, &SeriesRow::second, &SeriesRow::second});
        return;
    case 32: calc_wr(s, period, 0, periods[0]); break;
    case 33: calc_boll_series(s, period, 0, periods[0]); break;
    default: return;
    }
    copy_rows(s, used, all_lines);
}

}  // namespace radar
