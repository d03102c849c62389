#include "app/startup.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "app/folder_lock.h"
#include "app/repdesk.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/save_files.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/compact/compact_db.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "settings_files/desk_style.h"
#include "settings_files/indicator_files.h"

namespace app {

namespace {

constexpr const char* kAutodlName = "自動下載設定檔 autodl.inf";
constexpr const char* kRepdeskName = "報表桌布設定檔 repdesk.inf";

std::string native_text(std::string_view win_path) { return platform::native_path(win_path).string(); }

enum class DatabaseFile { readable, not_database, cut_short };

std::uint32_t big_endian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

bool non_empty_file(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

// Whether SQLite can open a file as a database: an empty file (an empty
// database) or one that begins with SQLite's header; and whether it holds
// every page its header counts (a copy or a download cut off leaves a file
// that opens but fails at its first read of a missing page). Only the header
// is read, and without SQLite: a database is neither locked nor
// checkpointed. A file with a write-ahead log or a journal beside it may get
// its last pages from there, so its size is not held against it.
DatabaseFile database_file_state(const std::filesystem::path& file) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
    constexpr std::streamsize kHeaderSize = 100;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return DatabaseFile::not_database;
    std::ifstream in(file, std::ios::binary);
    if (!in) return DatabaseFile::not_database;
    unsigned char head[kHeaderSize] = {};
    in.read(reinterpret_cast<char*>(head), kHeaderSize);
    const std::streamsize got = in.gcount();
    if (got == 0) return in.eof() && !in.bad() ? DatabaseFile::readable : DatabaseFile::not_database;
    if (got < static_cast<std::streamsize>(sizeof kHeader) || std::memcmp(head, kHeader, sizeof kHeader) != 0)
        return DatabaseFile::not_database;
    if (got < kHeaderSize) return DatabaseFile::cut_short;
    const std::uint32_t size_field = big_endian(head + 16, 2);
    const std::uint64_t page_size = size_field == 1 ? 65536 : size_field;
    const std::uint32_t pages = big_endian(head + 28, 4);
    // The page count is valid when the change counter's copy matches it.
    const bool count_valid = pages > 0 && big_endian(head + 24, 4) == big_endian(head + 92, 4);
    if (page_size < 512 || !count_valid) return DatabaseFile::readable;
    std::filesystem::path wal = file, journal = file;
    wal += "-wal";
    journal += "-journal";
    if (non_empty_file(wal) || non_empty_file(journal)) return DatabaseFile::readable;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return DatabaseFile::readable;
    return size < pages * page_size ? DatabaseFile::cut_short : DatabaseFile::readable;
}

}  // namespace

bool holds_data(const std::string& root) {
    const auto& roots = platform::drive_roots();
    const bool known = std::any_of(roots.begin(), roots.end(), [&](const std::string& r) {
        return common::to_upper_ascii(r) == common::to_upper_ascii(root);
    });
    return known && platform::file_exists(root + "tovek\\temp.fan");
}

std::string disk_inf_path() {
    const std::optional<std::string> probed = find_data_drive();
    return common::to_lower_ascii(probed ? *probed : db::folders().root_dir) + "disk.inf";
}

std::string no_data_message() {
    std::string searched, unmapped;
    const platform::DriveMap map = platform::drive_map();
    for (const std::string& root : platform::drive_roots()) {
        if (const auto dir = map.get(root[0])) {
            searched += "\n  " + root + "tovek（" + (*dir / "tovek").string() + "）";
        } else {
            if (!unmapped.empty()) unmapped += "、";
            unmapped += root.substr(0, 2);
        }
    }
    std::string msg = std::string(kNoDataMessage) + "\n\n已在下列資料夾尋找 temp.fan：" + searched;
    if (!unmapped.empty())
        msg += "\n磁碟 " + unmapped + " 未對應到資料夾，可在 " + platform::drive_config_file().string() +
               " 設定（例如 D=/mnt/stock）。";
    msg +=
        "\n\n建立範例資料夾：執行 scripts/run.sh（沒有資料夾時會自動建立），"
        "或執行範例資料建立程式 tovek_sample_data。";
    return msg;
}

std::optional<std::string> find_data_drive() {
    for (const std::string& root : platform::drive_roots()) {
        if (holds_data(root)) return common::to_upper_ascii(root);
    }
    return std::nullopt;
}

AutoDownload parse_autodl(std::string_view utf8_text) {
    AutoDownload out;
    common::RecordReader r{std::string(utf8_text), "autodl.inf"};
    auto fail = [&](const std::string& why) {
        out.on = false;
        out.secs = kAutoDownloadOffSecs;
        out.problem = std::string(kAutodlName) + why + "，自動下載已關閉。";
        return out;
    };
    if (r.at_end()) return fail("是空的");
    bool on = r.read_text() == "1";
    if (r.at_end()) return fail("缺少下載間隔");
    std::string minutes_text = r.read_text();
    if (!common::is_numeric(minutes_text)) return fail("的下載間隔「" + minutes_text + "」不是數字");
    double minutes = common::round_even(common::val(minutes_text));
    if (minutes < 0 || minutes > kMaxAutoDownloadMinutes)
        return fail("的下載間隔「" + common::trim(minutes_text) + "」分鐘超出 0 到 " +
                    std::to_string(kMaxAutoDownloadMinutes) + " 分鐘的範圍");
    out.on = on;
    out.secs = static_cast<std::int16_t>(minutes * 60);
    return out;
}

AutoDownload read_autodl(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    try {
        return parse_autodl(common::read_text_file(file.string()));
    } catch (const std::exception& e) {
        AutoDownload out;
        out.problem = std::string(kAutodlName) + "無法讀取（" + db::logged_message(e) + "），自動下載已關閉。";
        return out;
    }
}

std::string fix_wallpaper_drive(const std::filesystem::path& repdesk, const std::string& root_dir) {
    std::error_code ec;
    if (!std::filesystem::exists(repdesk, ec)) return {};
    RepDesk desk;
    try {
        // A colour-mode file is never touched, whatever its other records hold.
        if (common::RecordReader::from_file(repdesk.string()).read_text() == "1") return {};
        desk = read_repdesk(repdesk.string());
    } catch (const std::exception&) {
        return std::string(kRepdeskName) + "內容不完整或有誤，桌布路徑未更新。";
    }
    std::string moved = settings_files::moved_wallpaper_path(desk.picture, root_dir);
    if (moved == desk.picture) return {};
    desk.picture = moved;
    try {
        write_repdesk(repdesk.string(), desk);
    } catch (const std::exception& e) {
        return std::string(kRepdeskName) + "無法寫入（" + db::logged_message(e) + "），桌布路徑未更新。";
    }
    return {};
}

FrameLayout frame_layout(double outer_w, double outer_h) {
    auto bounded = [](double v) { return std::clamp(v, 0.0, 32767.0); };
    double w = bounded(outer_w);
    double h = bounded(outer_h);
    FrameLayout l;
    l.frame_w = common::cint(w);
    l.side_panel_w = l.frame_w > 22000 ? std::int16_t(6900) : std::int16_t(l.frame_w - 15100);
    l.grid_area_h = common::cint(h / 1.197);
    std::int16_t d = common::cint(h / 1.13);
    std::int16_t rest = static_cast<std::int16_t>(9900 - d);
    l.pan_area_h = common::cint(d - rest / 8.0);
    return l;
}

std::vector<std::string> unopenable_databases() {
    std::vector<std::string> out;
    const db::DataFolders& f = db::folders();
    if (!f.is_set()) return out;
    for (const db::Database d : db::all_databases) {
        const std::string name(db::file_name(d));
        const std::filesystem::path file = f.native_data_file(name);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        const DatabaseFile state = database_file_state(file);
        const std::string shown = "資料庫 " + f.data_file(name) + " ";
        const std::string advice = "請結束程式，以備份的 " + name + " 取代此檔，或重新安裝股票資料檔，再啟動本程式。";
        if (state == DatabaseFile::not_database)
            out.push_back(shown + "無法開啟：檔案不是資料庫或已損壞，其中的資料都無法讀取。" + advice);
        else if (state == DatabaseFile::cut_short)
            out.push_back(shown + "已損壞：檔案不完整（比其內容短，可能是複製或下載時中斷），部分資料無法讀取。" +
                          advice);
    }
    return out;
}

StartupLoad run_startup_load() {
    StartupLoad out;
    ShellState& sh = shell();

    // The data drive and disk.inf in its root.
    std::optional<std::string> probed = find_data_drive();
    if (!probed) return out;
    out.data_found = true;
    std::string lower_root = common::to_lower_ascii(*probed);
    std::string disk_inf = lower_root + "disk.inf";
    // disk.inf names the data root chosen in the settings; it is honoured
    // when that drive holds the data. A drive without one gets the root found.
    std::string root_dir = *probed;
    const std::string where = common::to_upper_ascii(disk_inf);
    auto disk_inf_problem = [&](const std::exception& e) {
        out.problems.push_back("資料磁碟設定檔 " + where + " 無法讀寫（" + db::logged_message(e) +
                               "），改用找到的資料磁碟 " + *probed + "。");
    };
    bool write_disk_inf = false;
    try {
        if (platform::file_exists(disk_inf)) {
            const std::string chosen =
                common::to_upper_ascii(common::RecordReader::from_file(native_text(disk_inf)).read_text());
            if (holds_data(chosen)) root_dir = chosen;
            else
                out.problems.push_back("資料磁碟設定檔 " + where + " 的內容「" + chosen +
                                       "」不是可用的磁碟，改用找到的資料磁碟 " + *probed + "。");
        } else {
            write_disk_inf = true;
        }
    } catch (const std::exception& e) {
        disk_inf_problem(e);
    }

    // One running copy per data folder: a folder another copy holds is left
    // untouched.
    const std::string win_data_dir = root_dir + "tovek";
    const std::filesystem::path native_data_dir = platform::native_path(win_data_dir);
    const FolderLockResult lock = hold_data_folder(native_data_dir);
    if (lock.state == FolderLockState::in_use) {
        out.refusal = folder_in_use_message(win_data_dir, lock.holder_pid);
        return out;
    }
    if (lock.state == FolderLockState::left_behind) {
        out.refusal = lock_left_behind_message(win_data_dir, lock.holder_pid, lock.owner);
        return out;
    }
    // A folder that takes no writes is told once, as such: what cannot be
    // written there later (the lock, the pane backgrounds) is not told again.
    const db::FolderWrites writes = db::folder_writes(native_data_dir);
    if (writes != db::FolderWrites::allowed)
        out.problems.push_back(read_only_folder_message(win_data_dir, writes == db::FolderWrites::read_only_medium));
    else if (lock.state == FolderLockState::failed)
        out.problems.push_back("資料夾 " + win_data_dir + " 無法鎖定（" + lock.why +
                               "），無法防止另一個程式同時使用同一資料夾。");

    // A drive root that takes no writes either (the same disc) keeps its
    // missing disk.inf: the folder's notice says why.
    if (write_disk_inf && writes != db::FolderWrites::allowed &&
        db::folder_writes(platform::native_path(disk_inf).parent_path()) != db::FolderWrites::allowed)
        write_disk_inf = false;
    if (write_disk_inf) {
        try {
            common::RecordWriter w;
            w.text_line(*probed);
            w.save(native_text(disk_inf));
        } catch (const std::exception& e) {
            disk_inf_problem(e);
        }
    }
    try {
        db::folders().set_root(root_dir);
    } catch (const std::exception&) {
        out.problems.push_back("資料磁碟設定檔 " + where + " 的內容「" + root_dir +
                               "」不是可用的磁碟，改用找到的資料磁碟 " + *probed + "。");
        db::folders().set_root(*probed);
    }
    // A database left aside by an interrupted compaction is put back first.
    for (std::string& p : data::recover_databases()) out.problems.push_back(std::move(p));
    // An indicator settings save cut off after its commit is finished, and the
    // new files of one cut off before it removed; then the temporary files of
    // saves that were cut off (the drive root only at its top).
    settings_files::finish_settings_save(db::folders().native_data);
    common::remove_stale_save_files(db::folders().native_data, true);
    common::remove_stale_save_files(db::folders().native_root, false);
    if (db::folders().native_user != db::folders().native_data)
        common::remove_stale_save_files(db::folders().native_user, true);
    for (std::string& p : unopenable_databases()) out.problems.push_back(std::move(p));
    // The connections the chart keeps are opened meanwhile, by threads that
    // end with the event loop (before the program's statics go).
    db::warm_kept_connections();
    static const bool stop_with_the_program = [] {
        if (auto* a = QCoreApplication::instance())
            QObject::connect(a, &QCoreApplication::aboutToQuit, [] { db::stop_warming(); });
        return true;
    }();
    (void)stop_with_the_program;

    // The shared variables.
    sh.version_tag = kVersionTag;
    common::stock_list().stk_list[0] = kStartStock;
    common::DialogVars& dv = common::dialog_vars();
    dv.file_dlg_open = 0;
    dv.quick_view_on = false;
    sh.tec_changed = false;
    sh.cut_line_stk.clear();

    // The automatic download.
    AutoDownload dl = read_autodl(db::folders().native_data_file("autodl.inf"));
    sh.auto_download = dl.on;
    sh.auto_download_secs = dl.secs;
    out.clock_on = dl.on;
    if (!dl.problem.empty()) out.problems.push_back(dl.problem);

    // The report wallpaper on the data drive.
    std::string wp = fix_wallpaper_drive(db::folders().native_data_file("repdesk.inf"), db::folders().root_dir);
    if (!wp.empty()) out.problems.push_back(wp);
    return out;
}

std::string problems_message(const std::vector<std::string>& problems) {
    std::string msg;
    for (const std::string& p : problems) {
        if (!msg.empty()) msg += "\n";
        msg += p;
    }
    return msg;
}

}  // namespace app
