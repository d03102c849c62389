// The market power window over a small fixture: the totals strip and band
// rows (probed by pixel and pictured into the build tree), a reversed range,
// and its closing when another window becomes active.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "reports/broker/broker_state.h"
#include "reports/broker/f_trade1.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::broker {
namespace {

class MarketPowerWindowTest : public ui::test::WindowTest {
protected:
    MarketPowerWindowTest() {
        app::register_windows();
        register_windows();
        broker_flow_state() = BrokerFlowState{};
        app::shell() = app::ShellState{};
        common::dialog_vars() = common::DialogVars{};
        // Two days between 8000 and 8030: bull 300 in band 1, bear 100 in band 2.
        slot("B31202", "0900", 8000, 0);
        slot("B31202", "0905", 8015, 300);
        slot("B31203", "0900", 8028, 0);
        slot("B31203", "0905", 8025, 100);
        folder.add_day_bars("000", {{"B31203", 8000, 8030, 8000, 8025, 0}});
        folder.add_day_bars("2330", {{"B31203", 10, 10, 10, 10, 1}});
    }
    ~MarketPowerWindowTest() override {
        broker_flow_state() = BrokerFlowState{};
        app::shell() = app::ShellState{};
        common::dialog_vars() = common::DialogVars{};
    }
    void slot(const char* d, const char* t, double v, double amt) {
        folder.insert(db::Database::comb, "day_class", {{"stk_date", d}, {"stk_hhmm", t}, {"cls_ms", v}});
        folder.insert(db::Database::comb, "day_consign", {{"stk_date", d}, {"stk_hhmm", t}, {"ok_amt", amt}});
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(MarketPowerWindowTest, DrawsTheHandedRange) {
    app::shell().range_dates = {"B31202", "B31203"};
    auto& w = static_cast<F_trade1&>(ui::show_form("F_trade1"));
    EXPECT_EQ(w.caption(), "大盤多空力道分析圖");
    EXPECT_NEAR(w.client_width(), 5070, 15);
    EXPECT_NEAR(w.client_height(), 9480, 15);
    EXPECT_EQ(w.C_date1.caption(), "1131202");
    EXPECT_EQ(w.power.base_band, 800);
    EXPECT_EQ(w.power.top_band, 2);
    EXPECT_EQ(w.power.bull_amt[1], 300);
    EXPECT_EQ(w.power.bear_amt[2], 100);

    const double W = 4815, row = std::round(8415.0 / 3);
    // Totals: three quarters red, the rest green.
    EXPECT_EQ(ui::test::pixel(w.P_ttl, W * 0.7, 300), ui::RGB(224, 0, 0));
    EXPECT_EQ(ui::test::pixel(w.P_ttl, W * 0.8, 300), ui::RGB(0, 128, 0));
    // Band 2 (8020-8029, the close's band) on top, yellow, with a green net bar.
    EXPECT_EQ(ui::test::pixel(w.P_dtl, W / 2 + 300, row / 2), ui::RGB(0, 128, 0));
    EXPECT_EQ(ui::test::pixel(w.P_dtl, W - 100, row / 2), ui::RGB(255, 255, 0));
    // Band 1 in the grey even row with the red net bar reaching 500 from the edge.
    EXPECT_EQ(ui::test::pixel(w.P_dtl, W / 2 - 300, row * 1.5), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::test::pixel(w.P_dtl, 400, row * 1.5), ui::RGB(224, 224, 224));
    // Band 0 empty and white.
    EXPECT_EQ(ui::test::pixel(w.P_dtl, W / 2 - 300, row * 2.5), ui::colors::white);
    const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + "market_power.png";
    EXPECT_TRUE(ui::test::save_png(w, path));

    // A reversed range: the message in red, nothing else.
    w.C_date1.set_caption("1131204");
    ui::test::click(w.C_ok);
    bool red = false;
    for (double x = 1800; x < 3600; x += 15)
        for (double y = 4100; y < 4400; y += 15) {
            const ui::Color c = ui::test::pixel(w.P_dtl, x, y);
            red = red || (ui::red_of(c) > 180 && ui::green_of(c) < 90 && ui::blue_of(c) < 90);
        }
    EXPECT_TRUE(red);
    EXPECT_EQ(ui::test::pixel(w.P_ttl, 100, 300), ui::RGB(0, 128, 0));
    EXPECT_TRUE(w.C_ok.enabled());
}

// Printed texts overlap none of the boxes (x1, y1, x2, y2) given, nor each
// other, and stay on the surface.
void expect_apart(const ui::Canvas& c, std::vector<ui::DrawRecord> boxes) {
    const auto inside = [&c](const ui::DrawRecord& t) {
        return t.x1 >= 0 && t.x2 <= c.scale_width() && t.y1 >= 0 && t.y2 <= c.scale_height();
    };
    const auto meet = [](const ui::DrawRecord& a, const ui::DrawRecord& b) {
        return std::min(a.x1, a.x2) < std::max(b.x1, b.x2) && std::min(b.x1, b.x2) < std::max(a.x1, a.x2) &&
               std::min(a.y1, a.y2) < std::max(b.y1, b.y2) && std::min(b.y1, b.y2) < std::max(a.y1, a.y2);
    };
    std::vector<ui::DrawRecord> texts;
    for (const auto& r : c.records())
        if (r.op == ui::DrawOp::print) texts.push_back(r);
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(inside(texts[i])) << texts[i].text << " at " << texts[i].x1 << ".." << texts[i].x2;
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(meet(texts[i], texts[j])) << texts[i].text << " / " << texts[j].text;
        for (const auto& b : boxes) EXPECT_FALSE(meet(texts[i], b)) << texts[i].text << " over a bar";
    }
}

TEST_F(MarketPowerWindowTest, TenDigitFiguresOverlapNeitherTheBarsNorEachOther) {
    slot("B31204", "0900", 8000, 0);
    slot("B31204", "0905", 8015, 987654321000.0);
    slot("B31205", "0900", 8028, 0);
    slot("B31205", "0905", 8025, 123456789000.0);
    slot("B31205", "0910", 8012, 9000000000.0);
    app::shell().range_dates = {"B31204", "B31205"};
    auto& w = static_cast<F_trade1&>(ui::show_form("F_trade1"));
    w.P_ttl.set_recording(true);
    w.P_dtl.set_recording(true);
    ui::test::click(w.C_ok);
    ASSERT_GT(w.power.bull_amt[1], 1000000000);
    expect_apart(w.P_ttl, {});
    std::vector<ui::DrawRecord> bars;
    for (const auto& r : w.P_dtl.records())
        if (r.op == ui::DrawOp::filled_box && (r.color == ui::RGB(255, 0, 0) || r.color == ui::colors::dark_green))
            bars.push_back(r);
    ASSERT_FALSE(bars.empty());
    expect_apart(w.P_dtl, bars);
}

TEST_F(MarketPowerWindowTest, OpensOnTheLatestDayAndClosesWhenLeft) {
    auto& w = static_cast<F_trade1&>(ui::show_form("F_trade1"));
    EXPECT_EQ(w.C_date1.caption(), "1131203");
    EXPECT_EQ(w.C_date2.caption(), "1131203");
    // Picking a day keeps the window; the picker opens at the day the
    // button shows, and the date shows as picked.
    w.C_date1.set_caption("1120815");
    std::chrono::year_month_day shown{};
    ui::test::on_modal("F_monview", [&shown](ui::Form& m) {
        shown = static_cast<app::F_monview&>(m).MV1.value();
        common::dialog_vars().picked_date = "1131202";
        m.unload();
    });
    ui::test::click(w.C_date1);
    EXPECT_EQ(shown, std::chrono::year{2023} / 8 / 15);
    EXPECT_EQ(w.C_date1.caption(), "1131202");
    ASSERT_NE(ui::find_form("F_trade1"), nullptr);
    auto& other = ui::show_form("F_mio_sn");
    other.activate();
    EXPECT_EQ(ui::find_form("F_trade1"), nullptr);
}

}  // namespace
}  // namespace reports::broker
