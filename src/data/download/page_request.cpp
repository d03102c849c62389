#include "data/download/page_request.h"

#include <memory>

#include "common/text_file.h"
#include "data/db/folders.h"
#include "platform/http.h"

namespace data {

namespace {

std::string status_text(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "HTTP status " + std::to_string(status);
    }
}

}  // namespace

PageResult page_result(const platform::HttpResult& h) {
    PageResult r;
    if (h.error_code != 0 || h.status == 0) {
        r.code = h.error_code;
        r.text = h.error.empty() ? std::string("no answer") : h.error;
        if (h.timed_out && h.error.empty()) r.text = "time-out";
    } else if (!h.ok()) {
        r.code = h.status;
        r.text = status_text(h.status);
    } else {
        r.ok = true;
        r.code = h.status;
    }
    return r;
}

std::string PageResult::message() const { return "Error: " + std::to_string(code) + ": " + text; }

PageRequester::PageRequester(std::size_t cell_limit, std::function<void()> pump, std::string work_name)
    : cell_limit_(cell_limit), pump_(std::move(pump)), work_name_(std::move(work_name)) {}

std::filesystem::path PageRequester::new_file() const { return db::folders().native_root_file(work_name_ + ".txt"); }
std::filesystem::path PageRequester::new1_file() const { return db::folders().native_root_file(work_name_ + "1.txt"); }

std::vector<std::string> PageRequester::cells() const { return read_cell_file(new1_file()); }

PageResult PageRequester::request_page(const std::string& url) {
    req_busy = true;
    std::unique_ptr<platform::HttpRequest> req;
    try {
        req = platform::http().start_get(url, timeout, page_limit_bytes);
    } catch (const std::exception& e) {
        PageResult r;
        r.text = e.what();
        fail(r);
        return r;
    }
    while (!req->done()) {
        req->poll(std::chrono::milliseconds(10));
        if (pump_) pump_();
    }
    PageResult r =
        req->state() == platform::HttpState::cancelled ? PageResult{false, 0, "cancelled"} : page_result(req->result());
    if (!r.ok) {
        fail(r);
        return r;
    }
    try {
        save_answer(req->result().body);
        parse_td_cells_file();
    } catch (...) {
        req_kind.clear();
        req_busy = false;
        throw;
    }
    return r;
}

PageResult PageRequester::fetch_file(const std::string& url, std::string& bytes) {
    bytes.clear();
    PageResult r;
    try {
        const auto h = platform::http().get(url, timeout, file_limit_bytes);
        r = page_result(h);
        if (r.ok) bytes = h.body;
    } catch (const std::exception& e) {
        r.ok = false;
        r.text = e.what();
    }
    return r;
}

void PageRequester::fail(PageResult& r) {
    // No cells for a failed request: in normal mode the old list goes; in
    // comparison mode the list of the request before stays accepted.
    if (req_kind != "2") {
        std::error_code ec;
        std::filesystem::remove(new1_file(), ec);
        list1_last_cell.clear();
    }
    req_kind.clear();
    req_busy = false;
    if (on_failure) on_failure(r.message());
}

void PageRequester::save_answer(const std::string& body) {
    if (pump_) pump_();
    common::write_file_bytes(new_file().string(), answer_file_text(body));
}

void PageRequester::parse_td_cells_file() {
    const auto file = new_file();
    const std::string text = decode_page_text(common::read_file_bytes(file.string()));
    const auto cells = parse_td_cells(text, cell_limit_);
    std::error_code ec;
    std::filesystem::remove(file, ec);

    auto before_last = [&cells]() -> std::string {
        return cells.size() >= 2 ? cells[cells.size() - 2] : std::string();
    };
    if (req_kind != "2") {
        list1_last_cell = before_last();
        write_cell_file(new1_file(), cells);
    } else {
        if (before_last() > list1_last_cell) write_cell_file(new1_file(), cells);
        req_kind.clear();
    }
    req_busy = false;
}

}  // namespace data
