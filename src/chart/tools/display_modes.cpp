#include "chart/tools/display_modes.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/strings.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace chart {

namespace {

void set_all(int value, std::initializer_list<int*> flags) {
    for (int* f : flags) *f = value;
}

void show_tips(f_pan& w, const std::string& what, const std::string& key = {}, const std::string& mode = {}) {
    w.L_tip[0].set_caption(what);
    w.L_tip[1].set_caption(key);
    w.L_tip[2].set_caption(mode);
}

void clear_main_legend(f_pan& w) {
    for (int k = 1; k <= 7; ++k) w.L_main_data[k].set_caption("");
}

// The line-mode label and switch and the sensitivity combo with its caption.
void hide_side_controls(f_pan& w) {
    w.L_light3.set_visible(false);
    w.C_light3.set_visible(false);
    w.L_t6.set_visible(false);
    w.Cb_t6.set_visible(false);
}

void enable_presets(f_pan& w, bool on) {
    for (ui::CommandButton* b : {&w.C_pan1, &w.C_pan2, &w.C_pan3, &w.C_pan4, &w.C_pan5, &w.C_pan6}) b->set_enabled(on);
}

// A toggle of one overlay: its hints when switched on, the hint when
// switched off, and whether switching off empties the main-chart legend.
struct Toggle {
    const char* on[3];
    const char* off;
    bool clears_legend;
};

// True when the flag was switched on.
bool toggle_mode(f_pan& w, int& flag, const Toggle& t) {
    if (flag == -1) {
        if (t.clears_legend) clear_main_legend(w);
        flag = 0;
        show_tips(w, t.off);
        return false;
    }
    flag = -1;
    show_tips(w, t.on[0], t.on[1], t.on[2]);
    return true;
}

// What presets 3 to 6 reset when they are switched off: the prices as
// stored, the divergence and reference layers at their defaults, the
// Bollinger overlay and the traffic light off.
void preset_off_group(ChartState& s) {
    set_all(-1, {&s.rev_on, &s.rev_hold, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c, &s.pres_mode_b, &s.pres_mode_c,
                 &s.bol_mode_a, &s.bol_mode_b});
    set_all(0, {&s.cci_mode_d, &s.pres_on, &s.pres_mode_d, &s.bol_on, &s.light_on});
}

}  // namespace

void f_pan::C_sar_Click() {
    ChartState& s = chart_state();
    toggle_mode(*this, s.sar_on, {{"SAR線", "", ""}, "取消SAR線", true});
    s.bol_on = 0;
    redraw_all(*this, chart_state());
}

void f_pan::C_ma_Click() {
    ChartState& s = chart_state();
    toggle_mode(*this, s.ma_on, {{"移動平均線", "", ""}, "取消移動平均線", true});
    s.bol_on = 0;
    s.sar_on = 0;
    redraw_all(*this, chart_state());
}

void f_pan::C_bol_Click() {
    ChartState& s = chart_state();
    toggle_mode(*this, s.bol_on, {{"顯示保歷加通道", "F11鍵-->可切換", "顯示模式"}, "取消保歷加通道", true});
    s.sar_on = 0;
    redraw_all(*this, chart_state());
}

void f_pan::C_qty_prc_Click() {
    toggle_mode(*this, chart_state().qty_prc_on, {{"量價背離顯示", "", ""}, "取消量價背離顯示", true});
    redraw_all(*this, chart_state());
}

void f_pan::C_bali_Click() {
    ChartState& s = chart_state();
    if (toggle_mode(*this, s.bali_on, {{"╤╧ 乖離過大", "↑↓ 漲跌背離", "▲▼ 指標背離"}, "取消指標背離顯示", true})) {
        s.rev_on = 0;
    } else {
        // A preset that shows restored prices keeps them.
        bool preset_on = false;
        for (int f : {s.pan1_on, s.pan2_on, s.pan3_on, s.pan4_on, s.pan5_on, s.pan6_on}) preset_on |= f == -1;
        if (!preset_on) s.rev_on = -1;
    }
    redraw_all(*this, chart_state());
}

void f_pan::C_trd_Click() {
    toggle_mode(*this, chart_state().trd_on, {{"多空趨勢顯示", "", ""}, "取消多空趨勢顯示", false});
    redraw_all(*this, chart_state());
}

void f_pan::C_cci_bali_Click() {
    toggle_mode(*this, chart_state().cci_bali_on,
                {{"均價背離顯示", "F5鍵-->可切換", "顯示模式"}, "取消均價背離顯示", true});
    redraw_all(*this, chart_state());
}

