#pragma once
// The online feed's page downloads: one GET into a work file of the root
// folder, waited for with the window's events running and ended by a
// time-out, so a silent server never holds the chart.

#include <chrono>
#include <string>

namespace chart {

inline constexpr std::chrono::milliseconds kFeedPageTimeout{15000};

// Fetches `url` and writes the body into `file_name` of the root folder.
// False (nothing written) when the answer did not come within the
// time-out, was no success or could not be written.
bool fetch_page_to_root_file(const std::string& url, const std::string& file_name,
                             std::chrono::milliseconds timeout = kFeedPageTimeout);

}  // namespace chart
