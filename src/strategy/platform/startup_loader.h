#pragma once
// The start-up loader of the strategy platform: once per window, 100 ms
// after it loads, the stock lists are read back from their files or
// downloaded (once a day), the names and the history of every universe
// stock are read into the bar store, and today's slots are loaded when the
// local day tables already hold today (with the data server: its online
// import is then under way); with the exchange's live quotes, what they hold
// of today is copied in.
//
// The once-a-day mark is the `url` row 'stk1000' of comb.fan (today as
// yyyymmdd). It is written only after the lists were downloaded and stored,
// so a failed download is tried again at the next window load the same day.

#include <functional>
#include <optional>
#include <string>

#include "strategy/platform/stock_lists.h"
#include "strategy/platform/universe.h"

namespace strategy::platform {

// Today as the loader names it.
struct Today {
    std::string roc_text;  // ROC year followed by mmdd: "1130304"
    std::string date_key;  // "B30304"
    std::string ad_text;   // "20240304"
};
// Today by the platform clock.
Today today();

// What the loader asks of the window.
struct LoaderHooks {
    // The page at the address; nothing when the fetch failed.
    std::function<std::optional<std::string>(const std::string& url)> fetch_page;
    std::function<void(const std::string& text)> show_message;  // L_msg
    std::function<void()> pump;                                 // lets window events run
    std::string server_base;                                    // the data server's address, "" none
    // The data folder is filled from the exchanges' public data (sources.inf
    // SOURCE "exchange"): its import writes the list files, which are read
    // and never asked of the data server.
    bool lists_from_import = false;
    // Today's five-minute slots (real-time data), given today's ROC text.
    std::function<void(const std::string&roc_text)> load_rt_slots_sd, load_rt_slots_td, build_today_bars;
    // With the exchange's live quotes in place of the data server's slots:
    // today's stored day rows are kept (the evening import's bars are final;
    // a bar of the live quotes replaces one of them), and today's bars the
    // live quotes already hold are copied in at the end instead of the slot
    // loads. Empty: the data server's rules.
    std::function<void(const std::string& roc_text)> copy_live_days;
};

// The page address of a list: base, "stk1000_1.htm?dmp=" or
// "stk2000_1.htm?dmp=", then the current date and time.
std::string list_page_url(const std::string& base, ListKind kind);

// Downloads one list page into sys2.inf of the root folder and stores its
// codes (parse_stk_list). False when the fetch or the page failed.
bool download_stk_list(Universe& u, ListKind kind, const LoaderHooks& hooks);

// Steps 2 to 5: the universe from the list files or a download.
void load_stock_lists(Universe& u, const Today& t, const LoaderHooks& hooks);

// Steps 8 to 13: names, then (with `history`) the day and five-minute
// history of every position and today's slots.
void load_universe_bars(Universe& u, UniverseStore& store, bool history, const Today& t, const LoaderHooks& hooks);

}  // namespace strategy::platform
