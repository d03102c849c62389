// Start-up of the program: the data-drive probe and disk.inf, the automatic
// download settings, the wallpaper path moved to the data drive, the layout
// numbers, and the main window's load and one-shot start-up step.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/f_anno.h"
#include "app/folder_lock.h"
#include "app/mdi_form1.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "app_fixture.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/download/download_state.h"
#include "support/child_process.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

using app_test::write_records;

// Drives C: to J: mapped to folders of a temporary directory; the letters
// given hold the marker database tovek\temp.fan.
class DriveProbe : public ::testing::Test {
protected:
    DriveProbe() : saved_(db::folders()) {
        for (char l = 'C'; l <= 'J'; ++l) platform.set_drive(l, dir / std::string(1, char(l + 32)));
    }
    ~DriveProbe() override {
        db::folders() = saved_;
        app_test::reset_shared_state();
    }
    void mark(const std::string& letters) {
        // An empty file opens as an empty database.
        for (char l : letters) dir.write(std::string(1, char(l + 32)) + "/tovek/temp.fan", "");
    }
    std::filesystem::path root(char l) const { return dir / std::string(1, char(l + 32)); }

    test_support::ScopedPlatform platform;
    test_support::TempDir dir;
    db::DataFolders saved_;
};

TEST_F(DriveProbe, FirstMarkedDriveFromCToIWins) {
    struct Case {
        std::string marked;
        std::optional<std::string> found;
    } cases[] = {
        {"CE", "C:\\"}, {"E", "E:\\"}, {"EI", "E:\\"}, {"I", "I:\\"}, {"J", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        for (char l = 'C'; l <= 'J'; ++l) std::filesystem::remove_all(root(l));
        mark(c.marked);
        EXPECT_EQ(app::find_data_drive(), c.found) << "marked: " << c.marked;
    }
}

TEST_F(DriveProbe, TheChosenDataDriveIsHonouredWhenItHoldsTheData) {
    mark("CE");
    dir.write("c/disk.inf", "\"E:\\\"\r\n");  // chosen in the settings dialog
    app::StartupLoad load = app::run_startup_load();
    EXPECT_EQ(db::folders().root_dir, "E:\\");
    EXPECT_EQ(dir.read("c/disk.inf"), "\"E:\\\"\r\n");
    EXPECT_TRUE(load.problems.empty());

    // A chosen drive without the data: the drive found, and the user is told.
    dir.write("c/disk.inf", "\"G:\\\"\r\n");
    load = app::run_startup_load();
    EXPECT_EQ(db::folders().root_dir, "C:\\");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("G:\\"), std::string::npos);
}

TEST_F(DriveProbe, LoadWritesAMissingDiskInfOnTheFirstDriveAndSetsTheFolders) {
    mark("CE");
    app::StartupLoad load = app::run_startup_load();

    ASSERT_TRUE(load.data_found);
    EXPECT_EQ(dir.read("c/disk.inf"), "\"C:\\\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(root('E') / "disk.inf"));
    EXPECT_EQ(db::folders().root_dir, "C:\\");
    EXPECT_EQ(db::folders().data_dir, "C:\\tovek");
    EXPECT_EQ(db::folders().user_dir, "C:\\tovek");
    EXPECT_EQ(app::shell().version_tag, "v77g");
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");
    // No autodl.inf and no repdesk.inf: automatic download off, nothing wrong.
    EXPECT_FALSE(load.clock_on);
    EXPECT_EQ(app::shell().auto_download_secs, 30000);
    EXPECT_TRUE(load.problems.empty());
}

TEST_F(DriveProbe, UnwritableDiskInfFallsBackToTheProbedDriveAndSaysSo) {
    mark("D");
    std::filesystem::create_directories(root('D') / "disk.inf");  // a folder: cannot be written
    app::StartupLoad load = app::run_startup_load();
    ASSERT_TRUE(load.data_found);
    EXPECT_EQ(db::folders().data_dir, "D:\\tovek");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("D:\\DISK.INF"), std::string::npos) << load.problems[0];
    EXPECT_EQ(load.problems[0].find(dir.path().string()), std::string::npos) << load.problems[0];
}

