// Picture boxes: the scale mapping, the pen's pixel operations (XOR drawn
// twice restores the picture), filled boxes, printed text and the current
// point, pictures combined with raster operations, and saved backgrounds.

#include <gtest/gtest.h>

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStaticText>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/qt_bridge.h"
#include "ui_support/harness.h"

namespace {

using ui::DrawMode;
using ui::DrawStyle;

// A pen the batch tests draw their figures in.
struct Pen {
    DrawMode mode;
    int width;
    DrawStyle style;
};

// The numbers the batch tests place their figures by, alike every run.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : seed_(seed) {}
    // One of 0 to n - 1.
    int operator()(int n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t seed_;
};

using ui::Canvas;
using ui::Color;
using ui::RGB;
using ui::test::pixel_at;
namespace colors = ui::colors;

class F_pic : public ui::Form {
public:
    F_pic() : ui::Form("F_pic") {}
    // 100 x 100 pixels.
    Canvas P1{*this, "P1", {0, 0, 1500, 1500}};
    // 200 x 100 pixels.
    Canvas P2{*this, "P2", {0, 1500, 3000, 1500}};
    Canvas P3{*this, "P3", {3000, 1500, 3000, 1500}};
};

class Canvases : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_pic>("F_pic");
        f = &ui::form<F_pic>();
        f->P1.set_back_color(colors::white);
        f->P2.set_back_color(colors::white);
    }
    F_pic* f = nullptr;
};

TEST_F(Canvases, UserScaleMapsTheCornersToTheCornerPixels) {
    Canvas& p = f->P1;
    ASSERT_EQ(p.pixel_width(), 100);
    EXPECT_EQ(p.scale_width(), 1500);  // twips by default
    EXPECT_EQ(p.pixel_x(750), 50);
    p.scale(0, 0, 100, 100);
    p.line(0, 0, 100, 100, colors::red);
    EXPECT_EQ(pixel_at(p, 0, 0), colors::red);
    EXPECT_EQ(pixel_at(p, 50, 50), colors::red);
    EXPECT_EQ(pixel_at(p, 99, 99), colors::red);
    EXPECT_EQ(pixel_at(p, 99, 0), colors::white);
    EXPECT_EQ(p.current_x(), 100);  // the line leaves the current point at its end
    EXPECT_EQ(p.current_y(), 100);

    // A scale running upwards (y = 0 at the bottom), as a value axis does.
    p.cls();
    p.scale(0, 100, 100, 0);
    EXPECT_EQ(p.scale_height(), -100);
    p.pset(10, 0, colors::blue);
    EXPECT_EQ(pixel_at(p, 10, 100 - 1), colors::white);  // y = 0 is the bottom edge (pixel 100, outside)
    p.pset(10, 1, colors::blue);
    EXPECT_EQ(pixel_at(p, 10, 99), colors::blue);
    EXPECT_EQ(p.point(10, 1), colors::blue);
    EXPECT_EQ(p.point(500, 1), -1);  // outside

    // Mouse positions arrive in the user scale.
    double got_x = -1, got_y = -1;
    p.on_mouse_down = [&](int, int, double x, double y) {
        got_x = x;
        got_y = y;
    };
    ui::test::mouse_down(p, 25, 75);
    EXPECT_NEAR(got_x, 25, 1);
    EXPECT_NEAR(got_y, 75, 1);
}

// The window paints a canvas once for a run of drawing calls, and again for
// every drawing after it painted it.
TEST_F(Canvases, EveryDrawingAfterThePaintIsPaintedAgain) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    Canvas& p = f->P1;
    p.widget()->installEventFilter(&paints);
    f->show();
    ui::do_events();
    for (int round = 0; round < 3; ++round) {
        const int before = paints.count;
        p.line(0, 0, 500, 500, colors::red);
        p.pset(20, 20, colors::blue);
        p.print_at(100, 100, "1", colors::black);
        ui::do_events();
        EXPECT_GT(paints.count, before) << round;
    }
    p.widget()->removeEventFilter(&paints);
}

TEST_F(Canvases, FilledBoxCoversBothCornersAndBoxOutlinesOnly) {
    Canvas& p = f->P1;
    p.set_scale_mode(ui::ScaleMode::pixels);
    p.filled_box(10, 10, 20, 20, colors::blue);
    EXPECT_EQ(pixel_at(p, 10, 10), colors::blue);
    EXPECT_EQ(pixel_at(p, 20, 20), colors::blue);
    EXPECT_EQ(pixel_at(p, 21, 20), colors::white);
    EXPECT_EQ(pixel_at(p, 9, 10), colors::white);

    p.box(40, 40, 50, 50, colors::red);
    EXPECT_EQ(pixel_at(p, 40, 40), colors::red);
    EXPECT_EQ(pixel_at(p, 50, 50), colors::red);
    EXPECT_EQ(pixel_at(p, 45, 40), colors::red);
    EXPECT_EQ(pixel_at(p, 45, 45), colors::white);  // no fill by default

    p.set_fill_style(ui::FillStyle::solid);
    p.set_fill_color(colors::yellow);
    p.box(60, 60, 70, 70, colors::red);
    EXPECT_EQ(pixel_at(p, 65, 65), colors::yellow);
    EXPECT_EQ(pixel_at(p, 60, 65), colors::red);
}

TEST_F(Canvases, XorPenDrawnTwiceRestoresThePicture) {
    Canvas& p = f->P2;
    p.scale(0, 0, 200, 100);
    p.filled_box(0, 0, 80, 100, RGB(10, 200, 30));
    p.filled_box(80, 0, 200, 50, RGB(255, 128, 0));
    p.print("台積電 2330");
    QImage before = p.backing_image().copy();

    p.set_draw_mode(ui::DrawMode::xor_pen);
    auto figures = [&] {
        p.line(5, 5, 195, 95, colors::white);
        p.line(100, 0, 100, 100, colors::white);  // the cross-hair
        p.line(0, 50, 200, 50, colors::white);
        p.box(20, 20, 120, 80, colors::white);
        p.filled_box(30, 30, 60, 45, RGB(0, 0, 255));
        p.set_draw_style(ui::DrawStyle::dot);
        p.line(0, 10, 200, 90, RGB(255, 0, 255));
        p.set_draw_style(ui::DrawStyle::solid);
        p.set_draw_width(3);
        p.line(10, 90, 190, 20, colors::white);
        p.set_draw_width(1);
    };
    figures();
    EXPECT_NE(p.backing_image(), before);
    // White XOR white is black: the line shows as the inverse of what lies under it.
    EXPECT_EQ(pixel_at(p, 100, 75), colors::black);
    EXPECT_EQ(pixel_at(p, 100, 25), RGB(0, 127, 255));
    figures();
    EXPECT_EQ(p.backing_image(), before);
    p.set_draw_mode(ui::DrawMode::copy_pen);
}

TEST_F(Canvases, DrawModesCombinePenAndPixel) {
    const Color under = RGB(0x30, 0x50, 0xF0);
    const Color pen = RGB(0x0F, 0xF0, 0x55);
    struct Case {
        ui::DrawMode mode;
        Color expected;
    } cases[] = {
        {ui::DrawMode::copy_pen, pen},
        {ui::DrawMode::xor_pen, RGB(0x30 ^ 0x0F, 0x50 ^ 0xF0, 0xF0 ^ 0x55)},
        {ui::DrawMode::invert, RGB(0xCF, 0xAF, 0x0F)},
        {ui::DrawMode::not_copy_pen, RGB(0xF0, 0x0F, 0xAA)},
        {ui::DrawMode::merge_pen, RGB(0x3F, 0xF0, 0xF5)},
        {ui::DrawMode::mask_pen, RGB(0x00, 0x50, 0x50)},
        {ui::DrawMode::not_xor_pen, RGB(0xC0, 0x5F, 0x5A)},
        {ui::DrawMode::nop, under},
        {ui::DrawMode::blackness, colors::black},
        {ui::DrawMode::whiteness, colors::white},
    };
    Canvas& p = f->P1;
    p.set_scale_mode(ui::ScaleMode::pixels);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        p.set_draw_mode(ui::DrawMode::copy_pen);
        p.filled_box(0, 0, 20, 20, under);
        p.set_draw_mode(c.mode);
        p.pset(5, 5, pen);
        p.filled_box(10, 10, 12, 12, pen);
        EXPECT_EQ(pixel_at(p, 5, 5), c.expected);
        EXPECT_EQ(pixel_at(p, 11, 11), c.expected);
    }
}

// A point in the plain pen leaves the picture a one-pixel line leaves, at
// the corners and outside the canvas too.
TEST_F(Canvases, APointInThePlainPenIsThePixelOfAZeroLengthLine) {
    Canvas& points = f->P1;
    Canvas lines{*f, "P3", {0, 0, 1500, 1500}};
    lines.set_back_color(colors::white);
    const std::pair<double, double> at[] = {{0, 0}, {1485, 1485}, {740, 15}, {-15, 300}, {1500, 1500}, {20, 2000}};
    const Color pens[] = {colors::red, RGB(1, 2, 3), colors::black};
    for (const Color pen : pens) {
        for (const auto& [x, y] : at) {
            points.pset(x, y, pen);
            lines.line(x, y, x, y, pen);
        }
    }
    EXPECT_TRUE(points.backing_image() == lines.backing_image());
    EXPECT_EQ(points.current_x(), 20);
    EXPECT_EQ(points.current_y(), 2000);
}

