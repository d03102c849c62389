#pragma once
// F_stocks "多重分割視窗": small candlestick charts of up to nine stocks side
// by side (2, 4, 6 or 9 panes), all in one period (day, week, month), with
// the same number of bars and the same end date. Pane 0 opens on the chart
// window's stock (stk_list slot 0); panes 1..8 keep the stock last chosen for
// them in their pane files (pane_data.h). The panes are drawn 150 ms after
// the window opens.
//
// The toolbar switches the layout, zooms (20 to 150 bars), steps the shared
// end date by one period or half a page along the trading calendar (not while
// there is no end date), returns to the newest date, switches the period and
// switches the read-out mode. A pane's stock button chooses its stock through
// the stock-code entry (stk_list slot 0 is borrowed and given back); its "X"
// empties it.
//
// Value labels: in quote mode each pane shows its newest bar; in read-out
// mode a vertical line (drawn with the inverting pen, so drawing it again
// removes it) follows the mouse over the price areas at the same bar number
// in every pane, and the labels show that bar; a left press freezes the line
// and another button frees it. A pane without bars shows empty values.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screens/multi_pane/pane_chart.h"
#include "screens/multi_pane/pane_data.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace screens::multi_pane {

// The drawing surface of one pane with its controls.
struct StockPane {
    StockPane(ui::Form& form, int index);

    ui::Canvas P_w;
    ui::CommandButton C_stk;
    ui::Label L_stkname;
    ui::Label Leb0, Leb1, Leb2, Leb3;
    ui::Label L_o, L_h, L_l, L_c;
    ui::Label L_rate;
    ui::Label L_dte;
    ui::Label Leb4;
    ui::Label L_q;
    ui::CommandButton C_cls;

    // The twelve value labels with their captions.
    std::array<ui::Label*, 12> value_labels();
};

// Toolbar buttons, by their position.
enum StocksButton {
    tb_two = 1,
    tb_four = 2,
    tb_six = 3,
    tb_nine = 4,
    tb_zoom_in = 6,
    tb_zoom_out = 7,
    tb_back_half = 9,
    tb_back_one = 10,
    tb_fwd_one = 11,
    tb_fwd_half = 12,
    tb_latest = 13,
    tb_day = 15,
    tb_week = 16,
    tb_month = 17,
    tb_readout = 19,
};

class F_stocks : public ui::Form {
public:
    F_stocks();

    ui::Toolbar Toolbar1{*this, "Toolbar1"};
    ui::Timer Timer1{*this, "Timer1", 150, false};
    std::array<std::unique_ptr<StockPane>, kMaxPanes> panes;
    StockPane& pane(int i) { return *panes[static_cast<std::size_t>(i)]; }

    // Window state.
    int pane_count = 2;
    int bar_count = 80;
    char bar_period = 'd';
    std::string end_date;
    std::string newest_date;
    std::string cur_code;
    std::array<int, kMaxPanes> pane_size{};
    std::array<int, 5> pane_split_y{0, 4050, 4050, 5580, 2725};
    std::array<int, 5> pane_vol_h{0, 1050, 1050, 1500, 675};
    std::vector<PaneBars> pane_bars;
    std::array<float, kMaxPanes> bar_pitch{};
    int readout_on = 0;
    int cursor_bar = -80;
    int mouse_bar = 0;
    int mouse_held = 0;

    // The procedures of the window.
    void load_stk_bars(int p);
    void draw_pane(int p);
    void draw_all_panes();
    void redraw_panes();
    void reload_panes();
    void show_pane_quotes();
    void show_bar_info(int k);
    void step_bars_back(int n);
    void step_bars_fwd(int n);
    void Timer1_Timer();
    void Toolbar1_ButtonClick(int index);
    void C_stk_Click(int i);
    void C_cls_Click(int i);
    void P_w_MouseMove(int i, int button, int shift, double x, double y);
    void P_w_MouseDown(int i, int button, int shift, double x, double y);

    // Whether pane i shows a stock and is visible (it takes part in the
    // value labels and the read-out line).
    bool takes_part(int i) const;
    double split_of(int i) const { return pane_split_y[static_cast<std::size_t>(size_class(i))]; }
    double vol_h_of(int i) const { return pane_vol_h[static_cast<std::size_t>(size_class(i))]; }

protected:
    void Form_Load() override;

private:
    int size_class(int i) const { return pane_size[static_cast<std::size_t>(i)]; }
    void lay_out_panes();
    void set_pane_count(int n);
    // The shown end date n bars back or forward on the trading calendar.
    void step_bars(int n, bool back);
    void set_period(char period);
    void reset_readout();
    void after_step(const std::string& new_end);
    void update_step_buttons();
    void fill_labels(int i, int s);
    void set_labels_visible(int i, bool on);
    void draw_readout_line(int i, int k);
    void clear_pane_bars(int i);
};

}  // namespace screens::multi_pane
