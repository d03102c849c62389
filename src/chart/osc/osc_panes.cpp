// The KD, W%R, RSI, weighted RSI, MACD, BIAS, MTM, OBV, PSY, DMI, VK/VD,
// CCI, MFI and MAO pane engines.

#include "chart/osc/osc_panes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/shell/f_pan.h"
#include "chart/trend/ao_pane.h"
#include "chart/trend/chip_pane.h"
#include "chart/trend/inout_pane.h"
#include "chart/trend/qty_pane.h"
#include "chart/trend/trade_panes.h"
#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/mao.h"
#include "indicators/mfi.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/obv.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "indicators/single.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr std::array<int, 3> kBandLevels{80, 50, 20};

// The parameter rows 851.. of a line.
void store_params(ChartWork& work, int line, std::initializer_list<float> values) {
    int row = kTecCountRow + 1;
    for (const float v : values) tec_cell(work, row++, line) = v;
}

// The line of the q-th shown record of sub-pane p: its values, then its
// period and colour in rows 851 and 852 and the legend kind.
void store_record_line(ChartWork& work, int p, int q, std::span<const float> values, std::optional<float> row0,
                       int period, ui::Color colour, int kind) {
    const int line = tec_base_line(p) + q - 1;
    store_tec_line(work, line, values, row0);
    store_params(work, line, {float(period), float(colour)});
    tec_cell(work, kTecKindRow, line) = kind;
}

// Which of an indicator's three settings files (0, 1, 2) its catalogue
// number reads.
std::size_t setting_index(int tec_no, int second, int third) { return tec_no == second ? 1 : tec_no == third ? 2 : 0; }

// `P` periods, then `N` colours, of the settings file of the first, second
// or third setting.
template <std::size_t P, std::size_t N>
struct PeriodSettings {
    std::array<int, P> period{};
    std::array<ui::Color, N> colour{};
};

template <std::size_t P, std::size_t N>
PeriodSettings<P, N> read_period_settings(const std::array<const char*, 3>& files, std::size_t which) {
    const char* file = files[which];
    const auto f = read_settings_fields(file, static_cast<int>(P + N));
    PeriodSettings<P, N> out;
    for (std::size_t i = 0; i < P; ++i) out.period[i] = settings_int16(f[i], file);
    for (std::size_t i = 0; i < N; ++i) out.colour[i] = settings_colour(f[P + i], file);
    return out;
}

// The range of a line widened by a twentieth of it at the top, then at the
// bottom by a twentieth of the widened range.
struct Range {
    double hi = 0, lo = 0;
    bool any = false;
    void add(float v) {
        hi = any ? std::max(hi, double(v)) : v;
        lo = any ? std::min(lo, double(v)) : v;
        any = true;
    }
};

// A line painted from the second value on, its first segment starting from
// the first value (rows whose first bar has no segment of its own).
void paint_from_second(SubPane& pane, const ValueScale& v, int first, std::span<const float> values, ui::Color colour) {
    if (values.empty()) return;
    const PaneLine lines[] = {{values.subspan(1), values[0], colour}};
    paint_lines(pane, v, first + 1, lines);
}

// The frame of the fixed-band panes: scale, title and the 80/50/20 lines.
ValueScale fixed_band_frame(SubPane& pane, ChartView& view, const char* title) {
    const ValueScale v = fixed_band(pane.H, pane.H1);
    set_pane_scale(view, pane.p, v);
    draw_pane_axis(pane, "E", title);
    draw_ref_lines(pane, v, kBandLevels);
    return v;
}

// BIAS of one period over the view: from n + 2 bars before first_bar (bar 1
// at the earliest), within the row limit.
ind::BiasSeries view_bias(const ChartView& view, int n) {
    const int start = std::max(view.first_bar - n - 2, 1);
    const int first = fit_first_row(start + n - 1, std::max(n, 1), view.end_bar);
    return ind::bias(disp_columns(view), first, view.end_bar, {.n = n});
}

}  // namespace