void f_pan::C_signal_Click() {
    toggle_mode(*this, chart_state().signal_on,
                {{"進出貨訊號顯示", "F6鍵-->可切換", "顯示模式"}, "取消進出貨訊號顯示", true});
    redraw_all(*this, chart_state());
}

void f_pan::C_put_Click() {
    toggle_mode(*this, chart_state().put_on, {{"精選空訊顯示", "", ""}, "取消精選空訊顯示", true});
    redraw_all(*this, chart_state());
}

void f_pan::C_pres_Click() {
    toggle_mode(*this, chart_state().pres_on,
                {{"多空參考訊號顯示", "F10鍵-->可切換", "顯示模式"}, "取消多空參考訊號", false});
    redraw_all(*this, chart_state());
}

void f_pan::C_pan7_Click() {
    ChartState& s = chart_state();
    s.pan7_on = toggle_flag(s.pan7_on);
    redraw_all(*this, chart_state());
}

// Three states: chips and reference signals on; chips off with the
// reference signals kept; the reference signals on again.
void f_pan::C_fbuy_Click() {
    ChartState& s = chart_state();
    if (s.fbuy_on != -1) {
        s.fbuy_on = -1;
        s.pres_on = -1;
    } else if (s.pres_on == -1) {
        s.fbuy_on = 0;
    } else {
        s.pres_on = -1;
    }
    redraw_all(*this, chart_state());
}

void f_pan::C_light_Click() {
    ChartState& s = chart_state();
    if (s.light_on != -1) {
        s.light_on = -1;
        // On the weighted index the light keeps the index-signal choice.
        if (common::left_chars(s.cur_stk, 3) != "000") s.light_mode = 0;
        show_tips(*this, "多空紅綠燈顯示", "F12鍵-->可切換", "顯示模式");
        set_all(0, {&s.pres_on, &s.rev_on, &s.rev_hold, &s.cci_mode_d});
        set_all(-1, {&s.signal_on, &s.cci_bali_on, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c, &s.qty_prc_on});
    } else {
        clear_main_legend(*this);
        s.light_on = 0;
        show_tips(*this, "取消多空紅綠燈顯示");
        set_all(0, {&s.pres_on, &s.signal_on, &s.cci_bali_on, &s.signal_mode, &s.qty_prc_on});
        set_all(-1, {&s.rev_on, &s.rev_hold});
    }
    redraw_all(*this, chart_state());
}

// The integrated view comes on only from off in the day or week period;
// every other click (also in the month and minute periods while it is off)
// runs the switch-off.
void f_pan::C_comb_Click() {
    ChartState& s = chart_state();
    if (s.comb_on == 0 && (s.period_mode == 1 || s.period_mode == 2)) {
        s.comb_on = -1;
        show_tips(*this, "整合看盤畫面");
        set_all(0, {&s.bol_on, &s.sar_on, &s.pan4_on, &s.pan5_on, &s.pan6_on, &s.rev_on, &s.warn_lines_on, &s.rev_hold,
                    &s.light_by_pan5});
        set_all(-1, {&s.ma_on, &s.trd_on, &s.pana_on, &s.pan1_on, &s.pan2_on, &s.pan3_on, &s.cci_bali_on, &s.cci_mode_a,
                     &s.cci_mode_b, &s.cci_mode_c, &s.cci_mode_d});
        hide_side_controls(*this);
        clear_main_legend(*this);
        enable_presets(*this, false);
        s.pan7_on = -1;
    } else {
        clear_main_legend(*this);
        s.comb_on = 0;
        show_tips(*this, "取消整合看盤畫面");
        set_all(0, {&s.bol_on, &s.ma_on, &s.sar_on, &s.trd_on, &s.pana_on, &s.pan1_on, &s.pan2_on, &s.pan3_on,
                    &s.pres_on, &s.signal_on, &s.cci_bali_on, &s.f8_mode, &s.light_on, &s.cci_mode_d});
        set_all(-1, {&s.rev_on, &s.rev_hold, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c});
        enable_presets(*this, true);
        s.pan7_on = 0;
    }
    redraw_all(*this, chart_state());
}

