#pragma once
// The palette of the strategy window: one button per command of the strategy
// language (C_op), named by its token code. The buttons stand on three
// tabbed pages of the palette's area, one per range of the codes (000-099,
// 100-199, 200 and above), in the order of the codes; a fourth page holds
// the name boxes of the numeric variables (T_var). The three buttons of the
// scan list, 自選股 (112), 清除 (113) and 暫存區 (326), stand above the program
// area instead. A click asks F_multi6::C_op_Click for the token of the
// button's code. The variable buttons (100-111, 312-325) carry the
// variables' current names. Codes without a button are built when the
// re-edit command rebuilds a token of that code.

#include <functional>
#include <span>

#include "strategy/program/variables.h"
#include "ui/code_palette.h"

namespace strategy {

using PaletteButton = ui::CodeButton;
using PaletteGroup = ui::CodePage;

// The pages of buttons, in order; every code stands on one page only.
std::span<const PaletteGroup> palette_groups();
// Every button of the pages, in order of the pages.
std::span<const PaletteButton> palette_buttons();
// The scan-list buttons above the program area.
std::span<const PaletteButton> scan_list_buttons();

inline constexpr int kPaletteColumns = 3;
inline constexpr double kPaletteButtonHeight = 345;
inline constexpr const char* kVarNamesPage = "變數名稱";

// The strategy window's palette: the pages filling `area` (width x height
// twips) and the scan-list buttons in `scan_area`, button k at scan_place(k).
class StrategyPalette {
public:
    StrategyPalette(ui::Container& area, double width, double height, ui::Container& scan_area,
                    const std::function<ui::Rect(int k)>& scan_place, std::function<void(int code)> click);
    // The button of a code, or null.
    ui::CommandButton* C_op(int code) const;
    // The variable buttons take the names.
    void show_var_names(const VarNames& names);
    // The page of the variables' name boxes.
    ui::Container& var_names_page() { return tabs.page(static_cast<int>(palette_groups().size())); }

    ui::TabPanel tabs;

private:
    ui::CodeButtons scan_list_;
    ui::CodePalette pages_;
};

}  // namespace strategy
