#pragma once
// The golden-section tool's price levels on P_main_m. gold.inf (data folder)
// holds the mode (1 a swing of two clicks, 2 one clicked price), twelve
// ratios of list A, six of list B (mode 2 only) and the colours of the base
// line and of the levels. A ratio of 0 or less is an empty place.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace chart {

class f_pan;

struct GoldSettings {
    int mode = 0;
    std::array<float, 12> list_a{};
    std::array<float, 6> list_b{};
    std::int32_t base_color = 0;
    std::int32_t level_color = 0;
};

// Nothing when the file is missing or cannot be read whole.
std::optional<GoldSettings> read_gold_settings(const std::filesystem::path& file);

struct GoldLevel {
    float ratio;
    float level;  // pane units: price x main_scale
};

// The levels in drawing order, the base line first (ratio 1). Mode 2: the
// multiples of the price at y1; mode 1: the second click's price plus and
// minus (ratio - 1) swing heights. scale and base are the pane's.
std::vector<GoldLevel> gold_levels(const GoldSettings& g, float y1, float y2, double H, float scale, float base);

// The tool's drawing for gold_step 1 or 2 (the clicks in gold_base(1..2)).
void draw_gold_lines(f_pan& w);

}  // namespace chart