// Preset A: presets 1, 2 and 3 and strategy 7 at once; the buttons of
// presets 1 to 6 are disabled while it is on.
void f_pan::C_pana_Click() {
    ChartState& s = chart_state();
    if (s.pana_on != -1) {
        set_all(-1, {&s.pana_on, &s.pan1_on, &s.pan2_on, &s.pan3_on, &s.pan7_on, &s.cci_bali_on, &s.cci_mode_a,
                     &s.cci_mode_b, &s.cci_mode_c, &s.cci_mode_d, &s.pres_mode_b, &s.pres_mode_c, &s.bol_mode_a,
                     &s.bol_mode_b});
        set_all(0, {&s.pan4_on, &s.pan5_on, &s.pan6_on, &s.light_on, &s.light_by_pan5, &s.pres_on, &s.pres_mode_d,
                    &s.bol_on, &s.signal_on, &s.qty_prc_on, &s.trade_sel, &s.rev_on, &s.rev_hold, &s.warn_lines_on});
        show_tips(*this, "Tovek A操作策略");
        hide_side_controls(*this);
        clear_main_legend(*this);
        enable_presets(*this, false);
    } else {
        set_all(0, {&s.pana_on, &s.pan1_on, &s.pan2_on, &s.pan3_on, &s.pan7_on, &s.pres_on, &s.signal_on,
                    &s.cci_bali_on, &s.f8_mode, &s.bol_on, &s.light_on, &s.cci_mode_d});
        set_all(-1, {&s.rev_on, &s.rev_hold, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c});
        show_tips(*this, "取消Tovek A操作策略");
        enable_presets(*this, true);
    }
    redraw_all(*this, chart_state());
}

// Presets 1 to 6 exclude each other: switching one on clears the others.
void f_pan::C_pan1_Click() {
    ChartState& s = chart_state();
    if (s.pan1_on != -1) {
        set_all(-1, {&s.pan1_on, &s.cci_bali_on, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c, &s.pres_mode_b,
                     &s.pres_mode_c, &s.bol_mode_a, &s.bol_mode_b});
        set_all(0, {&s.pan2_on, &s.pan3_on, &s.pan4_on, &s.pan5_on, &s.pan6_on, &s.cci_mode_d, &s.light_on,
                    &s.light_by_pan5, &s.pres_on, &s.pres_mode_d, &s.bol_on, &s.signal_on, &s.qty_prc_on, &s.trade_sel,
                    &s.rev_on, &s.rev_hold, &s.warn_lines_on});
        show_tips(*this, "Tovek 1操作策略");
        hide_side_controls(*this);
        clear_main_legend(*this);
    } else {
        set_all(0, {&s.pan1_on, &s.pres_on, &s.signal_on, &s.cci_bali_on, &s.f8_mode, &s.bol_on, &s.light_on});
        set_all(-1, {&s.rev_on, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c});
        show_tips(*this, "取消Tovek 1操作策略");
    }
    redraw_all(*this, chart_state());
}

// Preset 2 writes no hint.
void f_pan::C_pan2_Click() {
    ChartState& s = chart_state();
    if (s.pan2_on != -1) {
        if (s.pan1_on == -1) s.f8_mode = 0;
        set_all(-1, {&s.pan2_on, &s.cci_bali_on, &s.cci_mode_d});
        set_all(0, {&s.pan1_on, &s.pan3_on, &s.pan4_on, &s.pan5_on, &s.pan6_on, &s.light_by_pan5, &s.cci_mode_a,
                    &s.cci_mode_b, &s.cci_mode_c, &s.warn_lines_on, &s.rev_on, &s.rev_hold, &s.pres_on, &s.pres_mode_d,
                    &s.bol_on, &s.light_on, &s.signal_on, &s.trade_sel, &s.qty_prc_on});
        hide_side_controls(*this);
    } else {
        set_all(0, {&s.pan2_on, &s.pres_on, &s.cci_bali_on, &s.cci_mode_d, &s.bol_on, &s.light_on});
        set_all(-1, {&s.rev_on, &s.rev_hold, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c});
    }
    redraw_all(*this, chart_state());
}

void f_pan::C_pan3_Click() {
    ChartState& s = chart_state();
    if (s.pan3_on != -1) {
        set_all(-1, {&s.pan3_on, &s.pan3_mode, &s.cci_mode_a, &s.cci_mode_c, &s.signal_mode});
        set_all(0, {&s.pan1_on,       &s.pan2_on,       &s.pan4_on,    &s.pan5_on,     &s.pan6_on,
                    &s.light_by_pan5, &s.warn_lines_on, &s.rev_on,     &s.rev_hold,    &s.pres_on,
                    &s.cci_bali_on,   &s.cci_mode_b,    &s.cci_mode_d, &s.pres_mode_d, &s.signal_on,
                    &s.f8_mode,       &s.bol_on,        &s.light_on,   &s.trade_sel,   &s.qty_prc_on});
        hide_side_controls(*this);
        show_tips(*this, "Tovek 3操作策略", "F3鍵-->可切換", "顯示模式");
    } else {
        s.pan3_on = 0;
        preset_off_group(s);
        show_tips(*this, "取消Tovek 3操作策略");
    }
    redraw_all(*this, chart_state());
}

