#pragma once
// online.inf in the data folder: the addresses the online mode fetches from,
// one quoted address a line. Line 1 is the data server's real-time stock
// pages ("http://host/path/", ending with "/"), lines 2 and 3 the outside
// quote sites (the latest trading date and daily quote, then the trades).
// The chart's online switch, its quote pages and notes and the strategy
// platform's start-up read it through these.

#include <chrono>
#include <string>

namespace db {

// Line `line` (1 the data server, 2 and 3 the outside quote sites) of
// online.inf as an address ending with "/"; empty when the data folder is
// not set, the file is missing or unreadable, or the line is not set or is
// no http:// or https:// address.
std::string online_address(int line);

// The data server's address (line 1); empty when not set.
std::string quote_server_base();

// A real-time page's address: base + page + "?dmp=" + the date and time now.
std::string quote_page_url(const std::string& base, const std::string& page);

// How long a real-time page of the data server is waited for.
inline constexpr std::chrono::milliseconds kQuotePageTimeout{15000};

}  // namespace db
