// The strategy program's values in a sub-pane's legend: the bar under the
// cursor, the arrow against the bar before, blank labels for unnamed slots,
// the two spare labels and bars past the values kept.

#include <gtest/gtest.h>

#include "chart/render/program_values.h"
#include "chart/tools/tools_fixture.h"

namespace {

using ProgramValues = ChartTools;

TEST_F(ProgramValues, SubPaneOneShowsSlotsThreeToFiveAtTheCursor) {
    auto& w = open();
    auto& st = s();
    st.show_val_names[3] = "A";
    st.show_val_names[5] = "C";
    st.show_val_colors[5] = ui::RGB(0, 0, 255);
    st.show_vals[3][0] = 1;
    st.show_vals[3][1] = 2;
    st.show_vals[3][2] = 5;
    st.show_vals[3][3] = 5;
    st.show_vals[5][2] = 7;
    st.show_vals[5][3] = 6;
    for (int k = 0; k < 5; ++k) w.L_d_data[k].set_caption("old");

    struct Case {
        int cursor_after_blank;  // cursor_bar - right_blank
        const char* a;
        const char* c;
    };
    for (const Case& c : {Case{0, "A:1.00↓", "C:0.00"}, Case{1, "A:1.00↓", "C:0.00"}, Case{3, "A:5.00", "C:7.00↑"},
                          Case{1 + 849, "A:0.00", "C:0.00"}, Case{1 + 850, "", ""}}) {
        st.cursor_bar = st.right_blank + c.cursor_after_blank;
        chart::show_prg_values(w, chart::chart_state(), 1);
        EXPECT_EQ(w.L_d_data[0].caption(), c.a) << c.cursor_after_blank;
        EXPECT_EQ(w.L_d_data[1].caption(), "");
        EXPECT_EQ(w.L_d_data[2].caption(), c.c) << c.cursor_after_blank;
        EXPECT_EQ(w.L_d_data[3].caption(), "");
        EXPECT_EQ(w.L_d_data[4].caption(), "");
    }
    EXPECT_EQ(w.L_d_data[2].fore_color(), ui::RGB(0, 0, 255));
    // Sub-pane 2 reads slots 6..8 only.
    chart::show_prg_values(w, chart::chart_state(), 2);
    EXPECT_EQ(w.L_d_data[5].caption(), "");
}

}  // namespace
