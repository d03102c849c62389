#include "platform/resident.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

struct Mapping {
    std::uintptr_t begin = 0, end = 0;
    bool writable = false;
    std::int64_t resident = 0;  // bytes
};

bool is_font_file(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/') == std::string_view::npos) return false;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf" || ext == "otc";
}

// The font file mappings of this process, with their resident sizes
// (/proc/self/smaps: a header line per mapping, then its figures).
std::vector<Mapping> font_mappings() {
    std::vector<Mapping> out;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool in_font = false;
    while (std::getline(smaps, line)) {
        const auto dash = line.find('-');
        const auto space = line.find(' ');
        const bool header = dash != std::string::npos && space != std::string::npos && dash < space &&
                            std::isxdigit(static_cast<unsigned char>(line[0])) && line.find(':') > space;
        if (header) {
            std::istringstream in(line);
            std::string range, perms, offset, device, inode, path;
            in >> range >> perms >> offset >> device >> inode;
            std::getline(in >> std::ws, path);
            in_font = is_font_file(path);
            if (!in_font) continue;
            Mapping m;
            m.begin = std::strtoull(range.c_str(), nullptr, 16);
            m.end = std::strtoull(range.c_str() + range.find('-') + 1, nullptr, 16);
            m.writable = perms.find('w') != std::string::npos;
            out.push_back(m);
        } else if (in_font && line.rfind("Rss:", 0) == 0) {
            out.back().resident = std::atoll(line.c_str() + 4) * 1024;
        }
    }
    return out;
}

}  // namespace

std::int64_t drop_font_file_pages() {
    std::int64_t dropped = 0;
    for (const Mapping& m : font_mappings()) {
        // A private page written to holds the only copy of what was written.
        if (m.writable || m.resident == 0) continue;
        if (madvise(reinterpret_cast<void*>(m.begin), m.end - m.begin, MADV_DONTNEED) == 0) dropped += m.resident;
    }
    return dropped;
}

std::int64_t font_file_resident_bytes() {
    std::int64_t sum = 0;
    for (const Mapping& m : font_mappings()) sum += m.resident;
    return sum;
}

}  // namespace platform
