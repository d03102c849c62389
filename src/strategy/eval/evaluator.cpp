#include "strategy/eval/evaluator.h"

#include <algorithm>
#include <span>

#include "common/dates.h"
#include "strategy/eval/expr.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

const char* kind_text(EvalError::Kind kind) {
    switch (kind) {
    case EvalError::type_mismatch: return "型態不符";
    case EvalError::division_by_zero: return "除以零";
    case EvalError::overflow: return "溢位";
    case EvalError::subscript: return "超出範圍";
    case EvalError::too_many_tokens: return "指令過多";
    case EvalError::database: return "資料庫讀取失敗";
    case EvalError::invalid_call: return "無效的函數呼叫";
    }
    return "";
}

std::string failure_text(const EvalError& e) {
    return "第 " + std::to_string(e.line) + " 行 指令 [" + e.token + "] " + kind_text(e.kind()) + ": " + e.what();
}

Evaluator::Evaluator(const Program& program, EvalServices services) : services_(services) {
    lines_.reserve(static_cast<std::size_t>(program.line_count()));
    for (int i = 1; i <= program.line_count(); ++i) lines_.push_back(program.line_tokens(i));
}

int Evaluator::token_count(int line) const {
    return static_cast<int>(lines_.at(static_cast<std::size_t>(line - 1)).size());
}

void Evaluator::load_stock(std::string_view code, std::string_view name, const StockRows& rows,
                           std::string_view slot_mask) {
    state_.clear_for_stock();
    state_.scan_stk_no = code;
    state_.scan_stk_name = name;
    set_bars(rows, slot_mask);
}

void Evaluator::set_bars(const StockRows& rows, std::string_view slot_mask) {
    // The screening date is that of the bar being evaluated, the newest day row.
    state_.scan_date.clear();
    if (!rows.day.empty()) state_.scan_date = common::date_key_from_number(rows.day.date.back()).value_or("");
    bars_.aggregate_bars(rows, slot_mask);
}

Evaluator::Result Evaluator::eval_expr(int line, int from, int to) {
    const std::vector<std::string>& toks = lines_.at(static_cast<std::size_t>(line - 1));
    from = std::max(from, 1);
    to = std::min(to, static_cast<int>(toks.size()));
    state_.eval_line = line;
    EvalContext cx{state_, bars_, services_};
    try {
        const std::span<const std::string> range =
            from <= to ? std::span<const std::string>(toks).subspan(static_cast<std::size_t>(from - 1),
                                                                    static_cast<std::size_t>(to - from + 1))
                       : std::span<const std::string>();
        Result r;
        r.value = strategy::eval::eval_expr(cx, range);
        r.text = plain_text(state_.expr_text);
        return r;
    } catch (EvalError& e) {
        e.line = line;
        if (services_.debug != nullptr) services_.debug->debug_line(failure_text(e));
        throw;
    }
}

}  // namespace strategy::eval
