#pragma once
// The fixture of a report-list test over a small market of one trading day:
// every window registered, the dialog answers cleared before and after, and
// the day's row of the reference stock in alldata, which makes the day the
// latest trading date the lists and their windows start from. The stock has
// no other figures, so no list takes it.

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock.h"
#include "data/db/databases.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::test {

// The trading day of the fixture, as a date_key.
inline constexpr const char* kDay = "B31220";

class OneDayReportTest : public ui::test::WindowTest {
protected:
    OneDayReportTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.insert(db::Database::comb, "alldata",
                      {{"stk_no", common::kReferenceStock}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~OneDayReportTest() override { common::dialog_vars() = common::DialogVars{}; }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

}  // namespace reports::test
