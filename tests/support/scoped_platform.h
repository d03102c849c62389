#pragma once
// Test doubles of the platform services and the scoped override that puts
// them in place. A ScopedPlatform replaces, for its lifetime, the clock (with
// a FakeClock), the desktop (with a RecordingDesktop) and the drive map (with
// an empty one: set drives to temporary directories with set_drive) and the
// folder of the programs installed with this one (with none: set one with
// set_installed_programs); HTTP
// and processes stay real unless use_http / use_processes is called. On
// destruction everything it replaced is restored, so overrides nest.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/http.h"
#include "platform/installed.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace test_support {

// A clock that stands still until a test sets or advances it.
class FakeClock : public platform::Clock {
public:
    // Starts at 2015-12-14 09:00:00 local time (a Monday).
    FakeClock();
    platform::LocalDateTime now() override { return now_; }

    void set(const platform::LocalDateTime& t) { now_ = t; }
    void set(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
    // Moves time on (or back, with a negative amount); days roll over.
    void advance(double seconds);

private:
    platform::LocalDateTime now_;
};

// Records what the program asked the desktop to show or play.
class RecordingDesktop : public platform::Desktop {
public:
    bool browser_available() override { return has_browser; }
    bool open_url(const std::string& url) override;
    bool open_file(const std::filesystem::path& file) override;
    bool play_wav(const std::filesystem::path& file) override;

    // What the answers are; a test may change them.
    bool has_browser = true;
    bool open_result = true;
    bool play_result = true;

    std::vector<std::string> opened;  // URLs, and file paths as their native text
    std::vector<std::filesystem::path> played;
};

class ScopedPlatform {
public:
    ScopedPlatform();
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

    FakeClock clock;
    RecordingDesktop desktop;

    // Maps a drive letter to a directory (a temporary one in tests).
    void set_drive(char letter, const std::filesystem::path& dir);
    void unset_drive(char letter);
    // The folder taken as the programs installed with this one.
    void set_installed_programs(const std::filesystem::path& dir);

    // Puts a test's own doubles in place for the rest of the scope.
    void use_http(platform::Http& http);
    void use_processes(platform::Processes& processes);

private:
    platform::DriveMap drives_;
    platform::Clock* prev_clock_ = nullptr;
    platform::Desktop* prev_desktop_ = nullptr;
    std::optional<platform::DriveMap> prev_drives_;
    std::optional<std::filesystem::path> prev_installed_;
    bool replaced_http_ = false, replaced_processes_ = false;
    platform::Http* prev_http_ = nullptr;
    platform::Processes* prev_processes_ = nullptr;
};

}  // namespace test_support
