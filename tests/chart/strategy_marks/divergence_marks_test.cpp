// The indicator-divergence marks: each test beside its near miss on the
// values it reads, then one run over bars for the place of a mark.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/strategy_marks/divergence_marks.h"
#include "light_fixture.h"

namespace {

using namespace chart::strategy_marks;

std::string glyphs(const DivergenceBar& d) {
    std::string out;
    for (const DivergenceGlyph& g : divergence_glyphs(d)) out += std::string(g.glyph) + (g.above ? "^" : "_");
    return out;
}

TEST(DivergenceMarks, EachTestAndItsNearMiss) {
    // A quiet bar: nothing.
    const DivergenceBar quiet{.J0 = 50,
                              .J1 = 50,
                              .CCI0 = 0,
                              .CCI1 = 0,
                              .H = 101,
                              .L = 99,
                              .C = 100,
                              .H1 = 101,
                              .L1 = 99,
                              .C1 = 100,
                              .swing_high = std::nullopt,
                              .swing_low = std::nullopt};
    struct Case {
        const char* name;
        DivergenceBar d;
        const char* expect;
    };
    auto with = [&](auto change) {
        DivergenceBar d = quiet;
        change(d);
        return d;
    };
    const Case cases[] = {
        {"quiet", quiet, ""},
        {"CCI1 at 190 falling, lower close", with([](auto& d) { d.CCI1 = 190, d.CCI0 = 180, d.C = 99.5f; }), "╤^"},
        {"CCI1 at 189.9", with([](auto& d) { d.CCI1 = 189.9f, d.CCI0 = 180, d.C = 99.5f; }), ""},
        {"J1 at 100 falling, lower close", with([](auto& d) { d.J1 = 100, d.J0 = 90, d.C = 99.5f; }), "╤^"},
        {"CCI and J both: two marks on one spot",
         with([](auto& d) { d.CCI1 = 200, d.CCI0 = 150, d.J1 = 105, d.J0 = 90, d.C = 99.5f; }), "╤^╤^"},
        {"J1 at 0 rising, higher close", with([](auto& d) { d.J1 = 0, d.J0 = 10, d.C = 100.5f; }), "╧_"},
        {"CCI1 at -190 rising, higher close", with([](auto& d) { d.CCI1 = -190, d.CCI0 = -150, d.C = 100.5f; }), "╧_"},
        {"high past the swing high, J below the swing's", with([](auto& d) {
             d.swing_high = SwingRef{100.5f, 80, std::nullopt};
         }),
         "▼^"},
        {"CCI below the swing's", with([](auto& d) {
             d.swing_high = SwingRef{100.5f, 40, 20.0f};
         }),
         "▼^"},
        {"no swing high", with([](auto& d) { d.J0 = 10; }), ""},
        {"high equals close: neither ▼ nor ↓", with([](auto& d) {
             d.C = 101, d.H1 = 100.5f, d.J1 = 90, d.CCI0 = -5, d.swing_high = SwingRef{100.5f, 80, {}};
         }),
         ""},
        {"low past the swing low, CCI above the swing's", with([](auto& d) {
             d.swing_low = SwingRef{99.5f, 60, -30.0f};
         }),
         "▲_"},
        {"J1 85, higher high, CCI falling", with([](auto& d) { d.H1 = 100.5f, d.J1 = 85, d.J0 = 86, d.CCI0 = -1; }),
         "↓^"},
        {"J1 84.9", with([](auto& d) { d.H1 = 100.5f, d.J1 = 84.9f, d.J0 = 86, d.CCI0 = -1; }), ""},
        {"J1 15, lower low, J rising", with([](auto& d) { d.L1 = 99.5f, d.J1 = 15, d.J0 = 16, d.CCI0 = 0; }), "↑_"},
    };
    for (const Case& c : cases) EXPECT_EQ(glyphs(c.d), c.expect) << c.name;
}

TEST(DivergenceMarks, PrintedOverTheBarThatTurnsFromAStretch) {
    test::LightFixture f(200);
    f.bar(150, 100, 110.5f, 100, 110, 3000);
    f.bar(151, 110, 110, 108.5f, 109);
    // Bars before 24 get nothing, however stretched.
    f.bar(10, 100, 110.5f, 100, 110);
    f.bar(11, 110, 110, 108.5f, 109);
    const ind::ChartBarsView bars = f.view();
    const LightGeometry geo{9000, 4000, 1.25, 0, 160, 100, 80};
    SigRows rows{};
    const auto marks = divergence_marks(bars, rows, 1, 160, geo);
    bool stretched = false;
    for (const TriangleMark& m : marks) {
        EXPECT_GE(m.x, std::lround(geo.x(kDivergenceFirstBar) - 20));
        EXPECT_EQ(m.colour, 0xFFFFFF);
        if (m.glyph == "╤" && m.x == std::lround(geo.x(151) - 20)) {
            stretched = true;
            EXPECT_EQ(m.y, std::lround(geo.y(110) - 200));
        }
    }
    EXPECT_TRUE(stretched);
}

}  // namespace