TEST_F(DriveProbe, ADamagedDatabaseIsToldByItsDriveFormOnly) {
    mark("C");
    dir.write("c/tovek/user.fan", "這不是資料庫\r\n" + std::string(4096, 'x'));
    const app::StartupLoad load = app::run_startup_load();
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_EQ(load.problems[0].rfind("資料庫 C:\\tovek\\user.fan 無法開啟：檔案不是資料庫", 0), 0u) << load.problems[0];
    EXPECT_EQ(load.problems[0].find(dir.path().string()), std::string::npos) << load.problems[0];
}

// A lock of the data folder held by another copy of the program: the start
// refuses and touches nothing; a lock left by a copy that died is taken over.
// A lock left in the file by a forked copy that ends without releasing it:
// the dead copy's process number, -1 when that failed.
pid_t lock_of_an_ended_copy(const std::filesystem::path& lock_file) {
    const pid_t child = fork();
    if (child == 0) {
        QLockFile dying(QString::fromStdString(lock_file.string()));
        _exit(dying.tryLock(0) ? 0 : 1);  // ends without unlocking
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return child;
}

TEST_F(DriveProbe, AHeldDataFolderRefusesTheStartAndALockOfADeadCopyIsTakenOver) {
    mark("C");
    app::release_data_folder();
    const std::filesystem::path lock_file = root('C') / "tovek" / app::kFolderLockName;
    {
        QLockFile other(QString::fromStdString(lock_file.string()));
        other.setStaleLockTime(0);
        ASSERT_TRUE(other.tryLock(0));
        const db::DataFolders before = db::folders();
        const app::StartupLoad load = app::run_startup_load();
        EXPECT_TRUE(load.data_found);
        EXPECT_NE(load.refusal.find("C:\\tovek"), std::string::npos) << load.refusal;
        EXPECT_NE(load.refusal.find("正由另一個執行中的本程式使用"), std::string::npos) << load.refusal;
        EXPECT_FALSE(std::filesystem::exists(root('C') / "disk.inf"));
        EXPECT_EQ(db::folders().root_dir, before.root_dir);
        EXPECT_EQ(app::shell().version_tag, app::ShellState{}.version_tag);
    }

    // A copy that ended without releasing its lock (a crash): its process is gone.
    ASSERT_GT(lock_of_an_ended_copy(lock_file), 0);
    ASSERT_TRUE(std::filesystem::exists(lock_file));

    const app::StartupLoad load = app::run_startup_load();
    EXPECT_TRUE(load.refusal.empty()) << load.refusal;
    EXPECT_TRUE(std::filesystem::exists(root('C') / "disk.inf"));
    // This program now holds the folder: another holder is refused.
    QLockFile second(QString::fromStdString(lock_file.string()));
    second.setStaleLockTime(0);
    EXPECT_FALSE(second.tryLock(0));
    app::release_data_folder();
    EXPECT_FALSE(std::filesystem::exists(lock_file));
}

// The lock of an ended copy that this user may not remove (another user's
// in a shared folder; here a folder this user may not write in) is told as
// such, with its process and its owner, not as a running copy.
TEST_F(DriveProbe, ALockOfAnEndedCopyThatCannotBeRemovedSaysSoAndWhoOwnsIt) {
    namespace fs = std::filesystem;
    mark("C");
    app::release_data_folder();
    const fs::path folder = root('C') / "tovek";
    const fs::path lock_file = folder / app::kFolderLockName;
    const pid_t dying = lock_of_an_ended_copy(lock_file);
    ASSERT_GT(dying, 0);
    const std::string owner = QFileInfo(QString::fromStdString(lock_file.string())).owner().toStdString();
    ASSERT_FALSE(owner.empty());
    const auto all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                     fs::perms::others_exec;
    for (const fs::path& p : {dir.path(), root('C')}) fs::permissions(p, all);
    fs::permissions(folder, all & ~fs::perms::owner_write);
    fs::permissions(lock_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    int status = 0;
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(out[0]);
        // Root may remove anything: the other copy runs as another user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string refusal = app::run_startup_load().refusal;
        const bool sent = write(out[1], refusal.data(), refusal.size()) == static_cast<ssize_t>(refusal.size());
        _exit(sent ? 0 : 3);
    }
    close(out[1]);
    std::string told;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) told.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    ASSERT_EQ(waitpid(other, &status, 0), other);
    fs::permissions(folder, all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(told, app::lock_left_behind_message("C:\\tovek", dying, owner));
    EXPECT_NE(told.find("已結束"), std::string::npos);
    EXPECT_NE(told.find("程序編號 " + std::to_string(dying)), std::string::npos);
    EXPECT_NE(told.find("擁有者：" + owner), std::string::npos);
    EXPECT_EQ(told.find("正由另一個執行中"), std::string::npos);
    EXPECT_TRUE(fs::exists(lock_file));
    EXPECT_FALSE(fs::exists(root('C') / "disk.inf"));

    // Its owner (here: this user, the folder writable again) takes it over.
    EXPECT_TRUE(app::run_startup_load().refusal.empty());
    app::release_data_folder();
}

// A data folder that takes no writes (a disc, a write-protected stick, a
// folder this user may not write in) is told once, as such, in place of
// the lock that could not be made there. The child runs as a user whom the
// folder's permissions bind (root writes in any folder).
constexpr const char* kReadOnlyRootVariable = "TOVEK_TEST_READ_ONLY_ROOT";

TEST(ReadOnlyDataFolder, DISABLED_ChildStartsOnAFolderThatTakesNoWrites) {
    const char* root = std::getenv(kReadOnlyRootVariable);
    ASSERT_NE(root, nullptr);
    test_support::ScopedPlatform platform;
    platform.set_drive('C', root);
    const app::StartupLoad load = app::run_startup_load();
    app::release_data_folder();
    EXPECT_TRUE(load.refusal.empty()) << load.refusal;
    ASSERT_EQ(load.problems.size(), 1u) << app::problems_message(load.problems);
    EXPECT_EQ(load.problems[0], app::read_only_folder_message("C:\\tovek", false));
    EXPECT_NE(load.problems[0].find("沒有寫入權限"), std::string::npos);
    EXPECT_EQ(load.problems[0].find("無法鎖定"), std::string::npos);
    EXPECT_EQ(db::folders().data_dir, "C:\\tovek");
}

TEST_F(DriveProbe, AFolderThatTakesNoWritesIsToldOnceAsSuch) {
    namespace fs = std::filesystem;
    mark("C");
    app::release_data_folder();
    const fs::path folder = root('C') / "tovek";
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    for (const fs::path& p : {dir.path(), root('C')}) fs::permissions(p, open);
    fs::permissions(folder / "temp.fan", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, open & ~fs::perms::owner_write);
    const auto end =
        test_support::run_test_in_child("ReadOnlyDataFolder.DISABLED_ChildStartsOnAFolderThatTakesNoWrites",
                                        {std::string(kReadOnlyRootVariable) + "=" + root('C').string()},
                                        dir / "child.txt", test_support::ChildUser::unprivileged);
    fs::permissions(folder, open);
    EXPECT_TRUE(end.exited && end.code == 0) << "the child ended with " << end.code << ":\n" << end.output;
    EXPECT_FALSE(fs::exists(folder / app::kFolderLockName));
}

TEST(AutoDownloadSettings, RecordsGiveTheClockAndItsInterval) {
    struct Case {
        const char* text;
        bool on;
        int secs;
        bool problem;
    } cases[] = {
        {"\"1\"\r\n\"30\"\r\n", true, 1800, false},
        {"\"0\"\r\n\"30\"\r\n", false, 1800, false},
        {"\"1\"\r\n\"546\"\r\n", true, 32760, false},
        {"\"1\"\r\n\"0\"\r\n", true, 0, false},
        {"\"1\"\r\n\"600\"\r\n", false, 30000, true},  // 36000 seconds do not fit
        {"\"1\"\r\n\"-5\"\r\n", false, 30000, true},
        {"\"1\"\r\n\"abc\"\r\n", false, 30000, true},
        {"\"1\"\r\n", false, 30000, true},
        {"", false, 30000, true},
    };
    for (const Case& c : cases) {
        app::AutoDownload a = app::parse_autodl(c.text);
        EXPECT_EQ(a.on, c.on) << c.text;
        EXPECT_EQ(a.secs, c.secs) << c.text;
        EXPECT_EQ(!a.problem.empty(), c.problem) << c.text;
    }
    EXPECT_NE(app::parse_autodl("\"1\"\r\n\"600\"\r\n").problem.find("600"), std::string::npos);
    test_support::TempDir dir;
    app::AutoDownload missing = app::read_autodl(dir / "autodl.inf");
    EXPECT_FALSE(missing.on);
    EXPECT_EQ(missing.secs, 30000);
    EXPECT_TRUE(missing.problem.empty());
}

TEST(Wallpaper, PicturePathMovesToTheDataDriveWhole) {
    test_support::TempDir dir;
    const auto file = dir / "repdesk.inf";
    dir.write("repdesk.inf", "\"2\"\r\n\"D:\\pics\\b1.bmp\"\r\n255\r\n65280\r\n");
    EXPECT_EQ(app::fix_wallpaper_drive(file, "C:\\"), "");
    EXPECT_EQ(dir.read("repdesk.inf"), "\"2\"\r\n\"C:\\pics\\b1.bmp\"\r\n255\r\n65280\r\n");

    const std::string colour_mode = "\"1\"\r\n\"D:\\pics\\b1.bmp\"\r\n255\r\n65280\r\n";
    dir.write("repdesk.inf", colour_mode);
    EXPECT_EQ(app::fix_wallpaper_drive(file, "C:\\"), "");
    EXPECT_EQ(dir.read("repdesk.inf"), colour_mode);

    dir.write("repdesk.inf", "\"2\"\r\n\"D:\\pics\\b1.bmp\"\r\n");
    EXPECT_NE(app::fix_wallpaper_drive(file, "C:\\"), "");
    EXPECT_EQ(app::fix_wallpaper_drive(dir / "none.inf", "C:\\"), "");
}

TEST(FrameLayout, NumbersFollowTheFrameSize) {
    struct Case {
        double w, h;
        int frame_w, side_panel_w, grid_area_h, pan_area_h;
    } cases[] = {
        {22000, 11970, 22000, 6900, 10000, 10680}, {30000, 9000, 30000, 6900, 7519, 7723},
        {22001, 9000, 22001, 6900, 7519, 7723},    {21999, 9000, 21999, 6899, 7519, 7723},
        {15100, 9000, 15100, 0, 7519, 7723},       {12000, 9000, 12000, -3100, 7519, 7723},
        {40000, 50000, 32767, 6900, 27374, 31384},  // bounded to 16 bits
    };
    for (const Case& c : cases) {
        app::FrameLayout l = app::frame_layout(c.w, c.h);
        EXPECT_EQ(l.frame_w, c.frame_w) << c.w;
        EXPECT_EQ(l.side_panel_w, c.side_panel_w) << c.w;
        EXPECT_EQ(l.grid_area_h, c.grid_area_h) << c.h;
        EXPECT_EQ(l.pan_area_h, c.pan_area_h) << c.h;
    }
}

// ---- the main window ----------------------------------------------------

class MainWindow : public app_test::AppTest {
protected:
    // Opens the frame and runs its start-up step, answering the one notice
    // it is expected to show.
    void start_answering_the_notice() {
        auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
        ui::test::answer_next_message(ui::Button::ok);
        frame.Timer2.tick();
    }
};

TEST_F(MainWindow, NoDataDriveTellsTheUserWhereItLookedAndHowToMakeASampleAndEnds) {
    test_support::ScopedPlatform empty;  // no drive holds anything
    test_support::TempDir home;
    empty.set_drive('C', home.path());
    ui::test::answer_next_message(ui::Button::ok);
    ui::show_form("MDIForm1");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    const std::string& text = ui::test::messages()[0].text;
    EXPECT_EQ(text.rfind("尚未安裝股票資料檔!!", 0), 0u) << text;
    EXPECT_NE(text.find("C:\\tovek（" + (home.path() / "tovek").string() + "）"), std::string::npos) << text;
    EXPECT_NE(text.find("D:、E:、F:、G:、H:、I: 未對應"), std::string::npos) << text;
    EXPECT_NE(text.find("scripts/run.sh"), std::string::npos) << text;
    EXPECT_NE(text.find("tovek_sample_data"), std::string::npos) << text;
    EXPECT_EQ(ui::test::messages()[0].buttons, ui::Buttons::ok);
    EXPECT_FALSE(ui::is_form_loaded("MDIForm1"));
}

TEST_F(MainWindow, ASecondCopyOnTheSameFolderSaysItIsInUseAndEndsWithoutTouchingIt) {
    app::release_data_folder();
    QLockFile first(QString::fromStdString((folder.data() / app::kFolderLockName).string()));
    first.setStaleLockTime(0);
    ASSERT_TRUE(first.tryLock(0));
    write_records(folder.file("autodl.inf"), {"1", "30"});
    const auto listing = [&] {
        std::vector<std::pair<std::string, std::uintmax_t>> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.root()))
            out.emplace_back(e.path().string(), e.is_regular_file() ? e.file_size() : 0);
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = listing();

    ui::test::answer_next_message(ui::Button::ok);
    ui::show_form("MDIForm1");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("C:\\tovek 正由另一個執行中的本程式使用"), std::string::npos)
        << ui::test::messages()[0].text;
    EXPECT_FALSE(ui::is_form_loaded("MDIForm1"));
    EXPECT_FALSE(app::shell().auto_download);
    EXPECT_EQ(listing(), before);
}