// Preset 4 leaves the Bollinger overlay and the warning lines as they are.
void f_pan::C_pan4_Click() {
    ChartState& s = chart_state();
    if (s.pan4_on != -1) {
        set_all(-1, {&s.pan4_on, &s.pan3_mode, &s.cci_mode_a, &s.cci_mode_c, &s.signal_mode});
        set_all(0, {&s.pan1_on, &s.pan2_on, &s.pan3_on, &s.pan5_on, &s.pan6_on, &s.light_by_pan5, &s.rev_on,
                    &s.rev_hold, &s.pres_on, &s.cci_bali_on, &s.cci_mode_b, &s.cci_mode_d, &s.pres_mode_d, &s.signal_on,
                    &s.f8_mode, &s.light_on, &s.trade_sel, &s.qty_prc_on});
        hide_side_controls(*this);
        show_tips(*this, "Tovek 4操作策略", "F3鍵-->可切換", "顯示模式");
    } else {
        s.pan4_on = 0;
        preset_off_group(s);
        show_tips(*this, "取消Tovek 4操作策略");
    }
    redraw_all(*this, chart_state());
}

// Preset 5 switches the traffic light on with its sensitivity combo set to
// "正常"; switched off it leaves the moving averages on.
void f_pan::C_pan5_Click() {
    ChartState& s = chart_state();
    if (s.pan5_on != -1) {
        set_all(-1, {&s.pan5_on, &s.pan3_mode, &s.signal_on, &s.signal_mode, &s.cci_bali_on, &s.cci_mode_a,
                     &s.cci_mode_b, &s.cci_mode_c, &s.bol_mode_a, &s.bol_mode_b, &s.trade_sel, &s.qty_prc_on, &s.ma_on,
                     &s.light_on, &s.light_by_pan5});
        set_all(0, {&s.pan1_on, &s.pan2_on, &s.pan3_on, &s.pan4_on, &s.pan6_on, &s.rev_on, &s.rev_hold, &s.pres_on,
                    &s.pres_mode_d, &s.f8_mode, &s.bol_on, &s.cci_mode_d});
        L_light3.set_visible(false);
        C_light3.set_visible(false);
        L_t6.set_caption("靈敏程度");
        L_t6.set_visible(true);
        Cb_t6.set_text("正常");
        Cb_t6.set_visible(true);
        show_tips(*this, "Tovek 5操作策略", "F4鍵-->可切換", "顯示模式");
    } else {
        set_all(0, {&s.pan5_on, &s.signal_on, &s.cci_bali_on, &s.trade_sel, &s.qty_prc_on, &s.light_by_pan5});
        preset_off_group(s);
        L_t6.set_visible(false);
        Cb_t6.set_visible(false);
        show_tips(*this, "取消Tovek 5操作策略");
    }
    redraw_all(*this, chart_state());
}

// Preset 6 switched on hides the sensitivity combo unless F7 asked to keep
// it; switched off it leaves the warning lines on.
void f_pan::C_pan6_Click() {
    ChartState& s = chart_state();
    if (s.pan6_on != -1) {
        set_all(-1, {&s.pan6_on, &s.warn_lines_on, &s.cci_mode_a, &s.cci_mode_b, &s.cci_mode_c, &s.signal_mode});
        set_all(0, {&s.pan1_on, &s.pan2_on, &s.pan3_on, &s.pan4_on, &s.pan5_on, &s.light_by_pan5, &s.rev_on,
                    &s.rev_hold, &s.pres_on, &s.cci_bali_on, &s.cci_mode_d, &s.pres_mode_d, &s.signal_on, &s.f8_mode,
                    &s.light_on, &s.trade_sel, &s.qty_prc_on});
        if (s.pan6_mode == 0) {
            L_t6.set_caption("停損管控");
            L_t6.set_visible(false);
            Cb_t6.set_visible(false);
        }
        show_tips(*this, "Tovek 6操作策略", "F7鍵-->可切換", "顯示模式");
    } else {
        s.pan6_on = 0;
        preset_off_group(s);
        hide_side_controls(*this);
        show_tips(*this, "取消Tovek 6操作策略");
    }
    redraw_all(*this, chart_state());
}

