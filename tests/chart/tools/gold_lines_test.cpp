// The golden-section tool: its levels in both modes, the swing's minimum
// height, and a two-click script on the chart window.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/tools/gold_lines.h"
#include "chart/tools/tools_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr ui::Color kBase = ui::RGB(0, 255, 0);
constexpr ui::Color kLevel = ui::RGB(255, 0, 128);

chart::GoldSettings settings(int mode, std::initializer_list<float> a, std::initializer_list<float> b) {
    chart::GoldSettings g;
    g.mode = mode;
    std::copy(a.begin(), a.end(), g.list_a.begin());
    std::copy(b.begin(), b.end(), g.list_b.begin());
    return g;
}

// The prices of the levels on a pane of height 5000 with 10 twips a unit
// from price 50 up.
std::vector<float> prices(const chart::GoldSettings& g, float y1, float y2) {
    std::vector<float> out;
    for (const auto& l : chart::gold_levels(g, y1, y2, 5000, 10, 50)) out.push_back(l.level / 10);
    return out;
}

TEST(GoldLevels, SinglePriceMultiplesAndSwingHeights) {
    // y 4000 is price 150, y 3000 price 250.
    const auto two = settings(2, {1.382f, 1.618f, 2, 0, -1}, {0.618f, 0.5f});
    const std::vector<float> m{150, 1.382f * 150, 1.618f * 150, 300, 0.618f * 150, 75};
    const auto got = prices(two, 4000, 0);
    ASSERT_EQ(got.size(), m.size());
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_NEAR(got[i], m[i], 0.01) << i;

    // A swing of 100 units ending at 250, whichever click was higher; list B
    // is not used.
    const auto one = settings(1, {1, 2, 0.5f}, {0.618f});
    const std::vector<float> swing{250, 250, 350, 200, 250, 150, 300};
    for (const auto& [y1, y2] : {std::pair{4000.f, 3000.f}, {2000.f, 3000.f}}) {
        const auto p = prices(one, y1, y2);
        ASSERT_EQ(p.size(), swing.size());
        for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], swing[i], 0.01) << y1 << " " << i;
    }
}

TEST(GoldLevels, SettingsFileWholeOrNothing) {
    test_support::TempDir dir;
    EXPECT_FALSE(chart::read_gold_settings(dir.path() / "gold.inf"));
    EXPECT_FALSE(chart::read_gold_settings(dir.write("short.inf", "1\r\n2\r\n")));
}

class GoldScript : public ChartTools {
protected:
    void write_gold(int mode, const std::string& r1, const std::string& r2) {
        std::string text = std::to_string(mode) + "\r\n" + r1 + "\r\n" + r2 + "\r\n";
        for (int i = 0; i < 16; ++i) text += "0\r\n";
        text += std::to_string(kBase) + "\r\n" + std::to_string(kLevel) + "\r\n";
        folder.write_file("gold.inf", text);
    }
};

TEST_F(GoldScript, ASwingOfTwoClicksDrawsItsLevelsAndDisarms) {
    write_gold(1, "2", "0.5");
    auto& w = open();
    ui::test::click(w.C_gold);
    ASSERT_EQ(s().gold_on, -1);
    const double x = x_of_bar(w, 40);
    // Clicks on even pixels: half the swing still falls on a whole pixel.
    const double at100 = 30 * std::round(y_of(w, 100) / 30);
    const double at102 = at100 - 30 * std::round((y_of(w, 100) - y_of(w, 102)) / 30);
    click_at(w.P_main_m, x, at100);
    EXPECT_EQ(s().gold_step, 1);

    // A second click within 120 twips: the tool waits for another.
    click_at(w.P_main_m, x, at100 - 90);
    EXPECT_EQ(s().gold_step, 1);
    EXPECT_EQ(s().gold_on, -1);

    click_at(w.P_main_m, x, at102);
    EXPECT_EQ(s().gold_step, 0);
    EXPECT_EQ(s().gold_on, 0);
    const double y1 = s().gold_base[1], y2 = s().gold_base[2], h = y1 - y2;
    ASSERT_GT(h, 120);
    const double probe_x = w.P_main_m.width() - 300;
    for (double y : {y2 - h, y2 + h, y2 - h / 2, y2 + h / 2})
        EXPECT_TRUE(shows_near(w.P_main_m, probe_x, y, kLevel)) << y;
    EXPECT_TRUE(shows_near(w.P_main_m, probe_x, y2, kBase));
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w.P_main_m, dir + "/gold_lines_main_pane.png"));
}

TEST_F(GoldScript, OneClickOnAPriceDrawsItsMultiples) {
    write_gold(2, "1.02", "0");
    auto& w = open();
    ui::test::click(w.C_gold);
    click_at(w.P_main_m, x_of_bar(w, 40), y_of(w, 100));
    EXPECT_EQ(s().gold_on, 0);
    EXPECT_EQ(s().gold_step, 0);
    const double price = (w.P_main_m.height() - s().gold_base[1]) / s().main_scale + s().main_base;
    const double probe_x = w.P_main_m.width() - 300;
    EXPECT_TRUE(shows_near(w.P_main_m, probe_x, y_of(w, price), kBase));
    EXPECT_TRUE(shows_near(w.P_main_m, probe_x, y_of(w, price * 1.02), kLevel));
}

}  // namespace
