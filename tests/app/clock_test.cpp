// The automatic-download clock: the download window shown one interval after
// the last automatic start (the program start at first), across midnight; an
// open download window only activated; the settings dialog's switch.

#include <gtest/gtest.h>

#include "app/frame_link.h"
#include "app/mdi_form1.h"
#include "app/shell_state.h"
#include "data/download/download_state.h"
#include "frame_fixture.h"

namespace {

using app_test::register_stub;
using app_test::StubWindow;
using app_test::write_records;

class Clock : public app_test::FrameTest {
protected:
    Clock() {
        // Stands in for the download window, whose load starts a run.
        register_stub("F_download");
        data::download_shared().auto_download = false;
    }
    ~Clock() override { data::download_shared().auto_download = false; }
    int runs() const { return StubWindow::count("load F_download"); }
};

TEST_F(Clock, FiresOneIntervalAfterTheLastStartAcrossMidnightAndOnlyActivatesAnOpenWindow) {
    write_records(folder.file("autodl.inf"), {"1", "20"});  // 1200 s
    platform.clock.set(2015, 12, 14, 23, 50, 0.4);
    app::MDIForm1& f = open_frame();
    ASSERT_TRUE(f.Timer1.enabled());
    EXPECT_TRUE(data::download_shared().auto_download);

    platform.clock.set(2015, 12, 15, 0, 9, 59);
    f.Timer1.tick();
    EXPECT_EQ(runs(), 0);

    platform.clock.set(2015, 12, 15, 0, 10, 0.6);
    f.Timer1.tick();
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(f.Timer1.enabled());
    EXPECT_EQ(f.last_dl_date, (common::Date{2015, 12, 15}));
    EXPECT_EQ(f.last_dl_secs, 601);

    // The run is still going on (its window open) one interval later: the
    // window is only brought to the front.
    register_stub("F_multi6");
    ui::show_form("F_multi6");
    ASSERT_FALSE(ui::find_form("F_download")->is_active());
    platform.clock.advance(1199);
    f.Timer1.tick();
    platform.clock.advance(1);
    f.Timer1.tick();
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(ui::find_form("F_download")->is_active());
    EXPECT_EQ(f.last_dl_secs, 601 + 1200);

    // Closed: the next interval starts a new run.
    ui::unload_form("F_download");
    platform.clock.advance(1200);
    f.Timer1.tick();
    EXPECT_EQ(runs(), 2);
}

TEST_F(Clock, SettingsSwitchArmsTheClockCountingFromTheProgramStart) {
    write_records(folder.file("autodl.inf"), {"0", "30"});
    platform.clock.set(2015, 12, 14, 10, 0, 0);
    app::MDIForm1& f = open_frame();
    EXPECT_FALSE(f.Timer1.enabled());
    EXPECT_FALSE(data::download_shared().auto_download);

    // Switched on an hour later with 30 minutes: due at the next tick.
    platform.clock.advance(3600);
    app::set_auto_download(true, 1800);
    EXPECT_TRUE(f.Timer1.enabled());
    EXPECT_TRUE(app::shell().auto_download);
    EXPECT_TRUE(data::download_shared().auto_download);
    f.Timer1.tick();
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(f.last_dl_secs, 11 * 3600);

    app::set_auto_download(false, 1800);
    EXPECT_FALSE(f.Timer1.enabled());
    EXPECT_FALSE(data::download_shared().auto_download);
}

}  // namespace
