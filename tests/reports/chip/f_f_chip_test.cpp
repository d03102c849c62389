// The chip estimation screen over a small day: the eight choices and the
// chip-advantage list, the bound of 800, the lookup with its errors and its
// literal wildcards, the chart of a clicked row with its picture, the
// tracking line, the thinned price scale of a dense chart, the stock-list
// export.

#include <gtest/gtest.h>

#include <array>

#include <QCoreApplication>
#include <QImage>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "reports/chip/f_f_chip.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::chip {
namespace {

constexpr const char* kDay = "A70625";

class ChipTest : public ui::test::WindowTest {
protected:
    ChipTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        common::stock_list() = common::StockList{};
        folder.add_day_bars("2330", {{kDay, 0, 0, 0, 230, 1}});
        const std::pair<const char*, const char*> stocks[] = {{"1101", "台泥"},   {"1102", "亞泥"},   {"2002", "中鋼"},
                                                              {"2330", "台積電"}, {"1234", "測試2A"}, {"000", "加權"}};
        for (const auto& [code, name] : stocks) folder.add_stock(code, name);
        wise("1101", "1", "2", "", "");
        wise("1102", "3", "3", "", "");
        wise("2002", "", "", "1", "");
        wise("2330", "2", "", "", "Y");
        wise("9999", "1", "", "", "");
        folder.add_alldata("1101", {{kDay, 0, 0, 0, 40.5, 1}});
        const std::array<double, 4> levels[] = {{40, 800, 300, 0}, {41, 1200, 0, 0}, {39, 100, 100, 100}};
        for (const auto& [price, f, t, s] : levels)
            folder.insert(db::Database::comb, "pres",
                          {{"stk_no", "1101"}, {"price", price}, {"f_hold", f}, {"t_hold", t}, {"s_hold", s}});
    }
    ~ChipTest() override { common::dialog_vars() = common::DialogVars{}; }

    void wise(const char* code, const char* f, const char* t, const char* s, const char* choice) {
        folder.insert(db::Database::comb, "wise",
                      {{"stk_no", code},
                       {"stk_date", kDay},
                       {"f_chip", f},
                       {"t_chip", t},
                       {"s_chip", s},
                       {"wise_choice", choice}});
    }

    F_f_chip& open() { return static_cast<F_f_chip&>(ui::show_form("F_f_chip")); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ChipTest, EachChoiceListsItsMarkedStocks) {
    F_f_chip& w = open();
    EXPECT_EQ(w.caption(), "法人籌碼估算");
    EXPECT_NEAR(w.client_width(), 10230, 15);
    EXPECT_NEAR(w.client_height(), 9405, 15);
    EXPECT_EQ(w.data_date(), kDay);
    using V = std::vector<std::string>;
    const struct {
        int who, kind;
        V listed;
    } cases[] = {
        {0, 0, {"1101 台泥", "1102 亞泥", "9999 "}},
        {1, 0, {"1102 亞泥"}},
        {2, 0, {"2002 中鋼"}},
        {3, 0, {"1102 亞泥"}},
        {0, 1, {"1102 亞泥", "2330 台積電"}},
        {1, 1, {"1101 台泥", "1102 亞泥"}},
        {2, 1, {}},
        {3, 1, {"1102 亞泥"}},
    };
    for (const auto& c : cases) {
        w.Combo1.set_list_index(c.who);
        w.Combo2.set_list_index(c.kind);
        ui::test::click(w.C_start);
        EXPECT_EQ(w.listed(), c.listed) << c.who << " " << c.kind;
        EXPECT_EQ(w.List1.list_count(), static_cast<int>(c.listed.size()));
    }
    ui::test::click(w.C_wise);
    EXPECT_EQ(w.listed(), V{"2330 台積電"});

    auto& stk = common::stock_list().stk_list;
    stk[5] = "stale";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_stk_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(stk[0], "2330 台積電");
    EXPECT_EQ(stk[1], "2330 台積電");
    EXPECT_EQ(stk[5], "");
    ui::test::click(w.C_cls);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
}

TEST_F(ChipTest, AListStopsAtEightHundredStocksAndSaysSo) {
    std::vector<db::Params> rows;
    for (int i = 0; i < 801; ++i) rows.push_back({std::to_string(5000 + i), kDay, "Y"});
    folder.insert_rows(db::Database::comb, "wise", {"stk_no", "stk_date", "wise_choice"}, rows);
    F_f_chip& w = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_wise);
    EXPECT_EQ(w.listed().size(), 800u);
    EXPECT_EQ(ui::test::messages().back().title, "注意");
}

TEST_F(ChipTest, TheLookupWantsTwoCharactersAndTakesWildcardsLiterally) {
    F_f_chip& w = open();
    const struct {
        const char* text;
        bool error;
        const char* title;
    } cases[] = {
        {"泥", true, ""}, {"2_", true, ""}, {"試%", true, ""}, {"000", false, ""}, {"亞泥", false, "1102 亞泥"}};
    for (const auto& c : cases) {
        const std::size_t before = ui::test::messages().size();
        w.Text1.set_text(c.text);
        if (c.error) ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_stk);
        EXPECT_EQ(ui::test::messages().size() - before, c.error ? 1u : 0u) << c.text;
        if (c.error) {
            EXPECT_EQ(ui::test::messages().back().text, "股票代號錯誤!!");
            EXPECT_EQ(w.Text1.text(), c.text);
        } else {
            EXPECT_EQ(w.Text1.text(), "");
            EXPECT_EQ(w.L_stk_title.caption(), c.title) << "an index draws nothing";
        }
    }
}