TEST_F(Canvases, PrintMovesDownALineOrAlongTheText) {
    Canvas& p = f->P2;
    p.set_font_size(12);
    p.set_fore_color(colors::red);
    double h = p.text_height("台積電");
    double w = p.text_width("2330");
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);
    p.set_current_x(300);
    p.set_current_y(150);
    p.print("台積電");
    EXPECT_EQ(p.current_x(), 0);
    EXPECT_EQ(p.current_y(), 150 + h);
    p.print("2330", false);  // ends with a separator: stays on the line
    EXPECT_EQ(p.current_x(), w);
    EXPECT_EQ(p.current_y(), 150 + h);

    // The text lies below and right of the point it was printed at.
    int red_pixels = 0, above = 0;
    const QImage& img = p.backing_image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80) {
                ++red_pixels;
                if (y < 10) ++above;  // 150 twips
            }
    EXPECT_GT(red_pixels, 20);
    EXPECT_EQ(above, 0);

    // In a user scale the measures are in the scale's units.
    p.scale(0, 0, 100, 50);  // half the pixels
    EXPECT_NEAR(p.text_height("台積電"), ui::twips_to_pixels(h) / 2.0, 0.5);
}

TEST_F(Canvases, PicturesCombineWithTheRasterOperationsOfTheBackgroundPass) {
    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(QColor(0x10, 0x20, 0x40));
    src.setPixelColor(3, 1, QColor(0xF0, 0x00, 0x0F));
    ui::Picture wall(src);
    Canvas& p = f->P1;
    p.set_scale_mode(ui::ScaleMode::pixels);
    p.set_back_color(RGB(0x01, 0x02, 0x80));  // clears to the colour
    EXPECT_EQ(pixel_at(p, 50, 50), RGB(0x01, 0x02, 0x80));

    p.paint_picture(wall, 0, 0, 4, 2, ui::RasterOp::source_or);
    EXPECT_EQ(pixel_at(p, 0, 0), RGB(0x11, 0x22, 0xC0));
    p.paint_picture(wall, 10, 0, 4, 2, ui::RasterOp::not_source);
    EXPECT_EQ(pixel_at(p, 10, 0), RGB(0xEF, 0xDF, 0xBF));
    // A region of the picture, stretched to twice its size.
    p.paint_picture(wall, 20, 0, 4, 2, 2, 0, 2, 1, ui::RasterOp::copy);
    EXPECT_EQ(pixel_at(p, 20, 1), RGB(0x10, 0x20, 0x40));
    EXPECT_EQ(pixel_at(p, 23, 1), RGB(0x10, 0x20, 0x40));
    p.paint_picture(wall, 30, 0, 4, 4, 2, 0, 2, 2, ui::RasterOp::copy);
    EXPECT_EQ(pixel_at(p, 33, 3), RGB(0xF0, 0x00, 0x0F));

    // A saved background reads back by content, whatever its extension says.
    auto path = std::filesystem::temp_directory_path() / "tovek_ui_canvas_mm.jpg";
    ASSERT_TRUE(p.save_picture(path.string()));
    Canvas& q = f->P2;
    q.filled_box(0, 0, 3000, 1500, colors::green);
    ASSERT_TRUE(q.load_picture(path.string()));
    EXPECT_EQ(pixel_at(q, 10, 0), RGB(0xEF, 0xDF, 0xBF));
    EXPECT_EQ(pixel_at(q, 150, 50), colors::white);  // beyond the picture: the back colour
    EXPECT_FALSE(q.load_picture((path.parent_path() / "no_such_picture.bmp").string()));
    EXPECT_EQ(pixel_at(q, 10, 0), RGB(0xEF, 0xDF, 0xBF));  // unchanged
    std::filesystem::remove(path);
}

TEST_F(Canvases, RecordsDrawCallsInUserAndPixelUnits) {
    Canvas& p = f->P2;
    p.set_recording(true);
    p.scale(0, 0, 1000, 100);
    p.line(0, 10, 500, 10, colors::red);
    p.set_draw_mode(ui::DrawMode::xor_pen);
    p.filled_box(100, 20, 200, 30, colors::white);
    p.set_current_x(10);
    p.set_current_y(50);
    p.print("漲停");
    ASSERT_EQ(p.records().size(), 3u);
    const ui::DrawRecord& l = p.records()[0];
    EXPECT_EQ(l.op, ui::DrawOp::line);
    EXPECT_EQ(l.x2, 500);
    EXPECT_EQ(l.px2, 100);
    EXPECT_EQ(l.py1, 10);
    EXPECT_EQ(l.color, colors::red);
    EXPECT_EQ(p.records()[1].mode, ui::DrawMode::xor_pen);
    EXPECT_EQ(p.records()[2].op, ui::DrawOp::print);
    EXPECT_EQ(p.records()[2].text, "漲停");
    EXPECT_EQ(p.records()[2].px1, 2);
}

TEST_F(Canvases, ControlsOnACanvasArePlacedInItsScale) {
    Canvas& p = f->P2;
    ui::LineControl Ln_v{p, "Ln_v", -80, 60, -80, 1500};
    ui::Label L_tip{p, "L_tip", "停損管控", {1500, 300, 900, 255}};
    EXPECT_EQ(L_tip.widget()->x(), 100);
    p.scale(0, 0, 100, 100);
    Ln_v.set_line(50, 0, 50, 100);
    EXPECT_EQ(Ln_v.widget()->geometry().center().x(), 100);
}

TEST_F(Canvases, ControlsOnACanvasKeepTheirOwnLookAndMouse) {
    Canvas& p = f->P2;
    ui::Label L_num{p, "L_num", "個股股本:", {100, 100, 1500, 255}};
    ui::CommandButton C_sig{p, "C_sig", "系統選股", {1700, 100, 315, 855}};
    C_sig.set_vertical_caption(true);
    p.set_back_color(colors::black);
    p.set_fore_color(colors::black);
    p.set_font_size(16);
    // The pane's colours and font are its drawing's, not its controls'.
    EXPECT_NE(C_sig.widget()->palette().color(QPalette::Button), QColor(Qt::black));
    EXPECT_NE(C_sig.widget()->palette().color(QPalette::ButtonText), C_sig.widget()->palette().color(QPalette::Button));
    EXPECT_DOUBLE_EQ(L_num.widget()->font().pointSizeF(), ui::default_font().size);
    EXPECT_EQ(C_sig.caption(), "系統選股");
    // A press on the label is the label's alone.
    int label_presses = 0, pane_presses = 0;
    L_num.on_mouse_down = [&](int, int, double, double) { ++label_presses; };
    p.on_mouse_down = [&](int, int, double, double) { ++pane_presses; };
    ui::test::click(L_num);
    EXPECT_EQ(label_presses, 1);
    EXPECT_EQ(pane_presses, 0);
}

}  // namespace

