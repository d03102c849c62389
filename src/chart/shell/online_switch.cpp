// The online switch C_online and the online reload Timer4.

#include "chart/shell/online_switch.h"

#include "chart/chart_state.h"
#include "chart/online/live_feed.h"
#include "chart/online/page_fetch.h"
#include "chart/online/quote_grid.h"
#include "chart/online/rt_pages.h"
#include "chart/online/slot_feed.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/online_reload.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "data/db/online_sites.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace chart {

bool fetch_rt_page(f_pan&, const std::string& url, int kind, std::chrono::milliseconds timeout) {
    FeedState& feed = chart_state().feed;
    feed.rt_busy = -1;
    const bool ok = fetch_page_to_root_file(url, "sys2.inf", timeout);
    if (ok) parse_rt_page(feed, kind);
    feed.rt_busy = 0;
    return ok;
}

void f_pan::C_online_Click() {
    ChartState& s = chart_state();
    if (s.online_on != 0) {
        C_online.set_back_color(ui::colors::button_face);
        s.online_on = 0;
        Timer4.set_enabled(false);
        return;
    }
    auto& dv = common::dialog_vars();
    dv.dlg_extra[1] = s.period_mode >= 5 ? "Y" : "N";
    if (!ui::is_form_registered("F_input91")) {
        ui::message_box("無法開啟報價主機選擇視窗", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        return;
    }
    dv.dlg_result.clear();
    s.key_poll_on = 0;
    ui::show_form_modal("F_input91");
    s.key_poll_on = -1;
    if (dv.dlg_result.empty()) return;

    s.online_on = -1;
    show_feed_fault(*this, s.feed, "");
    L_wait.move(P_main_m.width() / 2 - 400, P_main_m.height() / 2 - 200);
    L_wait.set_visible(true);
    s.slot_count = 0;
    s.tick_resume = static_cast<int>(common::val(dv.dlg_result2));
    s.quote_host = static_cast<int>(common::val(dv.dlg_result));
    // With the exchanges' public data the quotes come from the exchange's
    // real-time service whichever host was chosen; the data server's stock
    // pages are not asked.
    s.feed.live = live_source_chosen();
    if (s.quote_host == 1 && !s.feed.live) {
        // The switch waits for the pages: no second click meanwhile.
        C_online.set_enabled(false);
        const std::string base = db::quote_server_base();
        if (!base.empty()) {
            fetch_rt_page(*this, db::quote_page_url(base, "stk1000_1.htm"), 1);
            fetch_rt_page(*this, db::quote_page_url(base, "stk2000_1.htm"), 2);
        }
        C_online.set_enabled(true);
    }
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
    C_online.set_back_color(ui::colors::lamp_yellow);
    Timer4.set_enabled(true);
}

void f_pan::Timer4_Timer() {
    ChartState& s = chart_state();
    // A refresh still waiting for its pages or slots: this tick is skipped.
    if (s.feed.refresh_busy) return;
    reload_online(*this);
    if (s.stk_onl_on == -1 && (s.quote_host == 1 || s.feed.live)) load_quote_grid(*this, s);
}

}  // namespace chart
