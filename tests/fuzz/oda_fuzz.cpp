// A strategy program file (.oda), read as the editor opens it: a damaged file
// throws OdaError and gives no program; a program read back is whole and
// saves again to a file that reads as the same program.

#include <cstdint>
#include <string>

#include "common/cp950.h"
#include "common/errors.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "strategy/program/oda_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = common::cp950_to_utf8_lenient(std::string(fuzz::bytes_of(data, size)));
    strategy::OdaProgram p;
    try {
        p = strategy::decode_oda(text);
    } catch (const strategy::OdaError&) {
        return 0;
    }
    FUZZ_CHECK(p.program.line_count() >= 1);
    if (p.hidden) return 0;  // hidden files are never written
    std::string again;
    try {
        again = strategy::encode_oda(p.program, p.title, strategy::seeded_random(1));
    } catch (const strategy::OdaError&) {
        return 0;  // a program the format cannot hold is refused on save
    }
    FUZZ_CHECK(strategy::decode_oda(again).program == p.program);
    return 0;
}