TEST_F(MainWindow, LoadArmsTheClockAndTheStartStepShowsTheDisclaimer) {
    write_records(folder.file("autodl.inf"), {"1", "30"});
    write_records(folder.file("anno.inf"), {"ON"});
    folder.write_file("anno.txt", "投資有風險");
    platform.clock.set(2015, 12, 14, 10, 0, 0.6);

    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    EXPECT_EQ(frame.caption(), "Tovek 股票策分析系統 v7.7g");
    EXPECT_TRUE(app::shell().auto_download);
    EXPECT_EQ(app::shell().auto_download_secs, 1800);
    EXPECT_TRUE(frame.Timer1.enabled());
    EXPECT_EQ(frame.last_dl_date, (common::Date{2015, 12, 14}));
    EXPECT_EQ(frame.last_dl_secs, 36001);
    EXPECT_TRUE(frame.Timer2.running());
    EXPECT_EQ(common::dialog_vars().file_dlg_open, 0);

    bool shown = false;
    ui::test::on_modal("F_anno", [&](ui::Form& f) {
        auto& anno = static_cast<app::F_anno&>(f);
        shown = true;
        EXPECT_EQ(anno.caption(), "免責聲明");
        EXPECT_EQ(anno.Chk_anno.value(), 1);
        EXPECT_EQ(anno.RTB_1.text(), "投資有風險");
        ui::test::click(anno.C_exit);
    });
    frame.Timer2.tick();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frame.Timer2.running());
    EXPECT_EQ(frame.caption(), "Tovek股票決策分析系統 v77g");
    EXPECT_TRUE(ui::test::messages().empty());

    // The frame's size reaches the layout numbers on every resize.
    app::shell().pan_command.clear();
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 9000, 6000);
    ui::do_events();
    EXPECT_EQ(app::shell().frame_w, app::frame_layout(frame.width(), frame.height()).frame_w);
    EXPECT_EQ(app::shell().pan_area_h, app::frame_layout(frame.width(), frame.height()).pan_area_h);
    EXPECT_EQ(app::shell().pan_command, "main_rate_change");
}

