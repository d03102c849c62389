// The sector trend window over a small fixture: the pages and drop-down
// lists, and one slot's panes probed by pixel and pictured into the build
// tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include "app/mdi_form1.h"
#include "app/windows.h"
#include "reports/broker/f_class_trade.h"
#include "reports/windows.h"
#include "common/records.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::broker {
namespace {

class SectorTrendWindowTest : public ui::test::WindowTest {
protected:
    SectorTrendWindowTest() {
        app::register_windows();
        register_windows();
        const auto days = test_support::weekday_keys({2024, 7, 1}, 100);
        std::vector<test_support::day_bar> bars;
        // A market index rising by 10 a day from 8000: red candles.
        for (int i = 0; i < 100; ++i)
            bars.push_back({days[i], 8000.0 + 10 * i, 8012.0 + 10 * i, 7995.0 + 10 * i, 8010.0 + 10 * i, 1000, 10});
        folder.add_day_bars("000", bars);
        folder.add_day_bars("2330", {{days[99], 1, 1, 1, 1, 1}});
        folder.add_day_bars("028", {{days[99], 1000, 1010, 990, 1005, 50, -5}});
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(SectorTrendWindowTest, PagesAndListsFillTheSlots) {
    auto& w = static_cast<F_class_trade&>(ui::show_form("F_class_trade"));
    EXPECT_EQ(w.caption(), "類股趨勢");
    EXPECT_NEAR(w.client_width(), 15120, 15);
    EXPECT_NEAR(w.client_height(), 10590, 15);
    EXPECT_TRUE(w.cls_ready);
    const std::array<const char*, 4> page0{"大盤", "電子", "金融", "塑膠"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(w.Cb_cls[s]->text(), page0[s]);
        EXPECT_EQ(w.panes[s].L_title->caption(), page0[s]);
    }
    // The market index: newest day read-outs, red above the previous close.
    const auto& s0 = w.panes[0];
    EXPECT_EQ(s0.L_c->caption(), "9000");
    EXPECT_EQ(s0.L_c->fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(s0.L_o->caption(), "8990");  // the previous close: black
    EXPECT_EQ(s0.L_o->fore_color(), ui::colors::black);
    EXPECT_EQ(s0.L_qty->caption(), "1000.0");
    EXPECT_EQ(s0.L_kd->caption().empty(), false);
    // 金融 with one day: no candle, its read-outs from that day, the change green.
    EXPECT_EQ(w.panes[2].L_diff->caption(), "-5");
    EXPECT_EQ(w.panes[2].L_diff->fore_color(), ui::RGB(0, 128, 0));

    // Pixels: a red candle at the newest position, the navy strip of a right-hand slot only.
    const double step = (7575.0 - 735) / 61;
    // Highs and lows of the 60 newest days: 9002 and 8395.
    const double spread = 9002 - 8395, base = 8395 - spread * 0.05;
    auto y = [&](double v) { return 2655 - (v - base) * 2655 / (spread * 1.1); };
    EXPECT_EQ(ui::test::pixel(*s0.P_m, 735 + 60 * step, (y(9000) + y(8990)) / 2), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::test::pixel(*w.panes[2].P_m, 10, 1500), ui::RGB(0, 0, 128));
    EXPECT_NE(ui::test::pixel(*s0.P_m, 10, 1500), ui::RGB(0, 0, 128));
    EXPECT_EQ(ui::test::pixel(*s0.P_kd, 735, 700), ui::RGB(0, 0, 192));
    const std::string path = (QCoreApplication::applicationDirPath() + "/").toStdString() + "sector_trend.png";
    EXPECT_TRUE(ui::test::save_png(w, path));

    // One list changes its slot alone; a page puts all four back.
    ui::test::choose(*w.Cb_cls[3], 17);
    EXPECT_EQ(w.panes[3].L_title->caption(), "金融");
    EXPECT_EQ(w.panes[1].L_title->caption(), "電子");
    ui::test::click(*w.C_page[1]);
    EXPECT_EQ(w.cls_page, 1);
    EXPECT_EQ(w.panes[3].L_title->caption(), "航運");
    EXPECT_EQ(w.Cb_cls[3]->text(), "航運");
    ui::test::click(*w.C_page[0]);
    EXPECT_EQ(w.panes[3].L_title->caption(), "塑膠");
}

// The price pane's grid labels each stand whole beside their line, between
// the title row and the pane's foot: the lowest one is not cut off at the
// foot, under the KD pane's title box, nor is one hidden under the title
// (電子 here: grid lines every 20 from 300, the lowest drawn, 320, 70
// twips above the foot, the highest, 420, under the title box).
TEST_F(SectorTrendWindowTest, ThePriceLabelsStandWholeBesideTheirLines) {
    const auto days = test_support::weekday_keys({2024, 7, 1}, 100);
    std::vector<test_support::day_bar> bars;
    for (int i = 0; i < 100; ++i) {
        const double low = 322 + (i % 10) * 10;
        bars.push_back({days[i], low + 1, low + 5, low, low + 4, 100, 1});
    }
    folder.add_day_bars("023", bars);
    auto& w = static_cast<F_class_trade&>(ui::show_form("F_class_trade"));
    const auto& slot = w.panes[1];
    ASSERT_EQ(slot.L_title->caption(), "電子");
    ui::Canvas& pm = *slot.P_m;
    pm.set_recording(true);
    ui::test::click(*w.C_page[0]);
    const double foot = pm.scale_height(), title_foot = slot.L_title->top() + slot.L_title->height();
    std::vector<double> lines;
    std::vector<std::pair<std::string, std::pair<double, double>>> labels;
    for (const ui::DrawRecord& r : pm.records()) {
        if (r.op == ui::DrawOp::line && r.color == ui::colors::silver && r.y1 == r.y2 && r.y1 >= 0 && r.y1 <= foot)
            lines.push_back(r.y1);
        if (r.op == ui::DrawOp::print) labels.push_back({r.text, {r.y1, r.y2}});
    }
    ASSERT_FALSE(labels.empty());
    std::vector<std::string> texts;
    for (const auto& [text, span] : labels) {
        texts.push_back(text);
        EXPECT_GE(span.first, title_foot) << text << " under the title";
        EXPECT_LE(span.second, foot) << text << " cut off at the pane's foot";
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(), [&](double y) { return y >= span.first && y <= span.second; }))
            << text << " stands off its line";
    }
    EXPECT_EQ(texts.front(), " 320");
    EXPECT_EQ(texts.back(), " 400");
}

// On a 1366 x 768 screen the window, taller than the main window's document
// area, opens whole inside it: its title bar and its lower edge in sight,
// and its client scrolls there to the lowest charts, the MACD panes of the
// lower slots.
TEST_F(SectorTrendWindowTest, OnASmallScreenItOpensWholeInsideTheFrameAndScrollsToItsLowestCharts) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.Timer2.set_enabled(false);
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 1366 * 15, 749 * 15);  // the screen less the frame's title bar
    ui::do_events();
    QMdiArea* area = frame.mdi_area();
    ASSERT_LT(area->viewport()->height(), 740);
    frame.menu("m19").click();
    ui::do_events();
    auto* w = dynamic_cast<F_class_trade*>(frame.active_document());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->mdi_window(), nullptr);
    const QRect g = w->mdi_window()->geometry();
    EXPECT_TRUE(area->viewport()->rect().contains(g))
        << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " in " << area->viewport()->width() << "x"
        << area->viewport()->height();
    EXPECT_NEAR(w->client_height(), 10590, 15);
    auto* scroller = w->window_widget()->findChild<QScrollArea*>("client_scroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    for (int s : {1, 3}) {
        QWidget* macd = w->panes[s].P_macd->widget();
        scroller->ensureWidgetVisible(macd, 0, 0);
        ui::do_events();
        const QRect at(macd->mapTo(area->viewport(), QPoint(0, 0)), macd->size());
        EXPECT_TRUE(area->viewport()->rect().contains(at)) << s << ": " << at.x() << "," << at.y();
    }
    frame.unload();
}

}  // namespace
}  // namespace reports::broker
