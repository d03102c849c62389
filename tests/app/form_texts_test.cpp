// Every window of the shell at its design size shows the texts of its
// labels and buttons whole.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/form.h"

namespace {

class FormTexts : public app_test::AppTest {};

TEST_F(FormTexts, EveryWindowShowsItsTextsWhole) {
    for (const std::string& s : ui::test::unfitted_texts_of_registered_forms()) ADD_FAILURE() << s;
}

}  // namespace
