// The minute-period chooser: 30 minutes in a new window, a click posts its
// period and whitens its button, and the choice starts afresh after closing.

#include <gtest/gtest.h>

#include "chart/chart_state.h"
#include "settings/panels/f_minuate.h"
#include "settings/windows.h"
#include "ui_support/harness.h"

namespace settings {
namespace {

class MinuteChooserTest : public ui::test::WindowTest {
protected:
    MinuteChooserTest() { register_windows(); }
    ~MinuteChooserTest() override {
        chart::chart_state().minute_period = 0;
        chart::chart_state().minute_white = 30;
    }
    static F_minuate& open() { return static_cast<F_minuate&>(ui::show_form("F_minuate")); }
    static std::vector<std::string> white(const F_minuate& f) {
        std::vector<std::string> v;
        for (const ui::CommandButton* b : {&f.C_5, &f.C_10, &f.C_15, &f.C_20, &f.C_30, &f.C_60, &f.C_90, &f.C_120}) {
            if (b->back_color() == ui::RGB(255, 255, 255)) v.push_back(b->caption());
            else EXPECT_EQ(b->back_color(), ui::RGB(192, 192, 255)) << b->name();
        }
        return v;
    }
};

TEST_F(MinuteChooserTest, AClickPostsItsPeriodAndANewWindowStartsAtThirty) {
    auto& s = chart::chart_state();
    s.minute_white = 60;
    F_minuate& f = open();
    EXPECT_EQ(f.caption(), "分鐘線");
    EXPECT_NEAR(f.client_width(), 3630, 30);
    EXPECT_NEAR(f.client_height(), 390, 30);
    EXPECT_EQ(white(f), std::vector<std::string>{"30"});
    EXPECT_EQ(s.minute_white, 30);
    const struct {
        ui::CommandButton* button;
        int minutes;
    } cases[] = {{&f.C_5, 5}, {&f.C_60, 60}, {&f.C_60, 60}, {&f.C_120, 120}};
    for (const auto& c : cases) {
        s.minute_period = 0;
        ui::test::click(*c.button);
        EXPECT_EQ(s.minute_period, c.minutes);
        EXPECT_EQ(s.minute_white, c.minutes);
        EXPECT_EQ(white(f), std::vector<std::string>{c.button->caption()});
    }
    f.unload();
    EXPECT_EQ(white(open()), std::vector<std::string>{"30"});
}

}  // namespace
}  // namespace settings