void draw_kd_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    const auto set =
        read_period_settings<3, 6>({"kd.inf", "kd2.inf", "kd3.inf"}, setting_index(tec_no, tec::kd2, tec::kd3));
    const ind::KdParams kp{.n = set.period[0], .k_weight = set.period[1], .d_weight = set.period[2]};
    const auto& c = set.colour;
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // Compute.
    const int start = std::max(view.first_bar - 4 * kp.n, 1);
    const int first = fit_first_row(start + kp.n - 1, std::max(kp.n, 1), view.end_bar);
    const ind::KdSeries kd = ind::kd(disp_columns(view), first, view.end_bar, kp);
    std::vector<float> j(kd.k.size());
    for (std::size_t i = 0; i < j.size(); ++i) j[i] = ind::kd_j(kd.k[i], kd.d[i]);
    const ValueScale v = fixed_band(pane->H, pane->H1);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "KD");
    draw_ref_lines(*pane, v, kBandLevels);
    const int base = tec_base_line(p);
    store_tec_line(work, base, kd.k, kp.seed);
    store_tec_line(work, base + 1, kd.d, kp.seed);
    store_tec_line(work, base + 2, kd.rsv, kp.seed);
    store_params(
        work, base,
        {float(kp.n), float(kp.k_weight), float(kp.d_weight), float(c[2]), float(c[3]), float(c[4]), float(c[5])});
    tec_cell(work, kTecKindRow, base) = legend::kd;

    const float j0 = ind::kd_j(kp.seed, kp.seed);
    const PaneLine lines[] = {{kd.k, kp.seed, c[0]}, {kd.d, kp.seed, c[1]}, {j, j0, c[5]}};
    paint_lines(*pane, v, kd.first, lines);
}

void draw_wr_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                  const TecRecord& record) {
    const ind::WrParams wp{.n = settings_int16(record.period, "wr.inf")};
    const ui::Color colour = settings_colour(record.colour, "wr.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    const int start = std::max(view.first_bar - 2 * wp.n, 1);
    const int first = fit_first_row(start + wp.n - 1, std::max(wp.n, 1), view.end_bar);
    const ind::WrSeries wr = ind::wr(disp_columns(view), first, view.end_bar, wp);
    const ValueScale v = fixed_band(pane->H, pane->H1);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "W%R");
    // The axis is inverted: each label stands where its W%R value is drawn.
    const ui::Color ref = ref_line_colour(settings);
    set_pane_style(*pane);
    RefLabels printed;
    for (const int level : {20, 50, 80}) printed.heights.push_back((100 - level + 5) * double(v.scale));
    for (const int level : {20, 50, 80})
        draw_ref_line(*pane, level, (100 - level + 5) * double(v.scale), ref, &printed);
    reset_pane_style(*pane);
    store_record_line(work, p, q, wr.wr, wp.seed, wp.n, colour, legend::wr);

    const PaneLine lines[] = {{wr.wr, wp.seed, colour}};
    paint_lines(*pane, v, wr.first, lines, true);
}

