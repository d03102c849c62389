// The sector-trend windows on a short day: the market and sector lines
// probed by their pixels, the value labels, the money-share bars, a day
// without intraday rows and the switch to the OTC twin.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRectF>

#include <chrono>
#include <string>
#include <vector>

#include "app/f_monview.h"
#include "screens/market/f_class.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::market;
using namespace std::chrono;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kCyan = ui::RGB(0, 200, 200);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);

class ClassTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        folder.add_alldata("2330", {{"A30303", 1, 1, 1, 1, 1}, {"A30304", 1, 1, 1, 1, 1}});
        // The market rises 1 % a record; cement rises 2 %, electronics falls 1 %.
        const double rows[][5] = {{8000, 100, 300, 5000}, {8080, 102, 297, 5000}, {8160, 104, 294, 5050}};
        const char* times[] = {"0900", "0901", "0902"};
        for (int i = 0; i < 3; ++i)
            folder.insert(db::Database::comb, "day_class",
                          {{"stk_date", "A30304"},
                           {"stk_hhmm", times[i]},
                           {"cls_ms", rows[i][0]},
                           {"cls_11", rows[i][1]},
                           {"cls_23", rows[i][2]},
                           {"cls_n8", rows[i][3]}});
        folder.add_day_bars("011", {{"A30304", 0, 0, 0, 0, 300}, {"A30305", 0, 0, 0, 0, 50}});
        folder.add_day_bars("023", {{"A30304", 0, 0, 0, 0, 700}});
    }
    static double x_of(const F_class& w, int k) { return w.geo.axis_left + k * w.geo.min_step; }
    static double y_of(const F_class& w, double pct) { return w.geo.zero_y - pct * w.geo.pct_step; }
};

TEST_F(ClassTest, ListedWindowOpensOnTheDataDateWithLinesLabelsAndBars) {
    auto& w = ui::form<F_class1>();
    w.show();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 10125, 15);
    ASSERT_EQ(w.P_cls.size(), 21u);
    ASSERT_EQ(w.cls_codes.size(), 19u);
    EXPECT_EQ(w.C_date.caption(), "1030304");
    EXPECT_EQ(w.L_date.caption(), "103 / 03 / 04");
    EXPECT_EQ(w.L_name[20]->caption(), "不含電子");
    EXPECT_EQ(w.L_point[0]->caption(), "104.0 +4.0");
    EXPECT_EQ(w.L_point[0]->fore_color(), kRed);
    EXPECT_EQ(w.L_point[12]->caption(), "294.0 -6.0");
    EXPECT_EQ(w.L_point[12]->fore_color(), kGreen);
    EXPECT_EQ(w.L_point[1]->caption(), "0.0 +0.0") << "a base of 0 still gets its label";

    ui::Canvas& electronics = *w.P_cls[12];
    EXPECT_EQ(ui::test::pixel(electronics, x_of(w, 2), y_of(w, 2)), kCyan) << "the market line";
    EXPECT_EQ(ui::test::pixel(electronics, x_of(w, 2), y_of(w, -2)), kRed) << "the sector line";
    EXPECT_EQ(ui::test::pixel(*w.P_cls[20], x_of(w, 2), y_of(w, 2)), kCyan) << "every pane shows the market";

    // 30 % and 70 % of the day's quantity over the sectors.
    const double base = w.P_rate.height() - 370;
    EXPECT_EQ(ui::test::pixel(w.P_rate, 270, base - 25 * w.geo.share_step), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_rate, 270, base - 45 * w.geo.share_step), ui::colors::white);
    EXPECT_EQ(ui::test::pixel(w.P_rate, 120 + 450 * 12 + 150, base - 65 * w.geo.share_step), kRed);
    // No bar for a sector without quantity (its "0.0" stands above the line).
    EXPECT_NE(ui::test::pixel(w.P_rate, 120 + 450 + 150, base - 10 * w.geo.share_step), kRed);
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_class1.png"));
}

