#include "app/f_site.h"

#include "app/f_book.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "platform/desktop.h"
#include "ui/dialogs.h"

namespace app {

std::string home_page_address() {
    try {
        common::RecordReader r =
            common::RecordReader::from_file(db::folders().native_data_file(kHomePageFile).string());
        std::string address = common::trim(r.read_text());
        if (!address.empty()) return address;
    } catch (const std::exception&) {}
    return kDefaultHomePage;
}

F_site::F_site() : ui::Form("F_site") {
    set_caption("連結首頁");
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_site::Form_Load() {
    set_window_state(ui::WindowState::minimized);
    Timer1.set_enabled(true);
}

void F_site::Timer1_Timer() {
    Timer1.set_enabled(false);
    platform::Desktop& desk = platform::desktop();
    if (!desk.browser_available()) {
        ui::message_box("無IE瀏覽器，無法進入Tovek首頁!!");
        unload();
        return;
    }
    if (!desk.open_url(home_page_address())) ui::message_box(kNoBrowserStart);
    unload();
}

}  // namespace app