TEST_F(ChipTest, AClickedRowIsChartedByPriceAndTheMouseIsTracked) {
    F_f_chip& w = open();
    ui::test::click(w.C_start);
    common::dialog_vars().quick_view_on = true;
    ui::test::choose(w.List1, 0);
    EXPECT_EQ(w.L_stk_title.caption(), "1101 台泥");
    EXPECT_EQ(w.L_now.caption(), "目前-> 股價   40.5");
    EXPECT_GE(w.L_now.height(), w.L_now.text_height());  // the wrapped price line shows
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1101 台泥");
    EXPECT_EQ(common::dialog_vars().quick_view_date, kDay);
    // Step 0.05 from the lowest level 40 (39 has no holding of 500), 41 on
    // top: 371 twips a step, 40 at y 7620, the close 40.5 at 3910.
    using ui::test::pixel;
    EXPECT_EQ(pixel(w.P_main, 300, 7720), ui::colors::white) << "foreign 800";
    EXPECT_EQ(pixel(w.P_main, 1450 + 300, 7720), ui::colors::black) << "trust 300: no bar";
    EXPECT_EQ(pixel(w.P_main, 3 * 1450 + 300, 7720), ui::RGB(255, 255, 0)) << "together 1100";
    EXPECT_EQ(pixel(w.P_main, 300, 300), ui::RGB(255, 255, 0)) << "foreign 1200 at 41";
    EXPECT_EQ(pixel(w.P_main, 2500, 3910), ui::RGB(255, 0, 0)) << "close line";
    EXPECT_NEAR(w.L_now.top(), 3910 - 65 + 1340, 15);

    const std::string path = (QCoreApplication::applicationDirPath() + "/reports_f_f_chip.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto at = [&](double x, double y) { return img.pixelColor(ui::twips_to_pixels(x), ui::twips_to_pixels(y)); };
    EXPECT_EQ(at(3280, 150), QColor(255, 0, 0)) << "red band";
    EXPECT_EQ(at(3290, 9000), QColor(128, 128, 255)) << "price scale";
    EXPECT_EQ(at(3960 + 300, 1320 + 7720), QColor(255, 255, 255)) << "bar on the window";
    EXPECT_EQ(at(3250, w.L_now.top() + 30), QColor(128, 128, 255)) << "the label leaves the price scale uncovered";
    EXPECT_LE(w.L_now.left() + w.L_now.width(), w.P_price.left());
    EXPECT_GE(w.L_now.left(), w.List1.left() + w.List1.width());
    EXPECT_TRUE(w.L_now.text_fits()) << "its wrapped lines show whole";

    ui::test::mouse_move(w.P_main, 5000, 3000, 0);
    EXPECT_EQ(w.track_y(), 3000);
    EXPECT_EQ(pixel(w.P_main, 5500, 3000), ui::colors::white);
    ui::test::mouse_move(w.P_main, 5000, 5000, 0);
    EXPECT_EQ(pixel(w.P_main, 5500, 3000), ui::colors::black) << "the old line is gone";
    EXPECT_EQ(pixel(w.P_main, 5500, 5000), ui::colors::white);
    ui::test::choose(w.List1, 0);
    EXPECT_EQ(w.track_y(), -80);
}

TEST_F(ChipTest, ADenseScalePrintsNoOverlappingPrices) {
    // 700 to 838 in steps of 1: 54 twips a step, so only every fourth of the
    // 139 grid lines gets a price, 35 labels each standing apart.
    folder.add_alldata("2330", {{kDay, 0, 0, 0, 770, 1}});
    for (double price : {700.0, 838.0})
        folder.insert(db::Database::comb, "pres",
                      {{"stk_no", "2330"}, {"price", price}, {"f_hold", 600}, {"t_hold", 0}, {"s_hold", 0}});
    F_f_chip& w = open();
    w.Text1.set_text("2330");
    ui::test::click(w.C_stk);
    ASSERT_EQ(w.L_stk_title.caption(), "2330 台積電");
    int labels = 0;
    bool in_label = false;
    for (int py = 0; py < w.P_price.pixel_y(w.P_price.scale_height()); ++py) {
        bool text = false;
        for (int px = w.P_price.pixel_x(100); px < w.P_price.pixel_x(700) && !text; ++px)
            text = ui::test::pixel_at(w.P_price, px, py) != ui::RGB(128, 128, 255);
        if (text && !in_label) ++labels;
        in_label = text;
    }
    EXPECT_EQ(labels, 35);
}

// The lowest level's figures stand whole above the chart's bottom edge, and
// the note under the chart leaves the chart's last rows uncovered.
TEST_F(ChipTest, TheLowestRowsFiguresAndTheNoteStayClearOfTheChartsEdge) {
    // 689 to 825 in steps of 1: the lowest level sits near the bottom edge.
    folder.add_alldata("2330", {{kDay, 0, 0, 0, 776, 1}});
    for (double price : {689.0, 825.0})
        folder.insert(db::Database::comb, "pres",
                      {{"stk_no", "2330"}, {"price", price}, {"f_hold", 2976}, {"t_hold", 0}, {"s_hold", 3558}});
    F_f_chip& w = open();
    w.P_main.set_recording(true);
    w.Text1.set_text("2330");
    ui::test::click(w.C_stk);
    ASSERT_EQ(w.L_stk_title.caption(), "2330 台積電");
    int figures = 0;
    for (const ui::DrawRecord& r : w.P_main.records()) {
        if (r.op != ui::DrawOp::print) continue;
        ++figures;
        EXPECT_LE(r.y2, w.P_main.scale_height()) << r.text << " at " << r.y1 << " is cut at its foot";
    }
    EXPECT_EQ(figures, 6);  // foreign, dealer and all three at both levels
    EXPECT_GE(w.Label6.top(), w.P_main.top() + w.P_main.height());
}

}  // namespace
}  // namespace reports::chip
