// The manual AI pick over a real picks server and the chart's last bars.

#include <gtest/gtest.h>

#include "chart/chart_state.h"
#include "screens/ai/f_signal3.h"
#include "screens/remote_fixture.h"
#include "screens/windows.h"
#include "ui/dialogs.h"

namespace {

using screens::ai::F_signal3;

class ManualPickTest : public screens_test::RemotePicksTest {
protected:
    void SetUp() override {
        RemotePicksTest::SetUp();
        screens::register_windows();
        platform.clock.set(2024, 3, 8, 10);
        folder.add_stock("2330", "台積電");
        auto& s = chart::chart_state();
        s.cur_stk = "2330  台積電";
        // date, open, high, low, close, change, mark, volume; rows 1..5, oldest first.
        const float dates[] = {0, 1130301, 1130304, 1130305, 1130306, 1130307};
        for (std::size_t r = 0; r <= 5; ++r)
            s.recent_bars[r] = {dates[r], 0, 600.0f + r, 500.0f + r, 550.0f + r, 0, 0, 0};
    }
};

TEST_F(ManualPickTest, TheNewestBarOnOrBeforeTheDateGivesTheEntryAndTheBarBeforeItTheStop) {
    auto& w = ui::form<F_signal3>();
    w.show();
    EXPECT_EQ(w.C_date.caption(), "1130308") << "today";
    EXPECT_NEAR(w.client_width(), 9180, 15);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "20240308  2330  1  555  504");
    ASSERT_EQ(w.List4.list_count(), 1) << "a pick of the chosen date is listed";

    // A date between two shown bars takes the older; short takes the high;
    // stored again as short, the row of that date is the same one.
    w.C_date.set_caption("1130305");
    ui::test::click(w.Opt1[1]);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "20240305  2330  -1  553  602");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    EXPECT_EQ(w.List5.list_count(), 1);
    EXPECT_EQ(w.List4.list_count(), 1);

    // The oldest bar shown has no bar before it: nothing is written.
    w.C_date.set_caption("1130301");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "K線圖上沒有該日期及前一日的K線，未寫入選股!!");

    // The weekly table is its own.
    ui::test::click(w.Chk_wk);
    w.C_date.set_caption("1130301");
    ui::test::click(w.C_list);
    EXPECT_EQ(w.List4.list_count(), 0);
    EXPECT_EQ(w.List5.list_count(), 0);
}

TEST_F(ManualPickTest, AClosedPickIsNotOverwritten) {
    add_pick("dbo.ai", "20240308", "2330", 1, 1, 1, "Y");
    auto& w = ui::form<F_signal3>();
    w.show();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "這一筆選股已經結案，未覆寫!!");
}

}  // namespace
