#include "platform/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/kept_check.h"
#include "platform/lookup_scope.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using test_support::ScopedPlatform;
using test_support::TempDir;

// A drive whose files were carried over from Windows in mixed case.
struct PathsTest : ::testing::Test {
    TempDir c, d;
    ScopedPlatform platform;

    PathsTest() {
        c.write("TOVEK/Temp.FAN", "x");
        c.write("TOVEK/cut/2330.hst", "x");
        c.write("Data/a.txt", "x");
        c.write("DATA/a.txt", "x");
        fs::create_directories(c / "help_cd");
        platform.set_drive('C', c.path());
        platform.set_drive('d', d.path());
    }
};

TEST_F(PathsTest, MapsWindowsPathsToTheDriveDirectories) {
    struct Case {
        const char* win;
        fs::path expected;
    } cases[] = {
        {"C:\\", c.path()},
        {"c:", c.path()},
        {"D:\\", d.path()},
        {"c:\\tovek\\temp.fan", c / "TOVEK/Temp.FAN"},  // any case finds the file
        {"C:/tovek//TEMP.fan", c / "TOVEK/Temp.FAN"},   // either separator, doubled ones
        {"C:\\.\\tovek\\cut\\..\\temp.fan", c / "TOVEK/Temp.FAN"},
        {"C:\\tovek\\New.TXT", c / "TOVEK/New.TXT"},  // new file: the case given
        {"C:\\missing\\Sub\\File.inf", c / "missing/Sub/File.inf"},
        {"C:\\Data\\a.txt", c / "Data/a.txt"},  // the exact case wins
        {"C:\\data\\a.txt", c / "DATA/a.txt"},  // else the first in name order
        {"C:\\tovek\\", c / "TOVEK"},
        {"d:\\tovek\\temp.fan", d / "tovek/temp.fan"},
    };
    for (const auto& k : cases) EXPECT_EQ(platform::native_path(k.win), k.expected) << k.win;
}

// A name looked up again finds what the folder holds now, in any case: a
// file made, removed or renamed since the look before. The lookups keep a
// folder's names once it has gone unchanged a few seconds, so the test
// first lets it settle. Under the check of kept work, a lookup the kept
// names answer is also looked up afresh in the folder.
TEST_F(PathsTest, ALookupAgainFindsWhatTheFolderHoldsNow) {
    const common::KeptCheckScope check(true);
    const auto path = [] { return platform::native_path("C:\\tovek\\signal.inf"); };
    EXPECT_EQ(path(), c / "TOVEK/signal.inf");
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_EQ(path(), c / "TOVEK/signal.inf");
    EXPECT_EQ(path(), c / "TOVEK/signal.inf");
    c.write("TOVEK/SIGNAL.INF", "x");
    EXPECT_EQ(path(), c / "TOVEK/SIGNAL.INF");
    fs::rename(c / "TOVEK/SIGNAL.INF", c / "TOVEK/Signal.Inf");
    EXPECT_EQ(path(), c / "TOVEK/Signal.Inf");
    fs::remove(c / "TOVEK/Signal.Inf");
    EXPECT_EQ(path(), c / "TOVEK/signal.inf");
}

// Within a lookup scope a component is looked for once: what the folder
// gains, loses or renames meanwhile is seen at the first lookup after the
// outermost scope, and a lookup on another thread looks at the disk.
TEST_F(PathsTest, AScopeLooksEachComponentUpOnceAndTheNextLookupAfterItSeesTheFolderAsItIsNow) {
    const auto path = [] { return platform::native_path("C:\\tovek\\signal.inf"); };
    const auto other_thread = [&] {
        fs::path p;
        std::thread([&] { p = path(); }).join();
        return p;
    };
    {
        const platform::LookupScope scope;
        EXPECT_EQ(path(), c / "TOVEK/signal.inf");
        c.write("TOVEK/SIGNAL.INF", "x");
        {
            const platform::LookupScope inner;
            EXPECT_EQ(path(), c / "TOVEK/signal.inf");
        }
        EXPECT_EQ(path(), c / "TOVEK/signal.inf");
        EXPECT_EQ(other_thread(), c / "TOVEK/SIGNAL.INF");
    }
    EXPECT_EQ(path(), c / "TOVEK/SIGNAL.INF");
    {
        const platform::LookupScope scope;
        EXPECT_EQ(path(), c / "TOVEK/SIGNAL.INF");
        fs::rename(c / "TOVEK", c / "Tovek");
        EXPECT_EQ(path(), c / "TOVEK/SIGNAL.INF");
    }
    EXPECT_EQ(path(), c / "Tovek/SIGNAL.INF");
}

