// What a closed window leaves behind in shared places is given back once it
// has gone: the connections opened for it, the pages the kept connections
// cached for it and the pages of the font files its texts read.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app_fixture.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "platform/resident.h"
#include "support/temp_dir.h"
#include "ui/form.h"

namespace {

class GiveBack : public app_test::AppTest {};

TEST_F(GiveBack, AClosedWindowLeavesNoConnectionsOpenedForItNoCachedPagesAndNoFontPages) {
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    db::close_idle_connections();
    db::warm_kept_connections();
    db::wait_for_warm_connections();
    const int warmed = db::kept_connection_count();

    // The window's work: a database start-up did not open, pages of one it did.
    db::open_db(db::Database::mio).table_exists("x");
    db::open_db(db::Database::user).scalar("select count(*) from \"2330\"");
    db::open_db(db::Database::comb).scalar("select count(*) from stkname");
    ui::Form& w = ui::show_form("F_version");
    const test_support::TempDir dir;
    ASSERT_TRUE(ui::test::save_png(w, (dir / "shown.png").string()));  // its texts drawn
    ASSERT_EQ(db::kept_connection_count(), warmed + 1);
    ASSERT_GT(platform::font_file_resident_bytes(), 0);

    ui::unload_form("F_version");
    QCoreApplication::processEvents();  // the window goes
    EXPECT_EQ(db::kept_connection_count(), warmed);
    EXPECT_EQ(platform::font_file_resident_bytes(), 0);
    // What stays is the caches' own upkeep, which a release leaves.
    const std::int64_t left = db::idle_cache_bytes();
    db::release_idle_caches();
    EXPECT_EQ(db::idle_cache_bytes(), left);
    db::close_idle_connections();
}

}  // namespace
