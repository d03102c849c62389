// The carousel button C_loop and its timer Timer3.

#include "chart/shell/carousel.h"

#include <cmath>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace chart {

namespace {}

CarouselAnswer read_carousel_seconds(const std::string& answer) {
    CarouselAnswer a;
    const std::string text = common::trim(answer);
    if (text.empty()) {
        a.cancelled = true;
        return a;
    }
    if (!common::is_numeric(text)) {
        a.problem = "輪播秒數必須是數字（1 到 32 秒）";
        return a;
    }
    const double v = std::nearbyint(common::val(text));  // halves to even
    if (v < 1 || v > 32) {
        a.problem = "輪播秒數必須在 1 到 32 秒之間";
        return a;
    }
    a.seconds = static_cast<int>(v);
    return a;
}

void f_pan::C_loop_Click() {
    ChartState& s = chart_state();
    if (common::stock_list().stk_list[1].empty()) {
        ui::message_box("股票暫存區沒有任何股票資料!!", ui::Buttons::ok);
        return;
    }
    if (s.ai_run_on != 0) {
        set_carousel(false);
        s.ai_run_on = 0;
        return;
    }
    s.key_poll_on = 0;
    const std::string answer = ui::input_box("輪播秒數", "輸入", "5");
    s.key_poll_on = -1;
    const CarouselAnswer a = read_carousel_seconds(answer);
    if (!a.ok()) {
        if (!a.cancelled) ui::message_box(a.problem, ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    set_carousel(true, a.seconds * 1000);
    s.ai_run_on = -1;
}

void f_pan::set_carousel(bool on, int step_ms) {
    if (on) {
        Timer3.set_interval(step_ms);
        Timer3.set_enabled(true);
        C_loop.set_back_color(ui::colors::lamp_yellow);
    } else {
        Timer3.set_enabled(false);
        C_loop.set_back_color(ui::colors::button_face);
    }
}

void f_pan::Timer3_Timer() { C_next_Click(); }

}  // namespace chart
