// The main of every test program that shows windows: one application on the
// offscreen platform, dialogs scripted, windows closed between tests.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/dialogs.h"
#include "ui/timer.h"

namespace {

class CloseWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        ui::test::destroy_all_forms();
        ui::test::reset(false);
        ui::do_events();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A test run as a child on a real display names its platform here.
    const char* platform = std::getenv("TOVEK_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform != nullptr ? platform : "offscreen", 1);
    QApplication::setStyle("Fusion");
    QApplication app(argc, argv);
    ui::test::enable([](const std::string& what) { ADD_FAILURE() << what; });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CloseWindows);
    return RUN_ALL_TESTS();
}
