// Every report window and query dialog at their design size show the texts of
// their labels and buttons whole.

#include <gtest/gtest.h>

#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

class ReportFormTexts : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ReportFormTexts, EveryReportWindowShowsItsTextsWhole) {
    reports::register_windows();
    ASSERT_GT(ui::registered_form_names().size(), 100u);
    for (const std::string& s : ui::test::unfitted_texts_of_registered_forms()) ADD_FAILURE() << s;
}

}  // namespace
