#pragma once
// F_fast_show "個股速覽": the quick-view popup. A list that offers the quick
// view writes the clicked row's stock text into quick_view_stk and its date
// (a date_key) into quick_view_date and shows this window; the load builds
// the whole popup (quick_view.h): the reference day's open, high, low, close
// and change in the top row, and a 40-bar candlestick chart with volume bars,
// a grey band on the asked day, a red line at the reference close and dotted
// lines every 5 % above and below it. The popup has no controls of its own
// and unloads as soon as another window of the system becomes active.

#include <string>

#include "screens/quick_view/quick_view.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace screens::quick_view {

// The calling protocol of a list that offers the quick view, after its row's
// own click action: with the quick view switched on and a share's text in the
// clicked cell (its first five characters, trimmed, are four characters:
// index rows and empty rows open nothing), the cell text and the list's date
// (a date_key, or the seven-digit screen form, which is converted) go into
// quick_view_stk and quick_view_date and the popup is shown. Returns whether
// it was.
bool open_quick_view(const std::string& stock_cell, const std::string& list_date);

class F_fast_show : public ui::Form {
public:
    F_fast_show();

    QuickView view;

    ui::Label L_stk{*this, "L_stk", "0000", {120, 60, 1395, 255}};
    ui::Label L_date{*this, "L_date", "", {1500, 120, 975, 255}};
    ui::Label Label_o{*this, "Label_o", "開", {2520, 120, 255, 255}};
    ui::Label L_o{*this, "L_o", "-", {2820, 120, 555, 255}};
    ui::Label Label_h{*this, "Label_h", "高", {3360, 120, 255, 255}};
    ui::Label L_h{*this, "L_h", "-", {3660, 120, 555, 255}};
    ui::Label Label_l{*this, "Label_l", "低", {4200, 120, 255, 255}};
    ui::Label L_l{*this, "L_l", "-", {4500, 120, 555, 255}};
    ui::Label Label_c{*this, "Label_c", "收", {5040, 120, 255, 255}};
    ui::Label L_c{*this, "L_c", "-", {5340, 120, 555, 255}};
    ui::Label Label_diff{*this, "Label_diff", "差", {5880, 120, 255, 255}};
    ui::Label L_diff{*this, "L_diff", "-", {6180, 120, 555, 255}};
    ui::Canvas P_main{*this, "P_main", {60, 360, 6795, 4095}};

protected:
    void Form_Load() override;
    void Form_Deactivate() override { unload(); }

private:
    void show_labels();
    void draw_chart();
};

}  // namespace screens::quick_view
