#pragma once
// The system's paths are Windows paths ("C:\", "c:\tovek\temp.fan",
// root_dir & "tovek\repdesk.inf"). This layer maps them to native paths:
// every drive letter stands for a directory, kept in one drive map. Drive C:
// is the user's home directory unless configured; other drives are unmapped
// (and so hold nothing) unless configured in
// $XDG_CONFIG_HOME/tovek/drives.conf (default ~/.config/tovek/drives.conf),
// one line per drive such as "D=/mnt/stock", read once.
//
// Windows paths are case-insensitive, and files carried over from Windows may
// be spelt in any case: a component that does not exist in the case given is
// matched case-insensitively against its directory's entries; a component
// that does not exist at all keeps the case given (new files are created so).

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A Windows path that cannot be mapped: relative, without a drive letter, on
// an unmapped drive, or climbing above its drive with "..".
class path_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drive letter -> directory. Letters are A to Z in any case.
class DriveMap {
public:
    // dir must be an absolute path; throws path_error otherwise.
    void set(char letter, std::filesystem::path dir);
    void unset(char letter);
    // The drive's directory, or nothing when the drive is unmapped.
    std::optional<std::filesystem::path> get(char letter) const;

private:
    std::array<std::filesystem::path, 26> dirs_;
};

// The configuration file's place: $XDG_CONFIG_HOME/tovek/drives.conf, or
// ~/.config/tovek/drives.conf.
std::filesystem::path drive_config_file();

// Reads a configuration text into a map that starts with C: = home. Lines are
// "X=/absolute/dir" ("~" and "~/..." stand for home; "X=" unmaps the drive);
// blank lines and lines starting with "#" are skipped. Each malformed line is
// described in problems (when given) and otherwise ignored.
DriveMap parse_drive_config(std::string_view text, const std::filesystem::path& home,
                            std::vector<std::string>* problems = nullptr);

// The map in use: a test's replacement when one is set, otherwise the
// configured map (the configuration file read once, on first use; problems in
// it are written to standard error).
DriveMap drive_map();

// Replaces the map in use (tests; see tests/support/scoped_platform.h);
// nothing restores the configured map. Returns the previous replacement.
std::optional<DriveMap> replace_drive_map(std::optional<DriveMap> map);

// The native path for a Windows path: a drive letter and ":", then the
// components separated by "\" or "/" (empty and "." components are skipped,
// ".." goes up one component and may not climb above the drive). Throws
// path_error for a relative path, a path without a drive, an unmapped drive
// or a ".." above the drive.
std::filesystem::path native_path(std::string_view win_path);

// The same, but nothing instead of an exception.
std::optional<std::filesystem::path> try_native_path(std::string_view win_path) noexcept;

// dir followed by the components parts (no empty, "." or ".." among them),
// each found below the one before as native_path finds a component: in the
// case given when it exists so, else case-insensitively; the first component
// that exists in no case and all after it keep the case given. dir itself is
// taken as it stands. A path that exists as spelt costs one look at the disk
// (none when a lookup scope has looked it up before, see lookup_scope.h).
std::filesystem::path native_below(const std::filesystem::path& dir, const std::vector<std::string>& parts);

// The Windows form of a native path, as the user is shown a path: the drive
// whose directory holds it (the deepest such directory where drives nest),
// its letter, ":" and the components below that directory joined by "\"
// ("/home/u/tovek/a.oda" with C: at /home/u gives "C:\tovek\a.oda"; the
// drive's directory itself gives "C:\"). A relative path, or one on no
// mapped drive, is given back as it stands.
std::string shown_path(const std::filesystem::path& native);

// True when the file can be opened for reading (a directory cannot); false
// on any failure, an unmappable path included.
bool file_exists(std::string_view win_path) noexcept;

// The drive roots the data-drive probe tries, in order: "C:\" to "I:\".
std::vector<std::string> drive_roots();

}  // namespace platform
