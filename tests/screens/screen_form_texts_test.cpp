// Every screen window at its design size shows the texts of its labels and
// buttons whole.

#include <gtest/gtest.h>

#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

class ScreenFormTexts : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ScreenFormTexts, EveryScreenWindowShowsItsTextsWhole) {
    screens::register_windows();
    ASSERT_GT(ui::registered_form_names().size(), 25u);
    for (const std::string& s : ui::test::unfitted_texts_of_registered_forms()) ADD_FAILURE() << s;
}

}  // namespace
