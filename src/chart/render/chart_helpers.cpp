#include "chart/render/chart_helpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "ui/timer.h"

namespace chart {

int end_bar_back(const ChartView& s, int bars) {
    constexpr int kMinEndBar = 15;
    return std::min(std::max(s.end_bar - bars, kMinEndBar), std::min(s.end_bar, s.last_bar));
}

ind::ChartBarsView disp_bars(const ChartView& s) {
    const Series& d = s.disp_series;
    ind::ChartBarsView v;
    v.open = {d.col(col::open), d.rows()};
    v.high = {d.col(col::high), d.rows()};
    v.low = {d.col(col::low), d.rows()};
    v.close = {d.col(col::close), d.rows()};
    v.volume = {d.col(col::volume), d.rows()};
    v.last_bar = s.last_bar;
    return v;
}

std::optional<ind::DayRange> today_range_of(const ChartDocument& s, const platform::LocalDateTime& now) {
    const int n = s.day_count;
    if (n < 1 || n >= s.day_series.rows()) return std::nullopt;
    const int today = common::date_number({now.year(), now.month(), now.day()});
    if (s.day_series(n, col::date) != static_cast<float>(today)) return std::nullopt;
    return ind::DayRange{s.day_series(n, col::low), s.day_series(n, col::high)};
}

void pause_secs(float secs) {
    pause_secs(secs, [] {
        ui::do_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

void pause_secs(float secs, const std::function<void()>& pump) {
    double start = platform::clock().now().seconds;
    for (;;) {
        const double now = platform::clock().now().seconds;
        if (now - start > secs) return;
        if (start > now) start -= 86400;  // midnight has passed
        pump();
    }
}

bool file_exists(std::string_view win_path) {
    const auto path = platform::try_native_path(win_path);
    if (!path) return false;
    struct stat st {};
    return ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_opens(std::string_view win_path) { return platform::file_exists(win_path); }

namespace {
std::filesystem::path folder_file(const std::string& dir, std::string_view name) {
    if (dir.empty()) return {};
    std::string path = dir;
    if (path.back() != '\\') path += '\\';
    return platform::try_native_path(path.append(name)).value_or(std::filesystem::path{});
}
}  // namespace

std::filesystem::path data_file(std::string_view name) { return folder_file(db::folders().data_dir, name); }
std::filesystem::path user_file(std::string_view name) { return folder_file(db::folders().user_dir, name); }

std::optional<ui::Color> desk_color(const std::array<std::string, 51>& desk, int item) {
    if (item < 1 || item > 50 || !common::is_numeric(desk[static_cast<std::size_t>(item)])) return std::nullopt;
    const auto c = common::to_int32(common::val(desk[static_cast<std::size_t>(item)]));
    if (!c) return std::nullopt;
    return static_cast<ui::Color>(*c);
}

}  // namespace chart
