// A report's parameter file and its page cache: each kind of parameter file
// reads to values or a reader error, and the page cache gives at most the
// rows asked for, each of the report's columns.

#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_def.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using reports::ParamKind;
    const std::string path = fuzz::as_file(fuzz::bytes_of(data, size), "rep1.txt");
    for (const ParamKind kind : {ParamKind::ranking, ParamKind::date_only, ParamKind::date_market,
                                 ParamKind::date_count_market, ParamKind::date_count, ParamKind::swing}) {
        try {
            (void)reports::read_rep_params(path, kind);
        } catch (const std::exception&) {}
    }
    for (const int cols : {1, 5, reports::kMaxReportCols}) {
        const auto rows = reports::read_page_cache(path, cols, 1, 30);
        FUZZ_CHECK(rows.size() <= 30);
        for (const auto& row : rows) FUZZ_CHECK(row.size() <= static_cast<std::size_t>(cols));
    }
    return 0;
}