namespace {

TEST_F(Canvases, ManyLinesInOneCallDrawAndRecordAsLineByLine) {
    // Runs of one colour whose lines cross and meet end to end (the XOR pen
    // shows a pixel drawn twice), broken by other colours and a point.
    std::vector<Canvas::Segment> segments{
        {5, 5, 195, 95, RGB(255, 0, 0)},  {0, 50, 200, 50, RGB(0, 0, 255)}, {100, 0, 100, 100, RGB(255, 0, 0)},
        {40, 40, 40, 40, RGB(0, 128, 0)}, {10, 10, 90, 90, RGB(255, 0, 0)}, {90, 90, 10, 90, RGB(255, 0, 0)},
        {10, 90, 90, 10, RGB(255, 0, 0)}, {10, 50, 90, 50, RGB(255, 0, 0)}, {50, 50, 50, 50, RGB(255, 0, 0)},
        {20, 5, 80, 95, RGB(255, 0, 0)},  {20, 95, 80, 5, RGB(0, 0, 255)},  {30, 20, 70, 20, RGB(0, 0, 255)}};
    // Three curves from bar to bar half a pixel apart, as a chart draws
    // them (each bar's segments share their x), with level steps.
    const double curve_y[3][6] = {
        {10, 14.5, 14.5, 30, 22.5, 22.5}, {60, 60, 55.5, 70, 70, 40}, {90, 80.5, 95, 95, 85, 85}};
    for (int bar = 1; bar < 40; ++bar)
        for (int k = 0; k < 3; ++k)
            segments.push_back(
                {(bar - 1) * 2.5, curve_y[k][(bar - 1) % 6], bar * 2.5, curve_y[k][bar % 6], RGB(255, 0, 0) + k});
    for (const auto& [mode, width, style] :
         {Pen{DrawMode::copy_pen, 1, DrawStyle::solid}, Pen{DrawMode::copy_pen, 1, DrawStyle::dash},
          Pen{DrawMode::xor_pen, 1, DrawStyle::solid}, Pen{DrawMode::xor_pen, 1, DrawStyle::dot},
          Pen{DrawMode::xor_pen, 3, DrawStyle::dash}, Pen{DrawMode::copy_pen, 2, DrawStyle::solid}}) {
        Canvas& one = f->P1;
        Canvas& many = f->P2;
        for (Canvas* c : {&one, &many}) {
            c->set_back_color(colors::white);
            c->set_draw_mode(mode);
            c->set_draw_width(width);
            c->set_draw_style(style);
            c->set_recording(true);
            c->clear_records();
        }
        // One unit a pixel on both; P1 shows the left half of P2.
        one.scale(0, 0, 100, 100);
        many.scale(0, 0, 200, 100);
        for (const auto& s : segments) one.line(s.x1, s.y1, s.x2, s.y2, s.color);
        many.lines(segments);
        EXPECT_EQ(many.backing_image().copy(0, 0, 100, 100), one.backing_image());
        ASSERT_EQ(many.records().size(), one.records().size());
        for (std::size_t k = 0; k < segments.size(); ++k) {
            EXPECT_EQ(many.records()[k].px2, one.records()[k].px2);
            EXPECT_EQ(many.records()[k].color, one.records()[k].color);
        }
        EXPECT_EQ(many.current_x(), one.current_x());
        for (Canvas* c : {&one, &many}) {
            c->set_draw_mode(ui::DrawMode::copy_pen);
            c->set_draw_width(1);
            c->set_draw_style(ui::DrawStyle::solid);
            c->set_recording(false);
        }
    }
}

// Curves over bars drawn in one call: figures of several colours that cross,
// run close together, meet end to end and overlap boxes; lines and boxes
// partly and wholly off the canvas, and points. Drawn in one call they leave
// the pixels and records of drawing them one by one, for pens drawn in a
// changed order (the plain pen) and for the others.
TEST_F(Canvases, FiguresInOneCallDrawAndRecordAsOneByOne) {
    const Color palette[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0), RGB(255, 255, 0)};
    Draws next(12345);
    std::vector<Canvas::Figure> figures;
    // Three curves and a bar at each of 150 places half a pixel apart.
    std::vector<double> at{50, 52, 48};
    for (int i = 0; i < 150; ++i) {
        const double x = -10 + i * 0.8;
        if (next(3) > 0) figures.push_back({x - 0.4, 60.0 + next(40), x + 0.4, 100, palette[next(4)], true});
        for (std::size_t k = 0; k < at.size(); ++k) {
            const double y = std::clamp(at[k] + next(11) - 5, -5.0, 105.0);
            figures.push_back({x - 0.8, at[k], x, y, palette[k], false});
            at[k] = y;
        }
    }
    // Bands over the same rows, as a chart's trend bands, over the curves:
    // gaps, overlaps and colours between them, corners either way round,
    // cut by the edges; a run broken by a box over other rows.
    for (int i = 0; i < 60; ++i) {
        const double x = -6 + i * 3.4;
        figures.push_back({x, 95, x + 1 + next(4), 4, palette[next(4)], true});
    }
    for (int i = 0; i < 12; ++i) figures.push_back({20.0 + 2 * i, -20, 21.0 + 2 * i, 120, palette[i % 4], true});
    for (int i = 0; i < 9; ++i)
        figures.push_back({77.0 + 5 * i, 40, 75.0 + 5 * i, i == 7 ? 41.0 : 60.0, palette[i % 4], true});
    // Long lines across, points, a box over everything and lines off the canvas.
    for (int i = 0; i < 40; ++i)
        figures.push_back({double(next(140) - 20), double(next(140) - 20), double(next(140) - 20),
                           double(next(140) - 20), palette[next(4)], next(5) == 0});
    figures.push_back({30, 30, 30, 30, palette[1], false});
    figures.push_back({10, 20, 70, 80, palette[2], true});
    figures.push_back({-50, -40, -10, -30, palette[0], false});
    figures.push_back({150, 10, 190, 90, palette[3], true});
    for (int i = 0; i < 30; ++i) figures.push_back({next(100) * 1.0, 5, next(100) * 1.0, 95, palette[i % 4], false});
    // Lines along the edges and off them, each crossed by the next one.
    for (int i = 0; i < 40; ++i) {
        const double x = 5 + i * 4.5, y = i % 2 == 0 ? 0 : 99;
        figures.push_back({x, y, x + 6, 50, palette[i % 4], false});
        figures.push_back({x + 6, y, x, 50, palette[(i + 1) % 4], false});
        figures.push_back({x - 3, 25.0 + i % 5 * 5, x + 9, 25.0 + i % 5 * 5, palette[(i + 2) % 4], false});
        figures.push_back({x - 3, y, x + 9, y, palette[(i + 3) % 4], false});
    }

    for (const auto& [mode, width, style] :
         {Pen{DrawMode::copy_pen, 1, DrawStyle::solid}, Pen{DrawMode::xor_pen, 1, DrawStyle::solid},
          Pen{DrawMode::copy_pen, 1, DrawStyle::dot}, Pen{DrawMode::copy_pen, 2, DrawStyle::solid}}) {
        for (const std::size_t count : {figures.size(), std::size_t{3}, std::size_t{2}}) {
            const std::span<const Canvas::Figure> batch(figures.data(), count);
            Canvas& p = f->P2;
            p.set_draw_mode(mode);
            p.set_draw_width(width);
            p.set_draw_style(style);
            p.set_recording(true);
            p.scale(0, 0, 200, 100);  // one unit a pixel
            p.cls();
            p.clear_records();
            for (const auto& g : batch) {
                if (g.filled_box) p.filled_box(g.x1, g.y1, g.x2, g.y2, g.color);
                else p.line(g.x1, g.y1, g.x2, g.y2, g.color);
            }
            const QImage one_by_one = p.backing_image().copy();
            const std::vector<ui::DrawRecord> records = p.records();
            const double x = p.current_x(), y = p.current_y();
            p.cls();
            p.clear_records();
            p.figures(batch);
            EXPECT_EQ(p.backing_image(), one_by_one) << int(mode) << " " << width << " " << count;
            ASSERT_EQ(p.records().size(), records.size());
            for (std::size_t k = 0; k < batch.size(); ++k) {
                EXPECT_EQ(p.records()[k].op, records[k].op);
                EXPECT_EQ(p.records()[k].px2, records[k].px2);
                EXPECT_EQ(p.records()[k].color, records[k].color);
            }
            EXPECT_EQ(p.current_x(), x);
            EXPECT_EQ(p.current_y(), y);
            p.set_draw_mode(DrawMode::copy_pen);
            p.set_draw_width(1);
            p.set_draw_style(DrawStyle::solid);
            p.set_recording(false);
            p.clear_records();
        }
    }
}

