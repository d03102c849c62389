#pragma once
// F_agiotage "投機指數": the market's speculation index (lower pane, dark red,
// dotted levels 25 and 40) against the listed-market index's close (upper
// pane, dark blue) over one time axis with month separators. The series is
// read once when the window loads (agio_series.h) and drawn about 100 ms
// later; seven buttons move and widen or narrow the window of bars, and a
// cross-hair (drawn with the inverting pen, so drawing it again removes it)
// drives the read-outs of date, close and speculation index. A series that
// cannot be read leaves the chart empty and says so.

#include <string>

#include "screens/daily_watch/agio_series.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace screens::daily_watch {

class F_agiotage : public ui::Form {
public:
    F_agiotage();

    ui::CommandButton C_bb{*this, "C_bb", "◀◀", {180, 60, 435, 375}};
    ui::CommandButton C_b{*this, "C_b", "◀", {660, 60, 435, 375}};
    ui::CommandButton C_f{*this, "C_f", "▶", {1140, 60, 435, 375}};
    ui::CommandButton C_ff{*this, "C_ff", "▶▶", {1620, 60, 435, 375}};
    ui::CommandButton C_lst{*this, "C_lst", "▶|", {2100, 60, 435, 375}};
    ui::CommandButton C_zoomin{*this, "C_zoomin", "＋", {2700, 60, 435, 375}};
    ui::CommandButton C_zoomout{*this, "C_zoomout", "－", {3180, 60, 435, 375}};
    ui::CommandButton C_cross{*this, "C_cross", "┼", {3780, 60, 435, 375}};
    ui::Canvas P_m{*this, "P_m", {60, 480, 15075, 10215}};
    ui::Label L_dte{P_m, "L_dte", "日期:", {900, 120, 480, 195}};
    ui::Label L_dte1{P_m, "L_dte1", "", {1380, 120, 1035, 195}};
    ui::Label L_p{P_m, "L_p", "加權指數:", {2460, 120, 840, 195}};
    ui::Label L_p1{P_m, "L_p1", "", {3300, 120, 1095, 195}};
    ui::Label L_s{P_m, "L_s", "投機指數:", {4500, 120, 840, 195}};
    ui::Label L_s1{P_m, "L_s1", "", {5340, 120, 1095, 195}};
    ui::Timer Timer1{*this, "Timer1", 100, false};

    AgioSeries series;
    BarWindow window;
    double bar_pitch = 0;
    int cross_on = 0;
    int cross_x = -80, cross_y = -80;

    void draw_agio_chart();
    void draw_agio_frame();
    void Timer1_Timer();
    void P_m_MouseMove(int button, int shift, double x, double y);

protected:
    void Form_Load() override;

private:
    double yc(double c) const;
    double ys(double s) const;
    double x_of(int i) const;
    void show_readouts(int b);
    void move_by(AgioMove m);
    void C_cross_Click();
    void draw_cross_lines(double x, double y);
};

}  // namespace screens::daily_watch