void draw_rsi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record) {
    const ind::RsiParams rp{.n = settings_int16(record.period, "rsi.inf")};
    const ui::Color colour = settings_colour(record.colour, "rsi.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // The seed's n changes need the close before them: bar 1 has none.
    const int start = std::max(view.first_bar - 2 * rp.n, 1);
    const int first = fit_first_row(start + rp.n - 1, std::max(rp.n, 0) + 1, view.end_bar);
    const ind::RsiSeries rsi = ind::rsi(disp_columns(view), first, view.end_bar, rp);

    const ValueScale v = fixed_band_frame(*pane, view, "RSI");
    store_record_line(work, p, q, rsi.rsi, rp.seed, rp.n, colour, legend::rsi);

    const PaneLine lines[] = {{rsi.rsi, rp.seed, colour}};
    paint_lines(*pane, v, rsi.first, lines);
}

void draw_wrsi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                    const TecRecord& record) {
    const ind::WrsiParams rp{.n = settings_int16(record.period, "wrsi.inf")};
    const ui::Color colour = settings_colour(record.colour, "wrsi.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // Both averages start from 0.5 at bar start + n - 1, n + 1 bars before
    // the view when the history allows.
    const int start = std::max(view.first_bar - 2 * rp.n, 1);
    const int first = fit_first_row(start + rp.n - 1, 1, view.end_bar);
    const ind::RsiSeries r = ind::wrsi(disp_columns(view), first, view.end_bar, rp);

    const ValueScale v = fixed_band_frame(*pane, view, "wRSI");
    store_record_line(work, p, q, r.rsi, rp.seed, rp.n, colour, legend::wrsi);

    const PaneLine lines[] = {{r.rsi, rp.seed, colour}};
    paint_lines(*pane, v, r.first, lines);
}

void draw_bias_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                    const TecRecord& record) {
    const int n = settings_int16(record.period, "bias.inf");
    const ui::Color colour = settings_colour(record.colour, "bias.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;
    const ind::BiasSeries b = view_bias(view, n);

    // One scale for every shown line: the range of the rows after the first
    // of each shown record's series.
    Range range;
    const auto f = read_settings_fields("bias.inf", 12, true);
    for (std::size_t at = 0; at + 1 < f.size(); at += 4) {
        if (f[at] != "1") continue;
        int other = 0;
        try {
            other = settings_int16(f[at + 1], "bias.inf");
        } catch (const std::invalid_argument&) {
            continue;  // that record draws nothing
        }
        const ind::BiasSeries o = other == n ? b : view_bias(view, other);
        for (int i = 1; i < o.size(); ++i) range.add(o.bias[static_cast<std::size_t>(i)]);
    }
    const float hi = ind::single(range.hi + 0.05 * (range.hi - range.lo));
    const float lo = ind::single(range.lo - 0.05 * (double(hi) - range.lo));
    const ValueScale v = value_band(pane->H, pane->H1, hi, lo);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "BIAS");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    store_record_line(work, p, q, b.bias, {}, n, colour, legend::bias);

    paint_from_second(*pane, v, b.first, b.bias, colour);
}

void draw_psy_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record) {
    const ind::PsyParams pp{.n = settings_int16(record.period, "psy.inf")};
    const ui::Color colour = settings_colour(record.colour, "psy.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // From two bars before the view, or the first bar with a full window.
    const int first = std::max(view.first_bar - 2, pp.n);
    if (view.end_bar - first > kMaxSpan) return;
    const ind::PsySeries r = ind::psy(disp_columns(view), first, view.end_bar, pp);

    const ValueScale v = fixed_band_frame(*pane, view, "PSY");
    store_record_line(work, p, q, r.psy, {}, pp.n, colour, legend::psy);

    paint_from_second(*pane, v, r.first, r.psy, colour);
}

void draw_obv_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p) {
    const auto f = read_settings_fields("obv.inf", 2);
    const ui::Color curve = settings_colour(f[0], "obv.inf"), readout = settings_colour(f[1], "obv.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // The total runs from bar 1; the rows from two bars before the view.
    const int first = std::max(view.first_bar - 2, 1);
    if (view.end_bar - first > kMaxSpan) return;
    const ind::ObvSeries o = ind::obv(disp_columns(view), first, view.end_bar, {.lowest = 1});
    Range range;
    for (const float t : o.obv) range.add(t);
    const double hi = ind::whole_even(range.hi + 0.05 * (range.hi - range.lo));
    const double lo = ind::whole_even(range.lo - 0.05 * (hi - range.lo));
    const ValueScale v = value_band(pane->H, pane->H1, hi, lo);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "OBV");
    const int line = tec_base_line(p);
    store_tec_line(work, line, o.obv);
    store_params(work, line, {float(readout)});
    tec_cell(work, kTecKindRow, line) = legend::obv;

    paint_from_second(*pane, v, o.first, o.obv, curve);
}

