#pragma once
// Internal to the canvas: its rasteriser. It paints the kept drawing calls
// (ui/kept_drawing.h) on the backing image, most of them written straight
// into its pixels as the painter would write them, and the presentation at
// another device pixel ratio from the same calls; with the caches that serve
// it: pens, the shapes of one-pixel lines, the fonts and lines printed, the
// pixels and the glyph coverage of lines printed again.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QRegion>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/canvas.h"
#include "ui/glyph_ink.h"
#include "ui/kept_drawing.h"
#include "ui/qt_bridge.h"

namespace ui {

// The colour a pen of colour c draws in `mode`: blackness and whiteness draw
// in black and white.
inline QColor drawn_colour(Color c, DrawMode mode) {
    if (mode == DrawMode::blackness) return Qt::black;
    if (mode == DrawMode::whiteness) return Qt::white;
    return detail::to_qcolor(c);
}

// Whether the raster painter draws the glyphs of `font` on `image` from its
// glyph cache: it does for fonts up to 64 pixels (or the size
// QT_MAX_CACHED_GLYPH_SIZE sets) and fills larger glyphs as paths, whose
// pixels can change with where they lie. Fonts well below the size count.
bool glyphs_cached(const QFont& font, const QImage& image);

// The farthest a pixel sum reaches from the canvas's origin.
inline constexpr double kFarthestPixel = 1e8;
// How far past the canvas the painter's figures keep within their boxes.
inline constexpr double kNearPixels = 4096;

inline int to_px(double v) {
    // (A number within reach, the most common, is tested once.)
    if (!(v >= -kFarthestPixel && v <= kFarthestPixel)) {
        if (!std::isfinite(v)) return 0;
        v = std::clamp(v, -kFarthestPixel, kFarthestPixel);
    }
    // nearbyint without the library call: adding and taking away 1.5 x 2^52
    // rounds a number this small to a whole one as the rounding mode says.
    constexpr double shift = 0x1.8p52;
    return static_cast<int>((v + shift) - shift);
}

// The pens of segments (two points apart) by colour, width and style, made
// once for the segments a canvas draws again and again.
class SegmentPens {
public:
    const QPen& of(const QColor& c, int draw_width, DrawStyle style) {
        return pens_[index_of(c, draw_width, style)].pen;
    }
    // The pen of colour c drawn in `mode` (drawn_colour), found by the
    // colour's number. Blackness and whiteness, and a system colour, which
    // follows the palette, are looked up by the value drawn.
    const QPen& of(Color c, DrawMode mode, int draw_width, DrawStyle style) {
        if (mode == DrawMode::blackness || mode == DrawMode::whiteness || is_system_color(c))
            return of(drawn_colour(c, mode), draw_width, style);
        for (const ByNumber& k : numbers_)
            if (k.colour == c && k.width == draw_width && k.style == style) return pens_[k.pen].pen;
        const std::size_t i = index_of(detail::to_qcolor(c), draw_width, style);
        if (numbers_.size() >= 2 * kPens) numbers_.clear();
        numbers_.push_back({c, draw_width, style, i});
        return pens_[i].pen;
    }

private:
    std::size_t index_of(const QColor& c, int draw_width, DrawStyle style) {
        const QRgb rgb = c.rgba();
        for (std::size_t i = 0; i < pens_.size(); ++i)
            if (pens_[i].rgb == rgb && pens_[i].width == draw_width && pens_[i].style == style) return i;
        if (pens_.size() >= kPens) {
            pens_.clear();
            numbers_.clear();
        }
        QPen pen(c);
        pen.setWidth(draw_width > 1 ? draw_width : 0);
        pen.setStyle(draw_width > 1 ? (style == DrawStyle::transparent ? Qt::NoPen : Qt::SolidLine)
                                    : detail::pen_style(style));
        pen.setCapStyle(draw_width > 1 ? Qt::RoundCap : Qt::SquareCap);
        pens_.push_back({rgb, draw_width, style, std::move(pen)});
        return pens_.size() - 1;
    }
    struct Kept {
        QRgb rgb;
        int width;
        DrawStyle style;
        QPen pen;
    };
    struct ByNumber {
        Color colour;
        int width;
        DrawStyle style;
        std::size_t pen;  // in pens_
    };
    static constexpr std::size_t kPens = 32;
    std::vector<Kept> pens_;
    std::vector<ByNumber> numbers_;
};

// The pixel an opaque colour c writes in the plain pen (copy pen); nothing
// for another pen or a colour that is not opaque, which go through the
// painter.
std::optional<QRgb> system_plain_fill(Color c);
inline std::optional<QRgb> plain_fill(DrawMode mode, Color c) {
    if (mode != DrawMode::copy_pen) return std::nullopt;
    if (!is_system_color(c)) return qRgb(red_of(c), green_of(c), blue_of(c));
    return system_plain_fill(c);
}

// ---- raster caches ------------------------------------------------------------

// The pixels a line printed in one pen over one background colour
// leaves, over the area its prints may change.
struct KeptPrint {
    quint64 pen;  // QRgba64 of the pen's colour
    QRgb background;
    std::vector<QRgb> pixels;  // the area's, row by row
};
// The pixels a print of a line may change, from its top-left corner
// (found once, on scratch images); a line whose prints are not kept is
// printed by the painter every time.
struct PrintArea {
    bool kept = false;
    QRect rect;  // empty: the line changes no pixel
};
// The lines of a printed text and their advances in the font of the
// metrics, kept for texts printed again (a chart's marks).
// A line printed again is drawn from its layout, made at its second
// print, or written from the pixels it left over the same plain
// background in the same pen, or over pixels of several colours from the
// coverage of its glyphs; a line whose layout would print it apart from its
// first print is printed as a string every time.
struct PrintedLine {
    QString text;
    int advance;
    bool printed_once = false;
    std::optional<QStaticText> laid_out;
    std::optional<PrintArea> area;  // none: not found yet
    std::vector<KeptPrint> kept;
    std::optional<detail::Ink> ink;  // none: not found yet
    std::optional<QRect> bound;      // the pixels it may change, from its top-left corner
    bool lays_out_alike = false;     // found with the bound
};
// A font the canvas printed or measured in, its metrics on the image,
// the lines of the texts printed in it and the widest line of the texts
// measured in it. A canvas keeps the few fonts it switches between.
struct KeptFont {
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;
    double height;        // the metrics' line height, read at every print
    QRawFont own_glyphs;  // the font's own face, without the families it falls back on
    std::unordered_map<std::string, std::vector<PrintedLine>> printed;
    std::unordered_map<std::string, double> widths;
    // Whether its prints may be kept (its glyphs are drawn from the
    // painter's glyph cache), and the bytes of the prints kept.
    bool keeps_prints = false;
    std::size_t kept_bytes = 0;
    std::optional<std::uint32_t> seen;  // its place in the drawing's fonts_seen, once asked
    // The entry of `printed` looked up last (a chart prints a mark many
    // times over).
    std::pair<const std::string, std::vector<PrintedLine>>* last_printed = nullptr;
};

// The drawing calls share one painter on the backing image: it is begun by
// the first call that draws and ended before the image is read, copied or
// replaced, so that a run of calls does not set a painter up for each. Every
// call sets the state it draws with; between calls the painter holds a
// fresh painter's brush, render hints and clipping.
struct Canvas::Impl final : KeptDrawing::Painter {
    using Item = KeptDrawing::Item;
    using OpKind = KeptDrawing::OpKind;
    using Op = KeptDrawing::Op;
    using PrintOp = KeptDrawing::PrintOp;
    using EllipseOp = KeptDrawing::EllipseOp;
    using PictureOp = KeptDrawing::PictureOp;
    using Drawing = KeptDrawing::Drawing;
    using Tiles = KeptDrawing::Tiles;
    QImage image;
    // The image's size, read at every pixel sum.
    int width = 0, height = 0;
    QPainter painter;
    SegmentPens pens;
    // The pens prints were printed in: the painter takes a pen it holds
    // already (the same shared pen) at once.
    struct PrintPen {
        quint64 rgba;  // QRgba64
        QPen pen;
    };
    std::vector<PrintPen> print_pens;
    const QPen& print_pen(const QColor& c) {
        const quint64 rgba = c.rgba64();
        for (const PrintPen& p : print_pens)
            if (p.rgba == rgba) return p.pen;
        if (print_pens.size() >= kPrintPens) print_pens.clear();
        return print_pens.emplace_back(PrintPen{rgba, QPen(c)}).pen;
    }
    static constexpr std::size_t kPrintPens = 16;
    std::vector<QLine> line_run;  // lines(): the run of one colour drawn next
    void set_image(QImage img) {
        image = std::move(img);
        width = image.width();
        height = image.height();
    }
    QPainter& paint() {
        if (presenting) return *presenting;
        if (!painter.isActive()) {
            painter.begin(&image);
            painter_font = nullptr;
        }
        return painter;
    }

