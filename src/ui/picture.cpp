#include "ui/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <exception>
#include <string_view>

#include "common/text_file.h"
#include "ui/qt_bridge.h"

namespace ui {

namespace {
const QImage& empty_image() {
    static const QImage img;
    return img;
}
}  // namespace

Picture::Picture() = default;

Picture::Picture(const QImage& image) {
    if (!image.isNull()) image_ = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB32));
}

Picture Picture::load(const std::string& path) {
    QString p = detail::native_path(path);
    if (p.isEmpty()) return {};
    QImageReader reader(p);
    reader.setDecideFormatFromContent(true);  // a bitmap saved under ".jpg" is still a bitmap
    QImage img = reader.read();
    if (img.isNull()) return {};
    return Picture(img);
}

bool Picture::empty() const { return !image_; }
int Picture::width_px() const { return image_ ? image_->width() : 0; }
int Picture::height_px() const { return image_ ? image_->height() : 0; }
double Picture::width() const { return pixels_to_twips(width_px()); }
double Picture::height() const { return pixels_to_twips(height_px()); }

bool Picture::save_bmp(const std::string& path) const {
    if (!image_) return false;
    QString p = detail::native_path(path);
    if (p.isEmpty()) return false;
    // Made whole first, then put in place: a program ended in the middle of
    // the save leaves the old picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image_->save(&buffer, "BMP")) return false;
    try {
        common::write_remade_file_bytes(p.toStdString(),
                                        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

const QImage& Picture::image() const { return image_ ? *image_ : empty_image(); }

}  // namespace ui
