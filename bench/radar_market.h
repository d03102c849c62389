#pragma once
// The sample market the radar benchmarks scan: `stocks` shares over 500
// days, built in `root` once (a "built" mark beside it) and read by later
// runs, with one day of the other tables.

#include <filesystem>
#include <fstream>

#include "sample_data/builder.h"

namespace bench {

inline void build_radar_market(const std::filesystem::path& root, int stocks) {
    if (std::filesystem::exists(root / "built")) return;
    sample::Options o;
    o.stocks = stocks;
    o.days = 500;
    o.minute_days = 1;
    o.tick_days = 1;
    o.broker_days = 1;
    o.derivative_days = 1;
    o.byprice_days = 1;
    o.quiet = true;
    std::filesystem::create_directories(root);
    sample::build_data_folder(root, o);
    std::ofstream(root / "built") << "built\n";
}

}  // namespace bench