    static constexpr std::size_t kPrintedTexts = 256;
    static constexpr std::size_t kFonts = 8;
    std::vector<std::unique_ptr<KeptFont>> fonts;
    // The kept font the painter prints in since it began (none: not set).
    const KeptFont* painter_font = nullptr;

    KeptFont& font_of(const FontSpec& f) {
        for (const auto& k : fonts)
            if (same_font(k->spec, f)) return *k;
        if (fonts.size() >= kFonts) {
            fonts.clear();
            painter_font = nullptr;
            ++generation;
        }
        QFont font = detail::make_font(f.name, f.size, f.bold, f.italic, f.underline, f.strikeout);
        QFontMetricsF metrics(font, &image);
        const double height = metrics.height();
        const bool small = glyphs_cached(font, image);
        QRawFont own = QRawFont::fromFont(font);
        fonts.push_back(std::make_unique<KeptFont>(KeptFont{
            f, std::move(font), std::move(metrics), height, std::move(own), {}, {}, small, 0, std::nullopt, nullptr}));
        return *fonts.back();
    }
    std::vector<PrintedLine>& printed_lines(KeptFont& k, const std::string& text) {
        if (k.last_printed && k.last_printed->first == text) return k.last_printed->second;
        auto it = k.printed.find(text);
        if (it != k.printed.end()) {
            k.last_printed = &*it;
            return it->second;
        }
        if (k.printed.size() >= kPrintedTexts) {
            k.printed.clear();
            k.kept_bytes = 0;
            ++generation;
        }
        std::vector<PrintedLine> lines;
        for (const QString& s : detail::qs(text).remove('\r').split('\n'))
            lines.push_back(
                {s, int(std::lround(k.metrics.horizontalAdvance(s))), false, std::nullopt, {}, {}, {}, {}, false});
        k.last_printed = &*k.printed.emplace(text, std::move(lines)).first;
        return k.last_printed->second;
    }
    // Room for a print kept in font k of `bytes` bytes: past the canvas's
    // budget every kept print goes.
    void make_room(KeptFont& k, std::size_t bytes) {
        std::size_t held = bytes;
        for (const auto& f : fonts) held += f->kept_bytes;
        if (held > kKeptPrintBytes)
            for (const auto& f : fonts) {
                for (auto& [text, lines] : f->printed)
                    for (PrintedLine& line : lines) {
                        line.kept.clear();
                        line.ink.reset();
                    }
                f->kept_bytes = 0;
            }
        k.kept_bytes += bytes;
    }
    static constexpr std::size_t kKeptPrintBytes = std::size_t{4} << 20;
    static constexpr std::size_t kKeptPrintsPerLine = 4;
    static constexpr long long kKeptAreaPixels = 4096;

