#include "frame_fixture.h"

#include <algorithm>
#include <memory>
#include <typeindex>

namespace app_test {

std::vector<std::string>& StubWindow::log() {
    static std::vector<std::string> entries;
    return entries;
}

int StubWindow::count(const std::string& entry) { return int(std::count(log().begin(), log().end(), entry)); }

void register_stub(const std::string& name, ui::FormKind kind) {
    ui::register_form_factory(name, typeid(StubWindow),
                              [name, kind] { return std::unique_ptr<ui::Form>(new StubWindow(name, kind)); });
}

app::MDIForm1& FrameTest::open_frame() {
    write_records(folder.file("anno.inf"), {"OFF"});
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.Timer2.set_enabled(false);
    return frame;
}

}  // namespace app_test
