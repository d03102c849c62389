#pragma once
// F_class_trade "類股趨勢": four index charts in a two-by-two grid, each the
// last 60 days of one index as candles with a parabolic SAR line, a KD pane
// with the volume behind it and a MACD pane, with read-outs of the newest
// day. Five page buttons fill the four slots with fixed groups; a drop-down
// list above each slot puts any of the 20 indices into that slot alone.
// Reads user.fan, writes nothing.

#include <array>
#include <memory>
#include <string>

#include "reports/broker/sector_trend.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_class_trade : public ui::Form {
public:
    F_class_trade();

    struct Slot {
        std::unique_ptr<ui::Canvas> P_m, P_kd, P_macd;
        std::unique_ptr<ui::Label> L_title, L_date, L_o, L_h, L_l, L_c, L_diff, L_qty;
        std::unique_ptr<ui::Label> L_k, L_d, L_kd, L_dif, L_m, L_dm;
        std::vector<std::unique_ptr<ui::Label>> captions;
    };

    int cls_page = 0;
    bool cls_ready = false;
    int cls_index = 0;
    std::string cls_date;
    ClsTables tables;

    std::array<std::unique_ptr<ui::CommandButton>, 5> C_page;
    std::array<std::unique_ptr<ui::Label>, 4> Label2;
    std::array<std::unique_ptr<ui::ComboBox>, 4> Cb_cls;
    std::array<Slot, 4> panes;

    void C_page_Click(int p);
    void Cb_cls_Click(int s);
    void refresh_slot(int s, int n);
    void clear_cls_panes(int s);
    void draw_cls_charts(int s);

protected:
    void Form_Load() override;
};

}  // namespace reports::broker
