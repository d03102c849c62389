#include "chart/tools/gold_lines.h"

#include <cmath>
#include <exception>

#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/tool_lamps.h"
#include "common/format.h"
#include "common/records.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr double kMinSwing = 120;  // twips between the two clicks of a swing

// The first click's marker in mode 1: an XOR line, so drawing it again
// removes it.
void xor_marker(ui::Canvas& c, double y) {
    c.set_draw_mode(ui::DrawMode::xor_pen);
    c.line(30, y, c.width() - 30, y, ui::colors::white);
    c.set_draw_mode(ui::DrawMode::copy_pen);
}

void draw_level(ui::Canvas& c, const GoldLevel& l, std::int32_t color, float scale, float base) {
    const double B = static_cast<double>(base) * scale;
    const double y = c.height() - (l.level - B);
    c.line(30, y, c.width() - 30, y, color);
    const double price = (l.level - B) / scale + base;
    c.pset(100, y - 180, c.fore_color());
    c.print(common::format_number(l.ratio, "#0.000") + " = " + common::format_number(price, "####.00"));
}

}  // namespace

std::optional<GoldSettings> read_gold_settings(const std::filesystem::path& file) {
    try {
        auto r = common::RecordReader::from_file(file.string());
        GoldSettings g;
        g.mode = r.read_int16();
        for (float& v : g.list_a) v = static_cast<float>(r.read_number());
        for (float& v : g.list_b) v = static_cast<float>(r.read_number());
        g.base_color = r.read_int32();
        g.level_color = r.read_int32();
        return g;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<GoldLevel> gold_levels(const GoldSettings& g, float y1, float y2, double H, float scale, float base) {
    auto price_at = [&](float y) { return static_cast<float>((H - y) / scale + base); };
    std::vector<GoldLevel> out;
    if (g.mode == 2) {
        const float A = price_at(y1) * scale;
        out.push_back({1, A});
        for (float r : g.list_a)
            if (r > 0) out.push_back({r, r * A});
        for (float r : g.list_b)
            if (r > 0) out.push_back({r, r * A});
    } else if (g.mode == 1) {
        const float h = std::fabs(y1 - y2);
        const float A = price_at(y2) * scale;
        out.push_back({1, A});
        for (float r : g.list_a)
            if (r > 0) out.push_back({r, A + (r - 1) * h});
        for (float r : g.list_a)
            if (r > 0) out.push_back({r, A - (r - 1) * h});
    }
    return out;
}

void draw_gold_lines(f_pan& w) {
    ChartState& s = chart_state();
    const auto g = read_gold_settings(data_file("gold.inf"));
    if (!g || (g->mode != 1 && g->mode != 2) || s.main_scale == 0) return;
    s.gold_mode = g->mode;
    ui::Canvas& c = w.P_main_m;
    const float y1 = s.gold_base[1], y2 = s.gold_base[2];
    if (g->mode == 1 && s.gold_step == 1) {
        xor_marker(c, y1);
        return;
    }
    if (g->mode == 1 && s.gold_step == 2) {
        if (std::fabs(y2 - y1) <= kMinSwing) {
            s.gold_step = 1;
            return;
        }
        xor_marker(c, y1);
    } else if (g->mode == 1 || s.gold_step != 1) {
        return;
    }
    const auto levels = gold_levels(*g, y1, y2, c.height(), s.main_scale, s.main_base);
    c.set_fore_color(g->base_color);
    draw_level(c, levels.front(), g->base_color, s.main_scale, s.main_base);
    c.set_fore_color(g->level_color);
    for (std::size_t i = 1; i < levels.size(); ++i) draw_level(c, levels[i], g->level_color, s.main_scale, s.main_base);
    s.gold_on = 0;
    show_tool_lamp(lamp::gold, false);
    s.gold_step = 0;
}

}  // namespace chart
