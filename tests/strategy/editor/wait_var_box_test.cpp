#include <gtest/gtest.h>

#include <QTimer>

#include "strategy/editor/var_names_box.h"
#include "strategy/editor/wait.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;

namespace {

// Moves the test clock on by `step` seconds at every event-loop tick and
// counts the ticks.
struct ClockMover {
    explicit ClockMover(test_support::FakeClock& clock, double step) {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&clock, step, this] {
            clock.advance(step);
            ++ticks;
        });
        timer.start();
    }
    QTimer timer;
    int ticks = 0;
};

}  // namespace

TEST(WaitSecs, EndsAcrossMidnightAndWhenTheScanStops) {
    test_support::ScopedPlatform platform;
    platform.clock.set(2015, 12, 14, 23, 59, 59);
    int run_flag = -1;
    {
        ClockMover mover(platform.clock, 0.01);
        wait_secs(2, run_flag);
        EXPECT_EQ(platform.clock.now().hour(), 0);
        EXPECT_GE(platform.clock.now().seconds, 1);
        EXPECT_LT(platform.clock.now().seconds, 3);
    }
    {
        // The stop button clears the flag while the wait runs.
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] { run_flag = 0; });
        stop.start(5);
        wait_secs(3600, run_flag);  // the clock stands still: only the flag ends it
        EXPECT_EQ(run_flag, 0);
    }
    {
        ClockMover mover(platform.clock, 1);
        wait_secs(5, run_flag);  // run_flag 0: ends without running events
        EXPECT_EQ(mover.ticks, 0);
    }
}

class VarBox : public t::WindowTest {
protected:
    VarBox() { T_var.set_text(""); }
    ui::Form form{"F_var_test"};
    ui::TextBox T_var{form, "T_var"};
    ProgramState state;
    std::vector<std::string> calls;
    VarBoxHooks hooks{
        [this](int code) { calls.push_back("caption " + std::to_string(code) + " " + *state.names.caption(code)); },
        [this] { calls.push_back("refresh"); },
        [this] { calls.push_back("focus"); },
    };
};

TEST_F(VarBox, RenameRefuseAndRestore) {
    T_var.set_text("Lot");
    t::answer_next_message(ui::Button::yes);
    EXPECT_FALSE(T_var_LostFocus(state, 16, T_var, hooks));
    EXPECT_EQ(calls, (std::vector<std::string>{"caption 316 Lot", "refresh", "focus"}));
    EXPECT_EQ(t::messages().back().text, "是否重新整理程式?");

    calls.clear();
    T_var.set_text("MA-5");
    t::answer_next_message(ui::Button::ok);
    EXPECT_TRUE(T_var_LostFocus(state, 16, T_var, hooks));
    EXPECT_EQ(t::messages().back().text, "變數名稱請勿使用 [-] 字元");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(state.names.scalar[16], "Lot");

    T_var.set_text("");
    t::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(T_var_LostFocus(state, 25, T_var, hooks));
    EXPECT_EQ(t::messages().back().text, "變數名稱不可空白");
    EXPECT_EQ(T_var.text(), "Vz");
    EXPECT_EQ(calls, std::vector<std::string>{"caption 325 Vz"});
}
