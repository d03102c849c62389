// Saving a picture over a file: a program cut off in the middle of the save
// (ended by the desktop as it starts, killed) leaves the old picture or the
// new one, whole. The chart writes its pane backgrounds so as it opens.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "ui/picture.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

ui::Picture filled(QColor color) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(color);
    return ui::Picture(img);
}

// The copy of the program that saves a picture over the file again and
// again and is ended by SIGTERM a moment after its first save.
TEST(DISABLED_Child, SavesAPictureOverAndOverUntilItIsEnded) {
    const std::string file = std::getenv("TOVEK_CHILD_FILE");
    const int wait_ms = std::atoi(std::getenv("TOVEK_CHILD_WAIT_MS"));
    const ui::Picture red = filled(Qt::red);
    ASSERT_TRUE(red.save_bmp(file));
    std::thread([wait_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        ::kill(::getpid(), SIGTERM);
    }).detach();
    for (;;) red.save_bmp(file);
}

TEST(PictureSave, AProgramEndedWhileSavingLeavesTheOldPictureOrTheNewWhole) {
    test_support::TempDir dir;
    const std::string file = (dir / "mm.jpg").string();
    for (int run = 0; run < 6; ++run) {
        ASSERT_TRUE(filled(Qt::blue).save_bmp(file));
        const auto end = test_support::run_test_in_child(
            "DISABLED_Child.SavesAPictureOverAndOverUntilItIsEnded",
            {"TOVEK_CHILD_FILE=" + file, "TOVEK_CHILD_WAIT_MS=" + std::to_string(5 + run * 7)}, dir / "child.txt");
        ASSERT_EQ(end.code, -SIGTERM) << end.output;
        const ui::Picture back = ui::Picture::load(file);
        ASSERT_FALSE(back.empty()) << "run " << run;
        EXPECT_EQ(back.width_px(), kWidth);
        EXPECT_EQ(back.height_px(), kHeight);
        // The last row: a picture cut short reads with its end missing.
        const QColor last = back.image().pixelColor(kWidth - 1, 0);
        EXPECT_TRUE(last == QColor(Qt::red) || last == QColor(Qt::blue))
            << "run " << run << ": " << last.name().toStdString();
        if (HasFailure()) break;
    }
}

// The bitmap bytes are those the toolkit's bitmap writer gives, for widths
// of every row padding and with or without a resolution of the picture's own.
TEST(PictureSave, WritesTheBytesOfTheToolkitsBitmap) {
    test_support::TempDir dir;
    for (const int w : {1, 2, 3, 4, 5, 117}) {
        for (const int dpm : {0, 3780}) {
            QImage img(w, 7, QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y + 11) % 256));
            if (dpm != 0) {
                img.setDotsPerMeterX(dpm);
                img.setDotsPerMeterY(dpm + 1);
            }
            QByteArray expected;
            QBuffer buffer(&expected);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && img.save(&buffer, "BMP"));
            const ui::Picture picture(img);
            EXPECT_EQ(picture.bmp_bytes(), std::string(expected.constData(), std::size_t(expected.size())))
                << w << " " << dpm;
            const std::string file = (dir / "p.jpg").string();
            ASSERT_TRUE(picture.save_bmp(file));
            EXPECT_EQ(ui::Picture::load(file).image(), picture.image());
        }
    }
}

}  // namespace
