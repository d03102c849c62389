#pragma once
// How a data folder holding the synthetic sample market is told from one
// holding real data: the sample builder writes a placeholder address of the
// data server into its url table, and nothing else writes it. The import
// from the exchanges refuses such a folder, so that made-up days never
// stand beside real ones.

#include <filesystem>

namespace db {

// The data-server address a sample folder's url table holds in row 'site1'
// (a placeholder: the sample has no data server).
inline constexpr const char* kSampleSiteUrl = "http://127.0.0.1:8080/tovek/";

// Whether the data folder holds the synthetic sample (its comb.fan has the
// sample's 'site1' row). False for a folder without comb.fan; throws
// db::Error when comb.fan cannot be read.
bool is_sample_folder(const std::filesystem::path& data_dir);

}  // namespace db
