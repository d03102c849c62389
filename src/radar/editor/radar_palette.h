#pragma once
// The radar window's palette: one button per function of the screening
// language (C_op, Index = the function's code), on tabbed pages in the
// window's palette area. A click asks F_multi2::C_op_Click for the token of
// the button's code. The variable buttons (100-111) show the variables'
// current names. The buttons of codes 99 ("股票代號"), 184 ("天地訊"), 187
// ("區間條件排序", also disabled) and 204 ("月營收") are made hidden and never
// shown: their tokens come only from program files. The button of 210 is the
// window's C_op1.

#include <functional>
#include <span>

#include "ui/code_palette.h"

namespace radar {

using PaletteButton = ui::CodeButton;
using PalettePage = ui::CodePage;

// The pages, in order; every code appears on one page only.
std::span<const PalettePage> palette_pages();

inline constexpr int kRadarPaletteColumns = 6;
inline constexpr double kRadarButtonHeight = 300;
inline constexpr int kHiddenStockCodeButton = 99;
inline constexpr int kRangeRankingButton = 187;
inline constexpr int kHiddenButtons[] = {kHiddenStockCodeButton, 184, kRangeRankingButton, 204};

class RadarPalette {
public:
    // The pages fill `area` (width x height twips).
    RadarPalette(ui::Container& area, double width, double height, std::function<void(int code)> click);
    // The button of a code, or null.
    ui::CommandButton* C_op(int code) const { return pages_.C_op(code); }
    // Each button whose code `caption_of` gives a caption takes it.
    void show_captions(const ui::CodeCaption& caption_of) { pages_.show_captions(caption_of); }

    ui::TabPanel tabs;

private:
    ui::CodePalette pages_;
};

}  // namespace radar
