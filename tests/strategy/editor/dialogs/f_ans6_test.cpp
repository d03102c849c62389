#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "strategy/editor/dialogs/f_ans6.h"
#include "strategy/editor/dialogs/windows.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;

namespace {

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 255, 0);
constexpr ui::Color kWhite = ui::RGB(255, 255, 255);

class Ans6Test : public t::WindowTest {
protected:
    Ans6Test() {
        dialogs::register_parameter_dialogs();
        ans6_link() = {};
        ans6_link().display_fields = [this] { return fields; };
        ans6_link().float6 = [this](const std::string& s) { handed.push_back(s); };
    }
    ~Ans6Test() override { ans6_link() = {}; }

    F_ans6& open() { return static_cast<F_ans6&>(ui::show_form("F_ans6")); }

    std::array<std::string, kDisplayFields> fields{"開盤價", "收盤價", "漲跌", "漲跌幅", "成交量", "均價"};
    std::vector<std::string> handed;
};

const std::vector<ScanHitRow> kHits = {
    {"2330  台積電", true, {"@600", "@590", "^-5", "%-0.8", "#12345", "@580"}, 590},
    {"~1101  台泥", false, {}, 0},
    {"2317  鴻海", false, {"@100", "@101", "^0", "%1.5", "#800", "@99"}, 100},
};

}  // namespace

TEST(Ans6Cells, MarkChoosesTheColourAndTheShownText) {
    struct Case {
        const char* marked;
        double reference;
        const char* text;
        ui::Color color;
    };
    const Case cases[] = {
        {"@12.5", 10, "12.5", kRed},
        {"@12.5", 20, "12.5", kGreen},
        {"@12.5", 12.5, "12.5", kWhite},
        {"^0", 0, "0", kWhite},
        {"^-0.3", 0, "-0.3", kGreen},
        {"%1.5", 99, "1.5%", kRed},
        {"%-0.8", 0, "-0.8%", kGreen},
        {"#2500", 0, "2500", kWhite},
        {"$台積電", 0, "台積電", kWhite},
        {"ERR", 0, "ERR", kWhite},  // no mark: shown whole
        {"0", 0, "0", kWhite},
        {"", 0, "", kWhite},
        {"$1234567890123456789012345678901234", 0, "123456789012345678901234567890", kWhite},
    };
    for (const Case& c : cases) {
        const Ans6Cell cell = ans6_cell(c.marked, c.reference);
        EXPECT_EQ(cell.text, c.text) << c.marked;
        EXPECT_EQ(cell.color, c.color) << c.marked;
    }
}

TEST_F(Ans6Test, HeaderIsBuiltOnceAndRemovesEarlierRows) {
    F_ans6& w = open();
    EXPECT_EQ(ans6_link().ans6_open, -1);
    EXPECT_EQ(w.caption(), "即時篩選結果");
    w.show_rows(kHits);  // before the header: removed by it
    EXPECT_EQ(w.MSF1.rows(), 3);
    w.Timer1.tick();
    EXPECT_EQ(w.Timer1.interval(), 0);
    EXPECT_EQ(w.MSF1.rows(), 1);
    EXPECT_EQ(w.MSF1.cols(), 7);
    EXPECT_EQ(t::cell(w.MSF1, 0, 0), "股票");
    EXPECT_EQ(t::cell(w.MSF1, 0, 6), "均價");
    EXPECT_EQ(w.MSF1.col_width(0), 1500);
    EXPECT_EQ(w.MSF1.col_width(3), 900);
    EXPECT_EQ(w.MSF1.row_height(0), 270);

    fields[5] = "成交金額";  // a change of the display fields waits for the next opening
    w.show_rows(kHits);
    EXPECT_EQ(t::cell(w.MSF1, 0, 6), "均價");

    w.unload();
    EXPECT_EQ(ans6_link().ans6_open, 0);
}

TEST_F(Ans6Test, RowsShowTheHitsInTheirColoursAndAClickHandsTheStockOver) {
    F_ans6& w = open();
    w.Timer1.tick();
    t::click_cell(w.MSF1, 0, 0);  // the header hands nothing over
    w.show_rows(kHits);
    ASSERT_EQ(w.MSF1.rows(), 3);  // the "~" hit is not shown
    EXPECT_EQ(t::cell(w.MSF1, 1, 0), "2330  台積電");
    EXPECT_EQ(t::cell(w.MSF1, 2, 4), "1.5%");
    EXPECT_EQ(w.MSF1.cell_back_color(1, 0), kRed);  // new hit
    EXPECT_NE(w.MSF1.cell_back_color(2, 0), kRed);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 1), kRed);    // 600 above 590
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 3), kGreen);  // -5
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 3), kWhite);  // 0
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 6), kGreen);  // 99 below 100

    t::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(handed, (std::vector<std::string>{"2317  鴻海"}));

    w.show_rows({kHits[2]});  // the next cycle replaces the rows
    EXPECT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(t::cell(w.MSF1, 1, 0), "2317  鴻海");
}

TEST_F(Ans6Test, WindowKeepsItsSizeAndShowsTheRowColours) {
    F_ans6& w = open();
    w.Timer1.tick();
    w.show_rows(kHits);
    EXPECT_GE(w.client_width(), 7170 - 15);
    EXPECT_GE(w.client_height(), 11175 - 15);
    const QString png = QCoreApplication::applicationDirPath() + "/strategy_F_ans6.png";
    ASSERT_TRUE(t::save_png(w, png.toStdString()));
    const QImage img = w.snapshot().image();
    const auto at = [&](double x_twips, double y_twips) {
        const QRgb v = img.pixel(static_cast<int>(x_twips / 15), static_cast<int>(y_twips / 15));
        return ui::RGB(qRed(v), qGreen(v), qBlue(v));
    };
    const double row1 = 270 + w.MSF1.row_height(1) / 2;
    const double row2 = row1 + w.MSF1.row_height(1);
    EXPECT_EQ(at(1400, row1), kRed);                             // new hit's stock cell, right of its text
    EXPECT_EQ(at(1400, row2), ui::RGB(0, 0, 1));                 // an old hit's stock cell
    EXPECT_EQ(at(1500 + 900 * 5 + 60, row1), ui::RGB(0, 0, 1));  // a value cell's edge
}