void draw_mtm_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    const std::array<const char*, 3> files{"mtm.inf", "mtm2.inf", "mtm3.inf"};
    const char* file = files[setting_index(tec_no, tec::mtm2, tec::mtm3)];
    const auto f = read_settings_fields(file, 6);
    const ind::MtmParams mp{.n = settings_int16(f[0], file), .m = settings_int16(f[3], file)};
    const ui::Color mtm_line = settings_colour(f[1], file), mtm_readout = settings_colour(f[2], file);
    const ui::Color ma_line = settings_colour(f[4], file), ma_readout = settings_colour(f[5], file);
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // From n + 2 bars before the view; the first MTM needs the close n bars
    // before it, and bar 1 is the first bar.
    const int first = std::max(view.first_bar - mp.n - 2, mp.n + 1);
    if (view.end_bar - first > kMaxSpan) return;
    const ind::MtmSeries m = ind::mtm(disp_columns(view), first, view.end_bar, mp);
    Range range;
    for (const auto* line : {&m.mtm, &m.ma})
        for (const float x : *line) range.add(x);
    const float hi = ind::single(range.hi + 0.05 * (range.hi - range.lo));
    const float lo = ind::single(range.lo - 0.05 * (double(hi) - range.lo));
    const ValueScale v = value_band(pane->H, pane->H1, hi, lo);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "MTM");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    // Each line's first segment starts from its own first value.
    const float mtm0 = m.size() > 0 ? m.mtm[0] : 0.0f, ma0 = m.size() > 0 ? m.ma[0] : 0.0f;
    const int base = tec_base_line(p);
    store_tec_line(work, base, m.mtm, mtm0);
    store_tec_line(work, base + 1, m.ma, ma0);
    store_params(work, base, {float(mp.n), float(mp.m), float(mtm_readout), float(ma_readout)});
    tec_cell(work, kTecKindRow, base) = legend::mtm;

    const PaneLine lines[] = {{m.mtm, mtm0, mtm_line}, {m.ma, ma0, ma_line}};
    paint_lines(*pane, v, m.first, lines);
}

void draw_vk_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    // The VK line and read-out colours, the VD pair, the J pair.
    const auto set =
        read_period_settings<1, 6>({"vk.inf", "vk2.inf", "vk3.inf"}, setting_index(tec_no, tec::vk2, tec::vk3));
    const ind::VkParams vp{.n = set.period[0]};
    const auto& c = set.colour;
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;
    if (view.end_bar - view.first_bar > 850) return;

    const int start = std::max(view.first_bar - 4 * vp.n, 1);
    const int first = fit_first_row(start + vp.n - 1, std::max(vp.n, 1), view.end_bar);
    const ind::VkSeries k = ind::vk(disp_columns(view), first, view.end_bar, vp);

    const ValueScale v = fixed_band_frame(*pane, view, "VK");
    const float j0 = ind::vk_j(vp.seed, vp.seed);
    const int base = tec_base_line(p);
    store_tec_line(work, base, k.vk, vp.seed);
    store_tec_line(work, base + 1, k.vd, vp.seed);
    store_tec_line(work, base + 2, k.j, j0);
    store_params(work, base, {float(vp.n), float(c[1]), float(c[3]), float(c[5])});
    tec_cell(work, kTecKindRow, base) = legend::vk;

    const PaneLine lines[] = {{k.j, j0, c[4]}, {k.vk, vp.seed, c[0]}, {k.vd, vp.seed, c[2]}};
    paint_lines(*pane, v, k.first, lines);
}

void draw_cci_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record) {
    const ind::CciParams cp{.n = settings_int16(record.period, "cci.inf")};
    const ui::Color colour = settings_colour(record.colour, "cci.inf");
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // Typical prices from n + 2 bars before the view (bar n at the
    // earliest); the first value at the end of the first window.
    const int start = std::max(view.first_bar - cp.n - 2, cp.n);
    if (view.end_bar - start > kMaxSpan) return;
    const ind::CciSeries r = ind::cci(disp_columns(view), start + cp.n - 1, view.end_bar, cp);

    // The fixed band -250..250.
    const ValueScale v = value_band(pane->H, pane->H1, 250, -250);
    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "CCI");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    store_record_line(work, p, q, r.cci, cp.seed, cp.n, colour, legend::cci);

    paint_from_second(*pane, v, r.first, r.cci, colour);
}

int dmi_ref_level(double top, double bottom) { return 10 * static_cast<int>(ind::whole_even((top - bottom) / 2 / 10)); }

