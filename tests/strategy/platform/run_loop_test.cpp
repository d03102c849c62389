#include "strategy/platform/run_loop.h"

#include <gtest/gtest.h>

#include "strategy/program/token.h"
#include "support/scoped_platform.h"

namespace {

using namespace strategy::platform;
using Line = std::vector<std::string>;

PreparedProgram prepared(const std::vector<Line>& lines) {
    std::vector<std::string> joined;
    for (const Line& l : lines) joined.push_back(strategy::join_line_tokens(l));
    return prepare_program(strategy::Program(joined));
}

const Line if_{"017", "0251", "021"}, else_{"019"}, elseif{"018", "0251", "021"}, end_if{"020"}, show{"024UO255"};

TEST(RunLoop, BlockChecks) {
    std::vector<Line> fifty(50, show);
    fifty[3] = {"022990"};  // line 40: Goto 990
    std::vector<Line> to_last(50, show);
    to_last[3] = {"022500"};
    struct Case {
        std::vector<Line> lines;
        std::string message, title;
    };
    const std::vector<Case> cases = {
        {{if_, show}, "If與EndIf沒有對應!!", "語法錯誤"},
        {{end_if, if_, end_if}, "有EndIf，沒有If!!", "語法錯誤"},
        {{{"1181001/2/1"}}, "For與Next沒有對應!!", "錯誤"},
        {{{"119"}}, "有Next，沒有For!!", "錯誤"},
        {{{"115a"}}, "Sub與End Sub沒有對應!!", "錯誤"},
        {{{"116"}, {"115a"}}, "有End Sub，沒有Sub!!", "錯誤"},
        {{elseif, if_, end_if}, "ElseIf前沒有If!!", "語法錯誤"},
        {{else_, if_, end_if}, "Else前沒有If!!", "語法錯誤"},
        {{if_, end_if, else_}, "Else後沒有End If!!", "語法錯誤"},
        {{if_, end_if, if_, else_, end_if}, "", ""},
        {fifty, "行號40 Goto位址錯誤!!", "語法錯誤"},
        {to_last, "", ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto err = check_blocks(prepared(cases[i].lines));
        EXPECT_EQ(err ? err->message : "", cases[i].message) << "case " << i;
        EXPECT_EQ(err ? err->title : "", cases[i].title) << "case " << i;
    }
}

struct Loop : ::testing::Test {
    test_support::ScopedPlatform platform;
    PlatformState ps;
    strategy::ProgramState prg;
    RunLoopHooks hooks;
    int cycles = 0, reloads = 0;
    std::vector<std::string> told;
    std::vector<bool> looks;

    Loop() {
        prg.program = strategy::Program({strategy::join_line_tokens(show)});
        hooks.tell = [this](const std::string& m, const std::string&) { told.push_back(m); };
        hooks.show_running = [this](bool on) { looks.push_back(on); };
        hooks.reload_slots = [this](const std::string&) { ++reloads; };
        // Each cycle takes two seconds; the wait moves the clock on.
        hooks.scan_cycle = [this] {
            ++cycles;
            platform.clock.advance(2);
        };
        hooks.wait = [this](double s) { platform.clock.advance(s); };
    }
};

TEST_F(Loop, CyclesStopAfterHalfPastOnePm) {
    ps.cycle_on = -1;
    platform.clock.set(2024, 3, 4, 13, 40);
    exec_click(ps, prg, hooks);
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(looks, (std::vector<bool>{true, false}));
    EXPECT_EQ(prg.run_flag, 0);
    EXPECT_EQ(prg.interp_busy, 0);

    // From 13:31:00 cycles of six seconds start through 13:32:00; the
    // decision after that one, at 13:32, ends the run.
    cycles = 0;
    platform.clock.set(2024, 3, 4, 13, 31);
    exec_click(ps, prg, hooks);
    EXPECT_EQ(cycles, 11);
    EXPECT_EQ(platform.clock.now().minute(), 32);
}

TEST_F(Loop, OneCycleWithoutRepetitionAndReloadOnlyForTodaysHistory) {
    platform.clock.set(2024, 3, 4, 10, 0);
    ps.store.hist_last_date = "B30301";
    exec_click(ps, prg, hooks);
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(reloads, 0);
    ps.store.hist_last_date = "B30304";
    exec_click(ps, prg, hooks);
    EXPECT_EQ(reloads, 1);
    // On the exchange's live quotes every cycle reloads, whatever the tables held.
    ps.store.hist_last_date = "B30301";
    hooks.reload_every_cycle = true;
    exec_click(ps, prg, hooks);
    EXPECT_EQ(reloads, 2);
}

TEST_F(Loop, SecondClickStopsTheRun) {
    ps.cycle_on = -1;
    platform.clock.set(2024, 3, 4, 10, 0);
    hooks.scan_cycle = [this] {
        if (++cycles == 3) exec_click(ps, prg, hooks);  // the stop button during the third cycle
    };
    exec_click(ps, prg, hooks);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(prg.run_flag, 0);
}

TEST_F(Loop, RefusedStartsLeaveTheRunIdle) {
    prg.program = strategy::Program(std::vector<std::string>{""});
    exec_click(ps, prg, hooks);
    prg.program = strategy::Program({strategy::join_line_tokens(if_)});
    exec_click(ps, prg, hooks);
    EXPECT_EQ(told, (std::vector<std::string>{"無程式資料，無法執行!!", "If與EndIf沒有對應!!"}));
    EXPECT_EQ(cycles, 0);
    EXPECT_TRUE(looks.empty());
    EXPECT_EQ(prg.run_flag, 0);
}

}  // namespace
