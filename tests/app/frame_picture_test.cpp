// A picture of the main window as the start-up leaves it, with the
// disclaimer in front, saved next to the test program (app_frame.png) for a
// person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <filesystem>

#include "app/f_anno.h"
#include "app/mdi_form1.h"
#include "app_fixture.h"
#include "common/cp950.h"

namespace {

class FramePicture : public app_test::AppTest {};

TEST_F(FramePicture, FrameWithTheDisclaimer) {
    app_test::write_records(folder.file("anno.inf"), {"ON"});
    // A rich-text file in code page 950, as the disclaimer file is kept.
    folder.write_file("anno.txt", common::utf8_to_cp950("{\\rtf1 本系統所提供之各項資料及分析結果僅供參考，"
                                                        "不構成任何投資建議。\\par "
                                                        "使用者應自行判斷並承擔投資風險。\\par}"));
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 12000, 9000);

    const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "app_frame.png";
    ui::test::on_modal("F_anno", [&](ui::Form& f) {
        ui::do_events();
        // The offscreen platform draws no window decorations: each window
        // gets a title bar with its caption here.
        auto with_title = [](QWidget* w) {
            QImage body = w->grab().toImage();
            QImage out(body.width(), body.height() + 26, QImage::Format_RGB32);
            QPainter p(&out);
            p.fillRect(QRect(0, 0, out.width(), 26), QColor(40, 70, 130));
            p.setPen(Qt::white);
            p.drawText(QRect(8, 0, out.width() - 16, 26), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
            p.drawImage(0, 26, body);
            return out;
        };
        QImage image = with_title(frame.window_widget());
        QImage anno = with_title(f.window_widget());
        {
            QPainter p(&image);
            QPoint at((image.width() - anno.width()) / 2, (image.height() - anno.height()) / 2);
            p.fillRect(QRect(at, anno.size()).adjusted(-1, -1, 1, 1), Qt::black);
            p.drawImage(at, anno);
        }
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        ui::test::click(static_cast<app::F_anno&>(f).C_exit);
    });
    frame.Timer2.tick();
    EXPECT_EQ(frame.caption(), "Tovek股票決策分析系統 v77g");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
