#include "chart/tools/tool_switches.h"

#include <vector>

#include "chart/chart_state.h"
#include "chart/tools/rubber_lines.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/cross_hair.h"
#include "chart/tools/pane_mouse.h"
#include "chart/tools/tool_lamps.h"
#include "common/stock.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace chart {

namespace {

const char* const kLineHint0 = "可按住CTRL,再點";
const char* const kLineHint1 = "滑鼠左鍵,進行鎖點";
const char* const kLineHint2 = "切換";

void cross_on(ChartState& s) {
    s.cross_on = -1;
    show_tool_lamp(lamp::cross, true);
}

// The right panel's fundamentals and strategy-program buttons, which the
// price-volume distribution covers while it is on. L_mao is hidden by the
// window's design and stays so when the others come back.
void show_panel_controls(f_pan& w, bool on) {
    for (ui::Control* c : std::vector<ui::Control*>{&w.L_stk_num, &w.L_eps, &w.L_f_rate, &w.L_mon_incm, &w.L_net_val,
                                                    &w.L_ips, &w.C_prg1, &w.C_prg1_t, &w.C_prg1_s, &w.C_prg1_c})
        c->set_visible(on);
    if (!on) w.L_mao.set_visible(false);
}

void tips_visible(f_pan& w, bool on) {
    for (ui::Label& l : w.L_tip) l.set_visible(on);
}

// 分價分量 off, as its own button and the range buttons end it.
void pq_off(f_pan& w, ChartState& s) {
    s.pq_on = 0;
    show_tool_lamp(lamp::pq, false);
    tips_visible(w, true);
    range_marks_off(w);
    P_main_r_Paint(w, chart_state());
    set_tips(w, "取消分價分量");
    show_panel_controls(w, true);
}

void range_off(f_pan& w, ChartState& s, const char* off_text) {
    s.hist_on = 0;
    show_tool_lamp(lamp::range, false);
    range_marks_off(w);
    set_tips(w, off_text);
}

struct RangeButton {
    int trade_sel;
    const char* on_text;
    const char* prompt;
    const char* off_text;
};
constexpr RangeButton kHist{0, "歷史比對", "請框選比對範圍", "取消歷史比對"};
constexpr RangeButton kTrade{-1, "多空力道", "請框選分析範圍", "取消多空力道"};

void range_click(f_pan& w, const RangeButton& b) {
    ChartState& s = chart_state();
    if (s.hist_on == -1) {
        range_off(w, s, b.off_text);
        return;
    }
    if (common::stock_code_of(s.cur_stk) != "000") {
        ui::message_box("此功能只適用於加權指數(000)", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    if (s.line_on != 0) return;
    s.hist_on = -1;
    s.trade_sel = b.trade_sel;
    if (s.pq_on == -1) pq_off(w, s);
    show_tool_lamp(lamp::range, true);
    cross_on(s);
    set_tips(w, b.on_text, b.prompt);
}

struct PointTool {
    int ChartState::*flag;
    int lamp;
    const char* on_text;
    const char* off_text;
};
constexpr PointTool kGold{&ChartState::gold_on, lamp::gold, "黃金切割率", "取消黃金切割率"};
constexpr PointTool kFib{&ChartState::fib_on, lamp::fib, "費氏係數", "取消費氏係數"};

void point_tool_click(f_pan& w, const PointTool& t) {
    ChartState& s = chart_state();
    int& flag = s.*t.flag;
    if (flag == -1) {
        flag = 0;
        show_tool_lamp(t.lamp, false);
        s.cross_on = 0;
        show_tool_lamp(lamp::cross, false);
        set_tips(w, t.off_text);
    } else if (s.line_on == 0) {
        flag = -1;
        show_tool_lamp(t.lamp, true);
        cross_on(s);
        set_tips(w, t.on_text, "請點選基準日");
    }
}

}  // namespace

void set_tips(f_pan& w, const std::string& t0, const std::string& t1, const std::string& t2) {
    w.L_tip[0].set_caption(t0);
    w.L_tip[1].set_caption(t1);
    w.L_tip[2].set_caption(t2);
}

void range_marks_off(f_pan& w) {
    ChartState& s = chart_state();
    draw_range_mark(w, -80, -100, 2);
    s.range_mark_x[1] = -80;
    s.range_mark_x[2] = -100;
    w.L_cross[0].set_transparent(false);
}

void place_tool_buttons(f_pan& w, double left, double top) {
    const std::vector<std::vector<ui::CommandButton*>> rows = {
        {&w.C_cross, &w.C_line},
        {&w.C_unlock, &w.C_cls},
        {&w.C_gold, &w.C_fib},
        {&w.C_pq, &w.C_hist},
        {&w.C_trade},
        {&w.C_zoom_in, &w.C_zoom_out},
        {&w.C_b1, &w.C_f1},
        {&w.C_sel_stock, &w.C_info},
        {&w.C_info_setup},
    };
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) row[k]->move(left + 400.0 * double(k), top);
        top += 260;
    }
}

