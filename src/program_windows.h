#pragma once
// The windows of every subsystem registered by name, as the program does
// before its main window loads (main.cpp; the start-up benchmark too).

#include "app/frame_link.h"
#include "app/windows.h"
#include "chart/tools/tool_lamps.h"
#include "chart/windows.h"
#include "portfolio/windows.h"
#include "radar/editor/f_multi2.h"
#include "reports/windows.h"
#include "screens/windows.h"
#include "settings/windows.h"
#include "strategy/editor/f_multi6.h"
#include "strategy/platform/f_fig.h"
#include "strategy/platform/platform_window.h"
#include "ui/desktop_style.h"
#include "ui/dialogs.h"

inline void register_program_windows() {
    ui::use_chinese_desktop();
    ui::use_desktop_style();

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
}
