// Closing the main window: document windows first, then the free-floating
// windows of the closing list in its order; windows outside the list stay
// and the program goes on until the last of them closes; a recomputation
// going on is not closed without the user's Yes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/closing_order.h"
#include "app/mdi_form1.h"
#include "app/program_end.h"
#include "data/recompute/f_re_count.h"
#include "data/recompute/rc_market.h"
#include "data/recompute/recompute_guard.h"
#include "frame_fixture.h"

namespace {

using app_test::register_stub;
using app_test::StubWindow;

class Closing : public app_test::FrameTest {};

TEST_F(Closing, ListHoldsFiftyOneWindowsAtTheirPlaces) {
    auto list = app::closing_list();
    ASSERT_EQ(list.size(), 51u);
    EXPECT_EQ(std::set<std::string_view>(list.begin(), list.end()).size(), 51u);
    struct {
        std::size_t pos;
        const char* name;
    } places[] = {{1, "F_signal"}, {6, "F_cross_filter"}, {19, "F_re_count"}, {30, "F_download"},
                  {34, "F_anno"},  {41, "F_fix"},         {43, "F_online"},   {51, "F_signal3"}};
    for (auto p : places) EXPECT_EQ(list[p.pos - 1], p.name) << p.pos;
    for (const char* stays : {"F_multi2", "F_multi6", "F_db_maintain", "F_tec_setup", "f_pan"})
        EXPECT_EQ(std::find(list.begin(), list.end(), stays), list.end()) << stays;
}

TEST_F(Closing, DocumentsCloseFirstThenTheListInOrderAndOutsidersStay) {
    for (const char* name : {"F_signal", "F_cross_filter", "F_profile1", "F_cut_line", "F_signal3", "F_multi6"})
        register_stub(name);
    register_stub("F_rep_1", ui::FormKind::document);
    app::MDIForm1& f = open_frame();

    // Opened in another order than the list's.
    for (const char* name :
         {"F_signal3", "F_cut_line", "F_multi6", "F_signal", "F_rep_1", "F_profile1", "F_cross_filter"})
        ui::show_form(name);
    StubWindow::log().clear();

    EXPECT_TRUE(f.unload());
    std::vector<std::string> unloads;
    for (const std::string& e : StubWindow::log())
        if (e.rfind("unload ", 0) == 0) unloads.push_back(e.substr(7));
    EXPECT_EQ(unloads, (std::vector<std::string>{"F_rep_1", "F_signal", "F_cross_filter", "F_profile1", "F_cut_line",
                                                 "F_signal3"}));
    EXPECT_FALSE(ui::is_form_loaded("MDIForm1"));
    EXPECT_TRUE(ui::test::messages().empty());  // no question

    // The strategy platform stays on the screen; the program goes on until
    // it is closed.
    EXPECT_TRUE(ui::is_form_loaded("F_multi6"));
    EXPECT_TRUE(app::windows_remain());
    ui::unload_form("F_multi6");
    EXPECT_FALSE(app::windows_remain());
}

class ClosingDuringRecompute : public app_test::FrameTest {
protected:
    void add_stocks() {
        const auto keys = rc_test::date_keys(rc_test::trading_dates(120));
        for (auto [code, seed] : {std::pair{"1101", 2u}, {"1216", 3u}, {"2330", 1u}}) {
            auto user = folder.open(db::Database::user);
            rc_test::write_days(user, code, rc_test::make_days(seed, keys));
            auto comb = folder.open(db::Database::comb);
            rc_test::write_alldata(comb, code, {keys.back()});
        }
    }
};

TEST_F(ClosingDuringRecompute, NoKeepsEverythingOpenAndYesStopsTheRunAndCloses) {
    add_stocks();
    app::MDIForm1& f = open_frame();
    f.menu("m92").click();  // 技術資料重算
    auto& rc = static_cast<data::F_re_count&>(*ui::find_form("F_re_count"));
    ui::test::click(rc.Chk(ind::RcItemId::rsi));

    ui::test::answer_next_message(ui::Button::yes);  // start the run
    ui::test::answer_next_message(ui::Button::no);   // first close of the frame
    ui::test::answer_next_message(ui::Button::yes);  // second close
    bool frame_kept = false, rc_kept = false, frame_closed = false;
    ui::run_later([&] {
        ASSERT_TRUE(data::recompute_running());
        f.unload();
        frame_kept = ui::is_form_loaded("MDIForm1");
        rc_kept = ui::is_form_loaded("F_re_count");
        f.unload();
        frame_closed = !ui::is_form_loaded("MDIForm1");
    });
    ui::test::click(rc.C_ok);

    EXPECT_TRUE(frame_kept);
    EXPECT_TRUE(rc_kept);
    EXPECT_TRUE(frame_closed);
    EXPECT_FALSE(ui::is_form_loaded("F_re_count"));
    EXPECT_FALSE(data::recompute_running());
    // Start, the two questions of the frame, and nothing after: the dialog's
    // own closing found the stop already asked for.
    ASSERT_EQ(ui::test::messages().size(), 3u);
    EXPECT_EQ(ui::test::messages()[1].buttons, ui::Buttons::yes_no);
}

}  // namespace
