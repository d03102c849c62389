#include "ui/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "common/bitmap.h"
#include "common/text_file.h"
#include "ui/qt_bridge.h"

namespace ui {

namespace {
const QImage& empty_image() {
    static const QImage img;
    return img;
}

// A picture of 32-bit pixels as a bitmap of 24 bits a pixel.
std::string bitmap_bytes(const QImage& image) {
    const auto dpm = [](int d) { return static_cast<std::uint32_t>(d != 0 ? d : 2834); };
    const int w = image.width();
    return common::bitmap_24(w, image.height(), dpm(image.dotsPerMeterX()), dpm(image.dotsPerMeterY()),
                             [&](int y, char* row) {
                                 const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                                 for (int x = 0; x < w; ++x) {
                                     const QRgb p = px[x];
                                     *row++ = static_cast<char>(qBlue(p));
                                     *row++ = static_cast<char>(qGreen(p));
                                     *row++ = static_cast<char>(qRed(p));
                                 }
                             });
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
    const std::string bytes = bmp_bytes();
    if (bytes.empty()) return false;
    // Made whole first, then put in place: a program ended in the middle of
    // the save leaves the old picture.
    try {
        common::write_remade_file_bytes(p.toStdString(), bytes);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string Picture::bmp_bytes() const {
    if (!image_) return {};
    if (image_->format() == QImage::Format_RGB32) return bitmap_bytes(*image_);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image_->save(&buffer, "BMP")) return {};
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

const QImage& Picture::image() const { return image_ ? *image_ : empty_image(); }

}  // namespace ui
