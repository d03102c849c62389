#pragma once
// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

    // Writes bytes to a file under the directory, making its folders.
    std::filesystem::path write(const std::filesystem::path& rel, std::string_view bytes) const;
    // The bytes of a file under the directory (or an absolute path); empty when unreadable.
    std::string read(const std::filesystem::path& rel) const;

private:
    std::filesystem::path path_;
};

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& file);

}  // namespace test_support