// A one-pixel line of the plain pen leaves the pixels a painter of its own
// leaves on the same picture, in each line style: short and long lines in
// every direction, lines near, along, across and off the edges, level and
// upright lines from inside the canvas running off it (a sub-pane's
// reference lines); drawn one by one and in one call.
TEST_F(Canvases, PlainPenLinesAreThePixelsAPainterDraws) {
    Canvas& c = f->P2;
    c.set_scale_mode(ui::ScaleMode::pixels);
    Draws next(777);
    std::vector<Canvas::Segment> segments;
    for (int i = 0; i < 3000; ++i) {
        const int reach = i % 3 == 0 ? 250 : i % 3 == 1 ? 20 : 4;
        const int x1 = next(220) - 10, y1 = next(120) - 10;
        segments.push_back({double(x1), double(y1), double(x1 + next(2 * reach + 1) - reach),
                            double(y1 + next(2 * reach + 1) - reach), RGB(next(256), next(256), 40)});
    }
    for (const int x : {0, 1, 2, 3, 196, 197, 198, 199})
        segments.push_back({double(x), -5, double(x), 105, RGB(0, 0, 255)});
    for (const int y : {0, 1, 2, 3, 96, 97, 98, 99})
        segments.push_back({-5, double(y), 205, double(y), RGB(255, 0, 0)});
    // From each of the four pixels nearest every edge along and off it.
    for (const int d : {0, 1, 2, 3}) {
        for (const double far : {-300.0, -7.0, 7.0, 300.0}) {
            const double x = d, y = 30 + d * 20 + (far < 0 ? 5 : 0);
            segments.push_back({x, y, x + far, y, RGB(0, 0, 120)});
            segments.push_back({199.0 - d, y, 199.0 - d + far, y, RGB(0, 0, 160)});
            segments.push_back({60.0 + d * 30 + (far < 0 ? 5 : 0), double(d), 60.0 + d * 30 + (far < 0 ? 5 : 0),
                                d + far, RGB(0, 0, 200)});
            segments.push_back({70 + d * 30.0, 99.0 - d, 70 + d * 30.0, 99.0 - d + far, RGB(0, 0, 240)});
        }
    }
    for (int i = 0; i < 40; ++i) {
        const double x = 2 + next(196), y = 2 + next(96), far = next(3) == 0 ? 5000 : next(300);
        segments.push_back({x, y, i % 2 == 0 ? x + far : x - far, y, RGB(0, next(256), 0)});
        segments.push_back({x, y, x, i % 2 == 0 ? y + far : y - far, RGB(next(256), 0, 0)});
    }
    const auto painted = [&](std::span<const Canvas::Segment> lines, Qt::PenStyle style, bool black) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto& s : lines) {
            QPen pen(black ? QColor(Qt::black)
                           : QColor(ui::red_of(s.color), ui::green_of(s.color), ui::blue_of(s.color)));
            pen.setWidth(0);
            pen.setStyle(style);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawLine(QPoint(int(s.x1), int(s.y1)), QPoint(int(s.x2), int(s.y2)));
        }
        p.end();
        return image;
    };
    using ui::DrawStyle;
    for (const auto& [style, pen] :
         {std::pair{DrawStyle::solid, Qt::SolidLine}, std::pair{DrawStyle::dash, Qt::DashLine},
          std::pair{DrawStyle::dot, Qt::DotLine}, std::pair{DrawStyle::dash_dot, Qt::DashDotLine},
          std::pair{DrawStyle::dash_dot_dot, Qt::DashDotDotLine}}) {
        c.set_draw_style(style);
        const QImage all = painted(segments, pen, false);
        c.cls();
        for (const auto& s : segments) c.line(s.x1, s.y1, s.x2, s.y2, s.color);
        EXPECT_EQ(c.backing_image(), all) << int(style);
        c.cls();
        c.lines(segments);
        EXPECT_EQ(c.backing_image(), all) << int(style);
        // Each line alone, so that none hides another.
        for (std::size_t k = 0; k < segments.size(); k += 5) {
            const auto& s = segments[k];
            c.cls();
            c.line(s.x1, s.y1, s.x2, s.y2, colors::black);
            ASSERT_EQ(c.backing_image(), painted({&s, 1}, pen, true))
                << int(style) << ": " << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
        }
    }
    c.set_draw_style(DrawStyle::solid);
}

// A filled box of the plain pen leaves the pixels a painter filling the
// rectangle of its corners leaves, whichever way round the corners come
// (given the wrong way round the rows and columns of both are left out):
// boxes across, along and off the edges, a row or column wide, and runs of
// boxes over the same rows (a chart's bands); drawn one by one and in one
// call, over points and lines of the same call.
TEST_F(Canvases, PlainPenBoxesAreThePixelsAPainterFills) {
    Canvas& c = f->P2;
    c.set_scale_mode(ui::ScaleMode::pixels);
    Draws next(4242);
    std::vector<Canvas::Figure> figures;
    for (int i = 0; i < 400; ++i) {
        const int x1 = next(240) - 20, y1 = next(140) - 20;
        const int reach = i % 4 == 0 ? 3 : 40;
        figures.push_back({double(x1), double(y1), double(x1 + next(2 * reach + 1) - reach),
                           double(y1 + next(2 * reach + 1) - reach), RGB(next(256), next(256), 90), next(4) != 0});
    }
    // Corners a pixel apart the wrong way round, and runs over the same rows
    // with boxes given either way round among them.
    for (int i = 0; i < 20; ++i)
        figures.push_back({double(10 + 9 * i), double(30 + i % 3), double(9 + 9 * i), double(31 + i % 3 - i % 2 * 2),
                           RGB(200, 0, next(256)), true});
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 12; ++i) {
            const double x = -4 + i * 18, top = 5 + row * 30, bottom = 25 + row * 30;
            // Turned across only, a run keeps its rows; turned both ways, a
            // box breaks it.
            const bool across = (i + row) % 3 == 0, down = across && row == 1;
            figures.push_back({across ? x + 14 : x, down ? bottom : top, across ? x : x + 14, down ? top : bottom,
                               RGB(0, 20 * i, 255 - 60 * row), true});
        }
    QImage expected(c.backing_image().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto& g : figures) {
            const QColor colour(ui::red_of(g.color), ui::green_of(g.color), ui::blue_of(g.color));
            const QPoint a(int(g.x1), int(g.y1)), b(int(g.x2), int(g.y2));
            if (g.filled_box) {
                p.fillRect(QRect(a, b).normalized(), colour);
            } else {
                QPen pen(colour);
                pen.setWidth(0);
                pen.setCapStyle(Qt::SquareCap);
                p.setPen(pen);
                p.drawLine(a, b);
            }
        }
    }
    c.set_back_color(colors::white);
    for (const auto& g : figures) {
        if (g.filled_box) c.filled_box(g.x1, g.y1, g.x2, g.y2, g.color);
        else c.line(g.x1, g.y1, g.x2, g.y2, g.color);
    }
    EXPECT_EQ(c.backing_image(), expected);
    c.cls();
    c.figures(figures);
    EXPECT_EQ(c.backing_image(), expected);
}

// A box's edges in the plain pen of an opaque colour are written straight;
// the merge pen over black leaves the same pixels through the painter. Each
// box alike both ways: across and off the edges, narrower and lower than its
// pen, wide pens, solid and inside-solid lines, and a dashed line of a wide
// pen (drawn solid).
TEST_F(Canvases, PlainPenBoxEdgesAreThePixelsThePainterPaints) {
    Canvas& c = f->P2;
    c.set_scale_mode(ui::ScaleMode::pixels);
    c.set_back_color(colors::black);
    Draws next(77);
    const DrawStyle styles[] = {DrawStyle::solid, DrawStyle::inside_solid, DrawStyle::dash};
    const auto drawn = [&](DrawMode mode, int x1, int y1, int x2, int y2, Color colour) {
        c.cls();
        c.set_draw_mode(mode);
        c.box(x1, y1, x2, y2, colour);
        return c.backing_image().copy();
    };
    for (int i = 0; i < 240; ++i) {
        const int x1 = next(240) - 20, y1 = next(140) - 20;
        const int reach = i % 3 == 0 ? 3 : 60;
        const int x2 = x1 + next(2 * reach + 1) - reach, y2 = y1 + next(2 * reach + 1) - reach;
        const int width = 1 + next(i % 4 == 0 ? 9 : 3);
        const DrawStyle style = styles[next(width > 1 ? 3 : 2)];
        c.set_draw_width(width);
        c.set_draw_style(style);
        const Color colour = RGB(next(255) + 1, next(256), next(256));
        const QImage written = drawn(DrawMode::copy_pen, x1, y1, x2, y2, colour);
        EXPECT_EQ(written, drawn(DrawMode::merge_pen, x1, y1, x2, y2, colour))
            << x1 << "," << y1 << " " << x2 << "," << y2 << " width " << width;
    }
    c.set_draw_mode(DrawMode::copy_pen);
    c.set_draw_width(1);
    c.set_draw_style(DrawStyle::solid);
    c.set_back_color(colors::white);
}

// Printed texts are laid out once and kept: each print, the first and a
// repeated one, leaves the pixels that drawing the text on its own leaves
// (the text's top at the point, in the canvas's font and fore colour).
TEST_F(Canvases, KeptTextsPrintAsTextDrawnAnew) {
    Canvas& p = f->P2;
    struct Case {
        const char* text;
        double size;
        bool bold, italic, underline;
    };
    for (const Case c : {Case{"台積電 2330", 9, false, false, false}, Case{"▲", 12, true, false, false},
                         Case{"▼ 12.5% AVWfi", 10, false, true, true}, Case{"╤╧↑↓Ⅹ", 11, false, false, false},
                         Case{"漲停\n跌停", 9, true, false, false}}) {
        for (int round = 0; round < 2; ++round) {
            p.set_back_color(colors::white);
            p.set_font(ui::FontSpec{.name = p.font().name,
                                    .size = c.size,
                                    .bold = c.bold,
                                    .italic = c.italic,
                                    .underline = c.underline,
                                    .strikeout = false});
            p.print_at(315, 172, c.text, RGB(200, 30, 60));
            QImage expected(p.backing_image().size(), QImage::Format_RGB32);
            expected.setDotsPerMeterX(p.backing_image().dotsPerMeterX());
            expected.setDotsPerMeterY(p.backing_image().dotsPerMeterY());
            expected.fill(Qt::white);
            {
                const QFont font = ui::detail::make_font(p.font().name, c.size, c.bold, c.italic, c.underline, false);
                const QFontMetricsF fm(font, &expected);
                QPainter painter(&expected);
                painter.setFont(font);
                painter.setPen(QColor(200, 30, 60));
                const QStringList lines = QString::fromUtf8(c.text).split('\n');
                for (int i = 0; i < lines.size(); ++i)
                    painter.drawText(QPointF(i == 0 ? p.px_x(315) : p.px_x(0),
                                             p.px_y(172) + i * std::ceil(fm.height()) + fm.ascent()),
                                     lines[i]);
            }
            EXPECT_TRUE(p.backing_image() == expected) << c.text << " round " << round;
        }
    }
}

