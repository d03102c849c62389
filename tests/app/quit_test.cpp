// The program closed as soon as its frame shows: the start-up's warming
// threads are still opening connections. A copy of this test program (the
// DISABLED_ test, run only as such a copy) opens the frame, closes it at
// once and lets the event loop end, as the program's main does; it must end
// cleanly (the debug tree runs it under the address checker).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <string>

#include "app/mdi_form1.h"
#include "app/program_end.h"
#include "data/db/schema.h"
#include "frame_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "ui/timer.h"

namespace {

class QuitAtOnce : public app_test::FrameTest {};

TEST_F(QuitAtOnce, DISABLED_ChildClosesTheFrameAsSoonAsItShows) {
    {
        // A user.fan whose schema takes a while to read.
        auto user = folder.open(db::Database::user);
        db::Transaction tx(user);
        for (int t = 0; t < 600; ++t) db::create_code_table(user, db::CodeTable::day, std::to_string(3000 + t));
        tx.commit();
    }
    db::close_idle_connections();
    app::MDIForm1& frame = open_frame();
    app::end_with_last_window();
    ui::run_later([&frame] { frame.unload(); });
    QTimer::singleShot(30000, [] {
        ADD_FAILURE() << "the program did not end";
        QCoreApplication::quit();
    });
    QApplication::exec();
}

TEST_F(QuitAtOnce, TheFrameClosedAsSoonAsItShowsEndsTheProgramCleanly) {
    test_support::TempDir out;
    for (int run = 0; run < 5; ++run) {
        const auto end = test_support::run_test_in_child("QuitAtOnce.DISABLED_ChildClosesTheFrameAsSoonAsItShows", {},
                                                         out / "c.txt");
        EXPECT_TRUE(end.exited && end.code == 0) << "run " << run << " ended with " << end.code << ":\n" << end.output;
        EXPECT_EQ(end.output.find("AddressSanitizer"), std::string::npos) << end.output;
        if (HasFailure()) break;
    }
}

}  // namespace
