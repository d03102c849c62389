// A rich-text file (the disclaimer anno.txt): read as rich text, or refused
// as malformed, never anything else.

#include <cstdint>
#include <string_view>

#include "common/rich_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    if (const auto text = common::rich_text_to_plain(rtf)) FUZZ_CHECK(text->size() <= 4 * size + 4);
    return 0;
}
