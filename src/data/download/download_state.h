#pragma once
// Process-wide values of the download: the automatic-download switch that
// the main window's clock and the settings dialog set, the choices of the
// last confirmed options dialog, the option groups and their settings file
// ndown.inf, and the download settings (addresses and time-outs).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/download/page_request.h"

namespace data {

struct DownloadShared {
    // Automatic download is on: the run skips the options dialog, reports
    // nothing in boxes and closes its window at the end. Set by the shell
    // (start-up from autodl.inf, the settings dialog).
    bool auto_download = false;

    // The last options dialog: closed with a download button (true) or
    // cancelled; the site chosen (1 main, 2 backup, 0 not yet confirmed);
    // whether a group was switched off; the item numbers switched off
    // (filled by the run from ndown.inf; 0 in unused slots).
    bool dl_opt_ok = false;
    std::int16_t dl_site_choice = 0;
    bool dl_skip_on = false;
    std::array<std::int16_t, 10> dl_skip_seqs{};

    // Set by a run each time an import program has handed over new data; the
    // chart window reloads the stock it shows and clears it.
    bool new_data_imported = false;
    // Why the last automatic run failed, and when it ended; both empty once
    // a run (automatic or by hand) ends well. The main window shows them.
    std::string auto_failure;
    std::string auto_failure_time;
    // Called after a run has changed auto_failure (the main window's sign).
    std::function<void()> on_auto_failure_change;
};

DownloadShared& download_shared();

// The ten optional item groups of the options dialog: caption and the item
// number an unchecked box switches off.
struct SkipGroup {
    const char* caption;
    std::int16_t seq;
};
extern const std::array<SkipGroup, 10> skip_groups;

// ndown.inf in data_dir: the indices of the unchecked boxes, one whole
// number per line, unquoted, ascending. A missing file reads as no index;
// a line that is not a whole number from 0 to 9 is passed over.
std::string ndown_file();
std::vector<int> read_ndown();
void write_ndown(const std::vector<int>& unchecked);

// The run's reading of ndown.inf into dl_skip_seqs: the k-th value v (0 to
// 9) puts the item number of group v into slot k (another value leaves the
// slot as it was in `seqs`); slots after the last value become 0.
std::array<std::int16_t, 10> skip_seqs_from_ndown(std::array<std::int16_t, 10> seqs);

// Settings of the download, read from dl_setup.inf in data_dir when it
// exists: quoted records of a name and a value, one per line:
//     "backup_base","http://backup.example/data/"
//     "board_url","http://server.example/rda/board.htm"
//     "import_timeout","3600"
// Unknown names are passed over.
struct DownloadSettings {
    // The data server's backup address (ends with "/"); empty: the url row
    // 'site2'.
    std::string backup_base;
    // The announcement page; empty: "/rda/board.htm" on the host of the url
    // row 'site1'.
    std::string board_url;
    // Seconds an import program may run before it is ended and its item
    // counts as failed.
    int import_timeout_secs = 3600;
    // The most a page ("page_limit_mb") and a fetched program or checksum
    // ("file_limit_mb") may hold, in MB after decompression.
    int page_limit_mb = default_page_limit_mb;
    int file_limit_mb = default_file_limit_mb;
};

std::string settings_file();
// Defaults when the file is missing; throws common::FileError,
// EncodingError or RecordError for a file that cannot be read.
DownloadSettings read_download_settings();

// The address "/rda/board.htm" on the host of a base address
// ("http://h:8080/x/" -> "http://h:8080/rda/board.htm").
std::string default_board_url(std::string_view base_url);

}  // namespace data
