#include "data/download/page_request.h"

#include <cstdio>
#include <memory>

#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/http.h"

namespace data {

namespace {

std::string status_text(int status) {
    switch (status) {
    case 400: return "主機無法處理這個要求";
    case 401:
    case 403: return "主機拒絕存取";
    case 404: return "找不到網頁";
    case 408: return "主機等候要求逾時";
    case 500: return "主機發生內部錯誤";
    case 502: return "主機的閘道發生錯誤";
    case 503: return "主機暫時無法服務";
    case 504: return "主機的閘道逾時";
    default: return "主機回應錯誤（代碼 " + std::to_string(status) + "）";
    }
}

}  // namespace

PageResult page_result(const platform::HttpResult& h) {
    PageResult r;
    if (h.error_code != 0 || h.status == 0) {
        r.code = h.error_code;
        r.text = !h.error.empty() ? h.error
                 : h.timed_out    ? std::string("連線逾時，主機沒有在時限內回應")
                                  : "主機沒有回應";
        // The transfer's own words go to the log.
        if (!h.detail.empty()) std::fprintf(stderr, "tovek: %s\n", h.detail.c_str());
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
        r.text = db::logged_message(e);
        fail(r);
        return r;
    }
    while (!req->done()) {
        req->poll(std::chrono::milliseconds(10));
        if (pump_) pump_();
    }
    PageResult r =
        req->state() == platform::HttpState::cancelled ? PageResult{false, 0, "已取消"} : page_result(req->result());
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
        r.text = db::logged_message(e);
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
