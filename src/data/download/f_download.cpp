#include "data/download/f_download.h"

#include <chrono>
#include <thread>

#include "data/download/f_board.h"
#include "data/download/f_download_opt.h"
#include "data/download/download_plan.h"
#include "ui/dialogs.h"

namespace data {

F_download::F_download() : ui::Form("F_download"), Inet1(download_cell_limit, [] { ui::do_events(); }) {
    set_caption("資料下載");
    set_client_size(7095, 4440);
    Timer1.on_tick = [this] { Timer1_Timer(); };
    Timer2.on_tick = [this] { Timer2_Timer(); };
    C_stop.on_click = [this] { C_stop_Click(); };
    C_close.on_click = [this] { C_close_Click(); };
}

void F_download::Form_Load() {
    today_roc = today_key();
    stop_dl = false;
}

void F_download::Form_QueryUnload(bool& cancel) {
    (void)cancel;
    // Closing during a run stops it at its next stop point.
    if (running_) stop_dl = true;
    closing_ = true;
}

void F_download::Timer1_Timer() {
    Timer1.set_enabled(false);
    running_ = true;
    DownloadRun run(*this, Inet1, today_roc);
    run.pause_secs = page_pause_secs;
    const bool close = run.run();
    running_ = false;
    finished_ = true;
    if (close && loaded()) unload();
}

void F_download::Timer2_Timer() {
    Timer2.set_enabled(false);
    wait_prg = false;
}

void F_download::C_stop_Click() { stop_dl = true; }

void F_download::C_close_Click() { unload(); }

void F_download::log(const std::string& line, bool scroll) {
    List1.add_item(line);
    if (scroll && List1.list_count() > 10) List1.set_top_index(List1.list_count() - 10);
}

void F_download::message_box(const std::string& text, bool critical) {
    ui::message_box(text, ui::Buttons::ok, critical ? ui::Icon::critical : ui::Icon::none);
}

bool F_download::confirm(const std::string& text) {
    return ui::message_box(text, ui::Buttons::yes_no, ui::Icon::exclamation) == ui::Button::yes;
}

void F_download::pump() { ui::do_events(); }

void F_download::wait_step() {
    wait_prg = true;
    Timer2.set_enabled(true);
    while (wait_prg && !closing_) {
        ui::do_events();
        if (wait_prg) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Timer2.set_enabled(false);
    wait_prg = false;
}

bool F_download::stop_requested() { return stop_dl || closing_; }

bool F_download::show_options() {
    download_shared().dl_opt_ok = false;
    ui::show_form_modal("F_download_opt");
    return download_shared().dl_opt_ok;
}

void F_download::show_board() { ui::show_form("F_board"); }

void register_download_forms() {
    ui::register_form<F_download>("F_download");
    ui::register_form<F_download_opt>("F_download_opt");
    ui::register_form<F_board>("F_board");
}

void start_download() { ui::show_form("F_download"); }

}  // namespace data