void draw_dmi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    // The +DI line and read-out colours, the -DI pair, the ADX pair.
    const auto set =
        read_period_settings<1, 6>({"dmi.inf", "dmi2.inf", "dmi3.inf"}, setting_index(tec_no, tec::dmi2, tec::dmi3));
    const int n = set.period[0];
    const auto& c = set.colour;
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // The moves from 2n bars before the view (bar 2 at the earliest: bar 1
    // has no bar before it).
    const int first = std::max(view.first_bar - 2 * n, 2);
    if (view.end_bar - first > kMaxSpan) return;
    const ind::DmiSeries d = ind::dmi(disp_columns(view), first, view.end_bar, {.n = n});
    Range range;
    for (int i = 0; i < d.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        for (const float x : {d.plus_di[k], d.minus_di[k], d.adx[k]}) range.add(x);
    }
    const float hi = ind::single(range.hi + 0.05 * (range.hi - range.lo));
    const float lo = ind::single(range.lo - 0.05 * (double(hi) - range.lo));
    const ValueScale v = value_band(pane->H, pane->H1, hi, lo);
    const int level[] = {dmi_ref_level(hi, lo)};

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "DMI");
    draw_ref_lines(*pane, v, level);
    const int base = tec_base_line(p);
    store_tec_line(work, base, d.plus_di);
    store_tec_line(work, base + 1, d.minus_di);
    store_tec_line(work, base + 2, d.adx);
    store_params(work, base, {float(n), float(c[1]), float(c[3]), float(c[5])});
    tec_cell(work, kTecKindRow, base) = legend::dmi;

    // The curves from the third row, DX last in white.
    if (d.size() < 3) return;
    const auto from_third = [](const std::vector<float>& x, ui::Color colour) {
        return PaneLine{std::span<const float>(x).subspan(2), x[1], colour};
    };
    const PaneLine lines[] = {from_third(d.plus_di, c[0]), from_third(d.minus_di, c[2]), from_third(d.adx, c[4]),
                              from_third(d.dx, ui::colors::white)};
    paint_lines(*pane, v, d.first + 2, lines);
}

void draw_macd_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    const auto set = read_period_settings<3, 8>({"macd.inf", "macd2.inf", "macd3.inf"},
                                                setting_index(tec_no, tec::macd2, tec::macd3));
    const ind::MacdParams mp{.signal = set.period[0], .fast = set.period[1], .slow = set.period[2]};
    const auto& c = set.colour;
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;

    // Compute: DIF from bar t + slow - 1, t lying slow + signal + 1 bars
    // before first_bar; the signal line from the signal-th DIF row.
    const int t = std::max(view.first_bar - mp.slow - mp.signal - 1, 1);
    const int first = fit_first_row(t + mp.slow - 1, std::max({mp.fast, mp.slow, 1}), view.end_bar);
    const ind::MacdSeries m = ind::macd(disp_columns(view), first, view.end_bar, mp);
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

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "E", "MACD");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    const int base = tec_base_line(p);
    store_tec_line(work, base, m.dif);
    store_tec_line(work, base + 1, m.macd);
    store_params(
        work, base,
        {float(mp.signal), float(mp.fast), float(mp.slow), float(c[4]), float(c[5]), float(c[6]), float(c[7])});
    tec_cell(work, kTecKindRow, base) = legend::macd;

    // Paint: the histogram bar one body wide, then the DIF and MACD segments,
    // bar by bar in one call. Rows before the signal line's seed have no
    // MACD and no bar.
    std::vector<ui::Canvas::Figure> figures;
    figures.reserve(3 * static_cast<std::size_t>(std::max(m.size(), 0)));
    const double half = pane->geo.body / 2.0;
    double prev_dif = m.size() > 0 ? v.y(m.dif[0]) : 0;
    double prev_macd = 0;
    std::vector<double> xs(m.dif.size());
    pane->geo.xs(m.first, xs.size(), xs.data());
    for (int i = 0; i < m.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double x = xs[k];
        const bool shown = x + half >= 0;  // left of the box everything is clipped
        if (shown && m.has_macd(i))
            figures.push_back({x - half, v.y(osc[k]), x + half, v.y(0), osc[k] >= 0 ? c[2] : c[3], true});
        const double dif_y = v.y(m.dif[k]);
        if (shown) figures.push_back({x - pane->geo.pitch, prev_dif, x, dif_y, c[0], false});
        prev_dif = dif_y;
        if (!m.has_macd(i)) continue;
        const double macd_y = v.y(m.macd[k]);
        if (i == m.signal_from) prev_macd = macd_y;
        if (shown) figures.push_back({x - pane->geo.pitch, prev_macd, x, macd_y, c[1], false});
        prev_macd = macd_y;
    }
    pane->mid->figures(figures);
}

