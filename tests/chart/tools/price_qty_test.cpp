// The price-volume distribution: the bar thickness and grid steps, the
// grouped query (range, code, shared table, the cap on price levels, codes
// that are not stock codes) and a drag on the chart window drawing the bars.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <string>

#include "chart/tools/pane_mouse.h"
#include "chart/tools/price_qty.h"
#include "chart/tools/tools_fixture.h"
#include "data/db/connection.h"
#include "data/db/schema.h"

namespace {

constexpr ui::Color kBar = ui::RGB(200, 0, 0);
constexpr ui::Color kGrid = ui::RGB(0, 200, 0);

TEST(PriceQtySteps, ThicknessByLowestPriceAndGridByLargestQuantity) {
    for (const auto& [price, step] :
         {std::pair{9.95f, 0.01f}, {10, 0.05f}, {49.9f, 0.05f}, {50, 0.1f}, {100, 0.5f}, {499, 0.5f}, {500, 1}})
        EXPECT_FLOAT_EQ(chart::pq_price_step(price), step) << price;
    for (const auto& [max, step] :
         {std::pair{12345LL, 4000LL}, {12345LL * 3 + 1, 10000LL}, {9, 3}, {3, 1}, {2, 0}, {0, 0}})
        EXPECT_EQ(chart::pq_grid_step(max), step) << max;
}

class PriceQty : public ChartTools {
protected:
    void add(const std::string& code, const std::string& key, double price, double qty) {
        folder.insert(db::Database::byprice, db::prc_table_name(code),
                      {{"stk_no", code}, {"stk_date", key}, {"price", price}, {"total_qty", qty}});
    }
    PriceQty() { folder.create_code_table(db::CodeTable::price_volume, "prc23"); }
};

TEST_F(PriceQty, OneGroupedQueryOverTheRangeOfOneCode) {
    add("2330", "A30203", 99.5, 1000);
    add("2330", "A30204", 99.5, 1000);
    add("2330", "A30204", 100, 5000);
    add("2330", "A30205", 100.5, 300);
    add("2330", "A30206", 100.5, 99999);  // after the range
    add("2303", "A30204", 100, 77777);    // same table, another stock
    auto c = folder.open(db::Database::byprice);
    const auto rows = chart::read_price_qty(c, "2330", "A30203", "A30205");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[0].price, 99.5f);
    EXPECT_FLOAT_EQ(rows[0].qty, 2000);
    EXPECT_FLOAT_EQ(rows[1].qty, 5000);
    EXPECT_FLOAT_EQ(rows[2].qty, 300);
    ASSERT_EQ(chart::read_price_qty(c, "2303", "A30203", "A30205").size(), 1u);

    // Only three or four digits name a table.
    for (const char* bad : {"23\"x", "2", "23301", "ab12"})
        EXPECT_TRUE(chart::read_price_qty(c, bad, "A", "Z").empty());
    EXPECT_THROW(chart::read_price_qty(c, "1101", "A", "Z"), db::Error);  // no table prc11

    for (int i = 0; i < 650; ++i) add("2330", "A30210", 200 + i * 0.5, 10);
    EXPECT_EQ(chart::read_price_qty(c, "2330", "A30210", "A30210").size(), static_cast<std::size_t>(chart::kMaxPqRows));
}

TEST_F(PriceQty, ADragRightToLeftDrawsTheBarsOnThePanel) {
    folder.write_file("pq.inf", std::to_string(kBar) + "\r\n0\r\n" + std::to_string(kGrid) + "\r\n");
    auto& w = open();
    const std::string k50 = chart::date_key_of_bar(s(), 50), k55 = chart::date_key_of_bar(s(), 55);
    add("2330", k50, 99.5, 1000);
    add("2330", k55, 99.5, 1000);
    add("2330", k55, 100, 5000);
    add("2330", k55, 100.5, 300);
    add("2330", chart::date_key_of_bar(s(), 70), 100.5, 99999);

    ui::test::click(w.C_pq);
    ASSERT_EQ(s().pq_on, -1);
    ui::test::mouse_move(w.P_main_m, x_of_bar(w, 60), 1000, 0);
    ui::test::mouse_down(w.P_main_m, x_of_bar(w, 60), 1000);
    ui::test::mouse_move(w.P_main_m, x_of_bar(w, 50), 1000);
    ui::test::mouse_up(w.P_main_m, x_of_bar(w, 50), 1000);
    EXPECT_EQ(s().pq_bars[1], 50);
    EXPECT_EQ(s().pq_bars[2], 60);
    ASSERT_EQ(s().pq_count, 3);
    EXPECT_FLOAT_EQ(s().pq_rows[2][1], 5000);

    ui::Canvas& r = w.P_main_r;
    const double W = r.width(), H = r.height();
    auto y_at = [&](double price) { return H - (price - s().main_base) * s().main_scale; };
    // The largest bar reaches 150 twips from the left edge, the smallest is short.
    EXPECT_TRUE(shows_near(r, 200, y_at(100), kBar));
    EXPECT_FALSE(shows_near(r, 200, y_at(100.5), kBar));
    EXPECT_TRUE(shows_near(r, W - 100, y_at(100.5), kBar));
    // Grid lines at 1000 .. 5000 (max / 3 = 1666).
    const double xs = (W - 200) / 5000;
    EXPECT_TRUE(shows_near(r, W - 50 - 1000 * xs, 600, kGrid));
    EXPECT_TRUE(shows_near(r, W - 50 - 3000 * xs, 600, kGrid));
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(r, dir + "/price_qty_panel.png"));

    // The range ending in the blank places is cut at the last bar.
    s().pq_bars = {0, s().last_bar + 5, 70};
    const std::optional<chart::PqRange> range = chart::read_pq_range();
    ASSERT_TRUE(range.has_value());
    chart::draw_price_qty(w, *range);
    EXPECT_EQ(s().pq_bars[1], 70);
    EXPECT_EQ(s().pq_bars[2], s().last_bar);
    EXPECT_EQ(s().pq_count, 1);
}

}  // namespace
