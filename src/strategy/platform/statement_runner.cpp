#include "strategy/platform/statement_runner.h"

#include <algorithm>
#include <cstdint>

#include "common/numbers.h"
#include "script/code_table.h"
#include "strategy/eval/arrays.h"
#include "strategy/eval/eval_error.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy::platform {

namespace {

using eval::EvalError;

[[noreturn]] void subscript(const std::string& what) { throw EvalError(EvalError::subscript, what); }

template <class Row>
void shift_ages(Row& row) {
    std::copy_backward(row.begin(), row.end() - 1, row.end());
}

}  // namespace

StatementRunner::StatementRunner(eval::Evaluator& ev, const PreparedProgram& prg, OtherStatement other)
    : ev_(ev), prg_(prg), other_(std::move(other)) {}

void StatementRunner::start_stock() {
    ps_.for_depth = 0;
    eval::EvalState& st = ev_.state();
    for (auto& row : st.scalar_hist) row.fill(0);
    for (auto& row : st.text_hist) row.fill(std::string());
    st.custom_hist.clear();
}

int StatementRunner::code_of(int line) const {
    const std::string& t = prg_.first_token(line);
    return t.empty() ? -1 : token_code(t);
}

namespace {

// What a pass does with a line, by the code of its first token.
enum class Act : std::uint8_t {
    none,       // no statement: the line check lets no line begin with it
    pass_over,  // a statement a pass does nothing with: a comment, and the ones these runs do not carry out
    hand_over,  // Show, Print, the outside actions, the drawing statements of the single-stock run, the
                // operation signal and Debug: the run's `other`
    assign,
    if_,
    elseif,
    else_,
    end_if,
    goto_,
    exit,
    sub,
    end_sub,
    gosub,
    for_,
    next,
    exit_for,
    exit_sub,
    load_array,
    set_cell,
};

Act act_of(int code) {
    if ((code >= 100 && code <= 111) || (code >= 312 && code <= 325) || code == 270 || (code >= 140 && code <= 149) ||
        (code >= 300 && code <= 309))
        return Act::assign;
    switch (code) {
    case 17: return Act::if_;
    case 18: return Act::elseif;
    case 19: return Act::else_;
    case 20: return Act::end_if;
    case 22: return Act::goto_;
    case 23: return Act::exit;
    case 115: return Act::sub;
    case 116: return Act::end_sub;
    case 117: return Act::gosub;
    case 118: return Act::for_;
    case 119: return Act::next;
    case 122: return Act::exit_for;
    case 123: return Act::exit_sub;
    case 190: return Act::load_array;
    case 241: return Act::set_cell;
    case 24:
    case 30:
    case 125:
    case 126:
    case 127:
    case 129:
    case 210:
    case 212:
    case 215:
    case 219:
    case 221:
    case 245:
    case 250:
    case 258:
    case 259:
    case 267: return Act::hand_over;
    case 114:  // comment
    case 211:  // rectangle, circle, ellipse, information row, indicator row
    case 213:
    case 214:
    case 220:
    case 222:
    case 223:  // a text standing alone
    case 233:  // keys and delays
    case 234:
    case 238:  // 單K計數器
    case 243:  // colours
    case 244:
    case 265:  // row information, messages and orders, row messages
    case 268:
    case 277: return Act::pass_over;
    default: return Act::none;
    }
}

}  // namespace

bool is_statement(int code) { return act_of(code) != Act::none; }

void StatementRunner::run_pass() {
    ps_.exec_line = 1;
    ps_.if_depth = 0;
    ps_.gosub_depth = 0;
    while (ps_.exec_line <= prg_.line_count) {
        const int line = ps_.exec_line;
        const int code = code_of(line);
        switch (act_of(code)) {
        case Act::none:
        case Act::pass_over: break;
        case Act::hand_over:
            if (other_) other_(code, line);
            break;
        case Act::assign: assign(code, line); break;
        case Act::if_: if_statement(line); break;
        case Act::elseif:
            if (ps_.if_taken[static_cast<std::size_t>(ps_.if_depth)] == -1) {
                skip_to_end_if();
            } else if (ev_.eval_expr(line, 2, prg_.tok_counts[static_cast<std::size_t>(line)] - 1).value == 1) {
                ps_.if_taken[static_cast<std::size_t>(ps_.if_depth)] = -1;
            } else {
                false_branch(line);
            }
            break;
        case Act::else_: skip_to_end_if(); break;
        case Act::end_if:
            if (--ps_.if_depth < 0) end_program();
            break;
        case Act::goto_: go_to(line); break;
        case Act::exit: end_program(); break;
        case Act::sub: {
            // A Sub reached by running into it is skipped.
            int i = line + 1;
            while (i <= prg_.line_count && code_of(i) != 116) ++i;
            if (i > prg_.line_count) end_program();
            else ps_.exec_line = i;
            break;
        }
        case Act::end_sub: end_sub(); break;
        case Act::gosub: gosub(line); break;
        case Act::for_: for_statement(line); break;
        case Act::next: next_statement(); break;
        case Act::exit_for: exit_for(); break;
        case Act::exit_sub: exit_sub(); break;
        case Act::load_array: ev_.eval_expr(line, 1, 1); break;
        case Act::set_cell: set_array_cell(line); break;
        }
        ps_.exec_line += 1;
    }
    keep_histories();
}

