#include "strategy/eval/arrays.h"

#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/sma.h"
#include "script/term_limits.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/flows.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/oscillators.h"
#include "strategy/eval/ranges.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

using script::kShortestLoadLength;

constexpr int kCellVarBase = 900;
constexpr double kNumberVarBase = 9999900;

double numeric_field(std::string_view token, const script::FieldSpec& spec) {
    const std::string f = script::read_field(token, spec);
    if (!common::is_numeric(f)) throw EvalError(EvalError::type_mismatch, "欄位不是數字: " + f);
    return common::val(f);
}

// An output array field of the load: -1 when empty.
int output_field(std::string_view token, const script::FieldSpec& spec) {
    const std::string f = common::trim(script::read_field(token, spec));
    return f.empty() ? -1 : array_field(token, spec);
}

// A plain three-digit parameter of the load's trimmed source, at `pos`
// within it (after its two-digit kind).
int source_param(std::string_view source, int pos) {
    return to_integer(common::val(common::mid_chars(source, static_cast<std::size_t>(pos), 3)));
}

void copy_column(EvalState& st, int out, std::span<const float> column) {
    for (int c = 1; c <= kNewest; ++c) array_cell(st, out, c) = column[static_cast<std::size_t>(c)];
}

// The chip store of a period's kind: day, week, month; nothing for minutes.
std::optional<int> chip_store_of(int p) {
    switch (p) {
    case 1:
    case 12: return 0;
    case 2:
    case 13: return 1;
    case 3:
    case 14: return 2;
    default: return std::nullopt;
    }
}

// The chip columns of sources 05..19 (sums for the three institutions).
const std::vector<int>& chip_columns(int option) {
    static const std::vector<int> table[] = {
        {chip::in_qty},     {chip::out_qty},   {chip::margin},
        {chip::short_sale}, {chip::day_trade}, {chip::f_diff},
        {chip::t_diff},     {chip::s_diff},    {chip::f_diff, chip::t_diff, chip::s_diff},
        {chip::f_total},    {chip::f_rate},    {chip::f_baln},
        {chip::t_baln},     {chip::s_baln},    {chip::f_baln, chip::t_baln, chip::s_baln},
    };
    static const std::vector<int> big = {chip::big_order};
    return option == 34 ? big : table[option - 5];
}

void load_chip_series(EvalState& st, const BarStore& bars, int p, int option, int out) {
    const auto store = chip_store_of(p);
    if (!store || out < 1) return;
    const std::vector<int>& cols = chip_columns(option);
    for (int c = 1; c <= kNewest; ++c) {
        double sum = 0;
        for (const int col : cols) sum += bars.chip_column(*store, col)[static_cast<std::size_t>(c)];
        array_cell(st, out, c) = static_cast<float>(sum);
    }
}

void check_average_length(int n) {
    if (n == 0) throw EvalError(EvalError::division_by_zero, "平均週期為 0");
    if (n < 0 || n > kNewest) throw EvalError(EvalError::subscript, "平均週期超出範圍");
}

// 均量: a whole-number running sum over cells 1..n, then sliding.
void load_avg_volume(EvalState& st, std::span<const float> volume, int n, int out) {
    check_average_length(n);
    if (out < 1) return;
    const std::vector<float> means = ind::sliding_whole_sum_means(volume, n, kNewest);
    for (std::size_t i = 0; i < means.size(); ++i) array_cell(st, out, n + static_cast<int>(i)) = means[i];
}

// 均價: the running Single sum of the close over cells 1..n, then sliding.
void load_avg_price(EvalState& st, std::span<const float> close, int n, int out) {
    check_average_length(n);
    if (out < 1) return;
    const std::vector<float> means = ind::sma(close, n, kNewest, ind::SmaParams{n, 1, -1});
    for (std::size_t i = 0; i < means.size(); ++i) array_cell(st, out, n + static_cast<int>(i)) = means[i];
}

void copy_lines(EvalState& st, int out1, int out2, int out3) {
    for (int c = 1; c <= kNewest; ++c) {
        const IndRec r = st.ind_buf[static_cast<std::size_t>(c)];
        if (out1 >= 1) array_cell(st, out1, c) = r.line1;
        if (out2 >= 1) array_cell(st, out2, c) = r.line2;
        if (out3 >= 1) array_cell(st, out3, c) = r.line3;
    }
}

// 變數: the value history of a custom variable ("name#") or of Va..Vz.
void load_history(EvalState& st, std::string_view name, int out) {
    const std::array<float, kHistory>* hist = nullptr;
    if (!name.empty() && name.back() == '#') {
        const auto slot = st.custom.index_of(name.substr(0, name.size() - 1));
        if (!slot || *slot >= st.custom_hist.size()) return;
        hist = &st.custom_hist[*slot];
    } else if (!name.empty() && name[0] == 'V') {
        const int i = name.size() > 1 ? static_cast<unsigned char>(name[1]) - 'a' : -1;
        if (i < 0 || i >= kScalarSlots) throw EvalError(EvalError::subscript, "變數名稱無效: " + std::string(name));
        hist = &st.scalar_hist[static_cast<std::size_t>(i)];
    } else {
        return;
    }
    if (out < 1) return;
    for (int k = 0; k < kNewest; ++k) array_cell(st, out, kNewest - k) = (*hist)[static_cast<std::size_t>(k)];
}

