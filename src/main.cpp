// The program: the application object, the windows of every subsystem
// registered by name, then the main window, whose load is the start-up.

#include <QApplication>

#include "app/windows.h"
#include "ui/form.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    app::register_windows();

    // Loading the main window runs the start-up; when no data drive is found
    // it has told the user and unloaded itself.
    ui::show_form("MDIForm1");
    if (!ui::is_form_loaded("MDIForm1")) return 1;
    return application.exec();
}
