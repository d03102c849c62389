#pragma once
// The statements of a strategy program as an interpreter pass executes
// them: the line loop, assignments, If / ElseIf / Else / End If, Goto, Exit,
// Sub / GoSub / End Sub / Exit Sub, For / Next / Exit For, the array
// statements 190 and 241 and the value histories kept after each pass.
// Values come from the run's Evaluator, which owns the variables.
//
//   StatementRunner run(evaluator, prepared);
//   for (each stock) {
//       evaluator.load_stock(...);
//       run.start_stock();
//       run.run_pass();  // throws EvalError: the whole run ends
//   }
//
// A statement that ends the program (Exit, a missing End If, Next, End Sub
// or GoSub target, a Goto to its own line or beyond the last line) ends the
// pass for this stock; the histories are still kept. A runtime error (If
// nested deeper than 20, a 21st GoSub or For frame, a 256th custom variable,
// an array or cell out of range, a parameter that is no number) throws
// EvalError.

#include <array>
#include <functional>

#include "strategy/eval/evaluator.h"
#include "strategy/platform/preparation.h"

namespace strategy::platform {

inline constexpr int kMaxDepth = 20;

// A statement's number parameter: "name#" a custom variable, "V" and a
// letter a variable slot, else a number. Throws EvalError.
float param_value(const eval::EvalState& st, const std::string& part);

// Whether a pass knows the code as the first token of a line: it runs it,
// hands it to the run's `other`, or passes over it (a comment, and the
// statements neither run carries out: rectangles, circles, information
// rows, keys, colours, orders ...). Every code the line check lets begin a
// line is one; on any other code (an empty line's) a pass does nothing.
bool is_statement(int code);

struct ForFrame {
    int slot = 0;
    float start = 0, end = 0, step = 0;
    int line = 0;
};

// The state of one pass; the For frames and the histories belong to one
// stock (start_stock clears them).
struct PassState {
    int exec_line = 0;
    int if_depth = 0;
    std::array<int, kMaxDepth + 1> if_taken{};
    int gosub_depth = 0;
    std::array<int, kMaxDepth + 1> gosub_stack{};
    int for_depth = 0;
    std::array<ForFrame, kMaxDepth + 1> for_stack{};
};

class StatementRunner {
public:
    // Statements handled elsewhere (Show, Print, the outside actions, the
    // drawing statements, the operation signal and Debug) are handed to
    // `other` with their code and line.
    using OtherStatement = std::function<void(int code, int line)>;

    StatementRunner(eval::Evaluator& ev, const PreparedProgram& prg, OtherStatement other = {});

    // A new stock: no open For frame and empty histories.
    void start_stock();
    // One pass over the program's lines. Throws EvalError.
    void run_pass();

    const PassState& pass() const { return ps_; }

private:
    int code_of(int line) const;
    void end_program() { ps_.exec_line = prg_.line_count; }
    void assign(int code, int line);
    void if_statement(int line);
    // The lines after a false condition: the next ElseIf, the line after
    // the next Else or the matching End If of the block.
    void false_branch(int from);
    // The matching End If, after a branch ran.
    void skip_to_end_if();
    void branch_end(int from, bool at_else);
    void go_to(int line);
    void for_statement(int line);
    void next_statement();
    void exit_for();
    void gosub(int line);
    void end_sub();
    void exit_sub();
    void set_array_cell(int line);
    void keep_histories();

    eval::Evaluator& ev_;
    const PreparedProgram& prg_;
    OtherStatement other_;
    PassState ps_;
};

}  // namespace strategy::platform
