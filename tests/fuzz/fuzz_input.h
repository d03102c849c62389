#pragma once
// Helpers of the harnesses: an input as lines, and as a file for the readers
// that take a path.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <filesystem>

namespace fuzz {

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input's lines (LF ends a line; a CR before it stays), at most `limit`.
inline std::vector<std::string> lines_of(std::string_view bytes, std::size_t limit) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= bytes.size() && out.size() < limit) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < bytes.size()) out.emplace_back(bytes.substr(start));
            break;
        }
        out.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The input written to a file of this process under the temporary folder,
// replaced at every input; its path.
inline std::string as_file(std::string_view bytes, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovek-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace fuzz
