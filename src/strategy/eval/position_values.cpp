// The position book of a single-stock run (目前部位, 242) and the trade
// sizes of the real-time scan (278, 279), registered by add_position_values
// (value_table.h).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// A field of 242: "name#" the custom variable, "V" and a letter (when
// `letters`) the numeric variable, else a number; rounded.
int book_field(const EvalState& st, std::string_view f, bool letters) {
    if (!f.empty() && f.back() == '#') return to_integer(st.custom.find_custom_slot(f));
    if (letters && !f.empty() && f[0] == 'V') return to_integer(scalar_by_letter(st, f.size() > 1 ? f[1] : '\0'));
    if (!common::is_numeric(f)) throw EvalError(EvalError::type_mismatch, "欄位不是數字: " + std::string(f));
    return to_integer(common::val(f));
}

const std::array<float, book::columns>& entry(const EvalState& st, int e) {
    if (e < 0 || e >= kBookEntries) throw EvalError(EvalError::subscript, "部位批次超出範圍");
    return st.position_book[static_cast<std::size_t>(e)];
}

// A column of a day row of the run; rows beyond those loaded hold 0.
float row_value(const EvalState& st, int row, const std::vector<float> ind::Bars::*column) {
    if (row < 0 || row > kMaxRowNumber) throw EvalError(EvalError::subscript, "K線序號超出範圍");
    if (st.stk_day_rows == nullptr || row < 1 || row > st.stk_day_rows->size()) return 0;
    return (st.stk_day_rows->*column)[static_cast<std::size_t>(row - 1)];
}

// The interim result per unit of an entry at the current close.
double interim(const EvalState& st, const std::array<float, book::columns>& e) {
    const double close = row_value(st, st.stk_day_count, &ind::Bars::close);
    return e[book::side] > 0 ? close - e[book::price] : e[book::price] - close;
}

float position_value(EvalContext& cx, std::string_view token) {
    const EvalState& st = cx.st;
    const auto p = slash_fields(script::read_field(token, script::field::text_params), 2);
    const int e = book_field(st, p[1], true);
    int selector = 0;
    if (!p[0].empty() && p[0].back() == '#') selector = book_field(st, p[0], false);
    else if (p[0].starts_with("A")) selector = 10;
    else if (p[0].starts_with("B")) selector = 11;
    else selector = book_field(st, common::left_chars(p[0], 1), false);
    if (st.position_count <= 0) return 0;
    const int count = std::min(st.position_count, kBookEntries - 1);
    const auto entries = [&] { return std::span(st.position_book).subspan(1, static_cast<std::size_t>(count)); };
    switch (selector) {
    case 0: {
        double lots = 0, cost = 0;
        for (const auto& en : entries()) {
            lots = common::round_even(lots + en[book::lots]);
            cost += static_cast<double>(en[book::lots]) * en[book::price];
        }
        return lots == 0 ? 0.0f : static_cast<float>(std::floor(cost / lots * 1000) / 1000);
    }
    case 1: return static_cast<float>(st.position_count);
    case 2: return entry(st, 1)[book::side];
    case 3: {
        double lots = 0;
        for (const auto& en : entries()) lots = common::round_even(lots + en[book::lots]);
        return static_cast<float>(lots);
    }
    case 4: return entry(st, e)[book::price];
    case 5: return entry(st, e)[book::date];
    case 6: return entry(st, e)[book::time];
    case 7: return entry(st, e)[book::lots];
    case 8: return entry(st, e)[book::bar];
    case 9:
        if (e < 0) throw EvalError(EvalError::subscript, "部位批次超出範圍");
        return e > st.position_count ? 0.0f : static_cast<float>(interim(st, entry(st, e)));
    case 10: {
        double sum = 0;
        for (const auto& en : entries()) sum += interim(st, en);
        return static_cast<float>(std::floor((sum + 0.005) * 100) / 100);
    }
    case 11: {
        const auto& en = entry(st, e);
        const bool long_side = en[book::side] > 0;
        double best = 0;
        for (int row = to_integer(en[book::bar]); row <= st.stk_day_count; ++row) {
            const double r = long_side ? row_value(st, row, &ind::Bars::high) - en[book::price]
                                       : en[book::price] - row_value(st, row, &ind::Bars::low);
            best = std::max(best, r);
        }
        return static_cast<float>(best);
    }
    default: return 0;
    }
}

template <int column>
float trade_lots_value(EvalContext& cx, std::string_view) {
    const int i = cx.st.scan_stk_idx;
    if (i < 0 || i > kMaxRowNumber) throw EvalError(EvalError::subscript, "股票序號超出範圍");
    const auto& lots = cx.st.stk_trade_lots;
    return static_cast<std::size_t>(i) < lots.size() ? lots[static_cast<std::size_t>(i)][column] : 0.0f;
}

}  // namespace

void add_position_values(ValueTable& t) {
    t.add(242, position_value);
    t.add(278, trade_lots_value<0>);
    t.add(279, trade_lots_value<1>);
}

}  // namespace strategy::eval
