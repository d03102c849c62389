#include "platform/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/file_version.h"
#include "common/kept_check.h"
#include "platform/lookup_scope.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

int letter_index(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

fs::path home_dir() {
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path("/");
}

std::mutex g_map_mutex;
std::optional<DriveMap> g_configured;   // read once
std::optional<DriveMap> g_replacement;  // set by tests

DriveMap read_configured_map() {
    const fs::path home = home_dir();
    const fs::path conf = drive_config_file();
    std::ifstream in(conf, std::ios::binary);
    if (!in) {
        DriveMap map;
        map.set('C', home);
        return map;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    DriveMap map = parse_drive_config(text.str(), home, &problems);
    for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", conf.c_str(), p.c_str());
    return map;
}

std::vector<std::string> entry_names(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// The entries of a folder by their names in one case, from the last look at
// it while it stays as it was (an entry made, removed or renamed changes the
// folder's version): the chart looks for files that are often missing (a
// settings file never saved) at every repaint, and a data folder holds many
// entries.
class KeptFolders {
public:
    // The entry of dir that matches name case-insensitively (the first in
    // name order when several differ only in case), or nothing.
    std::optional<std::string> match(const fs::path& dir, const std::string& name) {
        const std::string key = dir.string();
        const std::optional<common::FileVersion> before = common::file_version(key);
        if (before) {
            std::optional<std::optional<std::string>> kept;
            {
                const std::lock_guard lock(mutex_);
                if (auto it = kept_.find(key); it != kept_.end() && it->second.version == *before)
                    kept = it->second.match(name);
            }
            if (kept) {
                common::check_kept_hit("a folder's kept listing", *kept, [&] { return listing_of(dir).match(name); });
                return *kept;
            }
        }
        const std::int64_t read_at = common::file_clock_now();
        Listing listing = listing_of(dir);
        std::optional<std::string> found = listing.match(name);
        if (!before || !common::settled_at(*before, read_at) || common::file_version(key) != before) return found;
        listing.version = *before;
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= kFolders) kept_.clear();
        kept_[key] = std::move(listing);
        return found;
    }

private:
    static constexpr std::size_t kFolders = 64;
    static std::string folded_name(std::string_view name) {
        std::string folded(name);
        for (char& c : folded) c = ascii_lower(c);
        return folded;
    }
    struct Listing {
        common::FileVersion version;
        std::unordered_map<std::string, std::string> by_folded;  // folded name -> the entry
        std::optional<std::string> match(const std::string& name) const {
            if (auto it = by_folded.find(folded_name(name)); it != by_folded.end()) return it->second;
            return std::nullopt;
        }
    };
    static Listing listing_of(const fs::path& dir) {
        Listing listing;
        for (std::string& entry : entry_names(dir)) {
            std::string folded = folded_name(entry);
            const auto [it, added] = listing.by_folded.try_emplace(std::move(folded), entry);
            if (!added && entry < it->second) it->second = std::move(entry);
        }
        return listing;
    }
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> kept_;
};

// Never destroyed: a path may be looked up while the program ends.
KeptFolders& kept_folders() {
    static auto* folders = new KeptFolders;
    return *folders;
}

// The entry of dir named name, matched exactly or else case-insensitively
// (the first match in name order when several differ only in case).
std::optional<fs::path> find_entry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
    if (std::optional<std::string> entry = kept_folders().match(dir, name)) return dir / *entry;
    return std::nullopt;
}

// The components looked up within this thread's open scopes: the folder
// and the name asked for, and the entry found or nothing; and the whole
// paths asked for (the folder and the components) with what they were found
// as.
struct ScopeLookups {
    static constexpr std::size_t kEntries = 256;
    int depth = 0;
    std::unordered_map<std::string, std::optional<fs::path>> entries;
    std::unordered_map<std::string, fs::path> paths;
};

ScopeLookups& scope_lookups() {
    thread_local ScopeLookups lookups;
    return lookups;
}

std::optional<fs::path> look_up(const fs::path& dir, const std::string& name) {
    ScopeLookups& s = scope_lookups();
    if (s.depth == 0) return find_entry(dir, name);
    std::string key = dir.native();
    key.push_back('\0');
    key += name;
    if (auto it = s.entries.find(key); it != s.entries.end()) return it->second;
    std::optional<fs::path> found = find_entry(dir, name);
    if (s.entries.size() >= ScopeLookups::kEntries) s.entries.clear();
    s.entries.emplace(std::move(key), found);
    return found;
}

}  // namespace

LookupScope::LookupScope() { ++scope_lookups().depth; }

LookupScope::~LookupScope() {
    ScopeLookups& s = scope_lookups();
    if (--s.depth == 0) {
        s.entries.clear();
        s.paths.clear();
    }
}

void DriveMap::set(char letter, fs::path dir) {
    int i = letter_index(letter);
    if (i < 0) throw path_error(std::string("not a drive letter: ") + letter);
    if (!dir.is_absolute())
        throw path_error("drive " + std::string(1, char('A' + i)) + ": needs an absolute directory, not \"" +
                         dir.string() + "\"");
    dirs_[size_t(i)] = dir.lexically_normal();
}

void DriveMap::unset(char letter) {
    int i = letter_index(letter);
    if (i >= 0) dirs_[size_t(i)].clear();
}

std::optional<fs::path> DriveMap::get(char letter) const {
    int i = letter_index(letter);
    if (i < 0 || dirs_[size_t(i)].empty()) return std::nullopt;
    return dirs_[size_t(i)];
}

fs::path drive_config_file() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute())
        return fs::path(x) / "tovek" / "drives.conf";
    return home_dir() / ".config" / "tovek" / "drives.conf";
}

