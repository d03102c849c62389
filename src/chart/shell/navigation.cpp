// Stock navigation and the period switches of the chart window.

#include "chart/shell/navigation.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "chart/chart_state.h"
#include "chart/notes/event_tags.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/min_series.h"
#include "chart/shell/restoration.h"
#include "chart/shell/stock_loader.h"
#include "chart/tools/info_items.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "data/db/user_errors.h"

namespace chart {

namespace {

constexpr int kLastSlot = common::kMaxStockListEntries;  // 2000
constexpr int kEditSlots = 1400;                         // entries "+" and "-" look at
constexpr int kPrevSearchSlots = 1000;                   // entries "previous" searches for the end

// An entry of the list; an index outside 0..2000 reads as empty.
const std::string& entry(const common::StockList& l, int k) {
    static const std::string none;
    return k >= 0 && k <= kLastSlot ? l.stk_list[static_cast<std::size_t>(k)] : none;
}

void move_to(common::StockList& l, std::string& cur_stk, int k) {
    l.stk_list_pos = k;
    cur_stk = l.stk_list[static_cast<std::size_t>(k)];
    l.stk_list[0] = cur_stk;
}

// A screen position in pixels as twips.
constexpr double kTwipsPerPixel = 15;

}  // namespace

bool list_entry_shown(const common::StockList& list, std::string_view stkno_caption) {
    return common::left_chars(entry(list, list.stk_list_pos), 4) == stkno_caption;
}

bool list_step_next(common::StockList& list, std::string& cur_stk, bool shown) {
    if (!shown && list.stk_list_pos == 0) {
        cur_stk = list.stk_list[0];
        list.stk_list_pos = 1;
        return true;
    }
    const int next = list.stk_list_pos + 1;
    if (next < 1 || next > kLastSlot || entry(list, next).empty()) {
        if (entry(list, 1).empty()) return false;
        move_to(list, cur_stk, 1);
        return true;
    }
    move_to(list, cur_stk, next);
    return true;
}

bool list_step_prev(common::StockList& list, std::string& cur_stk, bool shown) {
    if (!shown) {
        cur_stk = list.stk_list[0];
        list.stk_list_pos = 1;
        return true;
    }
    const int pos = list.stk_list_pos;
    if (pos > kLastSlot) return false;
    if (pos > 1) {
        move_to(list, cur_stk, pos - 1);
        return true;
    }
    if (pos == 1) {
        // Back from the first entry: the last one before the first empty entry.
        int last = 1;
        for (int k = 2; k <= kPrevSearchSlots; ++k) {
            if (entry(list, k).empty()) {
                last = k - 1;
                break;
            }
        }
        move_to(list, cur_stk, last);
        return true;
    }
    return false;
}

void list_add(common::StockList& list, const std::string& cur_stk) {
    for (int i = 1; i <= kEditSlots; ++i) {
        std::string& e = list.stk_list[static_cast<std::size_t>(i)];
        if (e == cur_stk) return;
        if (e.empty()) {
            e = cur_stk;
            list.stk_list[static_cast<std::size_t>(i + 1)].clear();
            return;
        }
    }
}

void list_sub(common::StockList& list, const std::string& cur_stk) {
    const std::string code = common::left_chars(cur_stk, 4);
    for (int i = 1; i <= kEditSlots; ++i) {
        if (list.stk_list[static_cast<std::size_t>(i)].empty()) return;
        if (common::left_chars(list.stk_list[static_cast<std::size_t>(i)], 4) != code) continue;
        int j = i;
        while (j < kLastSlot && !list.stk_list[static_cast<std::size_t>(j + 1)].empty()) {
            list.stk_list[static_cast<std::size_t>(j)] = list.stk_list[static_cast<std::size_t>(j + 1)];
            ++j;
        }
        list.stk_list[static_cast<std::size_t>(j)].clear();
        return;
    }
}

void page_view(ChartState& s, PageKey key, double pane_width) {
    const double places = pane_width / (static_cast<double>(s.bar_width) * 112);
    const int page = static_cast<int>(common::round_even(places - 10));
    switch (key) {
    case PageKey::forward:
        s.end_bar += page;
        if (s.end_bar > s.last_bar) {
            s.right_blank = static_cast<int>(common::round_even(page / 3.0));
            s.end_bar = s.last_bar;
        }
        break;
    case PageKey::back: {
        int step = page;
        if (s.right_blank > 0) {
            step = page - s.right_blank;
            s.right_blank = 0;
        }
        s.end_bar -= step;
        if (s.end_bar < 15) s.end_bar = 15;
        break;
    }
    case PageKey::newest:
        s.end_bar = s.last_bar;
        s.right_blank = 4;
        break;
    case PageKey::oldest:
        s.right_blank = 0;
        s.end_bar = static_cast<int>(common::round_even(places)) - 1;
        break;
    }
    if (s.hist_on == -1) {
        s.range_mark_x[1] = -80;
        s.range_mark_x[2] = -100;
    }
    s.recalc_flag = -1;
}

void show_period_series(ChartState& s, int period) {
    const Series* src = nullptr;
    int count = 0;
    switch (period) {
    case 1:
        src = &s.day_series;
        count = s.day_count;
        break;
    case 2:
        src = &s.week_series;
        count = s.week_count;
        break;
    case 3:
        src = &s.month_series;
        count = s.month_count;
        break;
    default: return;
    }
    count = std::clamp(count, 0, src->rows() - 1);
    s.period_mode = period;
    s.last_bar = count;
    s.end_bar = count;
    for (int c = col::date; c <= col::volume; ++c) std::copy_n(src->col(c), count + 1, s.disp_series.col(c));
    std::copy_n(src->col(col::trades), count + 1, s.disp_series.col(col::disp_trades));
    reset_price_restoration(s);
}

std::optional<std::string> find_step_stock(std::string_view code, bool forward) {
    const auto latest = db::latest_trading_date();
    if (!latest) return std::nullopt;
    auto user = db::open_db(db::Database::user);
    auto tables = db::open_db(db::Database::user);
    auto rows = user.query(forward ? "select stk_no, stk_name from stkname where stk_no > ? order by stk_no"
                                   : "select stk_no, stk_name from stkname where stk_no < ? order by stk_no desc",
                           {std::string(code)});
    while (rows.next()) {
        const std::string stk_no = rows.text(0);
        const std::string trimmed = common::trim(stk_no);
        if (common::char_count(trimmed) != 4 || !is_stock_code(trimmed)) continue;
        if (!tables.table_exists(trimmed)) continue;
        const auto newest =
            tables.scalar("select stk_date from " + db::quote_name(trimmed) + " order by stk_date desc limit 1");
        if (newest && !newest->is_null() && newest->as_text() == *latest) return stk_no + "  " + rows.text(1);
    }
    return std::nullopt;
}

// ---- the window's handlers

void f_pan::wire_navigation() {
    C_day.on_click = [this] { C_day_Click(); };
    C_week.on_click = [this] { C_week_Click(); };
    C_month.on_click = [this] { C_month_Click(); };
    C_minuate.on_click = [this] { C_minuate_Click(); };
    C_rev.on_click = [this] { C_rev_Click(); };
    C_next.on_click = [this] { C_next_Click(); };
    C_prev.on_click = [this] { C_prev_Click(); };
    C_add.on_click = [this] { C_add_Click(); };
    C_sub.on_click = [this] { C_sub_Click(); };
    C_tmp_stk.on_click = [this] { C_tmp_stk_Click(); };
    C_ff.on_click = [this] { C_ff_Click(); };
    C_bb.on_click = [this] { C_bb_Click(); };
    C_last.on_click = [this] { C_last_Click(); };
    C_top.on_click = [this] { C_top_Click(); };
    // A press on the right panel, its legend or its fundamentals labels steps
    // to the next share (left button) or the previous one (any other).
    const auto step_on_press = [this](int button, int, double, double) { step_stk(button); };
    P_main_r.on_mouse_down = step_on_press;
    for (ui::Label& l : L_main_data) l.on_mouse_down = step_on_press;
    for (ui::Label* l : {&L_stk_num, &L_eps, &L_mon_incm, &L_net_val, &L_f_rate, &L_ips, &L_mao})
        l->on_mouse_down = step_on_press;
}

namespace {

void show_tips(f_pan& w, const std::string& tip) {
    w.L_tip[0].set_caption(tip);
    w.L_tip[1].set_caption("");
    w.L_tip[2].set_caption("");
}

// A switch to the day (1), week (2) or month (3) period, drawn when `draw`
// says; a failure ends it quietly, leaving what it has set.
void switch_period(f_pan& w, int period, bool draw) {
    static constexpr const char* kCaptions[] = {"日Ｋ線", "週Ｋ線", "月Ｋ線"};
    const char* caption = kCaptions[period - 1];
    ChartState& s = chart_state();
    try {
        if (s.period_mode >= 5) close_min_form(w);
        show_period_series(s, period);
        if (draw) redraw_all(w, chart_state());
        w.L_k_stylus.set_caption(caption);
        show_tips(w, caption);
    } catch (const std::exception&) {}
}

}  // namespace

void f_pan::C_day_Click() { switch_period(*this, 1, chart_state().hold_redraw == 0); }

void f_pan::C_week_Click() { switch_period(*this, 2, true); }

void f_pan::C_month_Click() { switch_period(*this, 3, true); }

void f_pan::show_loaded_period(LoadDrawing drawing) {
    ChartState& s = chart_state();
    // The key-info panel's rows, read before anything is drawn.
    std::optional<EventTagRows> tags;
    if (s.info_on == -1) tags = read_event_tags(s);
    if (s.period_mode >= 1 && s.period_mode <= 3) {
        const bool draw = drawing == LoadDrawing::in_switch && (s.period_mode != 1 || s.hold_redraw == 0);
        switch_period(*this, s.period_mode, draw);
    } else {
        // A minute period (or none yet): its bars are built, and drawn, at
        // the poller's next tick.
        load_min_series(*this);
    }
    s.recalc_flag = -1;
    if (tags) {
        load_info_items(*this);
        show_event_tags(*this, s, s, *tags);
    }
}

void f_pan::C_minuate_Click() {
    if (ui::is_form_registered("F_minuate")) {
        ui::Form& chooser = ui::show_form("F_minuate");
        chooser.set_topmost(true);
        chooser.move(810 * kTwipsPerPixel, 0);
        activate();
    }
    load_min_series(*this);
    show_tips(*this, "分鐘線");
}

void f_pan::step_stk(int button) {
    ChartState& s = chart_state();
    std::optional<std::string> next;
    try {
        next = find_step_stock(common::left_chars(s.cur_stk, 4), button == 1);
    } catch (const db::Error& e) {
        ui::message_box("無法切換股票!!\n" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        return;
    }
    if (!next) return;
    const std::string shown = s.cur_stk;
    const std::string slot0 = common::stock_list().stk_list[0];
    s.cur_stk = *next;
    common::stock_list().stk_list[0] = s.cur_stk;
    if (!load_stk(LoadDrawing::by_caller)) {
        // The chart keeps showing the stock it showed, and the list names it.
        s.cur_stk = shown;
        common::stock_list().stk_list[0] = slot0;
        return;
    }
    redraw_all(*this, chart_state());
}

void f_pan::C_next_Click() {
    ChartState& s = chart_state();
    s.ai_trd = 0;
    auto& list = common::stock_list();
    if (!list_step_next(list, s.cur_stk, list_entry_shown(list, L_stkno.caption()))) return;
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
}

void f_pan::C_prev_Click() {
    ChartState& s = chart_state();
    auto& list = common::stock_list();
    if (!list_step_prev(list, s.cur_stk, list_entry_shown(list, L_stkno.caption()))) return;
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
}

void f_pan::C_add_Click() { list_add(common::stock_list(), chart_state().cur_stk); }

void f_pan::C_sub_Click() { list_sub(common::stock_list(), chart_state().cur_stk); }

void f_pan::C_tmp_stk_Click() {
    if (!ui::is_form_registered("F_stk_tmp")) return;
    ChartState& s = chart_state();
    auto& list = common::stock_list();
    const std::string before = list.stk_list[0];
    s.key_poll_on = 0;
    ui::show_form_modal("F_stk_tmp");
    s.key_poll_on = -1;
    if (common::trim(list.stk_list[0]).empty()) list.stk_list[0] = before;
    const std::string& chosen = entry(list, list.stk_list_pos);
    if (list.stk_list[0] != before && !common::trim(chosen).empty()) {
        s.cur_stk = chosen;
        if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
    }
}

void f_pan::C_ff_Click() {
    page_view(chart_state(), PageKey::forward, P_main_m.width());
    redraw_all(*this, chart_state());
}

void f_pan::C_bb_Click() {
    page_view(chart_state(), PageKey::back, P_main_m.width());
    redraw_all(*this, chart_state());
}

void f_pan::C_last_Click() {
    page_view(chart_state(), PageKey::newest, P_main_m.width());
    redraw_all(*this, chart_state());
}

void f_pan::C_top_Click() {
    page_view(chart_state(), PageKey::oldest, P_main_m.width());
    redraw_all(*this, chart_state());
}

void f_pan::C_rev_Click() {
    ChartState& s = chart_state();
    const int was_on = s.rev_on;
    toggle_price_restoration(s);
    redraw_all(*this, chart_state());
    // The tip tells what the bars now show.
    if (price_restoration_shown(s)) show_tips(*this, "還原權值");
    else if (s.rev_on != was_on) show_tips(*this, "取消還原權值");
    else show_tips(*this, "無除權日可還原");
}

}  // namespace chart
