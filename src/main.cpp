// The program: the application object, the windows of every subsystem
// registered by name, then the main window, whose load is the start-up. The
// program ends with its last window: the main window may close before
// free-floating windows that it does not close.

#include <QApplication>

#include "app/frame_link.h"
#include "app/program_end.h"
#include "app/windows.h"
#include "chart/tools/tool_lamps.h"
#include "chart/windows.h"
#include "radar/editor/f_multi2.h"
#include "portfolio/windows.h"
#include "reports/windows.h"
#include "screens/windows.h"
#include "settings/windows.h"
#include "strategy/editor/f_multi6.h"
#include "strategy/platform/f_fig.h"
#include "strategy/platform/platform_window.h"
#include "ui/dialogs.h"
#include "ui/form.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ui::use_chinese_desktop();

    app::register_windows();
    chart::register_windows();
    reports::register_windows();
    screens::register_windows();
    portfolio::register_windows();
    // The strategy platform window first: it takes the name F_multi6.
    strategy::platform::register_windows();
    strategy::register_windows();
    strategy::platform::register_profit_chart();
    radar::register_windows();
    settings::register_windows();
    // The chart window's tool lamps are shown in the main window's lamp row.
    chart::set_lamp_display([](int lamp, const ui::Picture& picture) { app::show_lamp(lamp, picture); });

    // Loading the main window runs the start-up; when no data drive is found
    // it has told the user and unloaded itself.
    ui::show_form("MDIForm1");
    if (!ui::is_form_loaded("MDIForm1")) return 1;
    app::end_with_last_window();
    return application.exec();
}