TEST_F(MainWindow, AFailedAutomaticDownloadShowsOnTheFrameUntilARunEndsWell) {
    data::download_shared() = data::DownloadShared{};
    data::download_shared().auto_failure = "No Start Date !!";
    data::download_shared().auto_failure_time = "2015-12-14 09:00:00";
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    // The start windows (the notice, the chart) are not this test's: on a slow
    // machine the half second of their timer passes within its events.
    frame.Timer2.set_enabled(false);
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 36000, 9000);
    ui::do_events();
    // A failure from before the frame opened is shown at once, whole.
    ASSERT_TRUE(frame.L_dl_status.visible());
    EXPECT_EQ(frame.L_dl_status.caption(), "自動下載失敗：No Start Date !!");
    EXPECT_NE(frame.L_dl_status.tool_tip_text().find("(2015-12-14 09:00:00) 失敗"), std::string::npos);
    EXPECT_NE(frame.L_dl_status.tool_tip_text().find("download.log"), std::string::npos);
    const QWidget* label = frame.L_dl_status.widget();
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(frame.L_dl_status.left(), frame.Picture1(7).left() + frame.Picture1(7).width());
    // Light text on a dark red ground, not the toolbar's grey.
    const QImage shot = const_cast<QWidget*>(label)->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(128, 0, 0));

    // A run that ends well takes it away; a later failure shows again.
    data::download_shared().auto_failure.clear();
    data::download_shared().on_auto_failure_change();
    EXPECT_FALSE(frame.L_dl_status.visible());
    data::download_shared().auto_failure = "無法連線，請先確認網路功能是否正常!!";
    data::download_shared().on_auto_failure_change();
    EXPECT_TRUE(frame.L_dl_status.visible());
    EXPECT_NE(frame.L_dl_status.caption().find("無法連線"), std::string::npos);

    // On a 1600-pixel frame a long reason stays on one line inside the
    // toolbar, cut with an ellipsis (again after each resize); the tip keeps
    // it whole.
    const std::string why = "無法連線，請先確認網路功能是否正常!! 伺服器沒有回應，請稍後再試或改用手動下載";
    data::download_shared().auto_failure = why;
    data::download_shared().on_auto_failure_change();
    for (const double width : {24000.0, 27000.0}) {
        frame.move(0, 0, width, 9000);
        ui::do_events();
        const std::string shown = frame.L_dl_status.caption();
        EXPECT_EQ(shown.substr(shown.size() - 3), "…") << width;
        EXPECT_LE(frame.L_dl_status.left() + frame.L_dl_status.width(), frame.Toolbar1.width()) << width;
        EXPECT_LE(frame.L_dl_status.top() + frame.L_dl_status.height(), frame.Toolbar1.height()) << width;
        EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << width;
        EXPECT_NE(frame.L_dl_status.tool_tip_text().find(why), std::string::npos);
    }
    // There the lamps keep their place beside the buttons, with the sign or
    // without it.
    frame.move(0, 0, 24000, 9000);
    ui::do_events();
    const double lamps_beside_buttons = frame.Picture1(0).left();
    data::download_shared().auto_failure.clear();
    data::download_shared().on_auto_failure_change();
    EXPECT_EQ(frame.Picture1(0).left(), lamps_beside_buttons);
    data::download_shared().auto_failure = why;
    data::download_shared().on_auto_failure_change();

    // On narrower frames (1366 pixels; 1600 and 1366 at a scale of 1.25) it
    // keeps room of its own at the toolbar's end: whole, on one line, right
    // of the lamps, with its heading and the reason's first words.
    for (const double width : {20490.0, 19200.0, 16395.0}) {
        frame.move(0, 0, width, 9000);
        ui::do_events();
        ASSERT_TRUE(frame.L_dl_status.visible()) << width;
        EXPECT_GE(frame.L_dl_status.left(), frame.Picture1(7).left() + frame.Picture1(7).width()) << width;
        EXPECT_LE(frame.L_dl_status.left() + frame.L_dl_status.width(), frame.Toolbar1.width()) << width;
        EXPECT_EQ(frame.L_dl_status.caption().rfind("自動下載失敗：無法連線", 0), 0u) << frame.L_dl_status.caption();
        EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << width;
        EXPECT_GE(label->width(), label->sizeHint().width()) << width;
    }
    // Without the sign the lamps take their place again.
    const double lamps_with_sign = frame.Picture1(0).left();
    data::download_shared().auto_failure.clear();
    data::download_shared().on_auto_failure_change();
    EXPECT_FALSE(frame.L_dl_status.visible());
    EXPECT_GT(frame.Picture1(0).left(), lamps_with_sign);
    data::download_shared() = data::DownloadShared{};
}

