#include "data/db/folders.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"

#include "platform/paths.h"

namespace db {

namespace {

// "cut\2330.hst" -> cut/2330.hst below base. Empty and "." components are
// skipped; ".." goes up one component but never above base (path_error).
// Each component is found on disk as the drive map finds one: a file spelt
// in another case there is that file.
std::filesystem::path below(const std::filesystem::path& base, std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) throw platform::path_error("\"" + std::string(name) + "\" leads out of its folder");
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return platform::native_below(base, parts);
}

}  // namespace

DataFolders& DataFolders::operator=(const DataFolders& other) {
    if (this != &other) *this = DataFolders(other);
    return *this;
}

DataFolders& DataFolders::operator=(DataFolders&& other) {
    if (this == &folders()) wait_for_warm_connections();
    static_cast<FolderPaths&>(*this) = std::move(other);
    return *this;
}

void DataFolders::set_root(std::string root, std::filesystem::path native_root_dir) {
    // The warming threads read the folders: they end first. The kept
    // connections belong to the folder being left.
    wait_for_warm_connections();
    close_idle_connections();
    root_dir = std::move(root);
    if (!root_dir.empty() && root_dir.back() != '\\') root_dir.push_back('\\');
    data_dir = root_dir + "tovek";
    user_dir = data_dir;
    native_root = std::move(native_root_dir);
    native_data = platform::native_below(native_root, {"tovek"});
    native_user = native_data;
}

void DataFolders::set_root(std::string root) {
    std::filesystem::path native = platform::native_path(root);
    set_root(std::move(root), std::move(native));
}

std::string DataFolders::data_file(std::string_view name) const { return data_dir + "\\" + std::string(name); }

std::filesystem::path DataFolders::native_data_file(std::string_view name) const { return below(native_data, name); }

std::string DataFolders::root_file(std::string_view name) const { return root_dir + std::string(name); }

std::filesystem::path DataFolders::native_root_file(std::string_view name) const { return below(native_root, name); }

DataFolders& folders() {
    static DataFolders f;
    return f;
}

FolderWrites folder_writes(const std::filesystem::path& dir) {
    struct statvfs vfs {};
    if (::statvfs(dir.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0) return FolderWrites::read_only_medium;
    if (::access(dir.c_str(), W_OK) == 0) return FolderWrites::allowed;
    return errno == EROFS ? FolderWrites::read_only_medium : FolderWrites::not_permitted;
}

}  // namespace db