// A line printed again over one plain colour is written from the pixels it
// left over that colour: every print, over plain colours and over other
// pixels (lines, earlier prints), whole on the canvas and cut by its edges,
// leaves the pixels a painter printing the same layouts in turn leaves.
TEST_F(Canvases, PrintsAgainAreThePixelsAPainterPrints) {
    Canvas& c = f->P2;
    c.set_scale_mode(ui::ScaleMode::pixels);
    const std::string family = c.font().name;
    const std::vector<ui::FontSpec> fonts = {
        {.name = family, .size = 9},
        {.name = family, .size = 9, .bold = true},
        {.name = family, .size = 12, .bold = true},
        {.name = family, .size = 10, .italic = true, .underline = true},
        {.name = family, .size = 8, .strikeout = true},
        {.name = family, .size = 40, .bold = true},  // too large for its prints to be kept
    };
    const std::vector<std::string> texts = {"◇", "↑", "▲", "12.5", "台積電", "Ⅹ", "Ag", " ", "-0.87%"};
    const std::vector<Color> pens = {RGB(200, 30, 60), colors::black, colors::white, RGB(0, 128, 255)};
    const std::vector<Color> backgrounds = {colors::white, colors::black, RGB(96, 96, 96), RGB(200, 30, 60)};
    // Where the texts go, batch by batch: spread over the canvas (with a
    // second print over the first), and around each edge.
    struct Place {
        double x, y;
    };
    std::vector<std::vector<Place>> batches;
    for (const double frac : {0.0, 0.4, 0.6}) {
        std::vector<Place> spread;
        for (int i = 0; i < 9; ++i) spread.push_back({3 + 65.0 * (i % 3) + frac, 4 + 32.0 * (i / 3) + frac});
        spread.push_back({4 + frac, 5});  // over the first text
        batches.push_back(spread);
    }
    for (const double d : {-9.0, -4.0, -1.0, 0.0, 1.5, 3.0}) {
        batches.push_back({{d, 40},
                           {100, d - 4},
                           {200 + 2 * d - 10, 60},
                           {150, 100 + 2 * d - 12},
                           {d, d},
                           {190 - d, 92 - d},
                           {d - 4, 75},
                           {60, d - 10},
                           {200 + d - 3, 10}});
    }
    const auto layout = [](const std::string& text, const QFont& font) {
        QStaticText st(QString::fromUtf8(text));
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), font);
        return st;
    };
    int batch_no = 0;
    for (const bool under : {false, true}) {
        for (const ui::FontSpec& spec : fonts) {
            const QFont font =
                ui::detail::make_font(spec.name, spec.size, spec.bold, spec.italic, spec.underline, spec.strikeout);
            std::vector<QStaticText> layouts;
            for (const std::string& t : texts) layouts.push_back(layout(t, font));
            // The first print of a text draws it as a string; the canvas lays
            // it out from the second, but in an underlined or struck-out font
            // (whose laid-out line can end a pixel apart): that is printed as
            // a string every time.
            const bool decorated = spec.underline || spec.strikeout;
            c.set_font(spec);
            for (const std::string& t : texts) c.print_at(0, 0, t, colors::black);
            for (const Color back : backgrounds) {
                for (std::size_t p = 0; p < 2; ++p) {
                    for (std::size_t b = 0; b < batches.size(); ++b, ++batch_no) {
                        c.set_back_color(back);
                        if (under) {
                            // Lines of other colours under the texts.
                            c.line(0, 20, 199, 20, RGB(128, 128, 128));
                            c.line(0, 53, 199, 53, back == colors::white ? colors::black : colors::white);
                            c.line(30, 0, 30, 99, RGB(0, 255, 0));
                            c.line(110, 0, 110, 99, RGB(255, 0, 0));
                            c.line(0, 0, 199, 99, RGB(255, 255, 0));
                        }
                        QImage expected = c.backing_image();
                        QPainter painter(&expected);
                        painter.setFont(font);
                        c.set_font(spec);
                        for (std::size_t i = 0; i < batches[b].size(); ++i) {
                            const Place at = batches[b][i];
                            const std::size_t t = (i + b + p) % texts.size();
                            const Color pen = pens[(p + i) % pens.size()];
                            c.print_at(at.x, at.y, texts[t], pen);
                            painter.setPen(QColor(ui::red_of(pen), ui::green_of(pen), ui::blue_of(pen)));
                            if (decorated)
                                painter.drawText(
                                    QPointF(c.pixel_x(at.x), c.pixel_y(at.y) + QFontMetricsF(font, &expected).ascent()),
                                    QString::fromUtf8(texts[t]));
                            else painter.drawStaticText(QPointF(c.pixel_x(at.x), c.pixel_y(at.y)), layouts[t]);
                        }
                        painter.end();
                        ASSERT_TRUE(c.backing_image() == expected)
                            << "batch " << batch_no << ": " << spec.size << (spec.bold ? " bold" : "") << " over "
                            << std::hex << back << " pen " << pens[p] << (under ? " over lines" : "");
                    }
                }
            }
        }
    }
    // Glyphs too large for the painter's glyph cache are filled as paths,
    // whose pixels change with where they lie (this "g" among them): their
    // prints stay the painter's.
    const ui::FontSpec large{.name = "DejaVu Sans", .size = 49};
    const QFont large_font = ui::detail::make_font(large.name, large.size, false, false);
    const QStaticText g = layout("g", large_font);
    c.set_font(large);
    for (int y = -25; y <= -19; ++y) {
        for (int x = 30; x <= 40; ++x) {
            c.set_back_color(colors::black);
            QImage expected = c.backing_image();
            QPainter painter(&expected);
            painter.setFont(large_font);
            painter.setPen(Qt::white);
            painter.drawStaticText(QPointF(x, y), g);
            painter.end();
            c.print_at(x, y, "g", colors::white);
            ASSERT_TRUE(c.backing_image() == expected) << x << "," << y;
        }
    }
}

// A line of one glyph printed again over pixels of several colours is
// blended straight from its glyph's coverage: every print, in every pen, over
// pixels of every colour, over a few colours and over other prints, leaves
// the pixels the painter prints.
TEST_F(Canvases, PrintsOverManyColoursAreThePixelsAPainterPrints) {
    Canvas& c = f->P2;
    c.set_scale_mode(ui::ScaleMode::pixels);
    const std::vector<ui::FontSpec> fonts = {
        {.name = c.font().name, .size = 9},
        {.name = "新細明體", .size = 9, .bold = true},
        {.name = "DejaVu Sans", .size = 12},
        {.name = "Noto Sans CJK TC", .size = 10, .italic = true},
    };
    const std::vector<std::string> texts = {"▲", "▼", "◇", "★", "※", "台", "g", "8", "W"};
    const std::vector<Color> pens = {RGB(200, 30, 60), colors::white,    colors::black,
                                     RGB(0, 128, 255), RGB(255, 255, 0), RGB(1, 2, 3)};
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xffffff);
    const auto under = [&](int kind) {
        QImage image(200, 100, QImage::Format_RGB32);
        const QRgb few[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(192, 192, 192)};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, kind == 0 ? 0xff000000u | any(rng) : few[(x / 3 + y / 5) % 4]);
        return ui::Picture(image);
    };
    const std::vector<ui::Picture> backgrounds = {under(0), under(1)};
    std::uniform_int_distribution<int> across(-4, 192), down(-6, 90);
    for (const ui::FontSpec& spec : fonts) {
        const QFont font = ui::detail::make_font(spec.name, spec.size, spec.bold, spec.italic);
        c.set_font(spec);
        for (const std::string& t : texts) c.print_at(0, 0, t, colors::black);
        for (const ui::Picture& background : backgrounds) {
            for (int round = 0; round < 3; ++round) {
                c.set_picture(background);
                QImage expected = c.backing_image();
                QPainter painter(&expected);
                painter.setFont(font);
                const double ascent = QFontMetricsF(font, &expected).ascent();
                for (int i = 0; i < 40; ++i) {
                    const int x = across(rng), y = down(rng);
                    const std::string& t = texts[static_cast<std::size_t>(i + round) % texts.size()];
                    const Color pen = pens[static_cast<std::size_t>(i / 2 + round) % pens.size()];
                    c.print_at(x, y, t, pen);
                    painter.setPen(QColor(ui::red_of(pen), ui::green_of(pen), ui::blue_of(pen)));
                    painter.drawText(QPointF(x, y + ascent), QString::fromStdString(t));
                }
                painter.end();
                ASSERT_TRUE(c.backing_image() == expected) << spec.name << " " << spec.size << " round " << round;
            }
        }
        c.clear_picture();
    }
}

