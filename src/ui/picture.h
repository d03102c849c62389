#pragma once
// A loaded picture (BMP, JPEG, PNG, GIF ...), shared cheaply by value. Paths
// are the system's Windows paths ("C:\tovek\icon\lamp00.bmp", mapped through
// the drive map) or native paths.

#include <memory>
#include <string>

class QImage;

namespace ui {

class Picture {
public:
    Picture();
    explicit Picture(const QImage& image);

    // The picture in the file, or an empty picture when it cannot be read.
    static Picture load(const std::string& path);

    bool empty() const;
    int width_px() const;
    int height_px() const;
    double width() const;   // twips
    double height() const;  // twips

    // Saves as a Windows bitmap whatever the extension says, replacing the
    // file whole (common::write_remade_file_bytes: the pictures saved are
    // made anew when needed); false on failure.
    bool save_bmp(const std::string& path) const;
    // The bytes save_bmp writes; empty when there is no picture or it cannot
    // be encoded.
    std::string bmp_bytes() const;

    // The image itself (for the toolkit and tests); an empty image when empty.
    const QImage& image() const;

private:
    std::shared_ptr<const QImage> image_;
};

}  // namespace ui
