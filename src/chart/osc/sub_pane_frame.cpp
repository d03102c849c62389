// The sub-pane frame: tec_buf, the geometry, the frame procedures and the
// settings files of the engines.

#include "chart/osc/sub_pane_frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "chart/render/chart_helpers.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "indicators/single.h"
#include "settings_files/indicator_files.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr std::size_t cell_index(int row, int line) {
    return static_cast<std::size_t>(row) * kTecLines + static_cast<std::size_t>(line);
}

void check_cell(int row, int line) {
    if (row < 0 || row > kTecKindRow || line < 0 || line >= kTecLines)
        throw std::out_of_range("tec_buf(" + std::to_string(row) + ", " + std::to_string(line) + ")");
}

ui::Color desk_colour(const ChartSettings& settings, int item, ui::Color fallback) {
    const std::string& v = settings.desk_setup[static_cast<std::size_t>(item)];
    if (!common::is_numeric(v)) return fallback;
    const auto c = common::to_int32(common::val(v));
    return c ? static_cast<ui::Color>(*c) : fallback;
}

// A desk font item: the style digit, then the font name.
void apply_desk_font(ui::Canvas& c, const std::string& item) {
    if (item.empty()) return;
    switch (item[0]) {
    case '0':
        c.set_font_bold(false);
        c.set_font_italic(false);
        break;
    case '1':
        c.set_font_bold(true);
        c.set_font_italic(false);
        break;
    case '2':
        c.set_font_bold(true);
        c.set_font_italic(true);
        break;
    case '3':
        c.set_font_bold(false);
        c.set_font_italic(true);
        break;
    default: break;
    }
    const std::string name = common::mid_chars(item, 2, 30);
    if (!name.empty()) c.set_font_name(name);
}

}  // namespace

void text_at(ui::Canvas& c, double x, double y) {
    c.set_current_x(x);
    c.set_current_y(y);
}

float& tec_cell(ChartWork& work, int row, int line) {
    check_cell(row, line);
    return work.tec_buf[cell_index(row, line)];
}

float tec_cell(const ChartWork& work, int row, int line) {
    check_cell(row, line);
    return work.tec_buf[cell_index(row, line)];
}

void store_tec_line(ChartWork& work, int line, std::span<const float> values, std::optional<float> row0) {
    if (values.size() > static_cast<std::size_t>(kTecValueRows))
        throw std::length_error("more than 849 rows for tec_buf");
    check_cell(0, line);
    if (row0) work.tec_buf[cell_index(0, line)] = *row0;
    for (std::size_t r = 0; r < values.size(); ++r) work.tec_buf[cell_index(static_cast<int>(r) + 1, line)] = values[r];
    work.tec_buf[cell_index(kTecCountRow, line)] = static_cast<float>(values.size());
}

ind::BarColumns disp_columns(const ChartView& view) {
    const auto rows = static_cast<std::size_t>(std::clamp(view.last_bar + 1, 0, kDispRows));
    const auto column = [&](int c) { return std::span<const float>(view.disp_series.col(c), rows); };
    return ind::BarColumns{column(col::open),  column(col::high),   column(col::low),
                           column(col::close), column(col::change), column(col::volume)};
}

int fit_first_row(int warm, int lowest, int end_bar) { return std::max({warm, lowest, end_bar - kTecValueRows + 1}); }

void PaneGeometry::xs(int first, std::size_t n, double* out) const {
    for (std::size_t i = 0; i < n; ++i) out[i] = x(first + static_cast<int>(i));
}

void PaneGeometry::lefts(int first, std::size_t n, double* out) const {
    for (std::size_t i = 0; i < n; ++i) out[i] = left(first + static_cast<int>(i));
}

PaneGeometry pane_geometry(const ChartView& view, double main_width) {
    PaneGeometry g;
    g.W = main_width;
    g.bar_width = view.bar_width;
    g.right_blank = view.right_blank;
    g.end_bar = view.end_bar;
    g.body = static_cast<int>(common::round_even(double(view.bar_width) * 112 * view.x_scale));
    g.pitch = static_cast<int>(common::round_even(double(view.bar_width) * 112));
    return g;
}

