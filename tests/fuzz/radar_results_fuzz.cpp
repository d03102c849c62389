// A radar result file (.txt) and the hit file: quoted records, read whole or
// refused; the hit rows taken apart on their brackets.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "radar/editor/result_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::as_file(fuzz::bytes_of(data, size), "r.txt");
    std::vector<std::string> records;
    try {
        records = radar::read_records(path);
    } catch (const std::exception&) {
        return 0;
    }
    FUZZ_CHECK(records.size() <= size);
    if (const auto f = radar::read_result_records(records)) {
        FUZZ_CHECK(f->hits.size() <= f->rows.size());
        FUZZ_CHECK(f->rows.size() + 1 == records.size());
    }
    for (const std::string& r : records)
        if (const auto hit = radar::parse_hit_row(r)) {
            FUZZ_CHECK(!hit->stock.empty());
            (void)radar::check_record(*hit);
        }
    (void)radar::hit_stocks(records);
    // Saved again, the records read back the same.
    const std::string again = fuzz::as_file("", "r2.txt");
    try {
        radar::write_records(again, records);
        FUZZ_CHECK(radar::read_records(again) == records);
    } catch (const std::exception&) {
        FUZZ_CHECK(!"records read save and read back");
    }
    return 0;
}