// The hours under each small chart show whole inside it, and each sector's
// share stands clear of the base line (the shares of 0 too), in both markets.
TEST_F(ClassTest, HourLabelsAndSharesShowWhole) {
    folder.add_day_bars("053", {{"A30304", 0, 0, 0, 0, 500}});
    for (const char* name : {"F_class1", "F_class2"}) {
        SCOPED_TRACE(name);
        auto& w = static_cast<F_class&>(ui::show_form(name));
        for (auto& pane : w.P_cls) pane->set_recording(true);
        w.P_rate.set_recording(true);
        ui::test::click(w.C_start);
        const double line = w.P_rate.height() - (std::string(name) == "F_class1" ? 370 : 310);
        int hours = 0, shares = 0;
        const auto box = [](const ui::DrawRecord& r) { return QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)); };
        for (auto& pane : w.P_cls) {
            std::vector<QRectF> scale;  // the percentages at the pane's left
            for (const ui::DrawRecord& r : pane->records())
                if (r.op == ui::DrawOp::print && (r.text == "-4" || r.text == "-2")) scale.push_back(box(r));
            ASSERT_EQ(scale.size(), 2u);
            const auto& records = pane->records();
            for (std::size_t i = 0; i < records.size(); ++i) {
                const ui::DrawRecord& r = records[i];
                if (r.op != ui::DrawOp::print) continue;
                if (r.text == "9" || r.text == "13") {
                    ++hours;
                    EXPECT_LE(r.y2, pane->scale_height()) << pane->name() << " " << r.text;
                    for (const QRectF& s : scale) EXPECT_FALSE(box(r).intersects(s)) << pane->name() << " " << r.text;
                }
                if (r.text != "9" && r.text != "10" && r.text != "11" && r.text != "12" && r.text != "13") continue;
                // No grid line runs through an hour: the lines drawn so far
                // that cross it lie under a patch of the pane's colour.
                const QRectF at = box(r).adjusted(1, 1, -1, -1);
                std::size_t patch = 0;
                for (std::size_t j = 0; j < i; ++j)
                    if (records[j].op == ui::DrawOp::filled_box && records[j].color == pane->back_color() &&
                        box(records[j]).normalized().contains(at))
                        patch = j;
                for (std::size_t j = patch; j < i; ++j)
                    if (records[j].op == ui::DrawOp::line) {
                        EXPECT_FALSE(box(records[j]).normalized().adjusted(-1, -1, 1, 1).intersects(at))
                            << pane->name() << " " << r.text << " crossed by the line at " << records[j].x1 << ","
                            << records[j].y1;
                    }
            }
        }
        for (const ui::DrawRecord& r : w.P_rate.records())
            if (r.op == ui::DrawOp::print && r.text != "(%)") {
                ++shares;
                EXPECT_LE(r.y2, line) << r.text << " at " << r.x1;
                EXPECT_GE(r.y1, 0) << r.text << " at " << r.x1;
            }
        EXPECT_EQ(hours, 2 * static_cast<int>(w.P_cls.size()));
        EXPECT_EQ(shares, static_cast<int>(w.cls_codes.size()));
        w.unload();
    }
}

TEST_F(ClassTest, DayWithoutIntradayRowsIsReportedAndStillGetsItsBars) {
    auto& w = ui::form<F_class1>();
    w.show();
    ui::test::on_modal(
        "F_monview", [](ui::Form& f) { static_cast<app::F_monview&>(f).MV1.click_day(year_month_day{2014y / 3 / 5}); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1030305");
    EXPECT_EQ(w.L_point[0]->caption(), "104.0 +4.0") << "nothing is read before 開始查詢";

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    ASSERT_FALSE(ui::test::messages().empty());
    EXPECT_EQ(ui::test::messages().back().text, "1030305無資料!");
    EXPECT_EQ(w.L_date.caption(), "103 / 03 / 04");
    EXPECT_NE(ui::test::pixel(*w.P_cls[12], x_of(w, 2), y_of(w, 2)), kCyan) << "the panes show their frames only";
    const double base = w.P_rate.height() - 370;
    EXPECT_EQ(ui::test::pixel(w.P_rate, 270, base - 90 * w.geo.share_step), kRed) << "cement alone: 100 %";
}

TEST_F(ClassTest, SwitchOpensTheOtcTwinWithEmptyFrames) {
    auto& w = ui::form<F_class1>();
    w.show();
    ui::test::click(w.C_market);
    EXPECT_FALSE(ui::is_form_loaded("F_class1"));
    auto* otc = ui::find_form<F_class2>();
    ASSERT_NE(otc, nullptr);
    EXPECT_EQ(otc->caption(), "類股走勢及資金比例(上櫃)");
    EXPECT_NEAR(otc->client_height(), 9915, 15);
    ASSERT_EQ(otc->P_cls.size(), 12u);
    EXPECT_EQ(otc->C_date.caption(), "1030304");
    EXPECT_EQ(otc->L_date.caption(), "");
    EXPECT_NE(ui::test::pixel(*otc->P_cls[0], x_of(*otc, 2), y_of(*otc, 2)), kCyan);

    ui::test::click(otc->C_start);
    EXPECT_EQ(otc->L_date.caption(), "103 / 03 / 04");
    EXPECT_EQ(ui::test::pixel(*otc->P_cls[0], x_of(*otc, 2), y_of(*otc, 2)), kCyan) << "the listed index";
    EXPECT_EQ(otc->L_point[0]->caption(), "") << "no OTC rows: no sector line and no label";
}

}  // namespace
