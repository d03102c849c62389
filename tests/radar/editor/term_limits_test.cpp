// The screening language's oscillator terms take only the lengths whose
// value the series (250 bars, the five-minute one 249) can give by their
// routine's own count: at the largest the term is built and reads a value,
// one more is refused with the dialog's own message naming the largest.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/kd.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/radar_dialogs.h"
#include "radar/run_state.h"
#include "radar/series.h"
#include "radar/terms.h"
#include "ui_support/harness.h"

using namespace radar;
using namespace radar::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class RadarTermLimits : public t::WindowTest {
protected:
    RadarTermLimits() {
        register_stand_ins();
        install_catalogue();
        common::dialog_vars() = {};
    }
    ScalarNames names;
};

// A term with every length but one given; the one at index `varied` is
// taken at `largest` and at one more.
struct Limit {
    int code;
    const char* bars_back;
    const char* period;
    P lengths;  // "" at the varied length
    std::size_t varied;
    int largest;
    const char* refusal;  // for largest + 1
};

const Limit kLimits[] = {
    // KD, RSI, BIAS, PSY, W%R, CCI and momentum: 2n + k bars.
    {69, " ", "日", {""}, 0, 125, "KD不可大於125!!"},
    {71, "前9", "週", {""}, 0, 120, "KD不可大於120!!"},
    {252, " ", "5分", {""}, 0, 124, "KD不可大於124!!"},
    {80, " ", "月", {""}, 0, 125, "RSI不可大於125!!"},
    {82, "前1", "日", {""}, 0, 124, "BIAS不可大於124!!"},
    {83, " ", "日", {""}, 0, 125, "PSY不可大於125!!"},
    {89, " ", "5分", {""}, 0, 124, "CCI不可大於124!!"},
    {185, " ", "週", {""}, 0, 125, "W%R不可大於125!!"},
    {76, " ", "日", {"", "10"}, 0, 125, "參數不可大於125!!"},
    // The wRSI and the DMI 70 more.
    {81, " ", "日", {""}, 0, 90, "wRSI不可大於90!!"},
    {84, " ", "5分", {""}, 0, 89, "DMI不可大於89!!"},
    {210, "前5", "日", {""}, 0, 87, "DMI不可大於87!!"},
    // The momentum's average starts with it: no longer than the momentum.
    {77, " ", "日", {"15", ""}, 1, 15, "參數不可大於15!!"},
    {78, " ", "日", {"15", ""}, 1, 14, "參數不可大於14!!"},  // the bar before too
    // MACD: the fast line's three lengths within its window.
    {72, " ", "日", {"6", "", "9"}, 1, 11, "參數不可大於11!!"},
    // The price divergences: more than 2n bars.
    {175, " ", "月", {""}, 0, 124, "參數不可大於124!!"},
    {176, "前1", "日", {""}, 0, 124, "參數不可大於124!!"},
    // The levels: the routine w bars further back.
    {87, " ", "日", {"14", ""}, 1, 152, "K線數不可大於152!!"},
    {90, " ", "週", {"9", ""}, 1, 232, "K線數不可大於232!!"},
    {95, " ", "月", {"9", ""}, 1, 232, "K線數不可大於232!!"},
    {79, " ", "日", {"15", "10", ""}, 2, 220, "K線數不可大於220!!"},
};

P answers(const Limit& l, int value) {
    P p = l.lengths;
    p[l.varied] = std::to_string(value);
    return p;
}

}  // namespace

TEST_F(RadarTermLimits, EachTermTakesTheLongestLengthItsSeriesGives) {
    for (const Limit& l : kLimits) {
        SCOPED_TRACE(std::to_string(l.code) + " " + l.period + " " + l.bars_back);
        const std::size_t shown = t::messages().size();
        answer(kIndicatorDialog, {l.bars_back, l.period, answers(l, l.largest)});
        EXPECT_TRUE(build_palette_token(l.code, names));
        ASSERT_EQ(t::messages().size(), shown);

        answer(kIndicatorDialog, {l.bars_back, l.period, answers(l, l.largest + 1)});
        t::answer_next_message(ui::Button::ok);
        EXPECT_FALSE(build_palette_token(l.code, names));
        ASSERT_EQ(t::messages().size(), shown + 1);
        EXPECT_EQ(t::messages().back().text, l.refusal);
    }
}

// On 250 days the longest KD the dialog takes is the library's KD of those
// days; one day longer the routine would write its no-data mark.
TEST_F(RadarTermLimits, TheLongestKdReadsTheKdOfTheDays) {
    constexpr int kRows = 250;
    std::vector<float> days(static_cast<std::size_t>(kDayColumns * kRows), 0.0f);
    std::vector<float> open, high, low, close;
    for (int i = 0; i < kRows; ++i) {
        const float c = std::round((60 + 15 * std::sin(i / 23.0) + 5 * std::sin(i / 5.0)) * 100) / 100;
        open.push_back(c);
        high.push_back(c + 1 + static_cast<float>(i % 3));
        low.push_back(c - 1);
        close.push_back(c);
    }
    const auto put = [&](int column, const std::vector<float>& v) {
        std::copy(v.begin(), v.end(), days.begin() + column * kRows);
    };
    put(1, open);
    put(2, high);
    put(3, low);
    put(4, close);
    RunState s;
    s.day_bars = SeriesView(days.data(), kDayColumns, kRows, kRows - 1 - kNewest, kRows);

    answer(kIndicatorDialog, {" ", "日", P{"125"}});
    const auto built = build_palette_token(69, names);
    ASSERT_TRUE(built);
    const ind::KdSeries kd =
        ind::kd(ind::BarColumns{open, high, low, close, {}, close}, 124, kRows - 1, ind::KdParams{125, 3, 3, 50});
    const float k = eval_term(s, built->token);
    EXPECT_GT(k, 0);
    EXPECT_NEAR(k, kd.k.back(), 0.001);
    EXPECT_EQ(eval_term(s, "0690A126"), -1);
}
