#include "reports/divergence/bali_marks.h"

#include <cmath>

#include "common/format.h"
#include "common/strings.h"

namespace reports::divergence {

namespace {

// Position 12 (the last of bias) not "A", an empty one included, adds a star.
bool has_star(const std::string& m) { return mark_at(m, 12) != "A"; }

}  // namespace

std::string mark_at(const std::string& mark_text, std::size_t pos) { return common::mid_chars(mark_text, pos, 1); }

Levels decode_mark_letter(const std::string& letter) {
    Levels lv;
    if (letter.size() != 1) return lv;
    const int n = static_cast<unsigned char>(letter[0]) - 65;
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    const auto level = [](char d) { return d == '1' ? 1 : d == '2' ? 2 : 0; };
    lv.high = level(digits.front());
    lv.low = level(digits.back());
    return lv;
}

Placement place(const std::string& m) {
    const Levels lv = decode_mark_letter(mark_at(m, 5));
    Placement p;
    const auto placed = [&p] { return p.high || p.low; };
    p.high = lv.high == 1;
    p.low = lv.low == 1;
    if (placed()) return p;
    p.high = lv.high == 2;
    p.low = lv.low == 2;
    if (placed()) return p;
    const std::string av = mark_at(m, 7), pt = mark_at(m, 6), bias = mark_at(m, 12);
    if (av == "H" || av == "B") p.high = true;
    else if (av == "L") p.low = true;
    if (placed()) return p;
    if (pt == "C") p.high = true;
    else if (pt == "B") p.low = true;
    if (placed()) return p;
    if (mark_at(m, 13) == "B") p.high = true;
    else if (mark_at(m, 16) == "Y") p.low = true;
    else if (mark_at(m, 17) != "A") p.low = true;
    else if (bias == "H") p.high = true;
    else if (bias == "L") p.low = true;
    return p;
}

float change_percent(double close, double diff) {
    const double prev = close - diff;
    if (close <= 0 || prev == 0) return 0;
    return static_cast<float>(std::floor(diff / prev * 10000.0) / 100.0);
}

RenderedRow render_row(Side side, const std::string& stock, const std::string& m, const DayFigures& day,
                       bool large_cap) {
    RenderedRow row;
    auto& c = row.cells;
    const Levels lv = decode_mark_letter(mark_at(m, 5));

    if (large_cap) {
        const auto blank = stock.find(' ');
        const std::string name = blank == std::string::npos ? std::string() : stock.substr(blank + 1);
        c[0].text = common::left_chars(stock, 4) + "*" + common::left_chars(name, 4);
    } else {
        c[0].text = stock;
    }
    c[0].fore = ui::colors::white;
    c[0].back = kStockBack;

    c[1] = {common::single_text(day.close), ui::colors::purple, {}};
    c[2] = {common::single_text(day.change) + "%",
            day.change > 0   ? ui::colors::red
            : day.change < 0 ? ui::colors::deep_green
                             : ui::colors::black,
            {}};
    c[3].text = std::to_string(static_cast<long long>(std::trunc(day.volume)));

    const std::string trend = mark_at(m, 15);
    if (trend == "U") c[4] = {"↑", ui::colors::scarlet, {}};
    else if (trend == "D") c[4] = {"↓", ui::market::fall_text, {}};
    else c[4].text = " ";

    if (mark_at(m, 16) == "Y") c[5] = {"●", ui::RGB(224, 0, 224), {}};
    else c[5].text = " ";

    bool bullish = false, bearish = false;
    const std::string inout = mark_at(m, 17);
    if (inout == "T") {
        c[6] = {"高點", ui::RGB(0, 128, 192), {}};
        bearish = true;
        ++row.bear;
    } else if (inout == "B") {
        c[6] = {"低點", ui::colors::purple, {}};
        bullish = true;
        ++row.bull;
    } else if (inout == "R") {
        c[6] = {"多訊", ui::colors::dark_red, {}};
        bullish = true;
        ++row.bull;
    } else if (inout == "G") {
        c[6] = {"空訊", ui::colors::medium_green, {}};
        bearish = true;
        ++row.bear;
    } else {
        c[6].text = " ";
    }

    const bool star = has_star(m);
    if (side == Side::high) {
        if (lv.high == 1) c[7].text = "▽", row.score -= 1;
        if (lv.high == 2) c[7].text = "▼", row.score -= 1.5;
        if (star) c[7].text += "☆", row.score -= 1;
        c[7].fore = ui::colors::deep_green;
    } else {
        if (lv.low == 1) c[7].text = "△", row.score += 1;
        if (lv.low == 2) c[7].text = "▲", row.score += 1.5;
        if (star) c[7].text += "☆", row.score += 1;
        c[7].fore = ui::colors::red;
    }

    const std::string pt = mark_at(m, 6);
    if (pt == "B") c[8] = {"低檔", ui::colors::red, {}};
    else if (pt == "C") c[8] = {"高檔", ui::colors::deep_green, {}};
    else if (pt == "D") c[8] = {"雙向", ui::colors::dark_navy, {}};

    const std::string av = mark_at(m, 7);
    if (av == "L") c[9] = {"↑", ui::colors::red, {}}, row.score += 1;
    else if (av == "H") c[9] = {"↓", ui::colors::deep_green, {}}, row.score -= 1;
    else if (av == "B") c[9] = {"↑↓", ui::colors::dark_navy, {}};

    const bool price_making = mark_at(m, 13) == "B";
    if (price_making) c[10] = {"※", large_cap ? ui::colors::purple : ui::colors::maroon, {}};

    static const std::array<std::pair<const char*, const char*>, 6> kChannel = {
        {{"H", "╦"}, {"h", "┬"}, {"L", "╩"}, {"l", "┴"}, {"M", "╬"}, {"m", "═"}}};
    const std::string bol = mark_at(m, 14);
    for (const auto& [mark, glyph] : kChannel)
        if (bol == mark) c[11] = {glyph, ui::RGB(0, 60, 120), {}};
    const std::string dir = mark_at(m, 18);
    if (dir == "U") c[11].back = kBullChannel, bullish = true;
    else if (dir == "D") c[11].back = kBearChannel, bearish = true;

    // The confirmation of the grid's own direction takes the star as an
    // alternative to the average-price mark and needs a point of score; the
    // opposite one needs the mark itself and a neutral score.
    const bool up = trend == "U", down = trend == "D";
    bool bull_ok = false, bear_ok = false;
    if (side == Side::high) {
        bull_ok = up && row.score >= 0 && av == "L" && day.change > -6.25f;
        if (!bull_ok) bear_ok = down && row.score <= -1 && (star || av == "H") && day.change < 6.25f;
    } else {
        bull_ok = up && row.score >= 1 && (star || av == "L") && day.change > -6.25f;
        if (!bull_ok) bear_ok = down && row.score <= 0 && av == "H" && day.change < 6.25f;
    }
    if (bull_ok) c[0].back = kBullStock, ++row.bull, bullish = true;
    if (bear_ok) c[0].back = kBearStock, ++row.bear, bearish = true;

    if (price_making && bullish != bearish) c[10].back = bullish ? ui::colors::red : kBearChannel;
    return row;
}

}  // namespace reports::divergence