float load_value(EvalContext& cx, std::string_view token) {
    const int p = static_cast<unsigned char>(script::read_field(token, script::field::period).c_str()[0]) - 64;
    load_data_array(cx.st, cx.bars, p, token);
    return 0;
}

float cell_value(EvalContext& cx, std::string_view token) {
    return array_cell(cx.st, array_field(token, script::field::array), cell_field(cx.st, token, script::field::cell));
}

}  // namespace

int array_field(std::string_view token, const script::FieldSpec& f) {
    const double v = numeric_field(token, f);
    const int a = to_integer(v);
    if (a < 0 || a >= kArrays) throw EvalError(EvalError::subscript, "陣列編號超出範圍");
    return a;
}

int cell_field(const EvalState& st, std::string_view token, const script::FieldSpec& f) {
    const double v = numeric_field(token, f);
    if (v == kCellVarBase) throw EvalError(EvalError::subscript, "欄位值 900 無效");
    if (v > kCellVarBase) return to_integer(scalar_by_index(st, v - kCellVarBase - 1));
    return to_integer(v);
}

float number_field(const EvalState& st, std::string_view token, const script::FieldSpec& f) {
    const double v = numeric_field(token, f);
    if (v > kNumberVarBase) return scalar_by_index(st, v - kNumberVarBase - 1);
    return static_cast<float>(common::single(v));
}

float& array_cell(EvalState& st, int a, int c) {
    if (a < 0 || a >= kArrays || c < 0 || c >= kArrayCells) throw EvalError(EvalError::subscript, "陣列儲存格超出範圍");
    return st.arr_cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
}

float& result_cell(EvalState& st, int c) {
    if (c < 0 || c >= kArrayResult) throw EvalError(EvalError::subscript, "陣列結果儲存格超出範圍");
    return st.arr_result[static_cast<std::size_t>(c)];
}

void load_data_array(EvalState& st, const BarStore& bars, int p, std::string_view token) {
    const std::string source = common::trim(script::read_field(token, script::field::load_source));
    const int option = to_integer(common::val(common::left_chars(source, 2)));
    const int out1 = output_field(token, script::field::first_output);
    const int out2 = output_field(token, script::field::second_output);
    const int out3 = output_field(token, script::field::third_output);
    const int p1 = source_param(source, 3);
    const bool any12 = out1 >= 1 || out2 >= 1;
    const PeriodSeries s = bars.series(p);
    switch (option) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        const std::span<const float> cols[] = {s.open, s.high, s.low, s.close, s.volume};
        if (out1 >= 1) copy_column(st, out1, cols[option]);
        return;
    }
    case 20: load_avg_volume(st, s.volume, p1, out1); return;
    case 21: load_avg_price(st, s.close, p1, out1); return;
    case 22:
        if ((any12 || out3 >= 1) && p1 >= kShortestLoadLength) {
            calc_kd(st, bars, p, 0, p1);
            copy_lines(st, out1, out2, out3);
        }
        return;
    case 23: {
        const int p2 = source_param(source, 6), p3 = source_param(source, 9);
        if (any12 && p1 >= kShortestLoadLength && p2 >= kShortestLoadLength && p3 >= kShortestLoadLength) {
            calc_macd(st, bars, p, 0, p1, p2, p3);
            copy_lines(st, out1, out2, -1);
        }
        return;
    }
    case 24: {
        const int p2 = source_param(source, 6);
        if (any12 && p1 >= kShortestLoadLength && p2 >= kShortestLoadLength) {
            calc_mtm(st, bars, p, 0, p1, p2);
            copy_lines(st, out1, out2, -1);
        }
        return;
    }
    case 25:
    case 26:
    case 27:
    case 28: {
        if (out1 < 1 || p1 < kShortestLoadLength) return;
        using Routine = void (*)(EvalState&, const BarStore&, int, int, int);
        const Routine routines[] = {calc_rsi, calc_wrsi, calc_psy, calc_bias};
        routines[option - 25](st, bars, p, 0, p1);
        copy_lines(st, out1, -1, -1);
        return;
    }
    case 29:
        if ((any12 || out3 >= 1) && p1 >= kShortestLoadLength) {
            calc_dmi(st, bars, p, 0, p1);
            copy_lines(st, out1, out2, out3);
        }
        return;
    case 30:
    case 32:
        if (out1 < 1 || p1 < kShortestLoadLength) return;
        (option == 30 ? calc_cci : calc_wr)(st, bars, p, 0, p1);
        copy_lines(st, out1, -1, -1);
        return;
    case 31:
        // The flow itself is the routine's second line.
        if (out1 < 1) return;
        calc_inout(st, bars);
        for (int c = 1; c <= kNewest; ++c) array_cell(st, out1, c) = st.ind_buf[static_cast<std::size_t>(c)].line2;
        return;
    case 33:
        if (any12 && p1 >= kShortestLoadLength) {
            calc_boll(st, bars, p, 0, p1);
            copy_lines(st, out1, out2, -1);
        }
        return;
    case 35: load_history(st, common::trim(script::read_field(token, script::field::history_source)), out1); return;
    default:
        if ((option >= 5 && option <= 19) || option == 34) load_chip_series(st, bars, p, option, out1);
        return;
    }
}

void add_arrays(ValueTable& t) {
    t.add(190, load_value);
    t.add(191, cell_value);
}

}  // namespace strategy::eval
