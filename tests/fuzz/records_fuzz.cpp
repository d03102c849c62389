// A settings file: code page 950 bytes, then fields read as text and numbers
// until the end; every failure is one of the reader's own errors, and no more
// fields are read than the text's commas and line ends allow.

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/records.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        text = common::cp950_to_utf8(bytes);
    } catch (const common::EncodingError&) {
        text = common::cp950_to_utf8_lenient(bytes);
    }
    common::RecordReader r(text, "fuzz.inf");
    // Every field but the last ends at a comma or a line end that it consumes.
    const auto separators = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '\r' || c == '\n'; }));
    std::size_t fields = 0;
    while (!r.at_end()) {
        FUZZ_CHECK(++fields <= separators + 1);
        try {
            if (fields % 2) r.read_text();
            else r.read_int16();
        } catch (const common::RecordError&) {}
    }
    try {
        r.read_text();
        FUZZ_CHECK(false);  // nothing is left to read
    } catch (const common::RecordError&) {}
    // What the writer writes reads back the same.
    common::RecordWriter w;
    w.text(text.substr(0, 64)).number(static_cast<double>(size) / 7);
    common::RecordReader back(w.str());
    std::string quoted = text.substr(0, 64);
    for (char& c : quoted)
        if (c == '"') c = '\'';
    FUZZ_CHECK(back.read_text() == quoted);
    return 0;
}
