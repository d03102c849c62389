#pragma once
// Where the public reports are asked for: the address of each report and of
// the two current-state lists, kept in the data folder's settings file
// sources.inf so that a page that moved can be set right without a new
// program. A missing file or a missing line gives the exchanges' real
// address; sources.inf is written with every default the first time the
// import runs, so the user finds every address there to edit.
//
// Each line is the record `"<key>","<address>"` (code page 950, as the other
// settings files): the key of a report (reports.h `key`) or "ISIN_L",
// "ISIN_O", "PROFILE_L", "PROFILE_O", "MIS" (the real-time quotes), and
// "PACE_MS" (the least milliseconds between two requests to one site), and
// "SOURCE" whose value says which source the download uses:
// "exchange" (the exchanges' public data) or "server" (the data server of
// the download log's item lists). A line that cannot be read is reported
// and the default is used for its key.
//
// An address is a template: the asked date goes where it names it in the
// form the report wants: {ymd} yyyymmdd, {y/m/d} yyyy/MM/dd, {roc} the ROC
// date yyy/MM/dd, {rocyear} the ROC year; so that a site that changes its
// date form can be followed too. An address that begins with "POST " is
// sent as a form: the address after the prefix up to "?" is asked, and its
// query ("startDate=...&endDate=...") is the form's body (the TPEx
// ex-rights page takes only that). Only http and https addresses are taken;
// an unknown {placeholder}, a blank or a control character in an address
// makes its line bad. No Qt.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "data/exchange/reports.h"

namespace data::exchange {

enum class DataSource { server, exchange };

struct Sources {
    DataSource source = DataSource::exchange;
    // Address template of each report (indexed by ReportId) and of the lists.
    std::vector<std::string> report_url;
    std::string isin_listed, isin_otc, profile_listed, profile_otc, mis;
    // The least time between two requests to one site, from the PACE_MS line
    // ("PACE_MS","5000"); unset: the request queue's own pace (5 s). A pace
    // under 5 s is for a copy of the pages on one's own machine or network:
    // the exchanges block clients that ask faster.
    std::optional<int> pace_ms;
    std::vector<std::string> problems;  // lines that were not taken, in Chinese
};

// The defaults: the exchanges' real addresses.
Sources default_sources();
// Reads data_dir/sources.inf (defaults where missing); never throws for a bad
// file: its problems are listed.
Sources read_sources(const std::filesystem::path& data_dir);
// Writes the whole file (atomically: a temporary file renamed over it).
void write_sources(const std::filesystem::path& data_dir, const Sources& s);

// The address of one report for one date: the template with the date put in
// (the "POST " prefix kept).
std::string report_address(const Sources& s, ReportId id, const common::Date& date);

// An address split for the request: a POST's address and form, or a GET's.
struct RequestAddress {
    bool post = false;
    std::string url;   // what is asked (without the form of a POST)
    std::string form;  // a POST's body; empty for a GET
};
RequestAddress request_address(std::string_view address);

// Whether an address template may be taken: http or https, optionally
// "POST ", only the known placeholders, no blank or control character.
// `why` (when given) gets the reason of a refusal, in Chinese.
bool is_usable_address(std::string_view address, std::string* why = nullptr);

// The file's name in the data folder.
inline constexpr const char* kSourcesFile = "sources.inf";

}  // namespace data::exchange
