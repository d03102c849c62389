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

namespace settings_files {

inline constexpr int kDeskItems = 49;

// The item numbers of a desk style, 1..49: the chart reads item n as
// desk_setup[n], a DeskRecord holds it at index n - 1. A mode item is "1"
// (plain colour), "2" (colour over the wallpaper), "3" (inverted wallpaper) or
// "4" (wallpaper), and the colour item after it is that window's colour.
namespace desk {
enum Item : int {
    plain_desk = 1,      // "1": every window in its single colour
    main_left_mode = 2,  // the main row's left panel (price scale)
    main_left_color = 3,
    price_scale_text = 4,  // text colour of the price scale
    price_scale_font = 5,
    sub_left_mode = 6,  // the sub-panes' left panels
    sub_left_color = 7,
    ref_label_text = 8,  // text colour of the reference-line labels
    ref_label_font = 9,
    sub_title_text = 10,      // text colour of the sub-panes' titles
    chinese_title_font = 11,  // font of a title in Chinese ("成交量")
    latin_title_font = 12,    // font of a title in Latin letters ("KD")
    high_label = 13,          // colour of the highest price label
    low_label = 14,           // colour of the lowest price label
    price_grid_style = 15,    // "直線", "虛線", "點線" or "無"
    price_grid_color = 16,    // also the ex-rights band and the period caption
    main_mid_mode = 17,       // the main pane
    main_mid_color = 18,
    sub_mid_mode = 19,  // the sub-panes' middle panes
    sub_mid_color = 20,
    rise_body = 21,
    rise_outline = 22,  // "1": outline the rising body
    rise_line = 23,     // wick and outline of a rising candle, the close line
    fall_body = 24,
    fall_outline = 25,  // "1": outline the falling body
    fall_line = 26,
    ref_line_style = 27,  // line style of the sub-panes' reference lines
    ref_line_color = 28,
    shadows = 29,  // "1": draw candle shadows
    shadow_color = 30,
    sub_right_mode = 31,  // the sub-panes' right panels
    sub_right_color = 32,
    main_right_mode = 33,  // the main row's right panel
    main_right_color = 34,
    scratch_back = 35,  // back colour of the scratch-list button
    scratch_font = 36,
    wallpaper = 37,  // the wallpaper file, stored with its drive root
    code_label = 38,
    name_label = 39,
    date_label = 40,
    price_captions = 41,  // the open, high, low, close and volume captions
    flat_price = 42,
    rise_price = 43,
    fall_price = 44,
    frame_band = 45,      // the panes' inner frame bands
    period_caption = 46,  // the dialog's sample of the period caption
    volume_value = 47,
    tip_text = 48,
    fundamentals = 49,  // the fundamentals labels
};
}  // namespace desk
// Item n of the record at index n - 1.
using DeskRecord = std::array<std::string, kDeskItems>;

inline constexpr const char* kCurrentDeskStyle = "intable";

// Every item of a desk style file, in order. Throws common::FileError or
// common::EncodingError when the file cannot be read.
std::vector<std::string> read_desk_items(const std::filesystem::path& file);

// A wallpaper picture path moved to the data drive: a path of the form
// "X:\..." gets root_dir in place of its drive root, whole
// ("D:\pics\b1.bmp" on "C:\" -> "C:\pics\b1.bmp"); any other text is
// returned unchanged. The report desk's picture (repdesk.inf) moves the same.
std::string moved_wallpaper_path(std::string_view path, std::string_view root_dir);

// The wallpaper path of item 37 on the current data drive: the whole path
// with its drive root replaced by root_dir (a path without a drive root as it
// stands). An item that names no file after its drive root gives the empty
// path (no wallpaper).
std::string wallpaper_on_drive(std::string_view item37, std::string_view root_dir);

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

}  // namespace settings_files
