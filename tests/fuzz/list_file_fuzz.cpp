// A stock list file (.sel, .stk) read from disk; a broken file gives one of
// the file errors, never anything else.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/stock_list_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tovek_list_fuzz_" + std::to_string(::getpid()) + ".sel")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        const auto entries = common::read_stock_list(path);
        // Every entry but the last ends at a comma or a line end that it
        // consumes; no code page 950 character holds one of those bytes.
        const auto separators = static_cast<std::size_t>(
            std::count_if(data, data + size, [](std::uint8_t b) { return b == ',' || b == '\r' || b == '\n'; }));
        FUZZ_CHECK(entries.size() <= separators + 1);
        // Written back, the list reads the same (a double quote, which the
        // format cannot hold, becomes an apostrophe).
        auto expected = entries;
        for (auto& e : expected)
            for (char& c : e)
                if (c == '"') c = '\'';
        common::write_stock_list(path, entries);
        FUZZ_CHECK(common::read_stock_list(path) == expected);
    } catch (const common::FileError&) {
    } catch (const common::EncodingError&) {}
    std::remove(path.c_str());
    return 0;
}
