#pragma once
// The fixture of the shell's window tests: the platform doubles, a data
// folder on drive C: with its databases, the windows registered, and the
// shared variables back at their resting values.

#include <string>
#include <string_view>

#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace app_test {

// Puts the shell's shared variables (app::shell(), common::dialog_vars(),
// common::stock_list()) back to their starting values and releases the data
// folder's lock.
void reset_shared_state();

// Writes a settings file of the data folder as records of quoted texts, one
// per line, in code page 950.
void write_records(const std::filesystem::path& file, std::initializer_list<std::string_view> texts);

class AppTest : public ui::test::WindowTest {
protected:
    AppTest();
    ~AppTest() override;

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

}  // namespace app_test