ValueScale fixed_band(double H, double H1) { return ValueScale{H, ind::single((H1 - 40) / 110), -5.0f}; }

ValueScale value_band(double H, double H1, double top, double bottom) {
    if (!(top > bottom)) {
        const double mid = (top + bottom) / 2;
        top = mid + 0.5;
        bottom = mid - 0.5;
    }
    return ValueScale{H, ind::single((H1 - 40) / (top - bottom)), ind::single(bottom)};
}

std::optional<SubPane> sub_pane(f_pan& w, const ChartSettings& settings, const ChartView& view, int p) {
    ui::Canvas* rows[4][2] = {
        {&w.P_d1_l, &w.P_d1_m}, {&w.P_d2_l, &w.P_d2_m}, {&w.P_d3_l, &w.P_d3_m}, {&w.P_d4_l, &w.P_d4_m}};
    if (p < 1 || p > 4) return std::nullopt;
    SubPane pane;
    pane.p = p;
    pane.left = rows[p - 1][0];
    pane.mid = rows[p - 1][1];
    pane.H = pane.mid->height();
    pane.H1 = w.P_d1_m.height();
    pane.L1 = w.P_d1_l.height();
    pane.geo = pane_geometry(view, w.P_main_m.width());
    pane.settings = &settings;
    return pane;
}

void set_pane_scale(ChartView& view, int p, const ValueScale& v) {
    view.pane_scale[static_cast<std::size_t>(p)] = v.scale;
    view.pane_base[static_cast<std::size_t>(p)] = v.base;
}

void draw_pane_axis(SubPane& pane, const std::string& kind, const std::string& title, double right) {
    const ChartSettings& s = *pane.settings;
    ui::Canvas& c = *pane.left;
    const double y = common::round_even(pane.L1 / 2 - 200);
    c.set_fore_color(desk_colour(s, desk::sub_title_text, ui::colors::white));
    apply_desk_font(c, s.desk_setup[kind == "C" ? desk::chinese_title_font : desk::latin_title_font]);
    double size = 16;
    c.set_font_size(size);
    if (right < 0) right = c.width() - 30;
    while (size > 9 && 120 + c.text_width(title) > right) c.set_font_size(--size);
    text_at(c, 120, y);
    pane.title_left = 120;
    pane.title_top = y;
    pane.title_right = 120 + c.text_width(title);
    pane.title_bottom = y + c.text_height(title);
    c.print(title);
    c.set_font_size(9);
}

void draw_pane_notice(SubPane& pane, const std::string& text) {
    ui::Canvas& m = *pane.mid;
    m.set_fore_color(desk_colour(*pane.settings, desk::sub_title_text, ui::colors::white));
    m.set_font_size(9);
    text_at(m, 200, 60);
    m.print(text);
}

void set_pane_style(SubPane& pane) {
    const std::string& style = pane.settings->desk_setup[desk::ref_line_style];
    if (style == "直線") pane.mid->set_draw_style(ui::DrawStyle::solid);
    else if (style == "虛線") pane.mid->set_draw_style(ui::DrawStyle::dash);
    else if (style == "點線") pane.mid->set_draw_style(ui::DrawStyle::dot);
}

void reset_pane_style(SubPane& pane) { pane.mid->set_draw_style(ui::DrawStyle::solid); }

