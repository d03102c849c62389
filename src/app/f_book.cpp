#include "app/f_book.h"

#include "data/db/folders.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "ui/dialogs.h"

namespace app {

F_book::F_book() : ui::Form("F_book") {
    set_caption("操作手冊");
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_book::Form_Load() {
    set_window_state(ui::WindowState::minimized);
    Timer1.set_enabled(true);
}

void F_book::Timer1_Timer() {
    Timer1.set_enabled(false);
    platform::Desktop& desk = platform::desktop();
    if (!desk.browser_available()) {
        ui::message_box("無IE瀏覽器，無法進入操作手冊畫面!!");
        unload();
        return;
    }
    std::string page = db::folders().root_dir + "help_cd\\index.htm";
    if (!platform::file_exists(page)) {
        ui::message_box("沒有安裝操作手冊資料!!");
        unload();
        return;
    }
    if (!desk.open_file(platform::native_path(page))) ui::message_box(kNoBrowserStart);
    unload();
}

}  // namespace app
