#include "common/bitmap.h"

namespace common {

namespace {

void put_u16(char*& at, unsigned v) {
    *at++ = static_cast<char>(v & 0xff);
    *at++ = static_cast<char>((v >> 8) & 0xff);
}

void put_u32(char*& at, std::uint32_t v) {
    put_u16(at, v & 0xffff);
    put_u16(at, v >> 16);
}

}  // namespace

std::string bitmap_24(int width, int height, std::uint32_t dots_per_meter_x, std::uint32_t dots_per_meter_y,
                      const std::function<void(int y, char* row)>& fill_row) {
    if (width < 0 || height < 0) return {};
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
    const std::size_t data = row_bytes * static_cast<std::size_t>(height);
    constexpr std::size_t kHeaders = 14 + 40;
    std::string bytes(kHeaders + data, '\0');
    char* at = bytes.data();
    *at++ = 'B';
    *at++ = 'M';
    put_u32(at, static_cast<std::uint32_t>(bytes.size()));
    put_u32(at, 0);
    put_u32(at, kHeaders);
    put_u32(at, 40);
    put_u32(at, static_cast<std::uint32_t>(width));
    put_u32(at, static_cast<std::uint32_t>(height));
    put_u16(at, 1);
    put_u16(at, 24);
    put_u32(at, 0);
    put_u32(at, static_cast<std::uint32_t>(data));
    put_u32(at, dots_per_meter_x);
    put_u32(at, dots_per_meter_y);
    put_u32(at, 0);
    put_u32(at, 0);
    for (int y = height - 1; y >= 0; --y, at += row_bytes) fill_row(y, at);
    return bytes;
}

}  // namespace common
