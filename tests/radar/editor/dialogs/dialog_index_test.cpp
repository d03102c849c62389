// The index table of the radar's numbered dialogs: the table the registration
// runs down.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialog_script.h"
#include "ui/form.h"

namespace radar::test {
namespace {

TEST_F(RadarDialogTest, EveryIndexedDialogIsRegisteredOnceAndSaysWhatItAsks) {
    std::set<std::string> names;
    for (const dialogs::DialogEntry& e : dialogs::radar_dialogs()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
        EXPECT_TRUE(ui::is_form_registered(e.name)) << e.name;
        EXPECT_STRNE(e.title, "") << e.name;
        EXPECT_STRNE(e.asks, "") << e.name;
    }
    EXPECT_TRUE(names.count("F_input73"));
    EXPECT_TRUE(names.count("F_input27"));
}

}  // namespace
}  // namespace radar::test