// A drawing kept as calls and drawn again with some calls changed, added,
// taken away or moved repaints only what those calls may change: every
// drawing reads as the same calls painted whole, with every kind of call,
// pen, font and pixel operation, over the edges, with pixels read in the
// middle of a drawing, calls drawn over a drawing without clearing it (a
// cross-hair in the XOR pen) and the canvas resized.
TEST_F(Canvases, DrawingsAgainReadAsTheSameCallsPaintedWhole) {
    Canvas& kept = f->P2;
    Canvas& whole = f->P3;
    whole.set_retained(false);
    struct Call {
        int kind;
        double x1, y1, x2, y2;
        Color colour;
        DrawMode mode;
        int width;
        DrawStyle style;
        ui::FillStyle fill;
        int font, text;
    };
    const std::string family = kept.font().name;
    const std::vector<ui::FontSpec> fonts = {{.name = family, .size = 9},
                                             {.name = family, .size = 12, .bold = true},
                                             {.name = family, .size = 10, .italic = true, .underline = true},
                                             {.name = family, .size = 28, .italic = true}};
    const std::vector<std::string> texts = {"◇", "▲", "12.5", "台積電", "Ag\nxy", "-0.87%", "↑"};
    const std::vector<Color> colours = {colors::black,    colors::white,  RGB(200, 30, 60),
                                        RGB(0, 128, 255), RGB(0, 255, 0), colors::button_face};
    const std::vector<DrawMode> modes = {DrawMode::copy_pen, DrawMode::copy_pen,    DrawMode::copy_pen,
                                         DrawMode::xor_pen,  DrawMode::not_xor_pen, DrawMode::merge_pen};
    QImage tile(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) tile.setPixel(x, y, qRgb(x * 36, y * 50, 128));
    const ui::Picture picture(tile);
    std::mt19937 rng(11);
    const auto coord = [&](double span) { return -8 + (span + 16) * (rng() % 1000) / 1000.0; };
    const auto random_call = [&] {
        Call c{};
        c.kind = static_cast<int>(rng() % 10);
        c.x1 = coord(200);
        c.y1 = coord(100);
        c.x2 = c.x1 + coord(60) - 30;
        c.y2 = c.y1 + coord(40) - 20;
        c.colour = colours[rng() % colours.size()];
        c.mode = modes[rng() % modes.size()];
        c.width = rng() % 4 == 0 ? 3 : 1;
        c.style = rng() % 5 == 0 ? DrawStyle::dot : DrawStyle::solid;
        c.fill = rng() % 2 ? ui::FillStyle::transparent : rng() % 2 ? ui::FillStyle::solid : ui::FillStyle::cross;
        c.font = static_cast<int>(rng() % fonts.size());
        c.text = static_cast<int>(rng() % texts.size());
        return c;
    };
    const auto draw_call = [&](Canvas& cv, const Call& c) {
        cv.set_draw_mode(c.mode);
        cv.set_draw_width(c.width);
        cv.set_draw_style(c.style);
        cv.set_fill_style(c.fill);
        cv.set_fill_color(colours[(c.text + 1) % colours.size()]);
        switch (c.kind) {
        case 0: cv.line(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case 1: {
            std::vector<Canvas::Segment> run;
            for (int i = 0; i < 8; ++i)
                run.push_back({c.x1 + 6 * i, c.y1 + 3 * ((i * 7) % 5), c.x1 + 6 * i + 6, c.y1 + 3 * ((i * 7 + 7) % 5),
                               colours[(c.text + i / 3) % colours.size()]});
            cv.lines(run);
            break;
        }
        case 2: {
            std::vector<Canvas::Figure> bands;
            for (int i = 0; i < 10; ++i)
                bands.push_back({c.x1 + 5 * i, c.y1, c.x1 + 5 * i + 3 + i % 3, c.y1 + 20,
                                 colours[(c.text + i) % colours.size()], i % 4 != 3});
            cv.figures(bands);
            break;
        }
        case 3: cv.filled_box(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case 4: cv.box(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case 5: cv.pset(c.x1, c.y1, c.colour); break;
        case 6:
        case 7:
            cv.set_font(fonts[static_cast<std::size_t>(c.font)]);
            cv.print_at(c.x1, c.y1, texts[static_cast<std::size_t>(c.text)], c.colour);
            break;
        case 8:
            if (c.text % 2) cv.circle(c.x1, c.y1, 3 + std::abs(c.x2 - c.x1) / 3, c.colour, 0.7);
            else cv.arc(c.x1, c.y1, 12, c.colour, -0.5, 2.0 + c.text);
            break;
        default: cv.paint_picture(picture, c.x1, c.y1, 7 + c.text, 5 + c.font, ui::RasterOp::source_xor); break;
        }
    };
    std::vector<Call> calls;
    for (int i = 0; i < 60; ++i) calls.push_back(random_call());
    Color back = colors::white;
    for (Canvas* cv : {&kept, &whole}) cv->set_scale_mode(ui::ScaleMode::pixels);
    for (int step = 0; step < 160; ++step) {
        // The changes from the drawing before.
        const int kind = static_cast<int>(rng() % 12);
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int n = 0; n < changes && !calls.empty(); ++n) {
            Call& c = calls[rng() % calls.size()];
            if (kind < 3) c.colour = colours[rng() % colours.size()];
            else if (kind < 6) c.x1 += static_cast<int>(rng() % 5) - 2, c.y1 += static_cast<int>(rng() % 3) - 1;
            else if (kind < 8) calls.insert(calls.begin() + static_cast<long>(rng() % calls.size()), random_call());
            else if (kind < 9) calls.erase(calls.begin() + static_cast<long>(rng() % calls.size()));
            else if (kind < 10)
                c.text = static_cast<int>(rng() % texts.size()), c.font = static_cast<int>(rng() % fonts.size());
            else if (kind == 12) {
                // Another pen for the same figure.
                const Call other = random_call();
                c.mode = other.mode;
                c.width = other.width;
                c.style = other.style;
                c.fill = other.fill;
            }
        }
        if (kind == 10)
            for (Call& c : calls) c.x1 += 1, c.x2 += 1;
        if (kind == 11 && step % 3 == 0) back = colours[rng() % colours.size()];
        if (step == 80)
            for (Canvas* cv : {&kept, &whole}) cv->move(0, 1500, 2700, 1800);  // 180 x 120
        const bool read_between = step % 7 == 3;
        for (Canvas* cv : {&kept, &whole}) {
            cv->set_back_color(back);
            for (std::size_t i = 0; i < calls.size(); ++i) {
                draw_call(*cv, calls[i]);
                if (read_between && i == calls.size() / 2) (void)cv->point(50, 50);
            }
        }
        ASSERT_TRUE(kept.backing_image() == whole.backing_image()) << "step " << step;
        if (step % 5 == 4) {
            // A cross-hair over the drawing, moved twice.
            for (int move = 0; move < 2; ++move) {
                for (Canvas* cv : {&kept, &whole}) {
                    cv->set_draw_mode(DrawMode::xor_pen);
                    cv->set_draw_width(1);
                    cv->set_draw_style(DrawStyle::solid);
                    cv->line(0, 30 + move * 7, 199, 30 + move * 7, colors::white);
                    cv->line(60 + move * 9, 0, 60 + move * 9, 99, colors::white);
                }
                ASSERT_TRUE(kept.backing_image() == whole.backing_image()) << "step " << step << " move " << move;
            }
        }
    }
}

// Each thing a call draws with, changed alone in one call of a drawing,
// repaints that call's pixels (first checked to change the drawing).
// The presentation at another device pixel ratio is repainted where the
// image is, too: both read as the same calls painted whole.
TEST_F(Canvases, DrawingsAgainRepaintWhatEachChangedCallMayChange) {
    Canvas& kept = f->P2;
    Canvas& whole = f->P3;
    whole.set_retained(false);
    struct Look {
        Color back = colors::white;
        Color line = colors::black, box = RGB(0, 128, 255), outline = RGB(200, 30, 60), point = colors::black,
              text = RGB(200, 30, 60), ring = colors::black;
        int x2 = 60, width = 1;
        DrawStyle style = DrawStyle::solid;
        DrawMode mode = DrawMode::copy_pen;
        double box_right = 120;
        ui::FillStyle fill = ui::FillStyle::solid;
        Color fill_colour = RGB(0, 255, 0);
        std::string words = "12.5";
        double text_x = 140, size = 9, radius = 8, aspect = 1, arc_end = 2, picture_height = 6;
        int tile = 0, arc_width = 1;
        ui::RasterOp op = ui::RasterOp::copy;
    };
    // Pictures kept from one drawing to the next (a picture made anew is
    // another picture).
    std::vector<ui::Picture> tiles;
    for (const int shade : {90, 91}) {
        QImage tile(6, 6, QImage::Format_RGB32);
        tile.fill(qRgb(shade, 40, 200));
        tiles.emplace_back(tile);
    }
    const auto draw = [&](Canvas& c, const Look& k) {
        c.set_scale_mode(ui::ScaleMode::pixels);
        c.set_back_color(k.back);
        c.set_draw_width(k.width);
        c.set_draw_style(k.style);
        c.set_draw_mode(k.mode);
        c.line(5, 5, k.x2, 40, k.line);
        c.set_draw_width(1);
        c.set_draw_style(DrawStyle::solid);
        c.set_draw_mode(DrawMode::copy_pen);
        c.filled_box(80, 5, k.box_right, 30, k.box);
        c.set_fill_style(k.fill);
        c.set_fill_color(k.fill_colour);
        c.box(80, 50, 120, 90, k.outline);
        c.set_fill_style(ui::FillStyle::transparent);
        c.pset(10, 80, k.point);
        c.set_font({.name = c.font().name, .size = k.size});
        c.print_at(k.text_x, 10, k.words, k.text);
        c.circle(160, 70, k.radius, k.ring, k.aspect);
        c.set_draw_width(k.arc_width);
        c.arc(40, 70, 10, k.ring, 0.5, k.arc_end);
        c.set_draw_width(1);
        c.paint_picture(tiles[static_cast<std::size_t>(k.tile)], 185, 85, 6, k.picture_height, k.op);
    };
    const std::vector<std::pair<const char*, std::function<void(Look&)>>> changes = {
        {"background", [](Look& k) { k.back = RGB(96, 96, 96); }},
        {"line colour", [](Look& k) { k.line = RGB(200, 30, 60); }},
        {"line end", [](Look& k) { k.x2 = 61; }},
        {"line width", [](Look& k) { k.width = 3; }},
        {"line style", [](Look& k) { k.style = DrawStyle::dot; }},
        {"line pen", [](Look& k) { k.mode = DrawMode::xor_pen; }},
        {"box colour", [](Look& k) { k.box = RGB(0, 128, 254); }},
        {"box corner", [](Look& k) { k.box_right = 121; }},
        {"fill style", [](Look& k) { k.fill = ui::FillStyle::cross; }},
        {"fill colour", [](Look& k) { k.fill_colour = RGB(0, 254, 0); }},
        {"outline colour", [](Look& k) { k.outline = colors::black; }},
        {"point colour", [](Look& k) { k.point = RGB(1, 0, 0); }},
        {"text", [](Look& k) { k.words = "12.6"; }},
        {"text colour", [](Look& k) { k.text = colors::black; }},
        {"text place", [](Look& k) { k.text_x = 141; }},
        {"font", [](Look& k) { k.size = 10; }},
        {"circle", [](Look& k) { k.radius = 9; }},
        {"ellipse", [](Look& k) { k.aspect = 0.5; }},
        {"arc", [](Look& k) { k.arc_end = 2.5; }},
        {"picture", [](Look& k) { k.tile = 1; }},
        {"picture operation", [](Look& k) { k.op = ui::RasterOp::source_xor; }},
        {"picture stretched", [](Look& k) { k.picture_height = 6.5; }},
        {"arc pen", [](Look& k) { k.arc_width = 3; }},
    };
    for (const double dpr : {1.5, 2.0}) {
        for (const auto& [name, change] : changes) {
            Look look;
            draw(kept, look);
            draw(whole, look);
            const QImage before = whole.backing_image();
            ASSERT_TRUE(kept.backing_image() == before) << name;
            const QImage shown_before = kept.presented_image(dpr);
            change(look);
            draw(kept, look);
            draw(whole, look);
            ASSERT_FALSE(whole.backing_image() == before) << name << " changes nothing";
            EXPECT_TRUE(kept.backing_image() == whole.backing_image()) << name;
            ASSERT_FALSE(kept.presented_image(dpr) == shown_before) << name << " changes nothing shown at " << dpr;
            EXPECT_TRUE(kept.presented_image(dpr) == whole.presented_image(dpr)) << name << " at " << dpr;
        }
    }
}

// Calls moved from one drawing to the next repaint the presentation where
// they were and where they go; the calls painted again there read as the
// same calls painted whole at every ratio the window takes: a picture
// stretched to a fractional target, its last row included, and one that
// leaves the last partial row of a canvas that is not whole device pixels
// (258 x 69 at 1.25 is 322.5 x 86.25).
TEST_F(Canvases, PresentationRepaintedOverMovedCallsReadsAsPaintedWhole) {
    QImage tile(5, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) tile.setPixel(x, y, qRgb(60 + 30 * x, 30 * y, 200));
    const ui::Picture picture(tile);
    struct Move {
        const char* what;
        QRectF from, to;  // the picture's target
    };
    const std::vector<Move> moves = {
        {"stretched picture", {139.42, 8.151, 24.041, 8.936}, {157.817, -1.233, 21.755, 16.721}},
        {"picture leaving the last row", {86.608, 59.077, 4.753, 11.389}, {5, 5, 6, 7}},
    };
    const auto draw = [&](Canvas& c, const QRectF& target) {
        c.set_scale_mode(ui::ScaleMode::pixels);
        c.set_back_color(colors::white);
        c.paint_picture(picture, target.x(), target.y(), target.width(), target.height());
    };
    Canvas kept{*f, "P_kept", {0, 0, 258 * 15, 69 * 15}};
    Canvas whole{*f, "P_whole", {0, 1500, 258 * 15, 69 * 15}};
    whole.set_retained(false);
    for (const double dpr : {1.25, 1.5, 1.75, 2.0})
        for (const Move& m : moves) {
            draw(kept, m.from);
            draw(whole, m.from);
            ASSERT_TRUE(kept.presented_image(dpr) == whole.presented_image(dpr)) << m.what << " at " << dpr;
            draw(kept, m.to);
            draw(whole, m.to);
            EXPECT_TRUE(kept.presented_image(dpr) == whole.presented_image(dpr)) << m.what << " at " << dpr;
        }
}

// A call drawn over a drawing (no cls before it) repaints the presentation
// over its own pixels, whose edges fall between the presentation's pixels:
// the background and its picture under them read as painted whole.
TEST_F(Canvases, PresentationOfACallAddedOverAPictureReadsAsPaintedWhole) {
    QImage back(97, 41, QImage::Format_RGB32);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 97; ++x) back.setPixel(x, y, qRgb((x * 5) % 256, (y * 11) % 256, 120));
    const ui::Picture picture(back);
    Canvas kept{*f, "P_kept", {0, 0, 258 * 15, 69 * 15}};
    Canvas once{*f, "P_once", {0, 1500, 258 * 15, 69 * 15}};
    const auto draw = [&](Canvas& c) {
        c.set_scale_mode(ui::ScaleMode::pixels);
        c.set_picture(picture);
        c.line(10, 10, 50, 30, colors::black);
    };
    const auto cross = [](Canvas& c) {
        c.set_draw_mode(DrawMode::xor_pen);
        c.line(21, 5, 73, 47, RGB(255, 255, 0));
        c.set_draw_mode(DrawMode::copy_pen);
    };
    for (const double dpr : {1.25, 1.5, 1.75, 2.0}) {
        draw(kept);
        kept.presented_image(dpr);
        cross(kept);
        // Drawn at once and presented first at this ratio: painted whole.
        draw(once);
        cross(once);
        EXPECT_TRUE(kept.presented_image(dpr) == once.presented_image(dpr)) << dpr;
    }
}

// A drawing over a background picture with one call changed from the
// drawing before is presented at each ratio the window takes as the same
// calls painted whole, the picture under the repainted squares included
// (at 1.1 and 1.3 the picture drawn from a repainted square's corner takes
// other source pixels than drawn from its own).
TEST_F(Canvases, PresentationOfADrawingOverABackgroundPictureReadsAsPaintedWhole) {
    QImage back(231, 64, QImage::Format_RGB32);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            back.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x + y) % 7 * 36));
    const ui::Picture background(back);
    QImage tile(5, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) tile.setPixel(x, y, qRgb(60 + 30 * x, 30 * y, 200));
    const ui::Picture picture(tile);
    const std::vector<Color> colours = {colors::black, colors::white, RGB(200, 30, 60), RGB(0, 128, 255)};
    struct Call {
        int kind;
        double x1, y1, x2, y2;
        Color colour;
        int width;
        DrawMode mode;
        DrawStyle style;
    };
    std::mt19937 rng(5);
    const auto coord = [&](double span) { return -6 + (span + 12) * (rng() % 1000) / 1000.0; };
    const auto random_call = [&] {
        Call c{};
        c.kind = static_cast<int>(rng() % 5);
        c.x1 = coord(258);
        c.y1 = coord(69);
        c.x2 = c.x1 + coord(40) - 20;
        c.y2 = c.y1 + coord(20) - 10;
        c.colour = colours[rng() % colours.size()];
        c.width = 1 + static_cast<int>(rng() % 4);
        c.mode = rng() % 4 == 0 ? DrawMode::xor_pen : DrawMode::copy_pen;
        c.style = rng() % 4 == 0 ? DrawStyle::dash : DrawStyle::solid;
        return c;
    };
    const auto draw = [&](Canvas& cv, const std::vector<Call>& calls) {
        cv.set_scale_mode(ui::ScaleMode::pixels);
        cv.set_picture(background);
        for (const Call& c : calls) {
            cv.set_draw_width(c.width);
            cv.set_draw_mode(c.mode);
            cv.set_draw_style(c.style);
            switch (c.kind) {
            case 0: cv.line(c.x1, c.y1, c.x2, c.y2, c.colour); break;
            case 1: cv.box(c.x1, c.y1, c.x2, c.y2, c.colour); break;
            case 2: cv.arc(c.x1, c.y1, 4 + std::abs(c.x2 - c.x1) / 2, c.colour, 0.3, 4.0); break;
            case 3: cv.print_at(c.x1, c.y1, "12.5", c.colour); break;
            default: cv.paint_picture(picture, c.x1, c.y1, std::abs(c.x2 - c.x1) + 2, std::abs(c.y2 - c.y1) + 2); break;
            }
        }
    };
    Canvas kept{*f, "P_kept", {0, 0, 258 * 15, 69 * 15}};
    Canvas whole{*f, "P_whole", {0, 1500, 258 * 15, 69 * 15}};
    whole.set_retained(false);
    for (const double dpr : {1.1, 1.25, 1.3, 1.5, 1.75, 2.0}) {
        std::vector<Call> calls;
        for (int i = 0; i < 12; ++i) calls.push_back(random_call());
        int differ = 0;
        for (int step = 0; step < 200; ++step) {
            calls[rng() % calls.size()] = random_call();
            draw(kept, calls);
            draw(whole, calls);
            if (!(kept.presented_image(dpr) == whole.presented_image(dpr))) ++differ;
        }
        EXPECT_EQ(differ, 0) << "drawings presented otherwise than painted whole at " << dpr;
    }
}