void draw_mfi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    const std::array<const char*, 3> files{"mfi1.inf", "mfi2.inf", "mfi3.inf"};
    const char* file = files[setting_index(tec_no, tec::mfi2, tec::mfi3)];
    const auto f = read_settings_fields(file, 4);
    const bool index = settings_int16(f[0], file) == 1;
    const ind::MfiParams mp{.n = settings_int16(f[1], file), .kind = index ? ind::MfiKind::index : ind::MfiKind::ratio};
    const ui::Color line_colour = settings_colour(f[2], file), readout = settings_colour(f[3], file);
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;
    if (view.end_bar - view.first_bar > 850) return;

    // From the bar before the view, or bar n (whose value is 0).
    const int start = std::max(view.first_bar - mp.n, 1);
    const int first = fit_first_row(start + mp.n - 1, std::max(mp.n, 1), view.end_bar);
    const ind::MfiSeries m = ind::mfi(disp_columns(view), first, view.end_bar, mp);

    ValueScale v;
    std::optional<float> row0;
    if (index) {
        v = fixed_band_frame(*pane, view, "MFI");
    } else {
        // The range of the bars with a whole window, widened by a twentieth
        // at the top, then at the bottom.
        Range range;
        for (int i = 0; i < m.size(); ++i)
            if (m.first + i > mp.n) range.add(m.mfi[static_cast<std::size_t>(i)]);
        const float hi = ind::single(range.hi + 0.05 * (range.hi - range.lo));
        const float lo = ind::single(range.lo - 0.05 * (double(hi) - range.lo));
        v = value_band(pane->H, pane->H1, hi, lo);
        set_pane_scale(view, p, v);
        draw_pane_axis(*pane, "E", "MFI");
        const int zero[] = {0};
        draw_ref_lines(*pane, v, zero);
        row0 = 0.0f;
    }
    const int line = tec_base_line(p);
    store_tec_line(work, line, m.mfi, row0);
    store_params(work, line, {float(mp.n), float(readout)});
    tec_cell(work, kTecKindRow, line) = legend::mfi;

    // The index's first segment starts from its own first value.
    const float start_value = row0 ? *row0 : m.size() > 0 ? m.mfi[0] : 0.0f;
    const PaneLine lines[] = {{m.mfi, start_value, line_colour}};
    paint_lines(*pane, v, m.first, lines);
}

void draw_mao_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no) {
    const std::array<const char*, 3> files{"maba21.inf", "maba22.inf", "maba23.inf"};
    const char* file = files[setting_index(tec_no, tec::mao2, tec::mao3)];
    const auto f = read_settings_fields(file, 6, true);
    if (f.size() != 4 && f.size() != 6) throw std::invalid_argument(std::string(file) + ": too few periods");
    ind::MaoParams mp;
    for (std::size_t i = 0; i < f.size(); ++i) mp.period[i] = settings_int16(f[i], file);
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;
    if (view.end_bar - view.first_bar > 850) return;

    // L bars before the view, or from bar L, whose longest mean covers bars
    // 1..L.
    const int longest = std::max({mp.period[1], mp.period[3], mp.period[5]});
    const int first = fit_first_row(std::max(view.first_bar - longest, longest), std::max(longest, 1), view.end_bar);
    const ind::MaoSeries m = ind::mao(disp_columns(view), first, view.end_bar, mp);
    Range range;
    for (const auto& line : m.line)
        for (const float x : line) range.add(x);
    const double margin = 0.05 * (range.hi - range.lo);
    const ValueScale v = value_band(pane->H, pane->H1, range.hi + margin, range.lo - margin);

    set_pane_scale(view, p, v);
    draw_pane_axis(*pane, "C", "ＭＡＯ");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);
    // Each line's first segment starts from its own first value.
    const int base = tec_base_line(p);
    std::array<float, 3> row0{};
    for (std::size_t k = 0; k < 3; ++k) {
        row0[k] = m.size() > 0 ? m.line[k][0] : 0.0f;
        store_tec_line(work, base + static_cast<int>(k), m.line[k], row0[k]);
    }
    store_params(work, base,
                 {float(mp.period[0]), float(mp.period[1]), float(mp.period[2]), float(mp.period[3]),
                  float(mp.period[4]), float(mp.period[5])});
    tec_cell(work, kTecKindRow, base) = legend::mao + static_cast<int>(setting_index(tec_no, tec::mao2, tec::mao3));

    const PaneLine lines[] = {{m.line[0], row0[0], ui::colors::yellow},
                              {m.line[1], row0[1], ui::colors::red},
                              {m.line[2], row0[2], ui::colors::dark_green}};
    paint_lines(*pane, v, m.first, lines);
}

