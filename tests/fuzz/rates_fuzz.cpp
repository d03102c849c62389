// The trade book's rates file: thirteen texts over the initial ones, or a
// reader error the caller tells the user about.

#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "portfolio/rates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::as_file(fuzz::bytes_of(data, size), "rates.inf");
    try {
        const portfolio::RateTexts t = portfolio::read_rates(path);
        for (const std::string& text : t) (void)portfolio::rate_value(text);
    } catch (const std::exception&) {}
    return 0;
}
