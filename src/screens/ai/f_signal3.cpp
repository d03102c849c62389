#include "screens/ai/f_signal3.h"

#include "chart/chart_access.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "platform/clock.h"
#include "screens/ai/ai_selection.h"
#include "screens/ai/pick_tables.h"
#include "ui/dialogs.h"

namespace screens::ai {

namespace {

constexpr std::size_t kMaxListed = 1000;
// Columns of the chart's last five shown bars.
constexpr std::size_t kDate = 0, kHigh = 2, kLow = 3, kClose = 4;

}  // namespace

F_signal3::F_signal3() : ui::Form("F_signal3") {
    set_caption("AI選股運算");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(9180, 4500);
    for (ui::ListBox* l : {&List4, &List5}) l->set_font_name("Noto Sans Mono CJK TC");
    Opt1[0].set_value(true);
    C_date.on_click = [this] { C_date_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_list.on_click = [this] { load_open_picks(); };
}

void F_signal3::Form_Load() {
    const auto t = platform::clock().now();
    C_date.set_caption(common::picked_text({t.year(), t.month(), t.day()}));
}

void F_signal3::C_date_Click() { pick_date_for(C_date); }

remote::PickTable F_signal3::table() const {
    return Chk_wk.checked() ? remote::PickTable::weekly : remote::PickTable::daily;
}

void F_signal3::C_ok_Click() {
    const chart::DocumentView doc = chart::document();
    const std::string code = common::trim(common::left_chars(chart::shown_stock(), 4));
    const int side = Opt1[0].value() ? 1 : -1;
    const auto pick_date = roc_to_ymd(C_date.caption());
    if (code.empty() || !pick_date) {
        ui::message_box("請先在K線圖選擇股票與日期!!", ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    const double bound = common::val(C_date.caption());
    int row = 0;
    for (int r = 5; r >= 1; --r) {
        const float d = doc.recent_bars()[static_cast<std::size_t>(r)][kDate];
        if (d > 0 && d <= bound) {
            row = r;
            break;
        }
    }
    // The stop comes from the bar before the chosen one, which must be shown.
    if (row < 2 || doc.recent_bars()[static_cast<std::size_t>(row - 1)][kDate] <= 0) {
        ui::message_box("K線圖上沒有該日期及前一日的K線，未寫入選股!!", ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    const auto& bar = doc.recent_bars()[static_cast<std::size_t>(row)];
    const auto& before = doc.recent_bars()[static_cast<std::size_t>(row - 1)];
    const float in_prc = bar[kClose];
    const float out_prc = side == 1 ? before[kLow] : before[kHigh];

    auto server = open_picks_server();
    if (!server) {
        ui::message_box(server_problem(server.failure()), ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    auto stored = remote::store_pick(*server, table(),
                                     {*pick_date, code, static_cast<std::int16_t>(side), in_prc, out_prc, "", "N"});
    if (!stored) {
        ui::message_box(server_problem(stored.failure()), ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    if (*stored == remote::PickStored::kept) {
        ui::message_box("這一筆選股已經結案，未覆寫!!", ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    ui::message_box(*pick_date + "  " + code + "  " + std::to_string(side) + "  " + common::single_text(in_prc) + "  " +
                        common::single_text(out_prc),
                    ui::Buttons::ok);
    load_open_picks();
}

void F_signal3::load_open_picks() {
    const std::string from = roc_to_ymd(C_date.caption()).value_or("");
    const std::string problem = load_open_picks_into(table(), from, kMaxListed, open_long_, open_short_, List4, List5);
    set_caption(problem.empty() ? "AI選股運算" : "AI選股運算  " + problem);
    activate_chart();
}

}  // namespace screens::ai