    // A line (laid out) printed at `at` in `pen` (whose pixel is pen_rgb)
    // written straight into the image from its kept print or its ink; false:
    // the painter is to print it.
    bool write_kept(KeptFont& k, PrintedLine& line, QPoint at, const QColor& pen, QRgb pen_rgb);
    PrintArea area_of(const KeptFont& k, const PrintedLine& line) const;
    const KeptPrint* kept_print(KeptFont& k, PrintedLine& line, const QColor& pen, QRgb background);
    bool write_ink(KeptFont& k, PrintedLine& line, const Pixels& pixels, QRect area, const QColor& pen, QRgb pen_rgb);
    detail::Ink ink_of(KeptFont& k, PrintedLine& line);
    // The line printed by a painter of its own on a scratch image of colour
    // `background`, its top-left corner scratch_margin pixels in from the
    // image's.
    QImage printed_on(const KeptFont& k, const PrintedLine& line, const QColor& pen, QRgb background) const;
    QImage scratch_of(const KeptFont& k, const PrintedLine& line, QImage::Format format) const;
    void print_on(QImage& scratch, QPoint at, const KeptFont& k, const PrintedLine& line, const QColor& pen) const;
    static int scratch_margin(const KeptFont& k) { return int(std::ceil(k.height)) + 8; }
    static QSize scratch_size(const KeptFont& k, const PrintedLine& line) {
        const int m = scratch_margin(k);
        return {std::max(0, line.advance) + 2 * m, int(std::ceil(k.height)) + 2 * m};
    }
    // Texts are measured in the font without underline and strike-out.
    KeptFont& measuring_font(FontSpec f) {
        f.underline = f.strikeout = false;
        return font_of(f);
    }
    double widest_line(const FontSpec& f, const std::string& text) {
        KeptFont& k = measuring_font(f);
        if (auto it = k.widths.find(text); it != k.widths.end()) return it->second;
        double widest = 0;
        for (const QString& s : detail::qs(text).remove('\r').split('\n'))
            widest = std::max(widest, k.metrics.horizontalAdvance(s));
        if (k.widths.size() >= kPrintedTexts) k.widths.clear();
        k.widths.emplace(text, widest);
        return widest;
    }

