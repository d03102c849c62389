#include "radar/stock_program_run.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/expressions.h"
#include "radar/screening_program.h"
#include "radar/terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

class Executor {
public:
    explicit Executor(RunState& s) : s_(s) {}

    void run() {
        s_.cur_line = 1;
        s_.if_depth = 0;
        long steps = 0;
        while (!ended_ && s_.cur_line >= 1 && s_.cur_line <= s_.line_count) {
            if (++steps > s_.max_program_steps) {
                log("程式執行超過 " + std::to_string(s_.max_program_steps) + " 行，此股略過");
                return;
            }
            if (steps % s_.stop_check_lines == 0) {
                s_.host->do_events();
                if (s_.stop_scan == -1) return;
            }
            execute(s_.cur_line);
        }
    }

private:
    const std::vector<std::string>& row(int line) const { return s_.tok_matrix[line - 1]; }
    int count(int line) const { return s_.tok_counts[line - 1]; }
    int first_code(int line) const {
        if (s_.line_codes.size() == s_.tok_matrix.size()) return s_.line_codes[line - 1];
        return row(line).empty() ? -1 : token_code(row(line)[0]);
    }

    void log(const std::string& what) { s_.host->log("[" + s_.scan_date_shown + "] " + s_.scan_stk + " " + what); }

    void next(int line) { s_.cur_line = line; }

    // The branch of the open block at if_done(if_depth).
    bool set_branch(int value) {
        if (s_.if_depth < 0 || s_.if_depth > kMaxIfDepth) {
            log("If 區塊超過 " + std::to_string(kMaxIfDepth) + " 層，此股略過");
            ended_ = true;
            return false;
        }
        s_.if_done[s_.if_depth] = value;
        return true;
    }

    void lower_depth() {
        if (--s_.if_depth < 0) ended_ = true;
    }

    void execute(int line) {
        const int c = first_code(line);
        const int n = count(line);
        if (c >= code::first_variable && c <= code::last_variable) {
            s_.set_variable(c - code::first_variable, reduce_parens(s_, line, 3, n));
            next(line + 1);
        } else if (c >= code::first_array && c <= code::last_array) {
            reduce_parens(s_, line, 3, n);
            const int a = c - code::first_array + 1;
            for (int p = 1; p <= 251; ++p) s_.array_cell(p, a) = s_.arr_result[p];
            next(line + 1);
        } else if (c == code::if_) {
            ++s_.if_depth;
            const float v = reduce_parens(s_, line, 2, n - 1);
            const bool taken = !is_error(v) && v != 0;
            if (!set_branch(taken ? -1 : 0)) return;
            taken ? next(line + 1) : search_next_branch(line);
        } else if (c == code::elseif) {
            if (s_.if_depth >= 0 && s_.if_depth <= kMaxIfDepth && s_.if_done[s_.if_depth] == -1) {
                skip_to_block_end(line);
                return;
            }
            if (reduce_parens(s_, line, 2, n - 1) == 1) {
                if (set_branch(-1)) next(line + 1);
            } else {
                search_next_branch(line);
            }
        } else if (c == code::else_) {
            skip_to_block_end(line);
        } else if (c == code::end_if) {
            lower_depth();
            next(line + 1);
        } else if (c == code::goto_) {
            go_to(line);
        } else if (c == code::exit) {
            ended_ = true;
        } else if (c == code::show) {
            const std::string hit = "[" + s_.scan_date_shown + "] " + s_.scan_stk + " " + s_.scan_stk_name;
            s_.host->list_add(hit);
            s_.hit_rows.push_back(hit);
            ++s_.hit_count;
            next(line + 1);
        } else if (c == code::print) {
            print(row(line)[0]);
            next(line + 1);
        } else if (c == code::load_array) {
            reduce_parens(s_, line, 1, 1);
            next(line + 1);
        } else {
            next(line + 1);
        }
    }

    void go_to(int line) {
        const int t = goto_target(row(line)[0]);
        if (t == line || t < 1) {
            ended_ = true;
            return;
        }
        if (s_.if_depth > 0) {
            if (t < line) {
                for (int j = line - 1; j > t; --j) {
                    if (first_code(j) == code::if_) {
                        --s_.if_depth;
                        break;
                    }
                }
            } else {
                for (int j = line + 1; j <= s_.line_count; ++j) {
                    if (first_code(j) == code::end_if) {
                        if (j < t) --s_.if_depth;
                        break;
                    }
                }
            }
        }
        next(t);
    }

    void print(const std::string& token) {
        const int operand =
            common::to_int32(common::val(script::read_field(token, script::field::variable))).value_or(0);
        const std::string text = script::read_field(token, script::field::slash_params);
        if (operand < 100) {
            s_.host->list_add(text + " " + s_.scan_stk + " " + s_.scan_stk_name);
        } else if (operand <= 111) {
            s_.host->list_add(text + " " + print_value_text(s_.variable(operand - 100)));
        }
    }

    // After a false If or ElseIf: the next ElseIf, Else or End If of the block.
    void search_next_branch(int line) {
        int nest = 0;
        for (int j = line + 1; j <= s_.line_count; ++j) {
            const int c = first_code(j);
            if (c == code::if_) {
                ++nest;
            } else if (c == code::end_if && nest > 0) {
                --nest;
            } else if (nest == 0 && c == code::elseif) {
                next(j);
                return;
            } else if (nest == 0 && c == code::else_) {
                next(j + 1);
                return;
            } else if (nest == 0 && c == code::end_if) {
                next(j + 1);
                lower_depth();
                return;
            }
        }
        ended_ = true;
    }

    // After a taken branch, at its ElseIf or Else: past the block's End If.
    void skip_to_block_end(int line) {
        int nest = 0;
        for (int j = line + 1; j <= s_.line_count; ++j) {
            const int c = first_code(j);
            if (c == code::if_) {
                ++s_.if_depth;
                ++nest;
            } else if (c == code::end_if) {
                --s_.if_depth;
                if (--nest < 0) {
                    if (s_.if_depth < 0) ended_ = true;
                    next(j + 1);
                    return;
                }
                if (s_.if_depth < 0) {
                    ended_ = true;
                    return;
                }
            }
        }
        ended_ = true;
    }

    RunState& s_;
    bool ended_ = false;
};

}  // namespace

std::string print_value_text(float v) {
    const double x = v;
    const double scale = x >= 1000 ? 100 : 1000;
    return common::number_text(common::round_even(x * scale) / scale);
}

void run_stock_program(RunState& state) { Executor(state).run(); }

}  // namespace radar
