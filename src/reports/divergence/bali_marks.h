#pragma once
// The day's volume-price divergence marks of one stock (table bali) read into
// the two grids of the divergence summary: which grid or grids a stock goes
// to, the twelve cells of its row with their colours, the row's score, its
// confirmation and the signal counts.
//
// mark_text joins the mark columns qp_mark, pt_mark, av_mark, bias, baln,
// bol, ma, buy, ip_inout, h2_mark without separators (a Null column gives
// nothing, so the columns after it move forward); it is read by 1-based
// character position, a position past its end reading as empty.

#include <array>
#include <optional>
#include <string>

#include "ui/palette.h"

namespace reports::divergence {

// The mark columns of bali in the order they are joined.
inline constexpr const char* kMarkColumns = "qp_mark, pt_mark, av_mark, bias, baln, bol, ma, buy, ip_inout, h2_mark";

// The character at 1-based position `pos`, empty past the end.
std::string mark_at(const std::string& mark_text, std::size_t pos);

// Strengths of the top (high) and bottom (low) divergence, 0, 1 or 2, from
// one letter: (code - 65) written with two digits, the first digit the high
// strength and the last the low one ("A" none, "B"/"C" low 1/2, "K"/"U"
// high 1/2, "L" both 1, "W" both 2). An empty letter counts as "A".
struct Levels {
    int high = 0;
    int low = 0;
};
Levels decode_mark_letter(const std::string& letter);

struct Placement {
    bool high = false;  // MSF1, high-level divergences
    bool low = false;   // MSF2, low-level divergences
};
Placement place(const std::string& mark_text);

// One stock's figures of the day.
struct DayFigures {
    float close = 0;
    float change = 0;  // percent
    float volume = 0;  // thousand-share units
};

// The change percent from a day row: stk_diff / (stk_c - stk_diff) in
// hundredths of a percent, rounded down (3.456 % -> 3.45, -3.456 % -> -3.46);
// 0 without a close above 0 or with a previous close of 0.
float change_percent(double close, double diff);

struct Cell {
    std::string text;
    std::optional<ui::Color> fore;
    std::optional<ui::Color> back;
};

struct RenderedRow {
    std::array<Cell, 12> cells;
    int bull = 0;  // increments of the day's counts
    int bear = 0;
    double score = 0;
};

enum class Side { high, low };

// The row of one stock in the high (MSF1) or low (MSF2) grid. `stock` is
// "code name"; `large_cap` marks a stock of the large-cap list.
RenderedRow render_row(Side side, const std::string& stock, const std::string& mark_text, const DayFigures& day,
                       bool large_cap);

// Colours the export and the selection look for.
inline constexpr ui::Color kBullStock = ui::colors::maroon;
inline constexpr ui::Color kBearStock = ui::colors::dark_green;
inline constexpr ui::Color kBullChannel = ui::colors::red;
inline constexpr ui::Color kBearChannel = ui::RGB(0, 208, 0);
inline constexpr ui::Color kStockBack = ui::colors::dark_navy;

}  // namespace reports::divergence