void register_sub_pane_engines() {
    static const bool done = [] {
        // An engine of the indicator `no` that reads the settings, the view
        // and the working values.
        using Engine = void (*)(f_pan&, const ChartSettings&, ChartView&, ChartWork&, int p, int tec_no);
        const auto numbered = [](Engine draw, int no) {
            return [draw, no](f_pan& w, ChartState& s, int p) { draw(w, s, s, s, p, no); };
        };
        for (const int no : {tec::kd, tec::kd2, tec::kd3}) register_tec_engine(no, numbered(draw_kd_pane, no), 2);
        for (const int no : {tec::macd, tec::macd2, tec::macd3})
            register_tec_engine(no, numbered(draw_macd_pane, no), 2);
        register_tec_record_engine(tec::rsi, "rsi.inf", draw_rsi_pane);
        register_tec_record_engine(tec::wr, "wr.inf", draw_wr_pane);
        register_tec_record_engine(tec::wrsi, "wrsi.inf", draw_wrsi_pane);
        register_tec_record_engine(tec::bias, "bias.inf", draw_bias_pane);
        register_tec_record_engine(tec::psy, "psy.inf", draw_psy_pane);
        register_tec_engine(
            tec::obv, [](f_pan& w, ChartState& s, int p) { draw_obv_pane(w, s, s, s, p); }, 1);
        for (const int no : {tec::mtm, tec::mtm2, tec::mtm3}) register_tec_engine(no, numbered(draw_mtm_pane, no), 2);
        for (const int no : {tec::vk, tec::vk2, tec::vk3}) register_tec_engine(no, numbered(draw_vk_pane, no), 3);
        register_tec_record_engine(tec::cci, "cci.inf", draw_cci_pane);
        for (const int no : {tec::dmi, tec::dmi2, tec::dmi3}) register_tec_engine(no, numbered(draw_dmi_pane, no), 3);
        for (const int no : {tec::mfi, tec::mfi2, tec::mfi3}) register_tec_engine(no, numbered(draw_mfi_pane, no), 3);
        for (const int no : {tec::mao, tec::mao2, tec::mao3}) register_tec_engine(no, numbered(draw_mao_pane, no), 3);
        register_tec_engine(
            tec::turn, [](f_pan& w, ChartState& s, int p) { draw_turn_pane(w, s, s, s, p); }, 3);
        register_tec_engine(tec::qty, draw_qty_pane, 3);
        register_tec_engine(tec::trades, draw_trades_pane, 3);
        register_tec_engine(tec::lots, draw_lots_pane, 3);
        register_tec_engine(tec::inout, draw_inout_pane, 1);
        register_tec_engine(tec::ao, draw_ao_pane, 3);
        // The chip pane draws the series its list entry's seq names.
        register_tec_engine(
            tec::chip,
            [](f_pan& w, ChartState& s, int p) {
                const int pos = w.VScroll1.value() + p - 1;
                if (pos >= 1 && pos < static_cast<int>(s.tec_list_seq.size()))
                    draw_chip_pane(w, s, s.tec_list_seq[static_cast<std::size_t>(pos)], p);
            },
            1);
        return true;
    }();
    (void)done;
}

}  // namespace chart
