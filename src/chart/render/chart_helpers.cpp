#include "chart/render/chart_helpers.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "common/dates.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "ui/timer.h"

namespace chart {

ind::ChartBarsView disp_bars(const ChartState& s) {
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

std::optional<ind::DayRange> today_range_of(const ChartState& s, const platform::LocalDateTime& now) {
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

}  // namespace chart