// At a device pixel ratio of 1.5 the window shows an image of 1.5 times the
// canvas's pixels each way, its texts printed at that resolution (as a
// painter prints them there, not the canvas's glyphs enlarged); a pen's
// pixel operation drawn twice over it leaves it as it was. Reads and the
// image stay in the canvas's pixels.
// A canvas whose size is not whole device pixels at the window's ratio
// (258 x 69 at 1.25: 322.5 x 86.25) is presented in an image of the next
// whole size; every pixel of it is painted, the last partial row and
// column included, so that nothing the image's memory held reaches the
// screen.
TEST_F(Canvases, PresentedImageHasEveryPixelPaintedAtAFractionalSize) {
    for (const double dpr : {1.25, 1.75}) {
        Canvas c{*f, "P3", {0, 0, 258 * 15, 69 * 15}};
        c.set_scale_mode(ui::ScaleMode::pixels);
        c.set_back_color(colors::white);
        c.cls();
        c.line(0, 0, 257, 68, colors::black);
        const QImage shown = c.presented_image(dpr);
        ASSERT_EQ(shown.size(), QSize(static_cast<int>(std::ceil(258 * dpr)), static_cast<int>(std::ceil(69 * dpr))))
            << dpr;
        const int last_row = shown.height() - 1, last_col = shown.width() - 1;
        for (int x = 0; x < last_col - 2; ++x)
            ASSERT_EQ(shown.pixel(x, last_row), 0xffffffffu) << dpr << " row " << last_row << " x " << x;
        for (int y = 0; y < last_row - 2; ++y)
            ASSERT_EQ(shown.pixel(last_col, y), 0xffffffffu) << dpr << " column " << last_col << " y " << y;
    }
}

