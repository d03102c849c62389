#include "support/scoped_platform.h"

#include <cmath>

namespace test_support {
using namespace std::chrono;

FakeClock::FakeClock() { set(2015, 12, 14, 9, 0, 0); }

void FakeClock::set(int year, int month, int day, int hour, int minute, double second) {
    platform::LocalDateTime t;
    t.date = std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)};
    t.seconds = hour * 3600.0 + minute * 60.0 + second;
    now_ = t;
}

void FakeClock::advance(double seconds) {
    now_ = platform::LocalDateTime::from(now_.time_point() + microseconds{std::llround(seconds * 1e6)});
}

bool RecordingDesktop::open_url(const std::string& url) {
    opened.push_back(url);
    return open_result;
}

bool RecordingDesktop::open_file(const std::filesystem::path& file) {
    opened.push_back(file.string());
    return open_result;
}

bool RecordingDesktop::play_wav(const std::filesystem::path& file) {
    played.push_back(file);
    return play_result;
}

ScopedPlatform::ScopedPlatform() {
    prev_clock_ = platform::replace_clock(&clock);
    prev_desktop_ = platform::replace_desktop(&desktop);
    prev_drives_ = platform::replace_drive_map(drives_);
    prev_installed_ = platform::replace_installed_programs_dir(std::filesystem::path());
}

ScopedPlatform::~ScopedPlatform() {
    if (replaced_processes_) platform::replace_processes(prev_processes_);
    if (replaced_http_) platform::replace_http(prev_http_);
    platform::replace_installed_programs_dir(prev_installed_);
    platform::replace_drive_map(prev_drives_);
    platform::replace_desktop(prev_desktop_);
    platform::replace_clock(prev_clock_);
}

void ScopedPlatform::set_drive(char letter, const std::filesystem::path& dir) {
    drives_.set(letter, dir);
    platform::replace_drive_map(drives_);
}

void ScopedPlatform::unset_drive(char letter) {
    drives_.unset(letter);
    platform::replace_drive_map(drives_);
}

void ScopedPlatform::set_installed_programs(const std::filesystem::path& dir) {
    platform::replace_installed_programs_dir(dir);
}

void ScopedPlatform::use_http(platform::Http& http) {
    platform::Http* prev = platform::replace_http(&http);
    if (!replaced_http_) prev_http_ = prev;
    replaced_http_ = true;
}

void ScopedPlatform::use_processes(platform::Processes& processes) {
    platform::Processes* prev = platform::replace_processes(&processes);
    if (!replaced_processes_) prev_processes_ = prev;
    replaced_processes_ = true;
}

}  // namespace test_support