TEST_F(MainWindow, BadSettingsKeepTheStartUpGoingAndAreToldOnce) {
    write_records(folder.file("autodl.inf"), {"1", "600"});
    write_records(folder.file("anno.inf"), {"OFF"});
    folder.write_file("repdesk.inf", "\"2\"\r\n\"D:\\pics\\b1.bmp\"\r\n255\r\n0\r\n");

    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    EXPECT_FALSE(app::shell().auto_download);
    EXPECT_EQ(app::shell().auto_download_secs, 30000);
    EXPECT_FALSE(frame.Timer1.enabled());
    // The wallpaper step still ran.
    EXPECT_EQ(test_support::read_file(folder.file("repdesk.inf")), "\"2\"\r\n\"C:\\pics\\b1.bmp\"\r\n255\r\n0\r\n");
    EXPECT_TRUE(ui::test::messages().empty());

    ui::test::answer_next_message(ui::Button::ok);
    frame.Timer2.tick();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_NE(ui::test::messages()[0].text.find("autodl.inf"), std::string::npos);
    EXPECT_NE(ui::test::messages()[0].text.find("600"), std::string::npos);
    EXPECT_TRUE(ui::test::modal_windows().empty());  // anno.inf says OFF
    EXPECT_EQ(frame.caption(), "Tovek股票決策分析系統 v77g");
}

