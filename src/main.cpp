// The program: the application object, the windows of every subsystem
// registered by name, then the main window, whose load is the start-up. The
// program ends with its last window: the main window may close before
// free-floating windows that it does not close.

#include <QApplication>
#include <QIcon>

#include "app/program_end.h"
#include "program_windows.h"
#include "ui/form.h"

namespace {

// The windows still loaded when main returns (hidden ones, or all of them
// when start-up failed) are destroyed before the application object.
struct WindowsBeforeApplication {
    WindowsBeforeApplication() = default;
    WindowsBeforeApplication(const WindowsBeforeApplication&) = delete;
    WindowsBeforeApplication& operator=(const WindowsBeforeApplication&) = delete;
    ~WindowsBeforeApplication() { ui::destroy_all_forms(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The desktop matches the windows to the installed desktop entry and
    // its icon (a copy run from the build tree finds no icon and keeps the
    // desktop's default).
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVEK_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TOVEK_APP_ID)));
    const WindowsBeforeApplication windows;
    register_program_windows();

    // Loading the main window runs the start-up; when no data drive is found
    // it has told the user and unloaded itself.
    ui::show_form("MDIForm1");
    if (!ui::is_form_loaded("MDIForm1")) return 1;
    app::end_with_last_window();
    app::save_at_close_when_display_lost();
    return application.exec();
}
