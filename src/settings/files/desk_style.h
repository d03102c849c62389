#pragma once
// Desk style files: the chart desk's look as one record of 49 text items, one
// quoted item per line (intable.fng, the current style, and the named styles
// "<name>.fng" beside it in the data folder). The items' meanings are those of
// the chart's desk_setup (chart_state.h): window modes and colours, fonts as a
// style digit (bold 1 + italic 2) followed by the font name, line styles
// "直線" / "虛線" / "點線" / "無", the wallpaper path as item 37.
//
// No Qt: the desk dialog writes and reads through these, and the style
// commands name, list and delete the files through them.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr int kDeskItems = 49;
// Item n of the record at index n - 1.
using DeskRecord = std::array<std::string, kDeskItems>;

inline constexpr const char* kCurrentDeskStyle = "intable";

// Every item of a desk style file, in order. Throws common::FileError or
// common::EncodingError when the file cannot be read.
std::vector<std::string> read_desk_items(const std::filesystem::path& file);

// The file text of a record: 49 quoted lines, each ending in CR LF.
std::string desk_style_text(const DeskRecord& record);

// Replaces the file with the record (temporary file + rename). Throws
// common::FileError or common::EncodingError; then the old file is untouched.
void write_desk_style(const std::filesystem::path& file, const DeskRecord& record);

// The style name typed in the name dialog: its text up to the first blank or
// "." ("trend.fng", "trend 2" and "trend.old" all give "trend").
std::string typed_style_name(std::string_view text);

// True for a name that names a file in the data folder and nothing else: not
// empty, no path separator, drive colon or character that a file name cannot
// hold, not "." or "..".
bool is_plain_style_name(std::string_view name);

// The names of the "*.fng" files of `dir` without their extension, sorted;
// empty when the folder cannot be listed.
std::vector<std::string> list_desk_styles(const std::filesystem::path& dir);

// The name of a style file path "<dir>\<name>.fng" (Windows form) in the
// folder `dir`, or "" for any other path.
std::string style_name_in(std::string_view path, std::string_view dir);

// The style that the style list's text names: the text, less a final ".fng",
// when that is one of `listed`; else "".
std::string listed_style(std::string_view text, const std::vector<std::string>& listed);

}  // namespace settings
