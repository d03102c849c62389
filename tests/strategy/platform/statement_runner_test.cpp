#include "strategy/platform/statement_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/code_table.h"
#include "script/line_check.h"
#include "strategy/eval/eval_error.h"
#include "strategy/program/token.h"

namespace {

using strategy::Program;
using strategy::eval::EvalError;
using strategy::eval::Evaluator;
using strategy::platform::prepare_program;
using strategy::platform::StatementRunner;
using Line = std::vector<std::string>;

std::string n(const std::string& v) { return "025" + v; }
const std::string eq = "008", then = "021", plus = "000";
const Line end_if{"020"}, else_{"019"}, exit_{"023"}, next{"119"}, end_sub{"116"};
// Va..Vc = value, Va = Va + 1, ...
Line set(char var, const std::string& v) { return {std::to_string(100 + var - 'a'), eq, n(v)}; }
Line inc(char var) {
    const std::string c = std::to_string(100 + var - 'a');
    return {c, eq, c, plus, n("1")};
}
Line if_(const std::string& v) { return {"017", n(v), then}; }
Line elseif(const std::string& v) { return {"018", n(v), then}; }
Line go_to(int line) { return {"022" + std::to_string(line * 10)}; }
Line for_(char var, const std::string& params) { return {"118" + std::to_string(100 + var - 'a') + params}; }

Program program(const std::vector<Line>& lines) {
    std::vector<std::string> joined;
    for (const Line& l : lines) joined.push_back(strategy::join_line_tokens(l));
    return Program(joined);
}

// One program run over `stocks` stocks, one pass each.
struct ProgramRun {
    Program prg;
    strategy::platform::PreparedProgram prep;
    Evaluator ev;
    StatementRunner runner;
    explicit ProgramRun(const std::vector<Line>& lines)
        : prg(program(lines)), prep(prepare_program(prg)), ev(prg), runner(ev, prep) {}
    void stock() {
        ev.load_stock("2330", "台積電", {}, prep.period_flags);
        runner.start_stock();
        runner.run_pass();
    }
    float var(char v) { return ev.state().scalar_vals[static_cast<std::size_t>(v - 'a')]; }
};

struct FlowCase {
    const char* what;
    std::vector<Line> lines;
    float va, vb;
};

TEST(Statements, ControlFlowTable) {
    const std::vector<FlowCase> cases = {
        {"If 2 runs its branch", {if_("2"), set('a', "1"), end_if}, 1, 0},
        {"ElseIf 2 is not taken", {if_("0"), set('a', "1"), elseif("2"), set('b', "1"), end_if}, 0, 0},
        {"ElseIf 1 is taken, its Else skipped",
         {if_("0"), set('a', "1"), elseif("1"), set('b', "2"), else_, set('b', "3"), end_if, set('a', "9")},
         9,
         2},
        {"false If goes to its Else", {if_("0"), set('a', "1"), else_, set('b', "4"), end_if}, 0, 4},
        {"nested false If is skipped whole",
         {if_("0"), if_("1"), set('a', "1"), end_if, else_, set('b', "5"), end_if},
         0,
         5},
        {"Goto to its own line ends the pass", {set('a', "1"), go_to(2), set('b', "1")}, 1, 0},
        {"Goto forward skips lines", {go_to(3), set('a', "1"), set('b', "1")}, 0, 1},
        {"Goto beyond the last line ends", {go_to(9), set('a', "1")}, 0, 0},
        {"Exit ends the pass", {set('a', "1"), exit_, set('b', "1")}, 1, 0},
        {"For 1..10 runs ten times", {for_('a', "1/10/1"), inc('b'), next}, 11, 10},
        {"For with step 0 skips to the Next", {for_('a', "1/10/0"), inc('b'), next, set('c', "1")}, 0, 0},
        {"For counting down", {for_('a', "5/1/-2"), inc('b'), next}, -1, 3},
        {"For not entered continues after the first Next",
         {for_('a', "5/1/1"), for_('c', "1/2/1"), inc('b'), next, set('b', "7"), next},
         0,
         7},
        {"Exit For leaves the loop", {for_('a', "1/10/1"), if_("1"), Line{"122"}, end_if, next, set('b', "3")}, 1, 3},
        {"GoSub runs the Sub and returns",
         {{"117calc"}, set('b', "2"), exit_, {"115calc"}, set('a', "1"), end_sub},
         1,
         2},
        {"Exit Sub returns at once",
         {{"117calc"}, inc('b'), exit_, {"115calc"}, {"123"}, set('a', "1"), end_sub},
         0,
         1},
        {"a missing Sub ends the pass", {{"117none"}, set('a', "1")}, 0, 0},
        {"a Sub reached by running on is skipped", {{"115calc"}, set('a', "1"), end_sub, set('b', "1")}, 0, 1},
        {"End If without If ends the pass", {end_if, set('a', "1")}, 0, 0},
        {"Next without For ends the pass", {next, set('a', "1")}, 0, 0},
    };
    for (const FlowCase& c : cases) {
        ProgramRun r(c.lines);
        r.stock();
        EXPECT_EQ(r.var('a'), c.va) << c.what;
        EXPECT_EQ(r.var('b'), c.vb) << c.what;
    }
}

TEST(Statements, EachStockStartsWithoutForFramesOrHistories) {
    ProgramRun r({inc('a'), for_('b', "1/3/1"), exit_});
    r.stock();
    r.runner.run_pass();
    EXPECT_EQ(r.runner.pass().for_depth, 2);  // Exit left both frames open
    const auto& va = r.ev.state().scalar_hist[0];
    EXPECT_EQ(va[0], 2);
    EXPECT_EQ(va[1], 2);
    EXPECT_EQ(va[2], 1);
    r.stock();
    EXPECT_EQ(r.runner.pass().for_depth, 1);
    EXPECT_EQ(va[1], 1);
    EXPECT_EQ(va[2], 0);  // nothing of the previous stock
}

TEST(Statements, AssignmentsOfEveryKind) {
    ProgramRun r({{"270abc", eq, n("4")},
                  {"101", eq, "270abc", plus, n("1")},
                  {"102", eq, "270xyz"},
                  {"300", eq, "223a^b"},
                  set('a', "7"),
                  {"24103901000      12.5"},
                  {"24104002000   9999902"}});
    r.stock();
    const auto& st = r.ev.state();
    EXPECT_EQ(r.var('b'), 5);
    EXPECT_EQ(r.var('c'), 0);  // read before any assignment
    EXPECT_EQ(st.str_vals[0], "ab");
    EXPECT_EQ(st.text_hist[0][1], "ab");
    EXPECT_EQ(st.arr_cells[3][7], 12.5f);  // cell from Va
    EXPECT_EQ(st.arr_cells[4][2], 5);      // value from Vb
    ASSERT_EQ(st.custom_hist.size(), 1u);
    EXPECT_EQ(st.custom_hist[0][1], 4);
}

TEST(Statements, RuntimeErrorsEndTheRun) {
    std::vector<Line> deep;
    for (int i = 0; i < 21; ++i) deep.push_back(if_("1"));
    const std::vector<std::vector<Line>> programs = {
        deep,
        {for_('a', "x/2/1"), next},
        {for_('a', "V0/2/1"), next},
        {{"24103252000         1"}},
        {{"24111001000         1"}},
        {{"117a"}, exit_, {"115a"}, {"117a"}, end_sub},
    };
    for (std::size_t i = 0; i < programs.size(); ++i) {
        ProgramRun r(programs[i]);
        r.ev.load_stock("2330", "", {}, r.prep.period_flags);
        r.runner.start_stock();
        EXPECT_THROW(r.runner.run_pass(), EvalError) << "program " << i;
    }
}

TEST(Statements, GotoOutOfAnIfClosesOneLevel) {
    // A backward Goto across two If lines inside an If lowers the depth once;
    // the End If reached afterwards closes the block normally.
    ProgramRun r({set('a', "0"),
                  if_("1"),
                  if_("1"),
                  if_("1"),
                  inc('b'),
                  {"017", "101", "011", n("2"), then},
                  go_to(3),
                  end_if,
                  end_if,
                  end_if,
                  end_if,
                  set('c', "1")});
    r.stock();
    EXPECT_EQ(r.var('b'), 2);
    EXPECT_EQ(r.var('c'), 1);
    EXPECT_EQ(r.runner.pass().if_depth, 2);
}

// The line check says by the code table which codes may begin a line; a pass
// knows each of them (runs it, hands it on or passes over it) and no other,
// as the value handlers are the codes the table marks. A statement added to
// the table without its place in the pass fails here instead of being
// dropped at run time.
TEST(Statements, APassKnowsEveryCodeThatMayBeginALineAndNoOther) {
    std::vector<int> unknown, extra;
    for (int c = -1; c <= script::code::last_code + 1; ++c) {
        const script::SyntaxClass cls = script::syntax_class(c, script::Language::strategy);
        const bool begins = cls != script::line_end && script::kFollowFaults[script::line_end][cls] == 0;
        const bool known = strategy::platform::is_statement(c);
        if (begins && !known) unknown.push_back(c);
        if (known && !begins) extra.push_back(c);
    }
    const auto text = [](const std::vector<int>& codes) {
        std::string out;
        for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
        return out;
    };
    EXPECT_EQ(text(unknown), "") << "codes that may begin a line but that a pass does not know";
    EXPECT_EQ(text(extra), "") << "statements of the pass that no line may begin with";
}

}  // namespace
