#pragma once
// The palette of the strategy window: one button per command of the strategy
// language (C_op), named by its token code, in rows of kPaletteColumns in the
// order of the codes. A click asks F_multi6::C_op_Click for the token of the
// button's code. Codes without a button are built when the re-edit command
// rebuilds a token of that code.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "ui/controls.h"

namespace strategy {

struct PaletteButton {
    int code;
    const char* caption;  // exact, inner blanks included
};

// The buttons, in order.
std::span<const PaletteButton> palette_buttons();

inline constexpr int kPaletteColumns = 4;
inline constexpr double kPaletteButtonWidth = 1340;
inline constexpr double kPaletteButtonHeight = 330;

// The place of button k (from 0) in the palette's area, in twips.
ui::Rect palette_button_rect(int k);

// The buttons, made in the palette's area.
class Palette {
public:
    Palette(ui::Frame& area, std::function<void(int code)> click);
    // Any list of buttons, button k (from 0) placed at place(k) in `area`;
    // the radar's palette pages are made so.
    Palette(ui::Container& area, std::span<const PaletteButton> buttons, const std::function<ui::Rect(int k)>& place,
            std::function<void(int code)> click);
    // The button of a code, or null.
    ui::CommandButton* C_op(int code) const;

private:
    std::span<const PaletteButton> codes_;
    std::vector<std::unique_ptr<ui::CommandButton>> buttons_;
};

}  // namespace strategy
