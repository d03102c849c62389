#pragma once
// The data folder: where the databases, the settings files and the work files
// live. Start-up sets it once from the data drive it finds; every path inside
// the folder is formed from it.

#include <filesystem>
#include <string>
#include <string_view>

namespace db {

struct FolderPaths {
    // The system's own Windows-form paths, as the windows show and compare them.
    std::string root_dir;  // the data drive's root with a trailing backslash: "C:\"
    std::string data_dir;  // root_dir followed by "tovek", no trailing backslash: "C:\tovek"
    std::string user_dir;  // the same as data_dir

    // Where they are on this machine (the data folder as found on disk, in
    // whatever case it is spelt there).
    std::filesystem::path native_root;
    std::filesystem::path native_data;
    std::filesystem::path native_user;
};

struct DataFolders : FolderPaths {
    DataFolders() = default;
    DataFolders(const DataFolders&) = default;
    DataFolders(DataFolders&&) = default;
    // The program's folder (folders()) is read by the start-up's warming
    // threads: it takes other paths only after they have ended.
    DataFolders& operator=(const DataFolders& other);
    DataFolders& operator=(DataFolders&& other);
    ~DataFolders() = default;

    // Sets all of the above from the drive root ("C:\"), mapped to this
    // machine through the platform's drive map. Throws platform::path_error
    // for a root that cannot be mapped.
    void set_root(std::string root);
    // The same with the root's native place given.
    void set_root(std::string root, std::filesystem::path native_root_dir);

    bool is_set() const { return !native_data.empty(); }

    // A file of the data folder: data_dir, a backslash and the name. The name
    // may contain backslashes for a sub-folder ("cut\2330.hst"). The native
    // forms never leave their folder: a name whose ".." would climb above it
    // throws platform::path_error. They find a file or sub-folder spelt in
    // another case on disk as the drive map does (platform::native_path): a
    // name found in no case keeps the case given.
    std::string data_file(std::string_view name) const;
    std::filesystem::path native_data_file(std::string_view name) const;
    // A work file directly in root_dir ("sys0.inf", "tmp.txt").
    std::string root_file(std::string_view name) const;
    std::filesystem::path native_root_file(std::string_view name) const;

    // The sub-folders of data_dir.
    std::filesystem::path cut_dir() const { return native_data / "cut"; }
    std::filesystem::path icon_dir() const { return native_data / "icon"; }
    std::filesystem::path wav_dir() const { return native_data / "wav"; }
    std::filesystem::path prg_dir() const { return native_data / "prg"; }
};

// The one data folder of the program.
DataFolders& folders();

// Whether this program may make and write files in the folder `dir`: not
// on a read-only mount (a disc, a write-protected stick), nor in a folder
// this user may not write in. The start-up, the databases and the pane
// backgrounds ask this one test.
enum class FolderWrites {
    allowed,
    read_only_medium,  // the folder is on a read-only mount
    not_permitted,     // the folder's permissions refuse this user's writes
};
FolderWrites folder_writes(const std::filesystem::path& dir);

}  // namespace db