// A native path is shown as the Windows path that maps to it; one on no
// drive, or relative, as it stands.
TEST_F(PathsTest, NativePathsAreShownInTheirDriveLetterForm) {
    platform.set_drive('E', c / "TOVEK/cut");  // a drive inside another
    struct Case {
        fs::path native;
        std::string shown;
    } cases[] = {
        {c / "TOVEK/Temp.FAN", "C:\\TOVEK\\Temp.FAN"},
        {c.path(), "C:\\"},
        {c / "TOVEK/", "C:\\TOVEK"},
        {c / "TOVEK/./cut/../Temp.FAN", "C:\\TOVEK\\Temp.FAN"},
        {d / "a.oda", "D:\\a.oda"},
        {c / "TOVEK/cut/2330.hst", "E:\\2330.hst"},  // the deepest drive holding it
        {"/nowhere/tovek/a.oda", "/nowhere/tovek/a.oda"},
        {"tovek/a.oda", "tovek/a.oda"},
    };
    for (const Case& k : cases) EXPECT_EQ(platform::shown_path(k.native), k.shown) << k.native;
}

TEST_F(PathsTest, RefusesPathsThatCannotBeMapped) {
    const char* bad[] = {
        "",
        "tovek\\temp.fan",      // relative
        "\\tovek\\temp.fan",    // no drive
        "C:tovek",              // relative to the drive's current folder
        "E:\\tovek\\temp.fan",  // unmapped drive
        "1:\\x",
        "C:\\..\\etc\\passwd",  // above the drive
        "C:\\tovek\\..\\..\\x",
        "\\\\server\\share\\x",
    };
    for (const char* p : bad) {
        EXPECT_THROW(platform::native_path(p), platform::path_error) << p;
        EXPECT_FALSE(platform::try_native_path(p)) << p;
        EXPECT_FALSE(platform::file_exists(p)) << p;
    }
}

TEST_F(PathsTest, FileExistsOnlyForReadableFiles) {
    EXPECT_TRUE(platform::file_exists("c:\\tovek\\temp.fan"));
    EXPECT_TRUE(platform::file_exists("C:\\TOVEK\\CUT\\2330.HST"));
    EXPECT_FALSE(platform::file_exists("C:\\tovek"));  // a folder
    EXPECT_FALSE(platform::file_exists("C:\\tovek\\nothing.fan"));
    EXPECT_FALSE(platform::file_exists("D:\\tovek\\temp.fan"));
}

TEST_F(PathsTest, ProbeOfTheDriveRootsFindsTheFirstDriveWithTheMarker) {
    TempDir e;
    e.write("tovek/temp.fan", "x");
    platform.unset_drive('C');
    platform.set_drive('E', e.path());
    platform.set_drive('G', c.path());
    std::vector<std::string> roots = platform::drive_roots();
    ASSERT_EQ(roots.size(), 7u);
    EXPECT_EQ(roots.front(), "C:\\");
    EXPECT_EQ(roots.back(), "I:\\");
    std::string found;
    for (const auto& root : roots)
        if (platform::file_exists(root + "tovek\\temp.fan")) {
            found = root;
            break;
        }
    EXPECT_EQ(found, "E:\\");
}

TEST_F(PathsTest, ScopedDrivesAreRestoredAndNest) {
    {
        ScopedPlatform inner;
        EXPECT_FALSE(platform::try_native_path("C:\\"));
        inner.set_drive('C', d.path());
        EXPECT_EQ(platform::native_path("C:\\"), d.path());
    }
    EXPECT_EQ(platform::native_path("C:\\"), c.path());
}

TEST(DriveConfig, ParsesLinesAndReportsTheBadOnes) {
    const fs::path home = "/home/u";
    std::vector<std::string> problems;
    platform::DriveMap map = platform::parse_drive_config(
        "# drives\n"
        "D=/mnt/stock\n"
        "  e = ~/tovek-e  \r\n"
        "\n"
        "F=~\n"
        "G=relative/dir\n"
        "HH=/x\n"
        "no equals sign\n"
        "I=/mnt/i\n"
        "I=\n",
        home, &problems);
    EXPECT_EQ(map.get('C'), home);
    EXPECT_EQ(map.get('D'), fs::path("/mnt/stock"));
    EXPECT_EQ(map.get('E'), fs::path("/home/u/tovek-e"));
    EXPECT_EQ(map.get('F'), home);
    EXPECT_FALSE(map.get('G'));
    EXPECT_FALSE(map.get('H'));
    EXPECT_FALSE(map.get('I'));  // unmapped again by the later line
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rfind("line 6:", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("line 7:", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("line 8:", 0), 0u) << problems[2];

    platform::DriveMap no_c = platform::parse_drive_config("C=\n", home);
    EXPECT_FALSE(no_c.get('C'));
}

TEST(DriveConfig, FileFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(platform::drive_config_file(), fs::path("/cfg/tovek/drives.conf"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::drive_config_file().filename(), "drives.conf");
    EXPECT_EQ(platform::drive_config_file().parent_path().parent_path().filename(), ".config");
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