TEST_F(MainWindow, DatabasesThatAreNoDatabasesAreNamedAtTheStart) {
    // A text file and random bytes in place of the two databases the chart
    // opens first.
    for (const char* name : {"comb.fan", "user.fan"}) db::close_connections_to(folder.file(name));
    folder.write_file("comb.fan", "這不是資料庫\r\n");
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    folder.write_file("user.fan", noise);
    write_records(folder.file("anno.inf"), {"OFF"});

    start_answering_the_notice();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    const std::string& text = ui::test::messages()[0].text;
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    for (const char* name : {"C:\\tovek\\comb.fan", "C:\\tovek\\user.fan", "備份"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    for (const char* sound : {"minuate.fan", "detail.fan", "temp.fan", "file is not a database"})
        EXPECT_EQ(text.find(sound), std::string::npos) << sound << "\n" << text;
    // Both files are left as they were.
    EXPECT_EQ(test_support::read_file(folder.file("comb.fan")), "這不是資料庫\r\n");
    EXPECT_EQ(test_support::read_file(folder.file("user.fan")), noise);
}

TEST_F(MainWindow, ADatabaseCutShortIsNamedAtTheStart) {
    // A whole header, and fewer pages than it counts: a copy cut off.
    {
        auto c = folder.open(db::Database::comb);
        c.exec("create table pad (a text)");
        for (int i = 0; i < 50; ++i) c.exec("insert into pad values (?)", {std::string(900, 'x')});
    }
    db::close_connections_to(folder.file("comb.fan"));
    ASSERT_FALSE(std::filesystem::exists(folder.file("comb.fan-wal")) &&
                 std::filesystem::file_size(folder.file("comb.fan-wal")) > 0);
    const auto whole = std::filesystem::file_size(folder.file("comb.fan"));
    std::filesystem::resize_file(folder.file("comb.fan"), whole / 2);
    write_records(folder.file("anno.inf"), {"OFF"});

    start_answering_the_notice();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    const std::string& text = ui::test::messages()[0].text;
    for (const char* part : {"C:\\tovek\\comb.fan", "不完整", "以備份的 comb.fan 取代此檔"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("user.fan"), std::string::npos) << text;
    EXPECT_EQ(std::filesystem::file_size(folder.file("comb.fan")), whole / 2);  // left as it was
}

}  // namespace