TEST_F(Canvases, PresentedAtAnotherPixelRatioPrintsAtThatResolution) {
    Canvas& p = f->P2;  // 200 x 100 pixels
    Canvas& once = f->P3;
    const ui::FontSpec font{.name = p.font().name, .size = 9};
    const auto draw = [&](Canvas& c) {
        c.set_scale_mode(ui::ScaleMode::pixels);
        c.set_back_color(colors::white);
        c.set_font(font);
        c.print_at(20, 30, "60000", colors::black);
    };
    draw(p);
    const QImage logical = p.backing_image();
    const QImage shown = p.presented_image(1.5);
    EXPECT_EQ(shown.size(), QSize(300, 150));
    EXPECT_EQ(shown.devicePixelRatio(), 1.5);
    QImage expected(300, 150, QImage::Format_RGB32);
    expected.setDotsPerMeterX(logical.dotsPerMeterX());
    expected.setDotsPerMeterY(logical.dotsPerMeterY());
    expected.setDevicePixelRatio(1.5);
    expected.fill(Qt::white);
    {
        const QFont qfont = ui::detail::make_font(font.name, font.size, false, false, false, false);
        const QFontMetricsF fm(qfont, &logical);
        QPainter painter(&expected);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, 30 + fm.ascent()), "60000");
    }
    EXPECT_TRUE(shown == expected);
    EXPECT_FALSE(shown == logical.scaled(300, 150));
    EXPECT_FALSE(shown == logical.scaled(300, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_TRUE(p.backing_image() == logical);
    EXPECT_EQ(p.backing_image().devicePixelRatio(), 1.0);
    EXPECT_EQ(p.pixel_width(), 200);
    // At a ratio of 1 the window shows the image itself.
    EXPECT_EQ(&p.presented_image(1), &p.backing_image());

    // A cross drawn with the XOR pen over the drawing and drawn again.
    const auto cross = [](Canvas& c) {
        c.set_draw_mode(DrawMode::xor_pen);
        c.line(0, 38, 199, 38, RGB(255, 255, 0));
        c.line(31, 0, 31, 99, RGB(255, 255, 0));
        c.set_draw_mode(DrawMode::copy_pen);
    };
    p.presented_image(1.5);
    cross(p);
    draw(once);
    cross(once);
    EXPECT_TRUE(p.presented_image(1.5) == once.presented_image(1.5));
    EXPECT_FALSE(p.presented_image(1.5) == expected);
    cross(p);
    EXPECT_TRUE(p.presented_image(1.5) == expected);
    EXPECT_TRUE(p.backing_image() == logical);
}

// Drawings again at the edges of what the canvas draws read as the same
// calls painted whole: a text whose glyphs come from another family than its
// own, marks stacked over a capital, and filled circles far larger than the
// canvas. Each case draws twice, the second drawing changing or taking away
// the calls it tries.
TEST_F(Canvases, DrawingsAgainAtTheEdgesReadAsTheSameCallsPaintedWhole) {
    Canvas& kept = f->P2;
    Canvas& whole = f->P3;
    whole.set_retained(false);
    // A family installed everywhere the program is built, without Chinese
    // glyphs of its own.
    const std::string latin = "DejaVu Sans";
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(latin)));
    struct Case {
        std::string name;
        std::function<void(Canvas&, bool again)> draw;
    };
    std::vector<Case> cases = {
        {"a text in a family without its glyphs",
         [&](Canvas& c, bool again) {
             c.set_font({.name = latin, .size = 12});
             c.print_at(10, 20, "台積電 成交量", colors::black);
             c.pset(20, 24, again ? RGB(255, 0, 0) : colors::white);
         }},
    };
    // Marks over a capital, the texts' corners on every row of a square and
    // across its columns.
    for (const double size : {9.0, 12.0, 16.0})
        for (const std::string& family : {latin, kept.font().name})
            cases.push_back(
                {"marks over a capital in " + family + " " + std::to_string(size), [=](Canvas& c, bool again) {
                     c.set_font({.name = family, .size = size});
                     for (int k = 0; k < 8 && !again; ++k) {
                         c.print_at(4 + 25 * k, 20 + k, "T\xcc\x8c", colors::black);
                         c.print_at(4 + 25 * k, 68 + k, "T\xcc\x8c\xcc\x8c", colors::black);
                     }
                     c.pset(190, 5, colors::black);
                 }});
    // Filled circles far larger than the canvas, their edge across it or
    // just past one of its sides.
    for (const double r : {1e5, 3e5, 1e6, 1.1e9, 1e12})
        for (const QPointF centre : {QPointF(100, 80 + r), QPointF(100, -30 - r), QPointF(100, 130 + r),
                                     QPointF(-30 - r, 50), QPointF(230 + r, 50)})
            cases.push_back({"a filled circle of radius " + std::to_string(r) + " at " + std::to_string(centre.x()) +
                                 ", " + std::to_string(centre.y()),
                             [=](Canvas& c, bool again) {
                                 c.set_fill_style(ui::FillStyle::solid);
                                 c.set_fill_color(RGB(0, 128, 255));
                                 if (!again) c.circle(centre.x(), centre.y(), r, colors::black);
                                 c.set_fill_style(ui::FillStyle::transparent);
                                 c.pset(5, 5, colors::black);
                             }});
    for (const Case& c : cases) {
        for (const bool again : {false, true}) {
            for (Canvas* cv : {&kept, &whole}) {
                cv->set_scale_mode(ui::ScaleMode::pixels);
                cv->set_back_color(colors::white);
                c.draw(*cv, again);
            }
            const QImage a = kept.backing_image(), b = whole.backing_image();
            int differ = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
            EXPECT_EQ(differ, 0) << c.name << (again ? ", drawn again" : "");
        }
    }
}

}  // namespace
