// A data server page: its bytes decoded leniently, then both cell readers,
// and the chunked answer file.

#include <cstdint>
#include <string_view>

#include "data/download/page_cells.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = data::decode_page_text(bytes);
    FUZZ_CHECK(text.size() <= 3 * size);
    FUZZ_CHECK(data::parse_td_cells(text, 50).size() <= 50);
    FUZZ_CHECK(data::parse_board_cells(text).size() <= data::board_cell_limit);
    const std::string file = data::answer_file_text(bytes);
    FUZZ_CHECK(file.size() >= size + 2);
    return 0;
}