    // The drawing's calls, kept and painted when the image is read.
    KeptDrawing kept;
    std::vector<Item> items;       // the items painted together next
    std::uint64_t generation = 0;  // counts every forgetting of kept fonts or lines
    void flush() { kept.flush(*this); }

    // KeptDrawing::Painter
    QImage& surface() override { return image; }
    void paint_ops(Drawing& d, std::size_t from, const Tiles* only) override;
    void paint_cls(const Op& op, const Picture* picture, std::span<const QRect> only) override;
    void end_painting() override {
        if (painter.isActive()) painter.end();
        painter_font = nullptr;
    }

    // The painting itself, in pixels.
    // Items (kept items or the ops of items) in one pen.
    template <class Items>
    void paint_items(std::span<const Items> items, DrawMode mode, int width, DrawStyle style);
    // (Boxes, ellipses and pictures by a painter in the canvas's pixels, on
    // the image or on the presentation.)
    static void paint_box(QPainter& p, const Op& op);
    // A box's edges of a plain pen of an opaque colour with no inside
    // written straight into the image, as paint_box paints them; false: the
    // painter is to paint it.
    bool write_box(const Op& op);
    static void paint_ellipse(QPainter& p, const Op& op, const EllipseOp& e);
    void paint_picture(QPainter& p, const PictureOp& pic) const;
    void paint_print(PrintOp& po, QPoint at, Color pen);

    // ---- the presentation
    // At a device pixel ratio other than 1 the window shows an image of that
    // many times the canvas's pixels, painted from the drawing's calls by
    // paint_ops through a painter in the canvas's pixels: texts, lines and
    // figures come out at the screen's resolution. The image in the canvas's
    // pixels stays what every read, copy and pixel operation sees. The
    // presentation is painted again where the image was painted again (the
    // kept damage), from the calls that may change those pixels.
    QImage presented;
    // While the presentation is painted: its painter, which paint() hands
    // out (no call is written straight into pixels, and prints are printed
    // as strings at the screen's resolution), and the pixels whose calls
    // are painted (none: every call).
    QPainter* presenting = nullptr;
    const QRegion* presenting_only = nullptr;
    QRect presenting_over;  // the canvas's pixels presented (all of them, or those `only` reaches)
    // The presentation's squares painted again are painted on this first.
    QImage presented_scratch;
    // The fonts of prints whose kept font is gone, by their place in
    // fonts_seen: the font and its ascent.
    std::unordered_map<std::uint32_t, std::pair<QFont, double>> presented_fonts;
    const QImage& present(double dpr);
    // The presentation's calls of `shown` that may change the pixels `only`
    // (none: all), each painted whole on `target`, which is right over the
    // pixels `over` of the canvas (a bound of `only`).
    void present_on(QImage& target, QRect over, const QRegion* only);
    void present_print(QPainter& p, const PrintOp& po, const Op& op);
    QRect bound_of(KeptFont& k, PrintedLine& line);
};

}  // namespace ui
