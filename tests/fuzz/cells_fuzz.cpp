// The cell readers over text as it comes (no decoding first).

#include <cstdint>
#include <string_view>

#include "data/download/page_cells.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& cell : data::parse_td_cells(text)) FUZZ_CHECK(cell.size() <= size);
    FUZZ_CHECK(data::parse_board_cells(text).size() <= data::board_cell_limit);
    return 0;
}
