// A glyph's coverage blended straight into an image: for every face, size
// and glyph of the table, one of the two blends leaves, in every pen over
// every mix of pixel colours, the pixels the painter leaves.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStaticText>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ui/glyph_ink.h"
#include "ui/kept_drawing.h"
#include "ui/qt_bridge.h"
#include "ui_support/harness.h"

namespace {

using ui::detail::Ink;
using ui::detail::InkBlend;

class GlyphInk : public ui::test::WindowTest {};

// Pixels of every colour, some of them not opaque (which the painter blends
// on their values as they stand).
QImage mixed_pixels(QSize size, std::mt19937& rng, bool some_not_opaque) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xffffff);
    std::uniform_int_distribution<int> eighth(0, 7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const std::uint32_t alpha = some_not_opaque && eighth(rng) == 0 ? any(rng) << 24 : 0xff000000u;
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = alpha | any(rng);
        }
    return image;
}

TEST_F(GlyphInk, OneOfTheBlendsLeavesThePaintersPixelsInEveryPenOverEveryColour) {
    struct Face {
        const char* family;
        double size;
        bool bold, italic;
    };
    const std::vector<Face> faces = {
        {"DejaVu Sans", 9, false, false},
        {"DejaVu Sans", 12, true, false},
        {"DejaVu Sans", 11, false, true},
        {"Noto Sans CJK TC", 9, false, false},
        {"Noto Sans CJK TC", 14, true, false},
        {"新細明體", 10, false, false},
        {"", 20, false, false},
    };
    const std::vector<std::string> glyphs = {"▲", "◇", "★", "※", "台", "g", "W", "8", "↑", "Ⅹ"};
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xffffff);
    const QSize size(64, 48);
    const QPointF at(12, 9);
    int cases = 0;
    for (const Face& face : faces) {
        const QFont font = ui::detail::make_font(face.family, face.size, face.bold, face.italic);
        for (const std::string& glyph : glyphs) {
            QStaticText line(QString::fromStdString(glyph));
            line.setTextFormat(Qt::PlainText);
            line.prepare(QTransform(), font);
            const auto print = [&](QImage& image, const QColor& pen) {
                QPainter p(&image);
                p.setFont(font);
                p.setPen(pen);
                p.drawStaticText(at, line);
            };
            QImage covered(size, QImage::Format_ARGB32_Premultiplied);
            covered.setDotsPerMeterX(3780);
            covered.setDotsPerMeterY(3780);
            covered.fill(0);
            print(covered, Qt::white);
            const std::optional<Ink> ink = ui::detail::ink_of_print(covered, QRect(QPoint(0, 0), size));
            ASSERT_TRUE(ink) << face.family << " " << glyph;
            std::vector<InkBlend> alike = {InkBlend::linear, InkBlend::gamma};
            for (int trial = 0; trial < 40 && !alike.empty(); ++trial) {
                const QImage under = mixed_pixels(size, rng, trial % 4 == 3);
                const QRgb pen = trial == 0 ? 0xff000000u : trial == 1 ? 0xffffffffu : 0xff000000u | any(rng);
                QImage painted = under;
                print(painted, QColor(pen));
                std::erase_if(alike, [&](InkBlend blend) {
                    QImage blended = under;
                    Ink blended_ink = *ink;
                    blended_ink.blend = blend;
                    ui::detail::blend_ink(ui::Pixels(blended), QPoint(0, 0), blended_ink, pen);
                    return blended != painted;
                });
            }
            EXPECT_EQ(alike.size(), 1u) << face.family << " " << face.size << " " << glyph;
            ++cases;
        }
    }
    EXPECT_EQ(cases, 70);
}

// A print's ink: its dots covered whole first, then those covered in part;
// a print whose coverage is not grey in every channel, or that reaches past
// the area it was to keep to, has none.
TEST_F(GlyphInk, CoverageOtherThanGreyOrPastTheAreaIsNone) {
    QImage printed(8, 6, QImage::Format_ARGB32_Premultiplied);
    printed.fill(0);
    printed.setPixel(3, 2, qRgba(90, 90, 90, 90));
    printed.setPixel(4, 2, qRgba(255, 255, 255, 255));
    const std::optional<Ink> ink = ui::detail::ink_of_print(printed, QRect(2, 1, 4, 3));
    ASSERT_TRUE(ink);
    ASSERT_EQ(ink->dots.size(), 2u);
    EXPECT_EQ(ink->whole, 1u);  // the dot covered whole comes first
    EXPECT_EQ(ink->dots[0].dx, 2);
    EXPECT_EQ(ink->dots[0].coverage, 255);
    EXPECT_EQ(ink->dots[1].dx, 1);
    EXPECT_EQ(ink->dots[1].dy, 1);
    EXPECT_EQ(ink->dots[1].coverage, 90);
    EXPECT_FALSE(ui::detail::ink_of_print(printed, QRect(2, 1, 2, 3)));
    printed.setPixel(3, 2, qRgba(90, 91, 90, 90));
    EXPECT_FALSE(ui::detail::ink_of_print(printed, QRect(0, 0, 8, 6)));
}

}  // namespace
