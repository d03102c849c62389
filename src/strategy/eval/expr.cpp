#include "strategy/eval/expr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/errors.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "script/code_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

namespace code = script::code;
using script::field::custom_name;
using script::field::marked_text;

// One entry of a flat run.
struct Item {
    enum Kind { single, number, str, op } kind = single;
    double num = 0;         // single: a Single's value; number: an operator's Double result
    std::string text = {};  // text: the value text; op: nothing
    int code = 0;           // op: its token code
    int level = 0;
};

Item text_item(std::string t) { return Item{Item::str, 0, std::move(t), 0, 0}; }

bool is_numeric_item(const Item& it) {
    return it.kind == Item::single || it.kind == Item::number || (it.kind == Item::str && common::is_numeric(it.text));
}

std::string text_of(const Item& it) {
    if (it.kind == Item::single) return common::single_text(it.num);
    if (it.kind == Item::number) return common::number_text(it.num);
    return it.text;
}

// An operand read back as a Single. A value beyond the Single range (an
// operator's Double result such as 1E+30 * 1E+30) overflows: the evaluation
// ends, as a comparison with infinity would otherwise hold.
double operand(const Item& it) {
    double v = 0;
    if (it.kind == Item::single || it.kind == Item::number) v = it.num;
    else if (it.kind == Item::str && common::is_numeric(it.text)) v = common::val(it.text);
    else throw EvalError(EvalError::type_mismatch, "型態不符: 文字不能當作數字");
    const double s = common::single(v);
    if (!std::isfinite(s)) throw EvalError(EvalError::overflow, "溢位: 超出單精度範圍");
    return s;
}

bool truth(double v) { return v > 0; }

void log_line(const EvalContext& cx, const std::string& text) {
    if (cx.svc.debug != nullptr) cx.svc.debug->debug_line(text);
}

class FlatRun {
public:
    FlatRun(EvalContext& cx, std::span<const std::string> toks) : cx_(cx), toks_(toks) {}

    float run() {
        if (!value_pass()) return 0.0f;
        for (int level = 1; level <= 10; ++level) {
            for (;;) {
                const auto it = std::find_if(items_.begin(), items_.end(),
                                             [level](const Item& x) { return x.kind == Item::op && x.level == level; });
                if (it == items_.end()) break;
                if (!apply(static_cast<std::size_t>(it - items_.begin()))) return kDivideByZeroValue;
            }
        }
        if (!cx_.st.eval_text.empty()) return 0.0f;
        if (items_.empty()) throw EvalError(EvalError::type_mismatch, "型態不符: 缺少運算元");
        return static_cast<float>(operand(items_.front()));
    }

private:
    // False when an unknown code stops the run.
    bool value_pass() {
        EvalState& st = cx_.st;
        items_.reserve(toks_.size());
        for (const std::string& tok : toks_) {
            const int code = token_code(tok);
            if (const int level = script::operator_level(code); level > 0) {
                Item op;
                op.kind = Item::op;
                op.code = code;
                op.level = level;
                items_.push_back(op);
                continue;
            }
            if (const auto var = scalar_of_palette_code(code)) {
                items_.push_back(Item{Item::single, st.scalar_vals[static_cast<std::size_t>(*var)]});
            } else if (code == kCustomVarCode) {
                const std::string name = script::read_field(tok, custom_name);
                items_.push_back(Item{Item::single, st.custom.find_custom_slot(name + "#")});
            } else if (code == code::text_literal) {
                st.eval_text = "^" + script::read_field(tok, marked_text);
                items_.push_back(text_item(st.eval_text));
            } else if (script::code_row(code).text_function) {
                st.value_text.clear();
                eval_value(cx_, tok);
                st.eval_text = "^" + st.value_text;
                items_.push_back(text_item(st.eval_text));
            } else if (code == code::history_variable) {
                st.value_text.clear();
                const float v = eval_value(cx_, tok);
                if (!st.value_text.empty() && st.value_text[0] == '~') {
                    st.eval_text = "^" + st.value_text.substr(1, 100);
                    items_.push_back(text_item(st.eval_text));
                } else {
                    items_.push_back(Item{Item::single, v});
                }
            } else if (code == code::stock_code || code == code::stock_name) {
                st.eval_text = "^" + (code == code::stock_code ? st.scan_stk_no : st.scan_stk_name);
                items_.push_back(text_item(st.eval_text));
            } else if (code == code::market) {
                std::optional<int> market;
                if (cx_.svc.fundamentals != nullptr) market = cx_.svc.fundamentals->market_of(st.scan_stk_no);
                items_.push_back(Item{Item::single, static_cast<double>(market.value_or(0))});
            } else if (code >= code::first_text_variable && code <= code::last_text_variable) {
                st.eval_text = st.str_vals[static_cast<std::size_t>(code - code::first_text_variable)];
                items_.push_back(text_item(st.eval_text));
            } else if (script::code_row(code).strategy_value) {
                items_.push_back(Item{Item::single, eval_value(cx_, tok)});
            } else {
                return false;
            }
        }
        return true;
    }

