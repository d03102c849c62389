#pragma once
// Windows bitmaps of 24 bits a pixel: a 14-byte file header, a 40-byte
// information header, no colour table, then the rows, bottom row first, each
// padded to whole 4-byte words.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace common {

// The bytes of a width x height bitmap with the given resolution (pixels a
// metre); fill_row(y, row) writes row y (0 the top row) as width blue,
// green, red triples, the padding left zero.
std::string bitmap_24(int width, int height, std::uint32_t dots_per_meter_x, std::uint32_t dots_per_meter_y,
                      const std::function<void(int y, char* row)>& fill_row);

}  // namespace common
