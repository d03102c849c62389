#pragma once
// What a sample folder gives the stock intraday viewer's query: the
// intraday programs dtl_3 and dtl_4 in prg, and a site for them to read.
// dtl.inf sends both download sites to the folder dtl_site of the data
// folder, which holds the trade page of every share for the newest trading
// day, with the trades that detail.fan holds for that day. The programs are
// copied from those installed with this copy, or from the folder the build
// put them in, each with its checksum pinned beside it, as the user has the
// programs he approved.

#include <filesystem>

#include "sample_data/writers.h"

namespace sample {

inline constexpr const char* kSampleTradeSite = "dtl_site";

void write_intraday_site(const std::filesystem::path& folder, const Sample& s, const Log& log);

// The folder to copy dtl_3 and dtl_4 from: the programs installed with this
// copy (platform::installed_programs_dir()) when both are there and pass the
// check of installed programs, otherwise `built`, the folder the build put
// them in.
std::filesystem::path intraday_programs_source(const std::filesystem::path& built);

// Copies dtl_3 and dtl_4 from `programs` into prg. Throws std::runtime_error
// when one is missing there.
void install_intraday_programs(const std::filesystem::path& folder, const std::filesystem::path& programs,
                               const Log& log);

}  // namespace sample
