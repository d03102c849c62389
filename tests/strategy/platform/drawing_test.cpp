#include "strategy/platform/drawing.h"

#include <gtest/gtest.h>

#include "strategy/eval/eval_error.h"

using namespace strategy::platform;
using strategy::eval::EvalError;

namespace {

// Slots of 112 twips; the newest bar's slot ends at the right margin, its
// centre at x 9930; price 0 at the bottom (y 5000), 100 twips a price unit.
struct DrawingTest : ::testing::Test {
    ChartGeometry geo{1, 100, 0, 5000, 10080, 1000, 0};
    strategy::eval::EvalState st;
    DrawingBlock block;
    Drawing draw{block, geo, st};
    const std::vector<DrawObject>& pane(int p) { return block.draw_obj_buf[static_cast<std::size_t>(p)]; }
};

TEST_F(DrawingTest, StraightLinesInThePricePane) {
    struct Case {
        const char *what, *params;
        std::vector<std::array<double, 4>> lines;
    };
    const std::vector<Case> cases = {
        {"gentle slope to both edges", "-5/10/1/0/11/1/1/0/255/0/0/1/", {{50, 5664.2857, 10000, 3887.5}}},
        {"steep slope to top and bottom", "-1/10/1/0/20/1/1/0/255/0/0/1/", {{10261.52, 40, 9709.36, 4970}}},
        {"gentle, left side only", "-5/10/1/0/11/0/1/0/255/0/0/1/", {{50, 5664.2857, 9930, 3900}}},
        {"no extension", "-5/10/0/0/11/0/1/0/255/0/0/1/", {{9370, 4000, 9930, 3900}}},
        {"equal points extended: nothing", "0/10/1/0/10/1/1/0/255/0/0/1/", {}},
        {"equal points as they are", "0/10/0/0/10/0/1/0/255/0/0/1/", {{9930, 4000, 9930, 4000}}},
        {"extend flags 1 and 2: nothing", "-5/10/1/0/11/2/1/0/255/0/0/1/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block.start_run();
        draw.straight_line(c.params, 0, true);
        ASSERT_EQ(pane(0).size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(pane(0)[i][k + 1], c.lines[i][k], 0.01) << k;
    }
    block.start_run();
    draw.straight_line("-5/10/0/0/11/0/1/0/255/0/0/1/", 0, false);  // a back-test draws no straight line
    EXPECT_TRUE(pane(0).empty());
}

TEST_F(DrawingTest, StepLinesBarsTextsAndShownValues) {
    st.scalar_vals[0] = 7;
    draw.step_line("Va/5/1/0/255/0/1/2/MA", 0);
    ASSERT_EQ(pane(0).size(), 3u);  // level, riser, previous level
    EXPECT_EQ(pane(0)[0], (DrawObject{212, 9888, 4300, 10000, 4300, 1, 0, 255}));
    EXPECT_EQ(pane(0)[1], (DrawObject{212, 9888, 4300, 9888, 4500, 1, 0, 255}));
    EXPECT_EQ(pane(0)[2], (DrawObject{212, 9776, 4500, 9888, 4500, 1, 0, 255}));
    EXPECT_EQ(block.show_val_names[1], "MA");
    EXPECT_EQ(block.show_vals[1][0], 7);

    draw.show_text("0/10/12/1/0/&Va/Arial/255/0", 0);
    EXPECT_EQ(block.draw_obj_aux, (std::vector<std::string>{"Arial", "7"}));
    EXPECT_EQ(pane(0)[3], (DrawObject{215, 9930, 4000, 12, 1, 1, 2, 255}));

    // Indicator pane 1: values 0 and 10 fill its middle; pane 2 holds only
    // equal values and draws them across its middle.
    draw.bar_shape("0/10/1/255/1/0/1/", 0);
    draw.bar_shape("5/5/1/255/2/0/1/", 0);
    draw.scale_sub_panes();
    EXPECT_NEAR(pane(1)[0][2], 1000 - 2 * 1000.0 / 14, 0.01);
    EXPECT_NEAR(pane(1)[0][4], 1000 - 12 * 1000.0 / 14, 0.01);
    EXPECT_EQ(pane(2)[0][2], 500);
    EXPECT_EQ(pane(2)[0][4], 500);
}

TEST_F(DrawingTest, PaneTitleOnlyOnTheNewestBar) {
    draw.pane_title("1MyIndicator", 3);
    EXPECT_EQ(block.script_pane_texts[1], "");
    draw.pane_title("1MyIndicator", 0);
    EXPECT_EQ(block.script_pane_texts[1], "MyIndicato");
}

TEST_F(DrawingTest, LimitsEndTheRun) {
    for (int i = 0; i < 850; ++i) draw.step_line("1/1/1/0/0/0/0/1/", 0);
    EXPECT_EQ(pane(0).size(), 2550u);
    EXPECT_THROW(draw.step_line("1/1/1/0/0/0/0/1/", 0), EvalError);
    EXPECT_THROW(draw.bar_shape("1/1/1/0/4/0/1/", 0), EvalError);    // pane 4
    EXPECT_THROW(draw.bar_shape("1/x/1/0/1/0/1/", 0), EvalError);    // no number
    EXPECT_THROW(draw.bar_shape("1/1/1/0/1/1/1/", 851), EvalError);  // shown beyond bar 850
}

}  // namespace
