#pragma once
// The page request of the windows that talk to the data server (the
// download, the real-time monitor): an asynchronous GET that lets window
// events run while it waits, the answer saved to a work file in root_dir
// (new.txt for the download), its cells written to a second one (new1.txt),
// and the comparison mode of the two date-list requests. Each window holds
// one requester with its own state and its own work files, so a request of
// one window never hands its answer to another.
//
// A request that fails (no answer, a time-out, an answer other than 2xx)
// yields no cells: in normal mode new1.txt is removed, so nobody reads an
// older answer as this one; in comparison mode the list accepted by the
// request before it stays. The failure is reported through on_failure and
// in the result.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/download/page_cells.h"

namespace platform {
struct HttpResult;
}

namespace data {

inline constexpr int default_page_limit_mb = 32;
inline constexpr int default_file_limit_mb = 256;

struct PageResult {
    bool ok = false;
    int code = 0;                 // the HTTP status, or the transfer's error number
    std::string text;             // what went wrong; empty when ok
    std::string message() const;  // "Error: " code ": " text
};

// The outcome of an answer: ok for a 2xx status; otherwise the transfer's
// error number and its reason, or the HTTP status and what it means, in the
// user's words (the transfer's own text goes to the log).
PageResult page_result(const platform::HttpResult& h);

class PageRequester {
public:
    // pump lets pending window events run (ui::do_events in a window); it
    // may be empty. work_name names the work files: <work_name>.txt for the
    // answer, <work_name>1.txt for its cells.
    explicit PageRequester(std::size_t cell_limit = download_cell_limit, std::function<void()> pump = {},
                           std::string work_name = "new");

    // The page request: GET of the address, waiting (with the pump) for the
    // answer, which is saved, parsed and handed over by req_kind. The cells
    // are then in new1.txt (cells()).
    PageResult request_page(const std::string& url);

    // The whole resource as bytes, blocking, without the parser.
    PageResult fetch_file(const std::string& url, std::string& bytes);

    // The values new1.txt holds now (nothing when it is missing).
    std::vector<std::string> cells() const;

    // Request state.
    bool req_busy = false;
    std::string req_kind;         // "2": comparison mode for the next request
    std::string list1_last_cell;  // the cell before the last of the last normal answer

    // Called with the message of each failed request before request_page
    // returns (a window shows it or logs it).
    std::function<void(const std::string& message)> on_failure;

    std::chrono::milliseconds timeout{60000};
    // The most a page (page_limit_bytes) or a fetched file (file_limit_bytes)
    // may hold after decompression; a longer answer fails with a message.
    std::uint64_t page_limit_bytes = std::uint64_t(default_page_limit_mb) << 20;
    std::uint64_t file_limit_bytes = std::uint64_t(default_file_limit_mb) << 20;

    // The work files in root_dir.
    std::filesystem::path new_file() const;
    std::filesystem::path new1_file() const;

    // The cell parser: new.txt to new1.txt as the request mode says; clears
    // req_busy. Public for the windows that save an answer themselves.
    void parse_td_cells_file();

private:
    void save_answer(const std::string& body);
    void fail(PageResult& r);

    std::size_t cell_limit_;
    std::function<void()> pump_;
    std::string work_name_;
};

}  // namespace data
