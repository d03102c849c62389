#include "chart/online/page_fetch.h"

#include <exception>

#include "common/text_file.h"
#include "data/db/folders.h"
#include "platform/http.h"
#include "ui/timer.h"

namespace chart {

bool fetch_page_to_root_file(const std::string& url, const std::string& file_name, std::chrono::milliseconds timeout) {
    try {
        if (!db::folders().is_set()) return false;
        auto req = platform::http().start_get(url, timeout);
        while (!req->done()) {
            req->poll(std::chrono::milliseconds{20});
            if (!req->done()) ui::do_events();
        }
        if (req->state() != platform::HttpState::completed || !req->result().ok()) return false;
        common::write_file_bytes(db::folders().native_root_file(file_name).string(), req->result().body);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace chart
