// A radar program file (.rda): a damaged file throws RdaError and nothing of
// it is used; a program read has at least one line and saves to a text that
// reads back as the same lines.

#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "radar/editor/rda_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::as_file(fuzz::bytes_of(data, size), "p.rda");
    radar::RdaProgram p;
    try {
        p = radar::read_rda_file(path);
    } catch (const radar::RdaError&) {
        return 0;
    }
    FUZZ_CHECK(!p.lines.empty());
    // Saved again, it reads back as the same lines.
    const std::string again = fuzz::as_file("", "p2.rda");
    radar::RdaProgram q;
    try {
        radar::write_rda_file(again, p.lines);
        q = radar::read_rda_file(again);
    } catch (const std::exception&) {
        FUZZ_CHECK(!"a program read saves and reads back");
    }
    FUZZ_CHECK(q.lines == p.lines);
    return 0;
}