namespace {

struct ModeButton {
    ui::CommandButton f_pan::*button;
    int ChartState::*flag;  // nullptr: the button is not lit
    const char* tip;
    void (f_pan::*click)();
};

const std::vector<ModeButton>& mode_buttons() {
    static const std::vector<ModeButton> buttons{
        {&f_pan::C_pana, &ChartState::pana_on, "Tovek 1 2 3合併策略", &f_pan::C_pana_Click},
        {&f_pan::C_pan1, &ChartState::pan1_on, "Tovek 1操作策略", &f_pan::C_pan1_Click},
        {&f_pan::C_pan2, &ChartState::pan2_on, "Tovek 2操作策略", &f_pan::C_pan2_Click},
        {&f_pan::C_pan3, &ChartState::pan3_on, "Tovek 3操作策略", &f_pan::C_pan3_Click},
        {&f_pan::C_pan4, &ChartState::pan4_on, "Tovek 4操作策略", &f_pan::C_pan4_Click},
        {&f_pan::C_pan5, &ChartState::pan5_on, "Tovek 5操作策略", &f_pan::C_pan5_Click},
        {&f_pan::C_pan6, &ChartState::pan6_on, "多空出場點位", &f_pan::C_pan6_Click},
        {&f_pan::C_pan7, &ChartState::pan7_on, "短線轉折精靈", &f_pan::C_pan7_Click},
        {&f_pan::C_light, &ChartState::light_on, "多空紅綠燈", &f_pan::C_light_Click},
        {&f_pan::C_comb, &ChartState::comb_on, "個股導航", &f_pan::C_comb_Click},
        {&f_pan::C_sar, nullptr, "SAR線", &f_pan::C_sar_Click},
        {&f_pan::C_ma, nullptr, "移動平均線", &f_pan::C_ma_Click},
        {&f_pan::C_bol, &ChartState::bol_on, "保歷加通道", &f_pan::C_bol_Click},
        {&f_pan::C_qty_prc, &ChartState::qty_prc_on, "量價背離顯示", &f_pan::C_qty_prc_Click},
        {&f_pan::C_bali, &ChartState::bali_on, "指標背離顯示", &f_pan::C_bali_Click},
        {&f_pan::C_trd, &ChartState::trd_on, "多空趨勢顯示", &f_pan::C_trd_Click},
        {&f_pan::C_cci_bali, &ChartState::cci_bali_on, "均價背離顯示", &f_pan::C_cci_bali_Click},
        {&f_pan::C_signal, &ChartState::signal_on, "進出貨指標多空訊號", &f_pan::C_signal_Click},
        {&f_pan::C_put, &ChartState::put_on, "重點空訊", &f_pan::C_put_Click},
        {&f_pan::C_pres, &ChartState::pres_on, "多空參考訊號", &f_pan::C_pres_Click},
        {&f_pan::C_fbuy, &ChartState::fbuy_on, "法人籌碼", &f_pan::C_fbuy_Click},
    };
    return buttons;
}

// The first ten buttons stand in the presets' column.
constexpr std::size_t kPresetColumn = 10;

}  // namespace

void f_pan::wire_display_modes() {
    for (const ModeButton& m : mode_buttons()) {
        ui::CommandButton& b = this->*m.button;
        b.set_tool_tip_text(m.tip);
        b.on_click = [this, click = m.click] { (this->*click)(); };
    }
}

void paint_mode_buttons(f_pan& w) {
    const ChartState& s = chart_state();
    for (const ModeButton& m : mode_buttons()) {
        if (m.flag == nullptr) continue;
        (w.*m.button).set_back_color(s.*m.flag == -1 ? ui::colors::lamp_yellow : ui::colors::button_face);
    }
}

void place_mode_buttons(f_pan& w, double left) {
    const auto& buttons = mode_buttons();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const bool presets = k < kPresetColumn;
        const std::size_t row = presets ? k : k - kPresetColumn;
        // The traffic light and the integrated view stand apart from the presets.
        const double gap = presets && k >= 8 ? 100 : 0;
        (w.*buttons[k].button).move(left + (presets ? 0 : 400), 400 + 260.0 * double(row) + gap);
    }
}

}  // namespace chart
