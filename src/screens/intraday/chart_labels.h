#pragma once
// The labels both trading-day windows (F_detail, F_fex_detail) hold in the
// strips around their intraday chart, where the two windows place them
// alike: the title strip's code, name and two pressure levels (in P_top), the
// first seven figures of the quote panel (in P_under; each window has its own
// last three) and the 籌碼集中 line (in P_chip). Each window declares the
// strips themselves, since it sizes and places them.

#include "ui/canvas.h"
#include "ui/controls.h"

namespace screens::intraday {

struct TitleLabels {
    explicit TitleLabels(ui::Canvas& P_top)
        : L_stkno{P_top, "L_stkno", "0000", {120, 60, 735, 255}},
          L_stkname{P_top, "L_stkname", "", {960, 60, 1800, 255}},
          L_s0{P_top, "L_s0", "S0=", {3000, 60, 2100, 255}},
          L_s1{P_top, "L_s1", "S1=", {5220, 60, 2100, 255}} {}
    ui::Label L_stkno, L_stkname, L_s0, L_s1;
};

struct QuoteFigures {
    explicit QuoteFigures(ui::Canvas& P_under)
        : L_o{P_under, "L_o", "-", {675, 90, 630, 300}},
          L_h{P_under, "L_h", "-", {2022, 90, 630, 300}},
          L_l{P_under, "L_l", "-", {3369, 90, 630, 300}},
          L_c{P_under, "L_c", "-", {4716, 90, 630, 300}},
          L_qty{P_under, "L_qty", "-", {6063, 90, 630, 300}},
          L_diff{P_under, "L_diff", "-", {675, 465, 630, 300}},
          L_rate{P_under, "L_rate", "-", {2022, 465, 630, 300}} {}
    ui::Label L_o, L_h, L_l, L_c, L_qty, L_diff, L_rate;
};

struct ChipLine {
    explicit ChipLine(ui::Canvas& P_chip)
        : L_chip_caption{P_chip, "L_chip_caption", "籌碼集中", {90, 135, 900, 255}},
          L_chip{P_chip, "L_chip", "", {1050, 135, 5600, 255}} {}
    ui::Label L_chip_caption, L_chip;
};

}  // namespace screens::intraday
