#include "screens/daily_watch/agio_series.h"

#include <algorithm>
#include <cmath>

#include "common/dates.h"

namespace screens::daily_watch {

namespace {
constexpr int kFirstWindowBars = 400;
constexpr int kMoveFar = 20;
constexpr int kZoomBars = 20;
constexpr int kMinZoomWidth = 81;
}  // namespace

AgioSeries read_agio_series(db::Connection& user) {
    AgioSeries s;
    auto r = user.query("select stk_date, stk_c, sugest from \"000\" where stk_date >= '930101' order by stk_date");
    while (r.next()) {
        const auto date = common::date_number_from_key(r.text(0));
        if (!date) continue;
        s.bars.push_back({*date, static_cast<float>(r.real(1)), static_cast<float>(r.real(2))});
    }
    if (s.bars.size() > static_cast<std::size_t>(kMaxAgioBars))
        s.bars.erase(s.bars.begin(), s.bars.end() - kMaxAgioBars);
    s.scales = agio_scales(s.bars);
    return s;
}

AgioScales agio_scales(const std::vector<AgioBar>& bars) {
    AgioScales sc;
    float close_low = 0, agio_low = 0;
    if (!bars.empty()) {
        close_low = sc.close_high = bars[0].close;
        agio_low = sc.agio_high = bars[0].agio;
    }
    for (const AgioBar& b : bars) {
        sc.close_high = std::max(sc.close_high, b.close);
        close_low = std::min(close_low, b.close);
        sc.agio_high = std::max(sc.agio_high, b.agio);
        agio_low = std::min(agio_low, b.agio);
    }
    float close_top = sc.close_high;
    if (!(close_top > close_low)) {
        // A flat series: a range of two points around it, its line in the middle.
        close_low -= 1;
        close_top += 1;
    }
    const float range = close_top - close_low;
    sc.y_per_close = static_cast<float>(6000 / (double(range) * 1.1));
    sc.close_floor = static_cast<float>(close_low - double(range) * 0.05);
    sc.agio_top = sc.agio_high > 0 ? sc.agio_high : kFlatAgioTop;
    sc.y_per_agio = static_cast<float>(3600 / (double(sc.agio_top) * 1.1));
    sc.agio_floor = static_cast<float>(agio_low - double(sc.agio_top) * 0.05);
    return sc;
}

BarWindow first_window(int bar_total) {
    return {bar_total > kFirstWindowBars ? bar_total - kFirstWindowBars + 1 : 1, bar_total};
}

std::optional<BarWindow> move_window(BarWindow w, int n, AgioMove m) {
    int& f = w.first_bar;
    int& e = w.end_bar;
    switch (m) {
    case AgioMove::back_far:
        if (f >= kMoveFar + 1) f -= kMoveFar, e -= kMoveFar;
        else e -= f - 1, f = 1;
        break;
    case AgioMove::back:
        if (f < 2) return std::nullopt;
        --f, --e;
        break;
    case AgioMove::forward:
        if (e > n - 1) return std::nullopt;
        ++f, ++e;
        break;
    case AgioMove::forward_far:
        if (e <= n - kMoveFar) f += kMoveFar, e += kMoveFar;
        else f += n - e, e = n;
        break;
    case AgioMove::newest:
        if (e > n) return std::nullopt;
        f += n - e, e = n;
        break;
    case AgioMove::zoom_in: f = std::max(1, std::min(f + kZoomBars, e - (kMinZoomWidth - 1))); break;
    case AgioMove::zoom_out: f = std::max(1, f - kZoomBars); break;
    }
    return w;
}

double bar_pitch(double width, BarWindow w) { return (width - 800) / (w.end_bar - w.first_bar + 6); }

int bar_under(double x, double pitch, BarWindow w) {
    const double q = (x - 800 - pitch / 2) / pitch;
    const int b = w.first_bar + (q < 0 ? 0 : static_cast<int>(std::floor(q)));
    return std::min(b, w.end_bar);
}

std::string month_key(int date_number) {
    const std::string t = std::to_string(date_number);
    return t.substr(0, date_number > 1000000 ? 5 : 4);
}

std::string month_label(const std::string& key) {
    const std::size_t year = key.size() == 5 ? 3 : 2;
    return key.substr(0, year) + "/" + key.substr(std::min(year, key.size()));
}

std::string readout_date(int date_number) {
    const std::string t = std::to_string(date_number);
    const std::size_t year = t.size() == 7 ? 3 : 2;
    if (t.size() < year + 4) return t;
    return t.substr(0, year) + "/" + t.substr(year, 2) + "/" + t.substr(year + 2, 2);
}

}  // namespace screens::daily_watch
