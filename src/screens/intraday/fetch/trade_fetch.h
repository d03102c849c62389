#pragma once
// The intraday programs prg/dtl_3 (download site 1) and prg/dtl_4 (site 2):
// started by the stock intraday viewer in root_dir, without arguments, they
// serve the request the viewer left in stkno.inf and in the row "P01" of
// temp.fan's `ans` (intraday_mailbox.h).
//
// A request is served only while it is pending: the row holds ans "N" and
// the code of stkno.inf in par1. The program fetches the stock's trade page
// (trade_page.h) from its site, stores the day's trades in the stock's
// trade table of detail.fan (the rows of that date replaced, in one
// transaction), then answers on the row that still carries the request's id:
// par2 the trading date, par3..par9 the page's figures, ans "Y". A page that
// cannot be fetched or does not check out, or trades that cannot be stored,
// are answered "E", and nothing of detail.fan has changed.
//
// The trade source of a site: line 1 (site 1) or 2 (site 2) of dtl.inf in
// the data folder, one quoted address a line; when that line is missing or
// empty, the download's address of the site (the url row "site1" or "site2"
// of comb.fan). An http:// or https:// address is fetched through the HTTP
// layer (kTradePageTimeout, the page size limit of the download); any other
// text names a folder inside the data folder ("dtl_site") that holds the
// pages as files.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace screens::intraday {

inline constexpr const char* kTradeSourcesFile = "dtl.inf";
inline constexpr std::chrono::milliseconds kTradePageTimeout{20000};

// The trade source of `site`; empty when none is set.
std::string trade_source(int site);

// The bytes of `page` from `source`; nothing, with `why` set, when it
// cannot be had.
std::optional<std::string> fetch_source_page(const std::string& source, const std::string& page, std::string& why);

enum class ServeEnd {
    answered,     // "Y"
    failed,       // "E"
    not_pending,  // no request to serve: nothing written
};

// Serves the pending request in the data folder of db::folders(); `why`
// says what failed or why nothing was pending.
ServeEnd serve_request(int site, std::string& why);

// The program: the data folder is "tovek" in the current directory (the
// data drive's root); what failed goes to standard error. The exit code:
// 0 answered, 1 failed, 2 nothing pending.
int run_intraday_program(int site, const char* name);

}  // namespace screens::intraday
