#pragma once
// Builds a sample data folder. The folder is made beside its final place under
// a temporary name and renamed into place only when complete, so an interrupted
// build leaves no half-made data folder; an existing data folder is never
// touched.
//
//   build_data_folder("/tmp/x", options, log)   -> /tmp/x/tovek
//   build_if_missing(options, log)              -> C:\tovek, unless a drive C: to I: has tovek\temp.fan

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "data/db/sample_folder.h"
#include "sample_data/options.h"

namespace sample {

// The target exists and holds something, or the build failed; the message is for the user.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildReport {
    std::filesystem::path data_dir;  // the new data folder
    std::set<std::string> missing;   // tables or columns written that the schema lacks
};

using Progress = std::function<void(const std::string&)>;

BuildReport build_data_folder(const std::filesystem::path& out_dir, const Options& o, const Progress& progress = {});

// The sample's mark in its url table, and the test for it (data/db/sample_folder.h).
using db::is_sample_folder;
using db::kSampleSiteUrl;

// The first drive root from C:\ to I:\ (through the platform drive map) whose
// tovek\temp.fan can be opened, as the program's start-up probes them.
std::optional<std::string> find_data_drive();

struct IfMissingResult {
    std::optional<std::string> existing_root;  // set when a data drive was found: nothing built
    std::optional<BuildReport> built;
};

// Builds into drive C:'s folder tovek when no drive has a data folder.
IfMissingResult build_if_missing(const Options& o, const Progress& progress = {});

}  // namespace sample
