// The KD, W%R, RSI and MACD pane engines.

#include "chart/osc/osc_panes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/trend/qty_pane.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/rsi.h"
#include "indicators/single.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr std::array<int, 3> kBandLevels{80, 50, 20};

// The parameter rows 851.. of a line.
void store_params(ChartState& s, int line, std::initializer_list<float> values) {
    int row = kTecCountRow + 1;
    for (const float v : values) tec_cell(s, row++, line) = v;
}

// Three periods, then `N` colours, of the settings file of the first,
// second or third setting.
template <std::size_t N>
struct PeriodSettings {
    std::array<int, 3> period{};
    std::array<ui::Color, N> colour{};
};

template <std::size_t N>
PeriodSettings<N> read_period_settings(const std::array<const char*, 3>& files, int which) {
    const char* file = files[static_cast<std::size_t>(which)];
    const auto f = read_settings_fields(file, static_cast<int>(3 + N));
    PeriodSettings<N> out;
    for (std::size_t i = 0; i < 3; ++i) out.period[i] = settings_int16(f[i], file);
    for (std::size_t i = 0; i < N; ++i) out.colour[i] = settings_colour(f[3 + i], file);
    return out;
}

}  // namespace

void draw_kd_pane(f_pan& w, int p, int tec_no) {
    const auto set = read_period_settings<6>({"kd.inf", "kd2.inf", "kd3.inf"},
                                             tec_no == tec::kd2 ? 1 : tec_no == tec::kd3 ? 2 : 0);
    const ind::KdParams kp{.n = set.period[0], .k_weight = set.period[1], .d_weight = set.period[2]};
    const auto& c = set.colour;
    auto pane = sub_pane(w, p);
    if (!pane) return;
    ChartState& s = chart_state();

    // Compute.
    const int start = std::max(s.first_bar - 4 * kp.n, 1);
    const int first = fit_first_row(start + kp.n - 1, std::max(kp.n, 1), s.end_bar);
    const ind::KdSeries kd = ind::kd(disp_columns(s), first, s.end_bar, kp);
    std::vector<float> j(kd.k.size());
    for (std::size_t i = 0; i < j.size(); ++i) j[i] = ind::kd_j(kd.k[i], kd.d[i]);
    const ValueScale v = fixed_band(pane->H, pane->H1);

    set_pane_scale(s, p, v);
    draw_pane_axis(*pane, "E", "KD");
    draw_ref_lines(*pane, v, kBandLevels);
    const int base = tec_base_line(p);
    store_tec_line(s, base, kd.k, kp.seed);
    store_tec_line(s, base + 1, kd.d, kp.seed);
    store_tec_line(s, base + 2, kd.rsv, kp.seed);
    store_params(s, base, {float(kp.n), float(kp.k_weight), float(kp.d_weight), float(c[2]), float(c[3]),
                           float(c[4]), float(c[5])});
    tec_cell(s, kTecKindRow, base) = legend::kd;

    const float j0 = ind::kd_j(kp.seed, kp.seed);
    const PaneLine lines[] = {{kd.k, kp.seed, c[0]}, {kd.d, kp.seed, c[1]}, {j, j0, c[5]}};
    paint_lines(*pane, v, kd.first, lines);
}

void draw_wr_pane(f_pan& w, int p, int q, const TecRecord& record) {
    const ind::WrParams wp{.n = settings_int16(record.period, "wr.inf")};
    const ui::Color colour = settings_colour(record.colour, "wr.inf");
    auto pane = sub_pane(w, p);
    if (!pane) return;
    ChartState& s = chart_state();

    const int start = std::max(s.first_bar - 2 * wp.n, 1);
    const int first = fit_first_row(start + wp.n - 1, std::max(wp.n, 1), s.end_bar);
    const ind::WrSeries wr = ind::wr(disp_columns(s), first, s.end_bar, wp);
    const ValueScale v = fixed_band(pane->H, pane->H1);

    set_pane_scale(s, p, v);
    draw_pane_axis(*pane, "E", "W%R");
    // The axis is inverted: each label stands where its W%R value is drawn.
    const ui::Color ref = ref_line_colour(s);
    set_pane_style(*pane);
    for (const int level : {20, 50, 80}) draw_ref_line(*pane, level, (100 - level + 5) * double(v.scale), ref);
    reset_pane_style(*pane);
    const int line = tec_base_line(p) + q - 1;
    store_tec_line(s, line, wr.wr, wp.seed);
    store_params(s, line, {float(wp.n), float(colour)});
    tec_cell(s, kTecKindRow, line) = legend::wr;

    const PaneLine lines[] = {{wr.wr, wp.seed, colour}};
    paint_lines(*pane, v, wr.first, lines, true);
}

