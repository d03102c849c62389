#include "data/db/online_sites.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace db {

namespace {

// The file through the drive map, as the data folder's Windows-form path
// names it; empty when the folder is not set or cannot be mapped.
std::filesystem::path online_file() {
    const std::string& dir = folders().data_dir;
    if (dir.empty()) return {};
    return platform::try_native_path(dir + "\\online.inf").value_or(std::filesystem::path{});
}

}  // namespace

std::string online_address(int line) {
    const auto file = online_file();
    if (file.empty() || !common::file_exists(file.string())) return {};
    try {
        auto r = common::RecordReader::from_file(file.string());
        std::string base;
        for (int k = 1; k <= line; ++k) {
            if (r.at_end()) return {};
            base = common::trim(r.read_text());
        }
        if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) return {};
        if (base.back() != '/') base += '/';
        return base;
    } catch (const std::exception&) {
        return {};
    }
}

std::string quote_server_base() { return online_address(1); }

std::string quote_page_url(const std::string& base, const std::string& page) {
    const auto now = platform::clock().now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year(), now.month(), now.day(), now.hour(),
                  now.minute(), now.second());
    return base + page + "?dmp=" + stamp;
}

}  // namespace db
