#include "reports/fund/f_div1.h"

#include "app/f_book.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "reports/fund/disclosure_address.h"
#include "ui/dialogs.h"

namespace reports::fund {

F_div1::F_div1() : ui::Form("F_div1") {
    set_caption("除權息預告表");
    set_client_size(3600, 600);
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_div1::Form_Load() {
    center_on_screen();
    if (!platform::desktop().browser_available()) {
        ui::message_box(kNoBrowser);
        unload();
        return;
    }
    const platform::LocalDateTime now = platform::clock().now();
    const common::Date today{now.year(), now.month(), now.day()};
    preview_date = preview_date_text(today);
    preview_month = preview_month_text(today);
    Timer1.set_enabled(true);
}

void F_div1::Timer1_Timer() {
    Timer1.set_interval(0);
    if (!platform::desktop().open_url(preview_address(site_bases(), preview_month, preview_date)))
        ui::message_box(app::kNoBrowserStart);
    unload();
}

}  // namespace reports::fund