    // Applies the operator at j; false when "/" met a zero divisor.
    bool apply(std::size_t j) {
        EvalState& st = cx_.st;
        const Item& o = items_[j];
        const int code = o.code;
        const auto operand_at = [&](std::size_t i) -> const Item& {
            if (i >= items_.size() || items_[i].kind == Item::op)
                throw EvalError(EvalError::type_mismatch, "型態不符: 缺少運算元");
            return items_[i];
        };
        if (code == code::not_) {
            const double r = operand(operand_at(j + 1));
            items_[j] = Item{Item::number, truth(r) ? 0.0 : 1.0};
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            return true;
        }
        if (j == 0) throw EvalError(EvalError::type_mismatch, "型態不符: 缺少運算元");
        const Item& li = operand_at(j - 1);
        const Item& ri = operand_at(j + 1);
        double result = 0;
        if (code == code::plus && !(is_numeric_item(li) && is_numeric_item(ri))) {
            st.eval_text = "^" + text_of(li) + text_of(ri);
        } else {
            const double l = operand(li), r = operand(ri);
            switch (code) {
            case code::plus: result = l + r; break;
            case code::minus: result = l - r; break;
            case code::times: result = l * r; break;
            case code::divide:
                if (r == 0) {
                    log_line(cx_, "第 " + std::to_string(st.eval_line) + " 行: 除以零, 此段運算以 54321.99 計");
                    return false;
                }
                result = l / r;
                break;
            case code::power: result = std::pow(l, std::floor(r)); break;
            case code::int_divide:
            case code::mod: {
                const auto lw = common::to_int32(l), rw = common::to_int32(r);
                if (!lw || !rw) throw EvalError(EvalError::overflow, "溢位: 超出長整數範圍");
                if (*rw == 0) throw EvalError(EvalError::division_by_zero, "除以零");
                const std::int64_t a = *lw, b = *rw;
                result = static_cast<double>(code == code::mod ? a % b : a / b);
                break;
            }
            case code::eq: result = l == r; break;
            case code::gt: result = l > r; break;
            case code::ge: result = l >= r; break;
            case code::lt: result = l < r; break;
            case code::le: result = l <= r; break;
            case code::ne: result = l != r; break;
            case code::and_: result = truth(l) && truth(r); break;
            case code::or_: result = truth(l) || truth(r); break;
            case code::xor_: result = !((truth(l) && truth(r)) || (l == 0 && r == 0)); break;
            default: break;
            }
            if (!std::isfinite(result)) throw EvalError(EvalError::overflow, "溢位: 運算結果無有限值");
        }
        items_[j - 1] = st.eval_text.empty() ? Item{Item::number, result} : text_item(st.eval_text);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(j),
                     items_.begin() + static_cast<std::ptrdiff_t>(j) + 2);
        return true;
    }

    EvalContext& cx_;
    std::span<const std::string> toks_;
    std::vector<Item> items_;
};

float eval_operators(EvalContext& cx, std::span<const std::string> toks) {
    cx.st.eval_text.clear();
    return FlatRun(cx, toks).run();
}

}  // namespace

float eval_value(EvalContext& cx, std::string_view token) {
    const int code = token_code(token);
    try {
        const ValueFn fn = value_table().find(code);
        return fn != nullptr ? fn(cx, token) : 0.0f;
    } catch (EvalError& e) {
        if (e.token.empty()) e.token = token;
        throw;
    } catch (const common::OverflowError&) {
        EvalError err(EvalError::overflow, "數值超出整數範圍");
        err.token = token;
        throw err;
    }
}

float eval_expr(EvalContext& cx, std::span<const std::string> tokens) {
    if (tokens.size() > static_cast<std::size_t>(kMaxExprTokens))
        throw EvalError(EvalError::too_many_tokens, "運算式超過 200 個指令");
    std::vector<std::string> work(tokens.begin(), tokens.end());
    for (;;) {
        std::size_t open = work.size();
        std::size_t close = work.size();
        for (std::size_t i = 0; i < work.size(); ++i) {
            const int code = token_code(work[i]);
            if (code == code::open_paren) open = i;
            if (code == code::close_paren) {
                close = i;
                break;
            }
        }
        if (close == work.size()) break;
        if (open == work.size()) throw EvalError(EvalError::type_mismatch, "型態不符: 括號不對稱");
        const float v = eval_operators(cx, std::span<const std::string>(work).subspan(open + 1, close - open - 1));
        work[open] = cx.st.eval_text.empty() ? "025" + common::single_text(v) : "223^" + cx.st.eval_text;
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                   work.begin() + static_cast<std::ptrdiff_t>(close) + 1);
    }
    const float v = eval_operators(cx, work);
    cx.st.expr_text = cx.st.eval_text;
    return v;
}

std::string plain_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '^') out += c;
    return out;
}

}  // namespace strategy::eval
