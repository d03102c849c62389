#include "strategy/editor/file_paths.h"

#include <cctype>

#include "platform/paths.h"

namespace strategy {

std::string native_file(const std::string& path) {
    const bool drive_form = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!drive_form) return path;
    if (const auto native = platform::try_native_path(path)) return native->string();
    throw std::runtime_error("無法存取檔案 " + path + "，請確認磁碟位置!!");
}

}  // namespace strategy
