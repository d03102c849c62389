#include "app/f_monview.h"

#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "platform/clock.h"

namespace app {

F_monview::F_monview() : ui::Form("F_monview") {
    set_caption("選擇日期");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4200, 3000);
    MV1.on_date_click = [this](std::chrono::year_month_day d) { MV1_DateClick(d); };
}

void F_monview::Form_Load() {
    common::DialogVars& dv = common::dialog_vars();
    dv.picked_date.clear();
    const auto key = common::picked_to_date_key(common::trim(dv.picker_start));
    const auto start = key ? common::date_from_key(*key) : std::nullopt;
    dv.picker_start.clear();
    if (start) {
        MV1.set_value(std::chrono::year{start->year} / start->month / start->day);
    } else {
        MV1.set_value(platform::clock().now().date);
    }
    center_on_screen();
}

void F_monview::MV1_DateClick(std::chrono::year_month_day day) {
    common::Date d{int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))};
    common::dialog_vars().picked_date = common::picked_text(d);
    unload();
}

std::optional<PickedDay> pick_day(const std::string& start) {
    common::DialogVars& dv = common::dialog_vars();
    dv.picked_date.clear();
    dv.picker_start = start;
    ui::show_form_modal("F_monview");
    if (dv.picked_date.empty()) return std::nullopt;
    const auto key = common::picked_to_date_key(dv.picked_date);
    if (!key) return std::nullopt;
    return PickedDay{dv.picked_date, *key};
}

}  // namespace app
