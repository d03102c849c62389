#pragma once
// The start-up of the program, without windows: finding the data drive,
// setting the folders and the shared variables, reading the automatic
// download settings, moving the report wallpaper to the data drive, and the
// layout numbers the main window recomputes on every resize. The main
// window (MDIForm1) runs these steps from its load and its resize.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* kVersionTag = "v77g";
inline constexpr const char* kStartStock = "2330  台積電";
inline constexpr const char* kNoDataMessage = "尚未安裝股票資料檔!!";
// The interval the automatic download keeps while it is off.
inline constexpr std::int16_t kAutoDownloadOffSecs = 30000;
// The longest interval in minutes: its seconds must fit a 16-bit number.
inline constexpr int kMaxAutoDownloadMinutes = 546;

// The first drive root, in the order of platform::drive_roots() ("C:\" to
// "I:\"), that holds "tovek\temp.fan"; the root is given with its upper-case
// letter. Nothing when no drive has it.
std::optional<std::string> find_data_drive();
// The disk.inf the start-up reads: in the root of the first drive holding
// the data (the data drive's root when none does), as a Windows path.
std::string disk_inf_path();
// The message when no drive holds the data: kNoDataMessage, then the folders
// the probe searched (each mapped drive's tovek folder with its directory on
// this machine, and the drives left unmapped with the settings file that maps
// them), then how to make a sample data folder.
std::string no_data_message();
// Whether a drive root ("E:\") is one of the drives and holds the data.
bool holds_data(const std::string& root);

// The automatic download as autodl.inf sets it: record 1 "1" switches it on,
// record 2 is the interval in whole minutes (0 to 546).
struct AutoDownload {
    bool on = false;
    std::int16_t secs = kAutoDownloadOffSecs;
    // What was wrong with the settings, for the user; empty when nothing.
    // When it is set, the automatic download is off.
    std::string problem;
};
AutoDownload parse_autodl(std::string_view utf8_text);
// A missing file means the automatic download was never set up: off, with
// no problem. A file that cannot be read is a problem.
AutoDownload read_autodl(const std::filesystem::path& file);

// Moves the picture path of repdesk.inf (picture mode, record 1 not "1") to
// root_dir (settings_files::moved_wallpaper_path, settings_files/desk_style.h) and
// rewrites the file when the path changed. A missing file is left alone.
// Returns what was wrong for the user, or the empty text.
std::string fix_wallpaper_drive(const std::filesystem::path& repdesk, const std::string& root_dir);

// The layout numbers from the frame's outer size in twips. Sizes above
// 32767 twips are taken as 32767, so every number fits 16 bits.
struct FrameLayout {
    std::int16_t frame_w = 0;
    std::int16_t side_panel_w = 0;
    std::int16_t grid_area_h = 0;
    std::int16_t pan_area_h = 0;
};
FrameLayout frame_layout(double outer_w, double outer_h);

// The databases of the data folder (db::folders()) that are there but cannot
// be opened (a text file, random bytes, a file that cannot be read) or that
// are cut short (fewer pages than their header counts): one message for the
// user each, naming the file and what to do. A missing file is left to the
// operation that needs it.
std::vector<std::string> unopenable_databases();

// The start-up load's steps: the drive probe, the data folder's lock
// (app/folder_lock.h), disk.inf written in the data
// drive's root and read back, the folders (db::folders()), the databases
// that cannot be opened (unopenable_databases()), the shared variables
// (version_tag, stk_list slot 0, file_dlg_open, quick_view_on, tec_changed,
// cut_line_stk), the automatic download (app::shell()) and the wallpaper
// path. A problem in one settings step is noted and the others
// still run.
struct StartupLoad {
    bool data_found = false;  // false: no drive holds the data; nothing else was done
    // Set when another running copy holds the data folder: what to tell the
    // user. Nothing else was done and nothing in the folder was touched.
    std::string refusal;
    bool clock_on = false;  // the automatic-download clock is to run
    std::vector<std::string> problems;
};
StartupLoad run_startup_load();

// The problems as one message for the user (empty when there are none).
std::string problems_message(const std::vector<std::string>& problems);

}  // namespace app
