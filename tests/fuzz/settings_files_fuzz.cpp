// The indicator and system settings files: the input read as each file
// layout the settings dialog loads. A damaged file is a problem line, never
// a failure, and every value shown belongs to a known control.

#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "settings_files/indicator_files.h"
#include "settings_files/tec_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const settings_files::SettingsValues built_in = settings_files::built_in_values();
    const std::string path = fuzz::as_file(fuzz::bytes_of(data, size), "set.inf");
    // A few layouts per input, chosen by its first byte, keep each run short.
    const auto& files = settings_files::settings_files();
    const std::size_t first = size > 0 ? data[0] % files.size() : 0;
    for (std::size_t k = 0; k < 4 && k < files.size(); ++k) {
        settings_files::SettingsValues v = built_in;
        settings_files::Problems problems;
        settings_files::load_settings_file(files[(first + k) % files.size()], path, v, problems);
        FUZZ_CHECK(problems.size() <= 1);
        FUZZ_CHECK(v.controls.size() == built_in.controls.size());
    }
    try {
        (void)settings_files::read_tec_set(path, built_in);
    } catch (const std::exception&) {}
    return 0;
}
