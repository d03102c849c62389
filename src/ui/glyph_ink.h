#pragma once
// Internal to the canvas: a printed line's glyphs blended straight into the
// image, as the raster painter blends them.
//
// The painter prints a line in a font of cached glyphs glyph by glyph: each
// glyph's coverage of the pixels under it (a byte a pixel) blends the pen's
// colour into them. A pixel the glyph does not cover keeps its value, one it
// covers whole takes the pen's colour, and one it covers in part becomes a
// function of that pixel, the pen and the coverage alone, worked one of two
// ways, as the face's rasteriser asks: on the colour values as they stand
// (`linear`) or through the painter's text gamma (`gamma`). So a line whose
// glyphs never cover one pixel twice (a line of one glyph) leaves, wherever
// it lies by whole pixels, the pixels its coverage blended in that way
// leaves, and these are worked here without the painter.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/kept_drawing.h"

namespace ui::detail {

enum class InkBlend : std::uint8_t { none, linear, gamma };

// A pixel a line's glyphs cover, from the top-left corner of its area.
struct InkDot {
    std::uint16_t dx, dy;
    std::uint8_t coverage;  // 1 to 255
};

// The pixels a line's glyphs cover and the blend they are printed with
// (none: the painter prints the line).
struct Ink {
    InkBlend blend = InkBlend::none;
    std::vector<InkDot> dots;  // those covered whole first, each part row by row
    std::size_t whole = 0;     // the dots covered whole
};

// The pixel the painter leaves where a glyph covering `pixel` by `coverage`
// (1 to 254) blends an opaque pen in `blend`.
QRgb inked(QRgb pixel, QRgb pen, unsigned coverage, InkBlend blend);

// The ink blended into the pixels whose area starts at `at` (the area lies on
// the image) in the opaque pen `pen`.
void blend_ink(const Pixels& pixels, QPoint at, const Ink& ink, QRgb pen);

// The ink of the coverage `printed` shows over `area` (its blend left to the
// caller): a line printed in white on an image of premultiplied alpha left
// transparent, where each pixel a glyph covers holds the coverage in every
// channel. Nothing when a pixel is not such a grey or one outside the area
// changed.
std::optional<Ink> ink_of_print(const QImage& printed, QRect area);

}  // namespace ui::detail