DriveMap parse_drive_config(std::string_view text, const fs::path& home, std::vector<std::string>* problems) {
    DriveMap map;
    map.set('C', home);
    int line_no = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        auto problem = [&](const std::string& what) {
            if (problems) problems->push_back("line " + std::to_string(line_no) + ": " + what);
        };
        size_t eq = line.find('=');
        std::string_view key = trim(line.substr(0, eq));
        if (eq == std::string_view::npos || key.size() != 1 || letter_index(key[0]) < 0) {
            problem("expected a drive letter, \"=\" and a directory, as in D=/mnt/stock");
            continue;
        }
        std::string value(trim(line.substr(eq + 1)));
        if (value.empty()) {
            map.unset(key[0]);
            continue;
        }
        fs::path dir;
        if (value == "~") dir = home;
        else if (value.rfind("~/", 0) == 0) dir = home / value.substr(2);
        else dir = value;
        if (!dir.is_absolute()) {
            problem("drive " + std::string(key) + ": the directory must be an absolute path");
            continue;
        }
        map.set(key[0], dir);
    }
    return map;
}

namespace {

const DriveMap& map_in_use_locked() {
    if (g_replacement) return *g_replacement;
    if (!g_configured) g_configured = read_configured_map();
    return *g_configured;
}

std::optional<fs::path> mapped_dir(char letter) {
    std::lock_guard lock(g_map_mutex);
    return map_in_use_locked().get(letter);
}

}  // namespace

DriveMap drive_map() {
    std::lock_guard lock(g_map_mutex);
    return map_in_use_locked();
}

std::optional<DriveMap> replace_drive_map(std::optional<DriveMap> map) {
    std::lock_guard lock(g_map_mutex);
    std::optional<DriveMap> previous = std::move(g_replacement);
    g_replacement = std::move(map);
    return previous;
}

fs::path native_path(std::string_view win_path) {
    const std::string shown(win_path);
    if (win_path.size() < 2 || win_path[1] != ':' || letter_index(win_path[0]) < 0)
        throw path_error("path \"" + shown + "\" does not start with a drive letter");
    if (win_path.size() > 2 && win_path[2] != '\\' && win_path[2] != '/')
        throw path_error("path \"" + shown + "\" is relative to its drive's current folder");
    if (win_path.find('\0') != std::string_view::npos) throw path_error("path \"" + shown + "\" holds a NUL character");

    const char letter = char('A' + letter_index(win_path[0]));
    std::optional<fs::path> root = mapped_dir(letter);
    if (!root)
        throw path_error("drive " + std::string(1, letter) + ": is not mapped to a directory (path \"" + shown + "\")");

    std::vector<std::string> parts;
    std::string_view rest = win_path.substr(2);
    while (!rest.empty()) {
        size_t sep = rest.find_first_of("\\/");
        std::string_view part = rest.substr(0, sep);
        rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) throw path_error("path \"" + shown + "\" climbs above its drive");
            parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }

    return native_below(*root, parts);
}

fs::path native_below(const fs::path& dir, const std::vector<std::string>& parts) {
    // A path that exists as spelt is taken at one look. Within a lookup
    // scope a whole path asked for again is taken as it was found then.
    ScopeLookups& s = scope_lookups();
    std::string key;
    if (s.depth > 0) {
        key = dir.native();
        for (const auto& part : parts) {
            key.push_back('\0');
            key += part;
        }
        if (auto it = s.paths.find(key); it != s.paths.end()) return it->second;
    }
    fs::path result = dir;
    for (const auto& part : parts) result /= part;
    struct stat st {};
    if (::lstat(result.c_str(), &st) != 0) {
        result = dir;
        bool found = true;  // every component so far exists on disk
        for (const auto& part : parts) {
            if (found) {
                if (std::optional<fs::path> entry = look_up(result, part)) {
                    result = std::move(*entry);
                    continue;
                }
                found = false;
            }
            result /= part;
        }
    }
    if (s.depth > 0) {
        if (s.paths.size() >= ScopeLookups::kEntries) s.paths.clear();
        s.paths.emplace(std::move(key), result);
    }
    return result;
}

std::string shown_path(const fs::path& native) {
    if (!native.is_absolute()) return native.string();
    const fs::path path = native.lexically_normal();
    const DriveMap map = drive_map();
    std::optional<std::pair<char, fs::path>> best;  // the letter and the path below its directory
    std::size_t best_depth = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::optional<fs::path> dir = map.get(letter);
        if (!dir) continue;
        const fs::path root = dir->lexically_normal();
        fs::path below = path.lexically_relative(root);
        if (below.empty() || *below.begin() == "..") continue;
        const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
        if (best && depth <= best_depth) continue;
        best.emplace(letter, below == "." ? fs::path() : below);
        best_depth = depth;
    }
    if (!best) return native.string();
    std::string out = std::string(1, best->first) + ":";
    for (const fs::path& part : best->second) {
        if (part.empty() || part == ".") continue;
        out += "\\" + part.string();
    }
    return out.size() == 2 ? out + "\\" : out;
}

std::optional<fs::path> try_native_path(std::string_view win_path) noexcept {
    try {
        return native_path(win_path);
    } catch (...) {
        return std::nullopt;
    }
}

bool file_exists(std::string_view win_path) noexcept {
    std::optional<fs::path> p = try_native_path(win_path);
    if (!p) return false;
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ok;
}

std::vector<std::string> drive_roots() {
    std::vector<std::string> roots;
    for (char c = 'C'; c <= 'I'; ++c) roots.push_back(std::string(1, c) + ":\\");
    return roots;
}

}  // namespace platform
