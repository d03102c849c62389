#include "app_fixture.h"

#include "app/folder_lock.h"
#include "app/shell_state.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list.h"

namespace app_test {

void reset_shared_state() {
    app::release_data_folder();  // while the test's data folder is still there
    app::shell() = app::ShellState{};
    common::dialog_vars() = common::DialogVars{};
    common::stock_list() = common::StockList{};
}

void write_records(const std::filesystem::path& file, std::initializer_list<std::string_view> texts) {
    common::RecordWriter w;
    for (std::string_view t : texts) w.text_line(t);
    w.save(file.string());
}

AppTest::AppTest() {
    app::register_windows();
    reset_shared_state();
}

AppTest::~AppTest() { reset_shared_state(); }

}  // namespace app_test
