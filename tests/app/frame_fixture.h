#pragma once
// The main window's tests: the frame opened on the test data folder, and
// stand-ins for windows that other parts of the program build (a plain
// window registered under the given name that records its loads, activations
// and unloads in one shared log: "load F_rep_3", "activate F_rep_3",
// "unload F_rep_3").

#include <string>
#include <vector>

#include "app/mdi_form1.h"
#include "app_fixture.h"
#include "ui/form.h"

namespace app_test {

class StubWindow : public ui::Form {
public:
    StubWindow(const std::string& name, ui::FormKind kind) : ui::Form(name, kind) { set_caption(name); }

    static std::vector<std::string>& log();
    // How often the log holds that entry.
    static int count(const std::string& entry);

protected:
    void Form_Load() override { log().push_back("load " + name()); }
    void Form_Activate() override { log().push_back("activate " + name()); }
    void Form_Unload(bool& cancel) override {
        (void)cancel;
        log().push_back("unload " + name());
    }
};

// Registers a stand-in under the name, replacing what was registered there
// for the rest of the process (the fixture registers the shell's own windows
// anew for every test).
void register_stub(const std::string& name, ui::FormKind kind = ui::FormKind::floating);

// The shell's fixture for the main window: the stand-ins' log is empty, and
// open_frame() opens the main window with the start-up step's timer stopped
// (no disclaimer, no chart window).
class FrameTest : public AppTest {
protected:
    FrameTest() { StubWindow::log().clear(); }
    app::MDIForm1& open_frame();
};

}  // namespace app_test