void draw_rsi_pane(f_pan& w, int p, int q, const TecRecord& record) {
    const ind::RsiParams rp{.n = settings_int16(record.period, "rsi.inf")};
    const ui::Color colour = settings_colour(record.colour, "rsi.inf");
    auto pane = sub_pane(w, p);
    if (!pane) return;
    ChartState& s = chart_state();

    // The seed's n changes need the close before them: bar 1 has none.
    const int start = std::max(s.first_bar - 2 * rp.n, 1);
    const int first = fit_first_row(start + rp.n - 1, std::max(rp.n, 0) + 1, s.end_bar);
    const ind::RsiSeries rsi = ind::rsi(disp_columns(s), first, s.end_bar, rp);
    const ValueScale v = fixed_band(pane->H, pane->H1);

    set_pane_scale(s, p, v);
    draw_pane_axis(*pane, "E", "RSI");
    draw_ref_lines(*pane, v, kBandLevels);
    const int line = tec_base_line(p) + q - 1;
    store_tec_line(s, line, rsi.rsi, rp.seed);
    store_params(s, line, {float(rp.n), float(colour)});
    tec_cell(s, kTecKindRow, line) = legend::rsi;

    const PaneLine lines[] = {{rsi.rsi, rp.seed, colour}};
    paint_lines(*pane, v, rsi.first, lines);
}

void draw_macd_pane(f_pan& w, int p, int tec_no) {
    const auto set = read_period_settings<8>({"macd.inf", "macd2.inf", "macd3.inf"},
                                             tec_no == tec::macd2 ? 1 : tec_no == tec::macd3 ? 2 : 0);
    const ind::MacdParams mp{.signal = set.period[0], .fast = set.period[1], .slow = set.period[2]};
    const auto& c = set.colour;
    auto pane = sub_pane(w, p);
    if (!pane) return;
    ChartState& s = chart_state();

    // Compute: DIF from bar t + slow - 1, t lying slow + signal + 1 bars
    // before first_bar; the signal line from the signal-th DIF row.
    const int t = std::max(s.first_bar - mp.slow - mp.signal - 1, 1);
    const int first = fit_first_row(t + mp.slow - 1, std::max({mp.fast, mp.slow, 1}), s.end_bar);
    const ind::MacdSeries m = ind::macd(disp_columns(s), first, s.end_bar, mp);
    // The range: DIF and MACD of the rows after the signal line's seed.
    float hi = 0, lo = 0;
    bool any = false;
    for (int i = m.signal_from + 1; i < m.size(); ++i) {
        for (const float x : {m.dif[static_cast<std::size_t>(i)], m.macd[static_cast<std::size_t>(i)]}) {
            hi = any ? std::max(hi, x) : x;
            lo = any ? std::min(lo, x) : x;
            any = true;
        }
    }
    hi = ind::single(double(hi) + 0.05 * (double(hi) - lo));
    lo = ind::single(double(lo) - 0.05 * (double(hi) - lo));
    const ValueScale v = value_band(pane->H, pane->H1, hi, lo);
    std::vector<float> osc(m.dif.size(), 0.0f);
    for (int i = m.signal_from; i < m.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        osc[k] = ind::single(double(m.dif[k]) - m.macd[k]);
    }

    set_pane_scale(s, p, v);
    draw_pane_axis(*pane, "E", "MACD");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    const int base = tec_base_line(p);
    store_tec_line(s, base, m.dif);
    store_tec_line(s, base + 1, m.macd);
    store_params(s, base, {float(mp.signal), float(mp.fast), float(mp.slow), float(c[4]), float(c[5]), float(c[6]),
                           float(c[7])});
    tec_cell(s, kTecKindRow, base) = legend::macd;

    // Paint: the histogram bar one body wide, then the DIF and MACD segments.
    // Rows before the signal line's seed have no MACD and no bar.
    ui::Canvas& mid = *pane->mid;
    const double half = pane->geo.body / 2.0;
    double prev_dif = m.size() > 0 ? v.y(m.dif[0]) : 0;
    double prev_macd = 0;
    for (int i = 0; i < m.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double x = pane->geo.x(m.first + i);
        const bool shown = x + half >= 0;  // left of the box everything is clipped
        if (shown && m.has_macd(i))
            mid.filled_box(x - half, v.y(osc[k]), x + half, v.y(0), osc[k] >= 0 ? c[2] : c[3]);
        const double dif_y = v.y(m.dif[k]);
        if (shown) mid.line(x - pane->geo.pitch, prev_dif, x, dif_y, c[0]);
        prev_dif = dif_y;
        if (!m.has_macd(i)) continue;
        const double macd_y = v.y(m.macd[k]);
        if (i == m.signal_from) prev_macd = macd_y;
        if (shown) mid.line(x - pane->geo.pitch, prev_macd, x, macd_y, c[1]);
        prev_macd = macd_y;
    }
}

void register_sub_pane_engines() {
    static const bool done = [] {
        for (const int no : {tec::kd, tec::kd2, tec::kd3})
            register_tec_engine(no, [no](f_pan& w, int p) { draw_kd_pane(w, p, no); }, 2);
        for (const int no : {tec::macd, tec::macd2, tec::macd3})
            register_tec_engine(no, [no](f_pan& w, int p) { draw_macd_pane(w, p, no); }, 2);
        register_tec_record_engine(tec::rsi, "rsi.inf", draw_rsi_pane);
        register_tec_record_engine(tec::wr, "wr.inf", draw_wr_pane);
        register_tec_engine(tec::qty, draw_qty_pane, 3);
        return true;
    }();
    (void)done;
}

}  // namespace chart