void f_pan::C_cross_Click() {
    ChartState& s = chart_state();
    if (s.cross_on == -1) {
        if (ui::Form* f = ui::find_form("F_debug")) f->hide();
        set_tips(*this, "");
        s.cross_on = 0;
        show_tool_lamp(lamp::cross, false);
        s.line_on = 0;
        show_tool_lamp(lamp::line, false);
        cross_hair_off(*this);
        set_tips(*this, "取消十字線");
    } else {
        set_tips(*this, kLineHint0, kLineHint1, kLineHint2);
        cross_on(s);
    }
}

void f_pan::C_line_Click() {
    ChartState& s = chart_state();
    if (s.line_on == -1) {
        set_tips(*this, "");
        s.line_on = 0;
        show_tool_lamp(lamp::line, false);
    } else {
        s.line_on = -1;
        show_tool_lamp(lamp::line, true);
        set_tips(*this, kLineHint0, kLineHint1, kLineHint2);
        cross_on(s);
    }
}

void f_pan::C_unlock_Click() {
    ChartState& s = chart_state();
    s.lock_on.fill(0);
    show_tool_lamp(lamp::lock, false);
    repaint_tec_panes(*this, chart_state());
    set_tips(*this, "取消鎖點");
}

void f_pan::C_cls_Click() {
    ChartState& s = chart_state();
    clear_day_marks(s);
    s.cut_count = 0;
    redraw_all(*this, chart_state());
    if (s.hist_on == -1) {
        s.range_mark_x[1] = -80;
        s.range_mark_x[2] = -100;
    }
    set_tips(*this, "清除畫面");
}

void f_pan::C_gold_Click() { point_tool_click(*this, kGold); }
void f_pan::C_fib_Click() { point_tool_click(*this, kFib); }

void f_pan::C_pq_Click() {
    ChartState& s = chart_state();
    if (s.pq_on == -1) {
        pq_off(*this, s);
        return;
    }
    if (s.line_on != 0) return;
    s.pq_on = -1;
    if (s.hist_on == -1) range_off(*this, s, s.trade_sel == -1 ? kTrade.off_text : kHist.off_text);
    show_tool_lamp(lamp::pq, true);
    cross_on(s);
    tips_visible(*this, false);
    P_main_r_Paint(*this, chart_state());
    set_tips(*this, "分價分量", "請框選日期範圍");
    show_panel_controls(*this, false);
}

void f_pan::C_hist_Click() { range_click(*this, kHist); }
void f_pan::C_trade_Click() { range_click(*this, kTrade); }

void f_pan::wire_tool_switches() {
    struct Switch {
        ui::CommandButton f_pan::*button;
        const char* tip;
        void (f_pan::*click)();
    };
    static const Switch switches[] = {
        {&f_pan::C_cross, "十字線", &f_pan::C_cross_Click},
        {&f_pan::C_line, "畫線", &f_pan::C_line_Click},
        {&f_pan::C_unlock, "解除鎖點", &f_pan::C_unlock_Click},
        {&f_pan::C_cls, "清除畫面", &f_pan::C_cls_Click},
        {&f_pan::C_gold, "黃金切割率", &f_pan::C_gold_Click},
        {&f_pan::C_fib, "費氏係數", &f_pan::C_fib_Click},
        {&f_pan::C_pq, "分價分量", &f_pan::C_pq_Click},
        {&f_pan::C_hist, "歷史線形比對", &f_pan::C_hist_Click},
        {&f_pan::C_trade, "大盤多空力道分析圖", &f_pan::C_trade_Click},
        {&f_pan::C_zoom_in, "放大", &f_pan::C_zoom_in_Click},
        {&f_pan::C_zoom_out, "縮小", &f_pan::C_zoom_out_Click},
        {&f_pan::C_f1, "", &f_pan::C_f1_Click},
        {&f_pan::C_b1, "", &f_pan::C_b1_Click},
        {&f_pan::C_sel_stock, "選股", &f_pan::C_sel_stock_Click},
        {&f_pan::C_info, "重要資訊", &f_pan::C_info_Click},
        {&f_pan::C_info_setup, "設定", &f_pan::C_info_setup_Click},
    };
    for (const Switch& sw : switches) {
        ui::CommandButton& b = this->*sw.button;
        if (*sw.tip) b.set_tool_tip_text(sw.tip);
        b.on_click = [this, click = sw.click] { (this->*click)(); };
    }
    P_main_m.on_mouse_down = [this](int b, int sh, double x, double y) { P_main_m_MouseDown(b, sh, x, y); };
    P_main_m.on_mouse_up = [this](int b, int sh, double x, double y) { P_main_m_MouseUp(b, sh, x, y); };
    P_main_m.on_mouse_move = [this](int b, int sh, double x, double y) { P_main_m_MouseMove(b, sh, x, y); };
    P_main_m.on_dbl_click = [this] { P_main_m_DblClick(); };
    int n = 1;
    for (ui::Canvas* c : {&P_d1_m, &P_d2_m, &P_d3_m, &P_d4_m}) {
        c->on_mouse_down = [this, n](int b, int sh, double x, double y) { P_d_m_MouseDown(n, b, sh, x, y); };
        ++n;
    }
}

}  // namespace chart