void draw_ref_line(SubPane& pane, std::int32_t value, double height, ui::Color colour, RefLabels* printed) {
    const ChartSettings& s = *pane.settings;
    if (s.desk_setup[desk::ref_line_style] == "無") return;
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    double label_y = std::max(40.0, common::round_even(pane.L1 - 100 - height));
    const double label_x = 940 - 90 * static_cast<double>(digits.size());
    ui::Canvas& m = *pane.mid;
    const double y = pane.H - 20 - height;
    m.line(10, y, m.width(), y, colour);
    ui::Canvas& l = *pane.left;
    const std::string text = (value < 0 ? "-" : " ") + digits;
    apply_desk_font(l, s.desk_setup[desk::ref_label_font]);
    const double w = l.text_width(text);
    const double h = l.text_height(text);
    const auto on_title = [&](double top) {
        return pane.title_right > pane.title_left && label_x < pane.title_right && label_x + w > pane.title_left &&
               top < pane.title_bottom && top + h > pane.title_top;
    };
    if (on_title(label_y)) {
        // Moved clear of the title, a value stands nearer its own line than
        // any other line of its band: in a low pane, where the title takes
        // the middle of the band, one that would stand by another line is
        // left out rather than read as that line's value.
        const double line_y = pane.L1 - 20 - height;
        const auto by_own_line = [&](double top) {
            if (printed == nullptr) return true;
            const double centre = top + h / 2;
            return std::none_of(printed->heights.begin(), printed->heights.end(), [&](double other) {
                return other != height && std::abs(pane.L1 - 20 - other - centre) < std::abs(line_y - centre);
            });
        };
        const double above = pane.title_top - h;
        const double below = pane.title_bottom;
        const bool above_fits = above >= 0 && by_own_line(above);
        const bool below_fits = below + h <= pane.L1 && by_own_line(below);
        if (!above_fits && !below_fits) return;
        const bool up = above_fits && (!below_fits || label_y - above <= below - label_y);
        label_y = up ? above : below;
    }
    if (printed != nullptr) {
        const auto over = [&](const std::pair<double, double>& t) {
            return label_y < t.second && label_y + h > t.first;
        };
        if (std::any_of(printed->spans.begin(), printed->spans.end(), over)) return;
        printed->spans.emplace_back(label_y, label_y + h);
    }
    text_at(l, label_x, label_y);
    l.set_fore_color(desk_colour(s, desk::ref_label_text, ui::colors::white));
    l.print(text);
}

ui::Color ref_line_colour(const ChartSettings& settings) {
    return desk_colour(settings, desk::ref_line_color, ui::colors::gray);
}

void draw_ref_lines(SubPane& pane, const ValueScale& v, std::span<const int> values) {
    const ui::Color colour = ref_line_colour(*pane.settings);
    set_pane_style(pane);
    RefLabels printed;
    for (const int value : values) printed.heights.push_back((value - double(v.base)) * v.scale);
    for (const int value : values) draw_ref_line(pane, value, (value - double(v.base)) * v.scale, colour, &printed);
    reset_pane_style(pane);
}

void paint_lines(SubPane& pane, const ValueScale& v, int first, std::span<const PaneLine> lines, bool inverted) {
    const auto y = [&](float value) { return v.y(inverted ? 100.0 - value : value); };
    std::size_t bars = 0, count = 0;
    for (const PaneLine& l : lines) {
        bars = std::max(bars, l.values.size());
        count += l.values.size();
    }
    // Segments of the warm-up bars left of the box are clipped whole: they
    // only move the pen. The lines' segments are drawn bar by bar in one
    // call.
    std::vector<double> xs(bars);
    pane.geo.xs(first, bars, xs.data());
    std::vector<ui::Canvas::Segment> segments(count);
    ui::Canvas::Segment* out = segments.data();
    const double pitch = pane.geo.pitch;
    if (lines.size() == 1) {
        const PaneLine& l = lines[0];
        double prev = y(l.start);
        for (std::size_t i = 0; i < bars; ++i) {
            const double x = xs[i];
            const double next = y(l.values[i]);
            if (x >= 0) *out++ = {x - pitch, prev, x, next, l.colour};
            prev = next;
        }
    } else {
        std::vector<double> prev;
        prev.reserve(lines.size());
        for (const PaneLine& l : lines) prev.push_back(y(l.start));
        for (std::size_t i = 0; i < bars; ++i) {
            const double x = xs[i];
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (i >= lines[k].values.size()) continue;
                const double next = y(lines[k].values[i]);
                if (x >= 0) *out++ = {x - pitch, prev[k], x, next, lines[k].colour};
                prev[k] = next;
            }
        }
    }
    segments.resize(static_cast<std::size_t>(out - segments.data()));
    pane.mid->lines(segments);
}

std::vector<std::string> read_settings_fields(const char* name, int count, bool allow_short) {
    return settings_files::read_settings_records(db::folders().native_data_file(name), static_cast<std::size_t>(count),
                                                 allow_short);
}

}  // namespace chart