void StatementRunner::assign(int code, int line) {
    eval::EvalState& st = ev_.state();
    const int last = prg_.tok_counts[static_cast<std::size_t>(line)];
    if (code >= 300 && code <= 309) {
        const std::string text = ev_.eval_expr(line, 3, last).text;
        st.str_vals[static_cast<std::size_t>(code - 300)] = text;
        st.text_hist[static_cast<std::size_t>(code - 300)][0] = text;
        return;
    }
    const eval::Evaluator::Result r = ev_.eval_expr(line, 3, last);
    if (code >= 140 && code <= 149) {
        auto& cells = st.arr_cells[static_cast<std::size_t>(code - 139)];
        std::copy(st.arr_result.begin() + 1, st.arr_result.begin() + eval::kArrayCells, cells.begin() + 1);
        return;
    }
    if (code == 270) {
        const std::string name = script::read_field(prg_.first_token(line), script::field::custom_name);
        if (!st.custom.assign(name, r.value)) subscript("自訂變數超過 255 個");
        const std::size_t slot = st.custom.index_of(name).value_or(0);
        if (st.custom_hist.size() <= slot) st.custom_hist.resize(slot + 1, std::array<float, eval::kHistory>{});
        st.custom_hist[slot][0] = r.value;
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(code <= 111 ? code - 100 : code - 300);
    st.scalar_vals[slot] = r.value;
    st.scalar_hist[slot][0] = r.value;
}

void StatementRunner::if_statement(int line) {
    if (++ps_.if_depth > kMaxDepth) subscript("If 巢狀超過 20 層");
    const float v = ev_.eval_expr(line, 2, prg_.tok_counts[static_cast<std::size_t>(line)] - 1).value;
    if (v != 0) {
        ps_.if_taken[static_cast<std::size_t>(ps_.if_depth)] = -1;
        return;
    }
    ps_.if_taken[static_cast<std::size_t>(ps_.if_depth)] = 0;
    false_branch(line);
}

void StatementRunner::false_branch(int from) { branch_end(from, true); }

void StatementRunner::skip_to_end_if() { branch_end(ps_.exec_line, false); }

void StatementRunner::branch_end(int from, bool at_else) {
    int n = 0;
    for (int i = from + 1; i <= prg_.line_count; ++i) {
        const int c = code_of(i);
        if (c == 17) {
            ++n;
        } else if (at_else && c == 18 && n == 0) {
            ps_.exec_line = i - 1;  // the ElseIf runs next
            return;
        } else if (at_else && c == 19 && n == 0) {
            ps_.exec_line = i;  // on after the Else line
            return;
        } else if (c == 20) {
            if (n < 1) {
                ps_.exec_line = i;
                if (--ps_.if_depth < 0) end_program();
                return;
            }
            --n;
        }
    }
    end_program();
}

void StatementRunner::go_to(int line) {
    const std::string field = script::read_field(prg_.first_token(line), script::field::goto_target);
    const double number = common::is_numeric(field) ? common::val(field) : 0;
    const auto target = static_cast<int>(common::round_even(number / 10));
    // A Goto to its own line, before the first line or beyond the last ends
    // the program.
    if (target == line || target < 1 || target > prg_.line_count) {
        end_program();
        return;
    }
    if (ps_.if_depth != 0) {
        if (target < line) {
            for (int i = line - 1; i > target; --i)
                if (code_of(i) == 17) {
                    --ps_.if_depth;
                    break;
                }
        } else {
            for (int i = line + 1; i <= prg_.line_count; ++i)
                if (code_of(i) == 20) {
                    if (i < target) --ps_.if_depth;
                    break;
                }
        }
    }
    ps_.exec_line = target - 1;
}

float param_value(const eval::EvalState& st, const std::string& part) {
    if (!part.empty() && part.back() == '#') return st.custom.find_custom_slot(part);
    if (!part.empty() && part[0] == 'V') {
        const int slot = part.size() > 1 ? static_cast<unsigned char>(part[1]) - 97 : -1;
        if (slot < 0 || slot >= eval::kScalarSlots) subscript("變數 " + part);
        return st.scalar_vals[static_cast<std::size_t>(slot)];
    }
    if (!common::is_numeric(part)) throw EvalError(EvalError::type_mismatch, "參數不是數字: " + part);
    return static_cast<float>(common::val(part));
}

void StatementRunner::for_statement(int line) {
    const std::string& tok = prg_.first_token(line);
    if (ps_.for_depth + 1 > kMaxDepth) subscript("For 巢狀超過 20 層");
    const std::string var = script::read_field(tok, script::field::variable);
    const int slot = common::is_numeric(var) ? static_cast<int>(common::val(var)) - 100 : -1;
    if (slot < 0 || slot >= eval::kScalarSlots) subscript("For 變數 " + var);
    const std::vector<std::string> parts = split_slash_params(script::read_field(tok, script::field::slash_params));
    if (parts.size() < 3) throw EvalError(EvalError::type_mismatch, "For 參數不足");
    const eval::EvalState& st = ev_.state();
    ForFrame f{slot, param_value(st, parts[0]), param_value(st, parts[1]), param_value(st, parts[2]), line};
    ps_.for_stack[static_cast<std::size_t>(++ps_.for_depth)] = f;
    if (f.step != 0 && ((f.step > 0 && f.start <= f.end) || (f.step < 0 && f.start >= f.end))) {
        ev_.state().scalar_vals[static_cast<std::size_t>(slot)] = f.start;
        return;
    }
    --ps_.for_depth;
    for (int i = line + 1; i <= prg_.line_count; ++i)
        if (code_of(i) == 119) {
            ps_.exec_line = i;
            return;
        }
    end_program();
}

void StatementRunner::next_statement() {
    if (ps_.for_depth < 1) {
        end_program();
        return;
    }
    const ForFrame& f = ps_.for_stack[static_cast<std::size_t>(ps_.for_depth)];
    float& v = ev_.state().scalar_vals[static_cast<std::size_t>(f.slot)];
    v += f.step;
    if ((f.step > 0 && v <= f.end) || (f.step < 0 && v >= f.end)) ps_.exec_line = f.line;
    else --ps_.for_depth;
}

void StatementRunner::exit_for() {
    if (ps_.for_depth < 1) {
        end_program();
        return;
    }
    int i = ps_.exec_line + 1;
    for (; i <= prg_.line_count - 1; ++i) {
        const int c = code_of(i);
        if (c == 119) break;
        if (c == 20 && ps_.if_depth > 0) --ps_.if_depth;
    }
    ps_.exec_line = i <= prg_.line_count - 1 ? i : prg_.line_count;
    --ps_.for_depth;
}

void StatementRunner::gosub(int line) {
    const std::string wanted = "115" + script::read_field(prg_.first_token(line), script::field::sub_name);
    for (int h = 1; h <= prg_.line_count; ++h) {
        if (prg_.first_token(h) != wanted) continue;
        if (ps_.gosub_depth + 1 > kMaxDepth) subscript("GoSub 超過 20 層");
        ps_.gosub_stack[static_cast<std::size_t>(++ps_.gosub_depth)] = line;
        ps_.exec_line = h;
        return;
    }
    end_program();
}

void StatementRunner::end_sub() {
    if (ps_.gosub_depth < 1) {
        end_program();
        return;
    }
    ps_.exec_line = ps_.gosub_stack[static_cast<std::size_t>(ps_.gosub_depth--)];
}

void StatementRunner::exit_sub() {
    if (ps_.gosub_depth < 1) {
        end_program();
        return;
    }
    for (int i = ps_.exec_line + 1; i <= prg_.line_count; ++i) {
        const int c = code_of(i);
        if (c == 116) break;
        if (c == 20 && ps_.if_depth > 0) --ps_.if_depth;
    }
    end_sub();
}

void StatementRunner::set_array_cell(int line) {
    eval::EvalState& st = ev_.state();
    const std::string& tok = prg_.first_token(line);
    const int a = eval::array_field(tok, script::field::array);
    const int c = eval::cell_field(st, tok, script::field::cell);
    const float v = eval::number_field(st, tok, script::field::array_value);
    eval::array_cell(st, a, c) = v;
}

void StatementRunner::keep_histories() {
    eval::EvalState& st = ev_.state();
    for (std::size_t v = 0; v < st.scalar_hist.size(); ++v) {
        st.scalar_hist[v][0] = st.scalar_vals[v];
        shift_ages(st.scalar_hist[v]);
    }
    for (std::size_t v = 0; v < st.text_hist.size(); ++v) {
        st.text_hist[v][0] = st.str_vals[v];
        shift_ages(st.text_hist[v]);
    }
    const auto count = static_cast<std::size_t>(st.custom.count());
    for (std::size_t s = 0; s < st.custom_hist.size(); ++s) {
        if (s >= count) st.custom_hist[s][0] = 0;
        shift_ages(st.custom_hist[s]);
    }
}

}  // namespace strategy::platform
