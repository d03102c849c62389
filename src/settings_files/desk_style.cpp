#include "settings_files/desk_style.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/records.h"
#include "common/text_file.h"

namespace settings_files {

namespace {

constexpr std::string_view kExt = ".fng";

bool ends_in_fng(std::string_view s) {
    if (s.size() < kExt.size()) return false;
    const std::string_view tail = s.substr(s.size() - kExt.size());
    return std::equal(tail.begin(), tail.end(), kExt.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

bool is_drive_root_path(std::string_view p) {
    return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && p[2] == '\\';
}

}  // namespace

std::string moved_wallpaper_path(std::string_view path, std::string_view root_dir) {
    if (!is_drive_root_path(path)) return std::string(path);
    return std::string(root_dir) + std::string(path.substr(3));
}

std::string wallpaper_on_drive(std::string_view item37, std::string_view root_dir) {
    std::string moved = moved_wallpaper_path(item37, root_dir);
    return moved == root_dir ? std::string() : moved;
}

std::vector<std::string> read_desk_items(const std::filesystem::path& file) {
    auto r = common::RecordReader::from_file(file.string());
    std::vector<std::string> items;
    while (!r.at_end()) items.push_back(r.read_text());
    return items;
}

std::string desk_style_text(const DeskRecord& record) {
    common::RecordWriter w;
    for (const std::string& item : record) w.text_line(item);
    return w.str();
}

void write_desk_style(const std::filesystem::path& file, const DeskRecord& record) {
    common::write_text_file(file.string(), desk_style_text(record));
}

std::string typed_style_name(std::string_view text) {
    return std::string(text.substr(0, std::min(text.find_first_of(" ."), text.size())));
}

bool is_plain_style_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    });
}

std::vector<std::string> list_desk_styles(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() > kExt.size() && ends_in_fng(file) && it->is_regular_file(ec))
            names.push_back(file.substr(0, file.size() - kExt.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string style_name_in(std::string_view path, std::string_view dir) {
    if (path.size() <= dir.size() + 1 || path.substr(0, dir.size()) != dir || path[dir.size()] != '\\' ||
        !ends_in_fng(path))
        return {};
    const std::string name(path.substr(dir.size() + 1, path.size() - dir.size() - 1 - kExt.size()));
    return is_plain_style_name(name) ? name : std::string();
}

std::string listed_style(std::string_view text, const std::vector<std::string>& listed) {
    if (ends_in_fng(text)) text.remove_suffix(kExt.size());
    const std::string name(text);
    if (!is_plain_style_name(name) || std::find(listed.begin(), listed.end(), name) == listed.end()) return {};
    return name;
}

}  // namespace settings_files
