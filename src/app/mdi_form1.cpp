#include "app/mdi_form1.h"

#include "app/f_anno.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "common/numbers.h"
#include "platform/clock.h"
#include "ui/dialogs.h"
#include "ui/types.h"

namespace app {

MDIForm1::MDIForm1() : ui::MainFrame("MDIForm1") {
    set_caption("Tovek 股票策分析系統 v7.7g");
    set_back_color(ui::colors::app_workspace);
    set_window_state(ui::WindowState::maximized);
    Timer2.on_tick = [this] { Timer2_Timer(); };
}

void MDIForm1::MDIForm_Load() {
    StartupLoad load = run_startup_load();
    if (!load.data_found) {
        ui::message_box(kNoDataMessage);
        unload();
        return;
    }
    platform::LocalDateTime now = platform::clock().now();
    last_dl_date = common::Date{now.year(), now.month(), now.day()};
    last_dl_secs = common::clng(now.seconds);
    Timer1.set_enabled(load.clock_on);
    load_problems_ = problems_message(load.problems);
    Timer2.set_enabled(true);
}

void MDIForm1::MDIForm_Resize() {
    FrameLayout l = frame_layout(width(), height());
    ShellState& sh = shell();
    sh.frame_w = l.frame_w;
    sh.side_panel_w = l.side_panel_w;
    sh.grid_area_h = l.grid_area_h;
    sh.pan_area_h = l.pan_area_h;
    sh.pan_command = "main_rate_change";
}

void MDIForm1::show_start_windows() {
    Timer2.set_enabled(false);
    set_caption("Tovek股票決策分析系統 " + shell().version_tag);
    if (!load_problems_.empty()) {
        std::string msg = std::move(load_problems_);
        load_problems_.clear();
        ui::message_box(msg, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    if (anno_setting().value_or(true)) ui::show_form_modal("F_anno");
    if (!loaded()) return;
    if (ui::is_form_registered("f_pan")) ui::show_form("f_pan");
}

}  // namespace app
