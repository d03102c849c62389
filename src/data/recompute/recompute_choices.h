#pragma once
// The recomputation dialog's last choices, kept for the recompute that runs
// after an import: rc_last.inf in the data folder, written each time the
// dialog starts a run, read by the download and tovek_fill when the dialog
// is not open. The dialog itself still opens on its defaults.
//
// One record per item, in the items' order: "<suffix>","Y" or "N", then the
// texts of its boxes ("dkd","Y","9","78","25"). No Qt.

#include <filesystem>
#include <optional>

#include "indicators/recompute_options.h"

namespace data {

inline constexpr const char* kRecomputeChoicesFile = "rc_last.inf";

// Writes the choices (a temporary file renamed over it). Throws
// common::FileError when it cannot be written.
void write_recompute_choices(const std::filesystem::path& data_dir, const ind::RcOptions& options);
// The kept choices; nullopt when the file is missing, or does not hold every
// item in order with its boxes (a damaged file is not half taken).
std::optional<ind::RcOptions> read_recompute_choices(const std::filesystem::path& data_dir);

}  // namespace data
