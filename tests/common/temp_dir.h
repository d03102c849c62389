#pragma once
// A fresh folder under the system's temporary folder, removed with its contents
// when the object goes out of scope.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace common_test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "common_test_XXXXXX").string();
        char* p = ::mkdtemp(tmpl.data());
        path_ = p ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace common_test
