// The index table of the strategy platform's numbered dialogs: the table the
// registration runs down.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialog_driver.h"
#include "ui/form.h"

namespace strategy::test {
namespace {

TEST_F(DialogTest, EveryIndexedDialogIsRegisteredOnceAndSaysWhatItAsks) {
    std::set<std::string> names;
    for (const dialogs::DialogEntry& e : dialogs::parameter_dialogs()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
        EXPECT_TRUE(ui::is_form_registered(e.name)) << e.name;
        EXPECT_STRNE(e.title, "") << e.name;
        EXPECT_STRNE(e.asks, "") << e.name;
    }
    EXPECT_TRUE(names.count("F_input57"));
    EXPECT_TRUE(names.count("F_inputA1"));
}

}  // namespace
}  // namespace strategy::test
