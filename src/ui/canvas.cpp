#include "ui/canvas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QRawFont>
#include <QRegion>
#include <QStaticText>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/kept_check.h"
#include "ui/glyph_ink.h"
#include "ui/kept_drawing.h"
#include "ui/qt_bridge.h"

namespace ui {

namespace {

constexpr int dots_per_meter_96dpi = 3780;

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
    }
    Canvas* owner = nullptr;
    const QImage* image = nullptr;
    // A repaint was asked for since the widget was last painted: the window
    // paints it once for any number of drawing calls. (A widget hidden or
    // not updated when it was asked is painted whole when it is shown or
    // updated again.)
    bool repaint_asked = false;

protected:
    void paintEvent(QPaintEvent*) override {
        repaint_asked = false;
        QPainter p(this);
        if (owner) p.drawImage(0, 0, owner->presented_image(devicePixelRatioF()));
    }
    void resizeEvent(QResizeEvent* e) override {
        if (owner) owner->widget_resized(e->size().width(), e->size().height());
    }
    void showEvent(QShowEvent*) override {
        if (owner) owner->widget_exposed();
    }
};

// The colour a pen of colour c draws in `mode`: blackness and whiteness draw
// in black and white.
QColor drawn_colour(Color c, DrawMode mode) {
    if (mode == DrawMode::blackness) return Qt::black;
    if (mode == DrawMode::whiteness) return Qt::white;
    return detail::to_qcolor(c);
}

QPainter::CompositionMode composition_of(DrawMode m) {
    switch (m) {
    case DrawMode::not_merge_pen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case DrawMode::mask_not_pen: return QPainter::RasterOp_NotSourceAndDestination;
    case DrawMode::not_copy_pen: return QPainter::RasterOp_NotSource;
    case DrawMode::mask_pen_not: return QPainter::RasterOp_SourceAndNotDestination;
    case DrawMode::invert: return QPainter::RasterOp_NotDestination;
    case DrawMode::xor_pen: return QPainter::RasterOp_SourceXorDestination;
    case DrawMode::not_mask_pen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case DrawMode::mask_pen: return QPainter::RasterOp_SourceAndDestination;
    case DrawMode::not_xor_pen: return QPainter::RasterOp_NotSourceXorDestination;
    case DrawMode::merge_not_pen: return QPainter::RasterOp_NotSourceOrDestination;
    case DrawMode::merge_pen_not: return QPainter::RasterOp_SourceOrNotDestination;
    case DrawMode::merge_pen: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

QPainter::CompositionMode composition_of(RasterOp op) {
    switch (op) {
    case RasterOp::source_or: return QPainter::RasterOp_SourceOrDestination;
    case RasterOp::source_and: return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::source_xor: return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::not_source: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
    }
}

QImage blank(int w, int h) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.setDotsPerMeterX(dots_per_meter_96dpi);
    img.setDotsPerMeterY(dots_per_meter_96dpi);
    return img;
}

// Whether the raster painter draws the glyphs of `font` on `image` from its
// glyph cache: it does for fonts up to 64 pixels (or the size
// QT_MAX_CACHED_GLYPH_SIZE sets) and fills larger glyphs as paths, whose
// pixels can change with where they lie. Fonts well below the size count.
bool glyphs_cached(const QFont& font, const QImage& image) {
    static const int largest = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return std::min(set > 0 ? set : 64, 64) * 3 / 4;
    }();
    const double px = font.pointSizeF() > 0 ? font.pointSizeF() * image.logicalDpiY() / 72.0 : font.pixelSize();
    return px > 0 && px <= largest;
}

// The farthest a pixel sum reaches from the canvas's origin.
constexpr double kFarthestPixel = 1e8;
// How far past the canvas the painter's figures keep within their boxes.
constexpr double kNearPixels = 4096;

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

}  // namespace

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
    // many times the canvas's pixels, painted from the drawing's calls by a
    // painter in the canvas's pixels: texts, lines and figures come out at
    // the screen's resolution. The image in the canvas's pixels stays what
    // every read, copy and pixel operation sees. The presentation is painted
    // again where the image was painted again (the kept damage), from the
    // calls that may change those pixels.
    QImage presented;
    SegmentPens presented_pens;
    // The fonts of prints whose kept font is gone, by their place in
    // fonts_seen: the font and its ascent.
    std::unordered_map<std::uint32_t, std::pair<QFont, double>> presented_fonts;
    const QImage& present(double dpr);
    void present_ops(QPainter& p, const QRegion* only);
    void present_print(QPainter& p, const PrintOp& po, const Op& op);
    QRect bound_of(KeptFont& k, PrintedLine& line);
};

Canvas::Canvas(Container& parent, std::string name, const Rect& r)
    : Control(parent, std::move(name), new CanvasWidget(parent.client_widget())), d_(std::make_unique<Impl>()) {
    auto* w = static_cast<CanvasWidget*>(widget());
    d_->set_image(blank(w->width(), w->height()));
    w->image = &d_->image;
    w->owner = this;
    // A picture box hears the mouse move whether a button is held or not.
    w->setMouseTracking(true);
    Control::set_back_color(colors::button_face);
    set_fore_color(colors::black);
    cls();
    if (r.width > 0 || r.height > 0 || r.left != 0 || r.top != 0) move(r);
}

Canvas::~Canvas() {
    auto* w = static_cast<CanvasWidget*>(widget());
    w->owner = nullptr;
    w->image = nullptr;
}

// ---- scale ------------------------------------------------------------------

// (Asked by every drawing call: the sizes are compared where it is called.)
[[gnu::always_inline]] inline void Canvas::sync_size() const {
    const QWidget* w = widget();
    if (std::max(1, w->width()) != d_->width || std::max(1, w->height()) != d_->height) resize_image();
}

int Canvas::pixel_width() const {
    sync_size();
    return d_->width;
}
int Canvas::pixel_height() const {
    sync_size();
    return d_->height;
}

void Canvas::resize_image() const {
    int w = std::max(1, widget()->width()), h = std::max(1, widget()->height());
    // The image is painted as drawn so far, then copied into one of the new
    // size: what it held is no drawing's any more.
    d_->flush();
    d_->kept.shown_valid = false;
    d_->end_painting();
    QImage old = d_->image;
    d_->set_image(blank(w, h));
    d_->image.fill(detail::to_qcolor(back_color()));
    QPainter& p = d_->paint();
    if (!picture_.empty()) p.drawImage(0, 0, picture_.image());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, old);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// The scale's extent over `pixels` pixels in a mode other than the user's.
double extent_of(ScaleMode mode, int pixels) {
    switch (mode) {
    case ScaleMode::pixels: return pixels;
    case ScaleMode::points: return pixels * 0.75;
    default: return pixels_to_twips(pixels);
    }
}

}  // namespace

double Canvas::scale_width() const { return mode_ == ScaleMode::user ? sw_ : extent_of(mode_, pixel_width()); }

double Canvas::scale_height() const { return mode_ == ScaleMode::user ? sh_ : extent_of(mode_, pixel_height()); }

void Canvas::scale(double left, double top, double right, double bottom) {
    mode_ = ScaleMode::user;
    sl_ = left;
    st_ = top;
    sw_ = right - left;
    sh_ = bottom - top;
}

void Canvas::scale() { mode_ = ScaleMode::twips; }

void Canvas::set_scale_mode(ScaleMode m) {
    if (m == ScaleMode::user && mode_ != ScaleMode::user) {
        sl_ = scale_left();
        st_ = scale_top();
        sw_ = scale_width();
        sh_ = scale_height();
    }
    mode_ = m;
}

void Canvas::set_scale_left(double v) {
    set_scale_mode(ScaleMode::user);
    sl_ = v;
}
void Canvas::set_scale_top(double v) {
    set_scale_mode(ScaleMode::user);
    st_ = v;
}
void Canvas::set_scale_width(double v) {
    set_scale_mode(ScaleMode::user);
    sw_ = v;
}
void Canvas::set_scale_height(double v) {
    set_scale_mode(ScaleMode::user);
    sh_ = v;
}

// (Worked where they are called: every drawing call sums pixels.)
inline int Canvas::image_x(double x) const {
    const int pw = d_->width;
    const double sw = mode_ == ScaleMode::user ? sw_ : extent_of(mode_, pw);
    return sw == 0 ? 0 : to_px((x - scale_left()) * pw / sw);
}
inline int Canvas::image_y(double y) const {
    const int ph = d_->height;
    const double sh = mode_ == ScaleMode::user ? sh_ : extent_of(mode_, ph);
    return sh == 0 ? 0 : to_px((y - scale_top()) * ph / sh);
}
// The image's size is brought up to date once for a pixel sum.
int Canvas::pixel_x(double x) const {
    sync_size();
    return image_x(x);
}
int Canvas::pixel_y(double y) const {
    sync_size();
    return image_y(y);
}
double Canvas::user_x(int px) const { return scale_left() + px * scale_width() / pixel_width(); }
double Canvas::user_y(int py) const { return scale_top() + py * scale_height() / pixel_height(); }

int Canvas::px_x(double x) const { return pixel_x(x); }
int Canvas::px_y(double y) const { return pixel_y(y); }
int Canvas::px_w(double w) const {
    double sw = scale_width();
    return sw == 0 ? 0 : to_px(std::abs(w * pixel_width() / sw));
}
int Canvas::px_h(double h) const {
    double sh = scale_height();
    return sh == 0 ? 0 : to_px(std::abs(h * pixel_height() / sh));
}
double Canvas::units_x(int px) const { return user_x(px); }
double Canvas::units_y(int px) const { return user_y(px); }
double Canvas::units_w(int px) const { return std::abs(px * scale_width() / pixel_width()); }
double Canvas::units_h(int px) const { return std::abs(px * scale_height() / pixel_height()); }

QWidget* Canvas::client_widget() const { return widget(); }

// ---- widget -------------------------------------------------------------------

void Canvas::widget_resized(int, int) {
    sync_size();
    fire(on_resize);
    changed();
}

void Canvas::widget_exposed() {
    if (!auto_redraw_ && on_paint) {
        fire(on_paint);
    }
}

void Canvas::changed() {
    auto* w = static_cast<CanvasWidget*>(widget());
    if (w->repaint_asked) return;
    w->repaint_asked = true;
    w->update();
}

// ---- drawing ------------------------------------------------------------------

void Canvas::record(DrawOp op, double x1, double y1, double x2, double y2, Color c, const std::string& text) {
    if (!recording_) return;
    DrawRecord r;
    r.op = op;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.px1 = pixel_x(x1);
    r.py1 = pixel_y(y1);
    if (op == DrawOp::circle) {
        r.px2 = px_w(x2);
        r.py2 = r.px2;
    } else {
        r.px2 = pixel_x(x2);
        r.py2 = pixel_y(y2);
    }
    r.color = c;
    r.mode = draw_mode_;
    r.text = text;
    records_.push_back(std::move(r));
}

namespace {

// A painter on the backing image set up for the pen's pixel operation; the
// colour to draw with follows the draw mode (blackness and whiteness).
// (Antialiasing and smooth transforms are off in the shared painter.)
struct PenPainter {
    QPainter& p;
    QColor color;
    DrawMode mode;
    PenPainter(QPainter& painter, DrawMode m, Color c) : p(painter), mode(m) {
        set_color(c);
        p.setCompositionMode(composition_of(mode));
    }
    void set_color(Color c) { color = drawn_colour(c, mode); }
};

// One segment between two pixels with the canvas's width and style, drawn
// with the canvas's kept pen of its colour.
void paint_segment(PenPainter& pp, SegmentPens& pens, QPoint a, QPoint b, int draw_width, DrawStyle style) {
    if (a == b) {
        const int w = draw_width;
        pp.p.fillRect(QRect(a.x() - (w - 1) / 2, a.y() - (w - 1) / 2, w, w), pp.color);
        return;
    }
    pp.p.setPen(pens.of(pp.color, draw_width, style));
    pp.p.drawLine(a, b);
}

// The pixel an opaque colour c writes in the plain pen (copy pen); nothing
// for another pen or a colour that is not opaque, which go through the
// painter.
std::optional<QRgb> system_plain_fill(Color c) {
    const QColor q = detail::to_qcolor(c);
    if (q.alpha() != 255) return std::nullopt;
    return q.rgb();
}
inline std::optional<QRgb> plain_fill(DrawMode mode, Color c) {
    if (mode != DrawMode::copy_pen) return std::nullopt;
    if (!is_system_color(c)) return qRgb(red_of(c), green_of(c), blue_of(c));
    return system_plain_fill(c);
}

// The pixels of the box with corners a and b as QRect(a, b).normalized()
// clipped to a w by h image has them (corners given the wrong way round
// leave out the rows and columns of both), both edges included.
struct PixelBox {
    int left, top, right, bottom;
    PixelBox(QPoint a, QPoint b, int w, int h) {
        int l = a.x(), r = b.x(), t = a.y(), u = b.y();
        if (r < l) {
            const int was = l;
            l = r + 1;
            r = was - 1;
        }
        if (u < t) {
            const int was = t;
            t = u + 1;
            u = was - 1;
        }
        left = std::max(l, 0);
        right = std::min(r, w - 1);
        top = std::max(t, 0);
        bottom = std::min(u, h - 1);
    }
    bool empty() const { return left > right || top > bottom; }
    void fill(const Pixels& pixels, QRgb rgb) const {
        QRgb* row = pixels.bits + top * pixels.per_line + left;
        const int n = right - left + 1;
        for (int y = top; y <= bottom; ++y, row += pixels.per_line) {
            if (n == 1) *row = rgb;
            else std::fill_n(row, n, rgb);
        }
    }
};

// Filled boxes drawn one after the other over the same rows: each row ends
// as the first does, so the first row's pixels are worked out once (in the
// boxes' order) and written to every row. Pixels between the boxes keep what
// they held.
class BoxRow {
public:
    // A run starting with the box r (clipped to the image) of colour rgb.
    void start(const PixelBox& r, QRgb rgb) {
        boxes_.clear();
        top_ = r.top;
        bottom_ = r.bottom;
        // A run of boxes a row or two high is drawn box by box.
        empty_ = r.empty() || bottom_ - top_ < 2;
        if (!empty_) boxes_.push_back({r.left, r.right, rgb});
    }
    // Adds the next box when it covers the run's rows.
    bool add(const PixelBox& r, QRgb rgb) {
        if (empty_ || r.empty() || r.top != top_ || r.bottom != bottom_) return false;
        boxes_.push_back({r.left, r.right, rgb});
        return true;
    }
    bool worth_it() const { return boxes_.size() >= kFewest; }
    void write(const Pixels& pixels) {
        int left = boxes_.front().left, right = boxes_.front().right;
        for (const Box& b : boxes_) {
            left = std::min(left, b.left);
            right = std::max(right, b.right);
        }
        const auto n = static_cast<std::size_t>(right - left + 1);
        colours_.assign(n, 0);
        keep_.assign(n, ~QRgb(0));
        for (const Box& b : boxes_) {
            std::fill(colours_.begin() + (b.left - left), colours_.begin() + (b.right - left + 1), b.rgb);
            std::fill(keep_.begin() + (b.left - left), keep_.begin() + (b.right - left + 1), QRgb(0));
        }
        const bool whole = std::all_of(keep_.begin(), keep_.end(), [](QRgb k) { return k == 0; });
        const QRgb* colours = colours_.data();
        const QRgb* keep = keep_.data();
        QRgb* row = pixels.bits + top_ * pixels.per_line + left;
        for (int y = top_; y <= bottom_; ++y, row += pixels.per_line) {
            if (whole) std::copy_n(colours, n, row);
            else
                for (std::size_t x = 0; x < n; ++x) row[x] = (row[x] & keep[x]) | colours[x];
        }
    }

private:
    static constexpr std::size_t kFewest = 8;
    struct Box {
        int left, right;
        QRgb rgb;
    };
    std::vector<Box> boxes_;
    int top_ = 0, bottom_ = 0;
    bool empty_ = true;
    std::vector<QRgb> colours_, keep_;  // the first row's pixels; the ones no box covers
};

// The run every canvas works its boxes in (canvases draw on the GUI thread).
BoxRow& box_row() {
    static BoxRow row;
    return row;
}

// The pixels the painter's one-pixel solid pen sets for a line from (0, 0)
// to (dx, dy), found by drawing that line once on a scratch image. The
// painter strokes a line between whole pixels alike wherever it lies, so a
// line of the plain pen (which writes its colour over whatever lies there)
// that the canvas's edges do not cut is written straight from its shape, as
// the painter would write it.
class LineShapes {
public:
    struct Run {
        int dy, dx, length;  // a row's pixels from (dx, dy)
    };
    // A shape as it is written: its runs (held by the shape) and whether it
    // is a level or upright line of every pixel from end to end and no
    // other, written as one row or column.
    struct Written {
        const Run* runs = nullptr;
        std::size_t count = 0;
        bool straight = false;
    };
    struct Shape {
        std::vector<Run> runs;
        Written written;
    };
    // The shape of the line from (0, 0) to (dx, dy) in a pen of style
    // `style` (which starts its pattern afresh at each line); nothing for a
    // line too long to keep (the painter draws it).
    const Written* of(int dx, int dy, Qt::PenStyle style) {
        // Short solid lines, the most drawn, are found by their size at once
        // (from a table of the shapes as they are written, the lines of one
        // width side by side).
        if (near(dx, dy, style) && !near_.empty()) {
            const Near& kept = near_[near_at(dx, dy)];
            if (kept.state == Near::shape) return &kept.written;
            if (kept.state == Near::none) return nullptr;
        }
        return looked_up(dx, dy, style);
    }

private:
    static constexpr int kMargin = 4;
    static constexpr long long kScratchPixels = 1 << 16;
    static constexpr std::size_t kShapes = 8192;
    static constexpr int kNearX = 16, kNearY = 256;
    std::unordered_map<std::uint64_t, std::optional<Shape>> shapes_;
    // The near shapes of shapes_ by size.
    struct Near {
        Written written;
        enum : std::uint8_t { unknown, none, shape } state = unknown;
    };
    std::vector<Near> near_;

    static bool near(int dx, int dy, Qt::PenStyle style) {
        return style == Qt::SolidLine && static_cast<unsigned>(dx + kNearX) <= unsigned{2 * kNearX} &&
               static_cast<unsigned>(dy + kNearY) <= unsigned{2 * kNearY};
    }
    static std::size_t near_at(int dx, int dy) {
        return static_cast<std::size_t>((dx + kNearX) * (2 * kNearY + 1) + dy + kNearY);
    }
    [[gnu::noinline]] const Written* looked_up(int dx, int dy, Qt::PenStyle style) {
        const int w = std::abs(dx) + 2 * kMargin + 1, h = std::abs(dy) + 2 * kMargin + 1;
        if (static_cast<long long>(w) * h > kScratchPixels) return nullptr;
        // |dx| and |dy| are below 2^16 here.
        const std::uint64_t key = static_cast<std::uint64_t>(style) << 40 |
                                  static_cast<std::uint64_t>(dx + (1 << 16)) << 20 |
                                  static_cast<std::uint64_t>(dy + (1 << 16));
        auto it = shapes_.find(key);
        if (it == shapes_.end()) {
            if (shapes_.size() >= kShapes) {
                shapes_.clear();
                near_.clear();
            }
            it = shapes_.emplace(key, made(dx, dy, w, h, style)).first;
            if (std::optional<Shape>& shape = it->second) {
                shape->written.runs = shape->runs.data();
                shape->written.count = shape->runs.size();
            }
        }
        const Written* written = it->second ? &it->second->written : nullptr;
        if (near(dx, dy, style)) {
            if (near_.empty()) near_.assign(static_cast<std::size_t>((2 * kNearX + 1) * (2 * kNearY + 1)), Near{});
            Near& kept = near_[near_at(dx, dy)];
            kept.state = written ? Near::shape : Near::none;
            if (written) kept.written = *written;
        }
        return written;
    }

    static std::optional<Shape> made(int dx, int dy, int w, int h, Qt::PenStyle style) {
        QImage scratch(w, h, QImage::Format_RGB32);
        scratch.fill(Qt::white);
        const QPoint from(kMargin + std::max(0, -dx), kMargin + std::max(0, -dy));
        {
            QPainter p(&scratch);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            QPen pen(Qt::black);
            pen.setWidth(0);
            pen.setStyle(style);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawLine(from, from + QPoint(dx, dy));
        }
        Shape shape;
        const QRgb ink = QColor(Qt::black).rgb();
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < w;) {
                if (row[x] != ink) {
                    ++x;
                    continue;
                }
                // A pixel on the scratch image's edge: the shape may have
                // been cut; the painter draws such lines.
                if (x == 0 || y == 0 || y == h - 1) return std::nullopt;
                int end = x;
                while (end < w && row[end] == ink) ++end;
                if (end == w) return std::nullopt;
                // A pixel outside the rectangle of the line's ends (never
                // seen) leaves the line to the painter, too.
                const int left = x - from.x(), right = end - 1 - from.x(), down = y - from.y();
                if (left < std::min(0, dx) || right > std::max(0, dx) || down < std::min(0, dy) ||
                    down > std::max(0, dy))
                    return std::nullopt;
                shape.runs.push_back({y - from.y(), x - from.x(), end - x});
                x = end;
            }
        }
        const std::vector<Run>& runs = shape.runs;
        bool& straight = shape.written.straight;
        if (dy == 0) {
            straight = runs.size() == 1 && runs[0].dy == 0 && runs[0].dx == std::min(0, dx) &&
                       runs[0].length == std::abs(dx) + 1;
        } else if (dx == 0) {
            straight = runs.size() == static_cast<std::size_t>(std::abs(dy)) + 1;
            for (std::size_t i = 0; i < runs.size() && straight; ++i)
                straight =
                    runs[i].dy == std::min(0, dy) + static_cast<int>(i) && runs[i].dx == 0 && runs[i].length == 1;
        }
        return shape;
    }
};

// The shapes every canvas draws from (canvases draw on the GUI thread).
LineShapes& line_shapes() {
    static LineShapes shapes;
    return shapes;
}

// The shape of the line from a to b in a one-pixel pen of style `style`
// when it is kept and the image's edges do not come near the line; a level
// or upright line only needs to start on the image (the edges cut it as its
// pixels from the start show). Nothing: the painter is to draw it.
// (A batch of lines reads the image's size, the style and the shapes once.)
struct LineTarget {
    static constexpr int kInside = 2;  // pixels between a slanting line and the edges
    // The image's columns and rows, and those kInside pixels or more in from
    // its edges.
    unsigned w, h, inner_w, inner_h;
    Qt::PenStyle style;
    LineShapes& shapes;
    LineTarget(const QImage& image, DrawStyle s)
        : w(static_cast<unsigned>(image.width())),
          h(static_cast<unsigned>(image.height())),
          inner_w(static_cast<unsigned>(std::max(image.width() - 2 * kInside, 0))),
          inner_h(static_cast<unsigned>(std::max(image.height() - 2 * kInside, 0))),
          style(detail::pen_style(s)),
          shapes(line_shapes()) {}
};

inline const LineShapes::Written* kept_shape(const LineTarget& t, QPoint a, QPoint b) {
    // p lies `margin` pixels or more in from the edges of a w by h image
    // less 2 * margin (a pixel before the first wraps round past the last).
    const auto inside = [](QPoint p, int margin, unsigned w, unsigned h) {
        return static_cast<unsigned>(p.x() - margin) < w && static_cast<unsigned>(p.y() - margin) < h;
    };
    constexpr int m = LineTarget::kInside;
    if (a.x() == b.x() || a.y() == b.y() ? !inside(a, 0, t.w, t.h)
                                         : !inside(a, m, t.inner_w, t.inner_h) || !inside(b, m, t.inner_w, t.inner_h))
        return nullptr;
    return t.shapes.of(b.x() - a.x(), b.y() - a.y(), t.style);
}

// Writes the line of shape `shape` from a to b in the plain pen's colour
// rgb straight into the image.
[[gnu::always_inline]] inline void write_line(const Pixels& pixels, QPoint a, QPoint b,
                                              const LineShapes::Written& shape, QRgb rgb) {
    const QRect& image = pixels.rect;  // at (0, 0)
    if (shape.straight) {
        // A row or a column from a, which lies on the image, cut by its
        // edges.
        if (a.y() == b.y()) {
            const int left = std::max(std::min(a.x(), b.x()), 0),
                      right = std::min(std::max(a.x(), b.x()), image.right());
            std::fill_n(pixels.bits + a.y() * pixels.per_line + left, right - left + 1, rgb);
        } else {
            const int top = std::max(std::min(a.y(), b.y()), 0),
                      bottom = std::min(std::max(a.y(), b.y()), image.bottom());
            QRgb* at = pixels.bits + top * pixels.per_line + a.x();
            for (int n = bottom - top + 1; n > 0; --n, at += pixels.per_line) *at = rgb;
        }
        return;
    }
    if (b.x() >= 0 && b.y() >= 0 && b.x() <= image.right() && b.y() <= image.bottom()) {
        // The line lies on the image (its pixels lie between its ends).
        QRgb* origin = pixels.bits + a.y() * pixels.per_line + a.x();
        for (const LineShapes::Run& r : std::span(shape.runs, shape.count)) {
            QRgb* at = origin + r.dy * pixels.per_line + r.dx;
            if (r.length == 1) *at = rgb;
            else std::fill_n(at, r.length, rgb);
        }
        return;
    }
    for (const LineShapes::Run& r : std::span(shape.runs, shape.count)) {
        const int y = a.y() + r.dy;
        const int left = std::max(a.x() + r.dx, image.left());
        const int right = std::min(a.x() + r.dx + r.length - 1, image.right());
        if (y < image.top() || y > image.bottom() || left > right) continue;
        QRgb* at = pixels.bits + y * pixels.per_line + left;
        if (left == right) *at = rgb;
        else std::fill_n(at, right - left + 1, rgb);
    }
}

}  // namespace

// ---- kept prints ----------------------------------------------------------------
//
// The raster painter prints a line in a font of cached glyphs glyph by glyph,
// blending each glyph's coverage into the pixels under it as a function of
// the pixel, the pen's colour and the coverage alone; the canvas prints at
// whole pixels, and a line moved by whole pixels covers the pixels it moves
// to alike. So a line printed where every pixel of its area holds one colour
// leaves the pixels it leaves on a scratch image of that colour, and these
// are written straight. Its area is the bounding box of the pixels it
// changes in white over black and in black over white: every pixel a glyph
// covers at all changes in one of the two.

QImage Canvas::Impl::scratch_of(const KeptFont& k, const PrintedLine& line, QImage::Format format) const {
    QImage scratch(scratch_size(k, line), format);
    scratch.setDotsPerMeterX(image.dotsPerMeterX());
    scratch.setDotsPerMeterY(image.dotsPerMeterY());
    return scratch;
}

// The line printed by a painter of its own on `scratch`, its top-left corner
// at `at`.
void Canvas::Impl::print_on(QImage& scratch, QPoint at, const KeptFont& k, const PrintedLine& line,
                            const QColor& pen) const {
    QPainter p(&scratch);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(k.font);
    p.setPen(pen);
    p.drawStaticText(QPointF(at), *line.laid_out);
}

QImage Canvas::Impl::printed_on(const KeptFont& k, const PrintedLine& line, const QColor& pen, QRgb background) const {
    QImage scratch = scratch_of(k, line, QImage::Format_RGB32);
    scratch.fill(background);
    const int m = scratch_margin(k);
    print_on(scratch, QPoint(m, m), k, line, pen);
    return scratch;
}

namespace {

// The bounding box of the pixels of `printed` (an image of 32-bit pixels)
// other than `background`, widened to take in `box`.
QRect changed_box(const QImage& printed, QRgb background, QRect box) {
    const int w = printed.width(), h = printed.height();
    const auto* bits = reinterpret_cast<const QRgb*>(printed.constBits());
    const qsizetype per_line = printed.bytesPerLine() / qsizetype(sizeof(QRgb));
    int left = w, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = bits + y * per_line;
        int x = 0;
        while (x < w && row[x] == background) ++x;
        if (x == w) continue;
        int last = w - 1;
        while (row[last] == background) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return box;
    return box | QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether a pixel of `printed` (an image of 32-bit pixels) outside `area`
// (within the image) is other than `background`.
bool changed_outside(const QImage& printed, QRgb background, QRect area) {
    const int w = printed.width(), h = printed.height();
    const auto* bits = reinterpret_cast<const QRgb*>(printed.constBits());
    const qsizetype per_line = printed.bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto differs = [background](const QRgb* from, int n) {
        QRgb other = 0;
        for (int x = 0; x < n; ++x) other |= from[x] ^ background;
        return other != 0;
    };
    for (int y = 0; y < h; ++y) {
        const QRgb* row = bits + y * per_line;
        const bool across = y < area.top() || y > area.bottom();
        if (across ? differs(row, w)
                   : differs(row, area.left()) || differs(row + area.right() + 1, w - area.right() - 1))
            return true;
    }
    return false;
}

}  // namespace

PrintArea Canvas::Impl::area_of(const KeptFont& k, const PrintedLine& line) const {
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QRect box = changed_box(printed_on(k, line, Qt::white, black), black, {});
    box = changed_box(printed_on(k, line, Qt::black, white), white, box);
    if (box.isEmpty()) return {true, {}};
    // A line reaching the scratch image's edges may have been cut; a large
    // one is left to the painter.
    const QSize size = scratch_size(k, line);
    if (box.left() == 0 || box.top() == 0 || box.right() == size.width() - 1 || box.bottom() == size.height() - 1 ||
        static_cast<long long>(box.width()) * box.height() > kKeptAreaPixels)
        return {false, {}};
    const int m = scratch_margin(k);
    return {true, box.translated(-m, -m)};
}

const KeptPrint* Canvas::Impl::kept_print(KeptFont& k, PrintedLine& line, const QColor& pen, QRgb background) {
    const quint64 pen_key = pen.rgba64();
    for (const KeptPrint& kept : line.kept)
        if (kept.pen == pen_key && kept.background == background) return &kept;
    // The pen over the background and over another colour changes no pixel
    // outside the area (else the line is left to the painter).
    const QRect area = line.area->rect.translated(scratch_margin(k), scratch_margin(k));
    const QImage printed = printed_on(k, line, pen, background);
    const QRgb other = background ^ 0x00FFFFFF;
    if (changed_outside(printed, background, area) || changed_outside(printed_on(k, line, pen, other), other, area)) {
        line.area->kept = false;
        for (const KeptPrint& kept : line.kept) k.kept_bytes -= kept.pixels.size() * sizeof(QRgb);
        line.kept.clear();
        return nullptr;
    }
    std::vector<QRgb> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(printed.constScanLine(y)) + area.left();
        pixels.insert(pixels.end(), row, row + area.width());
    }
    if (line.kept.size() >= kKeptPrintsPerLine) {
        k.kept_bytes -= line.kept.front().pixels.size() * sizeof(QRgb);
        line.kept.erase(line.kept.begin());
    }
    make_room(k, pixels.size() * sizeof(QRgb));
    line.kept.push_back({pen_key, background, std::move(pixels)});
    return &line.kept.back();
}

bool Canvas::Impl::write_kept(KeptFont& k, PrintedLine& line, QPoint at, const QColor& pen, QRgb pen_rgb) {
    if (!k.keeps_prints || !line.laid_out || image.format() != QImage::Format_RGB32) return false;
    if (!line.area) line.area = area_of(k, line);
    if (!line.area->kept) return false;
    const QRect area = line.area->rect.translated(at);
    if (area.isEmpty()) return true;
    if (area.left() < 0 || area.top() < 0 || area.right() >= width || area.bottom() >= height) return false;
    const Pixels pixels(image);
    QRgb* const top = pixels.bits + area.top() * pixels.per_line + area.left();
    const QRgb background = *top;
    const int w = area.width(), h = area.height();
    QRgb* row = top;
    for (int n = h; n > 0; --n, row += pixels.per_line) {
        QRgb other = 0;
        for (int x = 0; x < w; ++x) other |= row[x] ^ background;
        if (other != 0) return write_ink(k, line, pixels, area, pen, pen_rgb);
    }
    const KeptPrint* kept = kept_print(k, line, pen, background);
    if (!kept) return false;
    const QRgb* from = kept->pixels.data();
    row = top;
    for (int n = h; n > 0; --n, row += pixels.per_line, from += w) std::copy_n(from, w, row);
    return true;
}

// ---- prints over several colours -------------------------------------------------
//
// A line of one glyph printed over pixels of more than one colour is blended
// straight from its glyph's coverage (ui/glyph_ink.h) in an opaque pen, in
// the blend the painter's pixels show for its face; the painter prints the
// rest. With the check of kept work on, every such print is also printed by
// the painter over the same pixels and the two are compared.

namespace {

// The pixels a line is printed over to find its blend: of many colours, alike
// for every line.
void fill_mixed(QImage& scratch) {
    std::uint32_t state = 0x9e3779b9u;
    for (int y = 0; y < scratch.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
}

// The glyphs a line is laid out in.
qsizetype glyphs_of(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype n = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) n += run.glyphIndexes().size();
    return n;
}

}  // namespace

detail::Ink Canvas::Impl::ink_of(KeptFont& k, PrintedLine& line) {
    // Glyphs of a longer line may cover a pixel twice, which the painter
    // blends twice.
    if (glyphs_of(line.text, k.font, &image) != 1) return {};
    const int m = scratch_margin(k);
    QImage covered = scratch_of(k, line, QImage::Format_ARGB32_Premultiplied);
    covered.fill(0);
    print_on(covered, QPoint(m, m), k, line, Qt::white);
    std::optional<detail::Ink> found = detail::ink_of_print(covered, line.area->rect.translated(m, m));
    if (!found) return {};
    // The blend of the face: the one that leaves the painter's pixels in two
    // pens over many colours.
    QImage mixed = scratch_of(k, line, QImage::Format_RGB32);
    fill_mixed(mixed);
    const QRgb pens[] = {qRgb(37, 201, 118), qRgb(230, 90, 15)};
    QImage printed[2] = {mixed, mixed};
    for (int i = 0; i < 2; ++i) print_on(printed[i], QPoint(m, m), k, line, QColor(pens[i]));
    const QPoint corner = line.area->rect.topLeft() + QPoint(m, m);
    for (const detail::InkBlend blend : {detail::InkBlend::linear, detail::InkBlend::gamma}) {
        detail::Ink ink = *found;
        ink.blend = blend;
        bool alike = true;
        for (int i = 0; i < 2 && alike; ++i) {
            QImage blended = mixed;
            detail::blend_ink(Pixels(blended), corner, ink, pens[i]);
            alike = blended == printed[i];
        }
        if (alike) {
            make_room(k, ink.dots.size() * sizeof(detail::InkDot));
            return ink;
        }
    }
    return {};
}

bool Canvas::Impl::write_ink(KeptFont& k, PrintedLine& line, const Pixels& pixels, QRect area, const QColor& pen,
                             QRgb pen_rgb) {
    if (qAlpha(pen_rgb) != 255) return false;
    if (!line.ink) line.ink = ink_of(k, line);
    if (line.ink->blend == detail::InkBlend::none) return false;
    std::optional<QImage> afresh;
    if (common::check_kept()) {
        afresh = image.copy(area);
        afresh->setDotsPerMeterX(image.dotsPerMeterX());
        afresh->setDotsPerMeterY(image.dotsPerMeterY());
        print_on(*afresh, -line.area->rect.topLeft(), k, line, pen);
    }
    detail::blend_ink(pixels, area.topLeft(), *line.ink, pen_rgb);
    if (afresh)
        common::check_kept_hit("a print blended from its glyph's coverage", image.copy(area), [&] { return *afresh; });
    return true;
}

void Canvas::set_draw_width(int px) { draw_width_ = std::max(1, px); }

void Canvas::set_back_color(Color c) {
    Control::set_back_color(c);
    cls();
}

// ---- painting the kept calls ------------------------------------------------

void Canvas::Impl::paint_ops(Drawing& d, std::size_t from, const Tiles* only) {
    const auto wanted = [&](const Op& op) {
        return !only || only->may_change(KeptDrawing::bound(d, op, image.rect()), image.rect());
    };
    std::optional<Pixels> points;  // the image's pixels, for points written straight
    for (std::size_t i = from; i < d.ops.size(); ++i) {
        const Op& op = d.ops[i];
        if (op.kind == OpKind::item) {
            // Items in a row in one pen are painted together.
            std::size_t j = i + 1;
            while (j < d.ops.size() && d.ops[j].kind == OpKind::item && d.ops[j].mode == op.mode &&
                   d.ops[j].width == op.width && d.ops[j].style == op.style)
                ++j;
            if (only) {
                items.clear();
                for (std::size_t k = i; k < j; ++k)
                    if (const Op& t = d.ops[k]; wanted(t)) items.push_back({t.a, t.b, t.colour, t.box});
                paint_items(std::span<const Item>(items), op.mode, op.width, op.style);
            } else {
                paint_items(std::span<const Op>(d.ops).subspan(i, j - i), op.mode, op.width, op.style);
            }
            i = j - 1;
            continue;
        }
        if (!wanted(op)) continue;
        switch (op.kind) {
        case OpKind::cls: paint_cls(op, op.extra != 0 ? &d.pictures[op.extra - 1].picture : nullptr, {}); break;
        case OpKind::pset:
            // One opaque pixel of the plain pen, as a painter would write it.
            if (op.a.x() >= 0 && op.a.y() >= 0 && op.a.x() < width && op.a.y() < height) {
                if (!points) points.emplace(image);
                points->bits[op.a.y() * points->per_line + op.a.x()] = op.resolved;
            }
            break;
        case OpKind::box:
            if (!write_box(op)) paint_box(paint(), op);
            break;
        case OpKind::ellipse: paint_ellipse(paint(), op, d.ellipses[op.extra]); break;
        case OpKind::print: paint_print(d.prints[op.extra], op.a, op.colour); break;
        case OpKind::picture: paint_picture(paint(), d.pictures[op.extra]); break;
        case OpKind::item: break;
        }
    }
}

void Canvas::Impl::paint_cls(const Op& op, const Picture* pic, std::span<const QRect> only) {
    const QImage* picture = pic ? &pic->image() : nullptr;
    if (picture && picture->format() == QImage::Format_RGB32 && image.format() == QImage::Format_RGB32 &&
        picture->width() >= width && picture->height() >= height) {
        // An opaque picture over the whole canvas: its pixels are copied as
        // the painter would draw them, row by row.
        paint();
        const Pixels to(image);
        const auto* from = reinterpret_cast<const QRgb*>(picture->constBits());
        const qsizetype from_line = picture->bytesPerLine() / qsizetype(sizeof(QRgb));
        const auto copy = [&](QRect r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::copy_n(from + y * from_line + r.left(), r.width(), to.bits + y * to.per_line + r.left());
        };
        if (only.empty()) copy(to.rect);
        for (const QRect& r : only) copy(r & to.rect);
    } else {
        image.fill(op.resolved);
        if (picture) {
            QPainter& p = paint();
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.drawImage(0, 0, *picture);
        }
    }
}

namespace {

// Items the painter draws, in order: one-pixel lines of one colour in a row
// go to it in one call with one pen (it strokes them one by one, each as
// drawLine would); wider lines are stroked together as one path, which can
// differ where they overlap: they are drawn one at a time.
struct PaintedItems {
    PenPainter& pp;
    SegmentPens& pens;
    std::vector<QLine>& run;  // the run of one colour drawn next
    DrawMode mode;
    int draw_width;
    DrawStyle style;
    Color run_colour = 0;
    void flush() {
        if (run.empty()) return;
        pp.p.setPen(pens.of(run_colour, mode, draw_width, style));
        pp.p.drawLines(run.data(), static_cast<int>(run.size()));
        run.clear();
    }
    [[gnu::noinline]] void draw(QPoint a, QPoint b, Color c, bool box) {
        if (box || a == b) {
            flush();
            pp.set_color(c);
            if (box) pp.p.fillRect(QRect(a, b).normalized(), pp.color);
            else paint_segment(pp, pens, a, b, draw_width, style);
            return;
        }
        if (draw_width > 1) {
            pp.p.setPen(pens.of(c, mode, draw_width, style));
            pp.p.drawLine(a, b);
            return;
        }
        if (!run.empty() && c != run_colour) flush();
        run_colour = c;
        run.emplace_back(a, b);
    }
};

}  // namespace

template <class Items>
void Canvas::Impl::paint_items(std::span<const Items> list, DrawMode mode, int draw_width, DrawStyle style) {
    if (list.empty()) return;
    PenPainter pp(paint(), mode, list.front().colour);
    line_run.clear();
    PaintedItems painted{pp, pens, line_run, mode, draw_width, style};
    // Boxes, points and the lines a plain one-pixel pen of an opaque colour
    // draws away from the edges are written straight into the image; the
    // painter draws the rest.
    if (mode != DrawMode::copy_pen || draw_width > 1 || style == DrawStyle::transparent) {
        for (const Items& s : list) painted.draw(s.a, s.b, s.colour, s.box);
        painted.flush();
        return;
    }
    const Pixels pixels(image);
    const int w = width, h = height;
    const LineTarget target(image, style);
    Color plain_colour = 0;
    std::optional<QRgb> plain_rgb = plain_fill(mode, plain_colour);
    // Boxes before this one were found to start no run worth writing by
    // rows (nor can a box within such a run start one).
    std::size_t no_row_before = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Items& s = list[i];
        if (s.colour != plain_colour) {
            plain_colour = s.colour;
            plain_rgb = plain_fill(mode, s.colour);
        }
        const QPoint a = s.a, b = s.b;
        if (!plain_rgb) {
            painted.draw(a, b, s.colour, s.box);
            continue;
        }
        if (!s.box) {
            if (a == b) {
                // A point of the one-pixel pen is its pixel.
                painted.flush();
                if (a.x() >= 0 && a.y() >= 0 && a.x() < w && a.y() < h)
                    pixels.bits[a.y() * pixels.per_line + a.x()] = *plain_rgb;
            } else if (const LineShapes::Written* shape = kept_shape(target, a, b)) {
                painted.flush();
                write_line(pixels, a, b, *shape, *plain_rgb);
            } else {
                painted.draw(a, b, s.colour, false);
            }
            continue;
        }
        painted.flush();
        const PixelBox r(a, b, w, h);
        if (i >= no_row_before && i + 1 < list.size() && list[i + 1].box) {
            // Boxes in a row over the same rows (a chart's bands) are
            // written a row at a time.
            BoxRow& row = box_row();
            row.start(r, *plain_rgb);
            std::size_t j = i + 1;
            for (; j < list.size() && list[j].box; ++j) {
                const Items& t = list[j];
                const std::optional<QRgb> rgb = plain_fill(mode, t.colour);
                if (!rgb) break;
                if (!row.add(PixelBox(t.a, t.b, w, h), *rgb)) break;
            }
            if (row.worth_it()) {
                row.write(pixels);
                i = j - 1;
                plain_colour = list[i].colour;
                plain_rgb = plain_fill(mode, plain_colour);
                continue;
            }
            no_row_before = j;
        }
        if (!r.empty()) r.fill(pixels, *plain_rgb);
    }
    painted.flush();
}

void Canvas::Impl::paint_box(QPainter& p, const Op& op) {
    const QRect r(op.a, op.b);
    PenPainter pp(p, op.mode, op.colour);
    const int w = op.width;
    // The inside, as fill_style says.
    if (op.fill_style != FillStyle::transparent) {
        QRect inner = r.adjusted(w, w, -w, -w);
        if (inner.isValid()) {
            QColor fc = detail::to_qcolor(op.fill);
            if (op.fill_style == FillStyle::solid) {
                pp.p.fillRect(inner, fc);
            } else {
                pp.p.setPen(Qt::NoPen);
                pp.p.setBrush(QBrush(fc, detail::brush_style(op.fill_style)));
                pp.p.drawRect(inner);
                pp.p.setBrush(Qt::NoBrush);
            }
        }
    }
    if (op.style == DrawStyle::transparent) return;
    if (w > 1 || op.style == DrawStyle::solid || op.style == DrawStyle::inside_solid) {
        // Four bands, each pixel once (exact under the XOR pen).
        int bw = std::min(w, r.width());
        int bh = std::min(w, r.height());
        pp.p.fillRect(QRect(r.left(), r.top(), r.width(), bh), pp.color);
        if (r.height() > bh) pp.p.fillRect(QRect(r.left(), r.bottom() - bh + 1, r.width(), bh), pp.color);
        int mid_top = r.top() + bh, mid_h = r.height() - 2 * bh;
        if (mid_h > 0) {
            pp.p.fillRect(QRect(r.left(), mid_top, bw, mid_h), pp.color);
            if (r.width() > bw) pp.p.fillRect(QRect(r.right() - bw + 1, mid_top, bw, mid_h), pp.color);
        }
    } else {
        QPen pen(pp.color);
        pen.setWidth(0);
        pen.setStyle(detail::pen_style(op.style));
        pp.p.setPen(pen);
        pp.p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }
}

bool Canvas::Impl::write_box(const Op& op) {
    if (op.fill_style != FillStyle::transparent || image.format() != QImage::Format_RGB32) return false;
    if (op.style == DrawStyle::transparent ||
        (op.width <= 1 && op.style != DrawStyle::solid && op.style != DrawStyle::inside_solid))
        return false;
    const std::optional<QRgb> rgb = plain_fill(op.mode, op.colour);
    if (!rgb) return false;
    // (A box reaching far past the canvas is left to the painter.)
    const QRect r(op.a, op.b);
    constexpr int m = static_cast<int>(kNearPixels);
    const QRect near = QRect(0, 0, width, height).adjusted(-m, -m, m, m);
    if (!near.contains(r)) return false;
    // The four bands of paint_box, each clipped to the image.
    const Pixels pixels(image);
    const int w = op.width;
    const int bw = std::min(w, r.width()), bh = std::min(w, r.height());
    const auto band = [&](const QRect& b) {
        if (b.isValid()) pixels.fill(b, *rgb);
    };
    band(QRect(r.left(), r.top(), r.width(), bh));
    if (r.height() > bh) band(QRect(r.left(), r.bottom() - bh + 1, r.width(), bh));
    const int mid_top = r.top() + bh, mid_h = r.height() - 2 * bh;
    if (mid_h > 0) {
        band(QRect(r.left(), mid_top, bw, mid_h));
        if (r.width() > bw) band(QRect(r.right() - bw + 1, mid_top, bw, mid_h));
    }
    return true;
}

void Canvas::Impl::paint_ellipse(QPainter& p, const Op& op, const EllipseOp& e) {
    PenPainter pp(p, op.mode, op.colour);
    QPen pen(pp.color);
    pen.setWidth(op.width > 1 ? op.width : 0);
    pen.setStyle(op.width > 1 ? Qt::SolidLine : detail::pen_style(op.style));
    pp.p.setPen(pen);
    QBrush brush(detail::to_qcolor(op.fill), detail::brush_style(op.fill_style));
    if (!e.is_arc) {
        pp.p.setBrush(brush);
        pp.p.drawEllipse(e.box);
    } else if (e.line_start && e.line_end) {
        pp.p.setBrush(brush);
        pp.p.drawPie(e.box, e.qa0, e.qspan);
    } else {
        pp.p.drawArc(e.box, e.qa0, e.qspan);
        if (e.line_start) pp.p.drawLine(e.centre, e.e0);
        if (e.line_end) pp.p.drawLine(e.centre, e.e1);
    }
    pp.p.setBrush(Qt::NoBrush);
}

void Canvas::Impl::paint_print(PrintOp& po, QPoint at, Color pen_colour) {
    const bool current = po.generation == generation;
    KeptFont& font = current ? *po.kept : font_of(kept.fonts_seen[po.font]);
    PrintedLine& line = (current ? *po.lines : printed_lines(font, po.text))[po.line];
    // The painter is begun also for a line written straight: the image is
    // read as painted when it ends. The state a print sets (font, pen,
    // composition) is set afresh by every drawing call.
    QPainter& p = paint();
    // A line printed again is drawn from its layout when that prints it as
    // its first print did: every print of a text is to look alike.
    bound_of(font, line);
    if (line.printed_once && !line.laid_out && line.lays_out_alike) {
        line.laid_out.emplace(line.text);
        line.laid_out->setTextFormat(Qt::PlainText);
        line.laid_out->setPerformanceHint(QStaticText::AggressiveCaching);
        line.laid_out->prepare(QTransform(), font.font);
    }
    const QColor pen = detail::to_qcolor(pen_colour);
    // (The colour of a number of its own is opaque.)
    const QRgb pen_rgb =
        is_system_color(pen_colour) ? pen.rgba() : qRgb(red_of(pen_colour), green_of(pen_colour), blue_of(pen_colour));
    if (!write_kept(font, line, at, pen, pen_rgb)) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (painter_font != &font) {
            p.setFont(font.font);
            painter_font = &font;
        }
        p.setPen(print_pen(pen));
        // The layout's top-left corner puts the baseline an ascent down.
        if (line.laid_out) p.drawStaticText(QPointF(at), *line.laid_out);
        else p.drawText(QPointF(at.x(), at.y() + font.metrics.ascent()), line.text);
    }
    line.printed_once = true;
}

namespace {

// Whether every character of `text` is a glyph of the face `own` and none is
// a mark set over another.
bool own_plain_glyphs(const QRawFont& own, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category kind = QChar::category(c);
        if (kind == QChar::Mark_NonSpacing || kind == QChar::Mark_SpacingCombining || kind == QChar::Mark_Enclosing ||
            !own.supportsCharacter(c))
            return false;
    }
    return true;
}

}  // namespace

QRect Canvas::Impl::bound_of(KeptFont& k, PrintedLine& line) {
    if (!line.bound) {
        // The glyphs' boxes and the line's own, with room for the
        // painter's rounding, an underline and a slant.
        const QFontMetricsF& fm = k.metrics;
        QRectF r(0, 0, std::max(1, line.advance), k.height);
        // An underlined or struck-out line's layout ends it one pixel apart
        // from its first print.
        const bool decorated = k.spec.underline || k.spec.strikeout;
        if (own_plain_glyphs(k.own_glyphs, line.text)) {
            r |= fm.boundingRect(line.text).translated(0, fm.ascent());
            line.lays_out_alike = !decorated;
        } else {
            // Glyphs of the families the font falls back on, or marks
            // stacked over a letter: the line laid out as the painter lays
            // it out, and the ink of its glyphs where they stand. The first
            // print puts the baseline the font's ascent down; a layout puts
            // it the line's ascent down, lower when a family the font falls
            // back on stands taller: such a line is printed as a string
            // every time.
            QTextLayout layout(line.text, k.font, &image);
            layout.beginLayout();
            const QTextLine laid = layout.createLine();
            layout.endLayout();
            const double ascent = laid.isValid() ? laid.ascent() : fm.ascent();
            line.lays_out_alike = !decorated && ascent == fm.ascent();
            const QPointF baseline(0, fm.ascent() - ascent);
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QRawFont face = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (qsizetype g = 0; g < glyphs.size() && g < at.size(); ++g)
                    r |= face.boundingRect(glyphs[g]).translated(at[g] + baseline);
            }
        }
        const int m = std::max(3, static_cast<int>(std::ceil(k.height / 4)));
        line.bound = r.toAlignedRect().adjusted(-m, -m, m, m);
    }
    return *line.bound;
}

void Canvas::Impl::paint_picture(QPainter& p, const PictureOp& pic) const {
    if (pic.tile) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QImage& im = pic.picture.image();
        for (int y = 0; y < height; y += im.height())
            for (int x = 0; x < width; x += im.width()) p.drawImage(x, y, im);
        return;
    }
    p.setCompositionMode(composition_of(pic.op));
    p.drawImage(pic.target, pic.picture.image(), pic.source);
}

void Canvas::set_retained(bool on) {
    d_->flush();
    d_->kept.retained = on;
}

namespace {

// The pixel QImage::fill writes for c.
QRgb filled_pixel(const QColor& c) {
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(c);
    return reinterpret_cast<const QRgb*>(one.constScanLine(0))[0];
}

}  // namespace

void Canvas::cls() {
    sync_size();
    Impl::Op op;
    op.kind = Impl::OpKind::cls;
    op.colour = back_color();
    op.resolved = filled_pixel(detail::to_qcolor(back_color()));
    d_->kept.begin_drawing(op);
    if (!picture_.empty()) {
        d_->kept.pending.pictures.push_back({picture_, {}, {}, RasterOp::copy, false, {}});
        d_->kept.pending.ops.front().extra = 1;
    }
    cur_x_ = 0;
    cur_y_ = 0;
    record(DrawOp::cls, 0, 0, 0, 0, back_color());
    changed();
}

void Canvas::draw_segment(double x1, double y1, double x2, double y2, Color c) {
    sync_size();
    if (draw_mode_ == DrawMode::nop) return;
    const QPoint a(image_x(x1), image_y(y1)), b(image_x(x2), image_y(y2));
    d_->kept.add(KeptDrawing::item_op(a, b, c, false, draw_mode_, draw_width_, draw_style_));
    changed();
}

namespace {

bool is_box(const Canvas::Segment&) { return false; }
bool is_box(const Canvas::Figure& f) { return f.filled_box; }

}  // namespace

template <class Item>
void Canvas::draw_batch(std::span<const Item> items) {
    if (items.empty()) return;
    if (recording_)
        for (const Item& s : items)
            record(is_box(s) ? DrawOp::filled_box : DrawOp::line, s.x1, s.y1, s.x2, s.y2, s.color);
    sync_size();
    if (draw_mode_ != DrawMode::nop) {
        // The scale and the pen read once; the pixel sums are those of
        // pixel_x and pixel_y.
        const double sl = scale_left(), st = scale_top(), sw = scale_width(), sh = scale_height();
        const double pw = pixel_width(), ph = pixel_height();
        const DrawMode mode = draw_mode_;
        const int width = draw_width_;
        const DrawStyle style = draw_style_;
        const auto px = [sl, sw, pw](double x) { return sw == 0 ? 0 : to_px((x - sl) * pw / sw); };
        const auto py = [st, sh, ph](double y) { return sh == 0 ? 0 : to_px((y - st) * ph / sh); };
        std::vector<Impl::Op>& ops = d_->kept.pending.ops;
        if constexpr (std::is_same_v<Item, Segment>) {
            // The x the segment before had at the same end (a chart's curves
            // run from bar to bar together), and the y of a level segment's
            // other end, are worked once.
            double last_x1 = std::numeric_limits<double>::quiet_NaN(), last_x2 = last_x1;
            int last_px1 = 0, last_px2 = 0;
            for (const Item& s : items) {
                const int x1 = s.x1 == last_x1 ? last_px1 : px(s.x1);
                const int x2 = s.x2 == last_x2 ? last_px2 : px(s.x2);
                const int y1 = py(s.y1);
                const int y2 = s.y2 == s.y1 ? y1 : py(s.y2);
                last_x1 = s.x1;
                last_x2 = s.x2;
                last_px1 = x1;
                last_px2 = x2;
                ops.push_back(KeptDrawing::item_op(QPoint(x1, y1), QPoint(x2, y2), s.color, false, mode, width, style));
            }
        } else {
            for (const Item& s : items)
                ops.push_back(KeptDrawing::item_op(QPoint(px(s.x1), py(s.y1)), QPoint(px(s.x2), py(s.y2)), s.color,
                                                   is_box(s), mode, width, style));
        }
    }
    changed();
    cur_x_ = items.back().x2;
    cur_y_ = items.back().y2;
}

void Canvas::lines(std::span<const Segment> segments) { draw_batch(segments); }

void Canvas::figures(std::span<const Figure> figures) { draw_batch(figures); }

void Canvas::line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, fore_color()); }

void Canvas::line(double x1, double y1, double x2, double y2, Color c) {
    record(DrawOp::line, x1, y1, x2, y2, c);
    draw_segment(x1, y1, x2, y2, c);
    cur_x_ = x2;
    cur_y_ = y2;
}

void Canvas::line_to(double x, double y) { line(cur_x_, cur_y_, x, y, fore_color()); }
void Canvas::line_to(double x, double y, Color c) { line(cur_x_, cur_y_, x, y, c); }

void Canvas::box(double x1, double y1, double x2, double y2) { box(x1, y1, x2, y2, fore_color()); }

void Canvas::box(double x1, double y1, double x2, double y2, Color c) {
    sync_size();
    record(DrawOp::box, x1, y1, x2, y2, c);
    cur_x_ = x2;
    cur_y_ = y2;
    if (draw_mode_ == DrawMode::nop) return;
    const QRect r = QRect(QPoint(pixel_x(x1), pixel_y(y1)), QPoint(pixel_x(x2), pixel_y(y2))).normalized();
    Impl::Op op;
    op.kind = Impl::OpKind::box;
    op.mode = draw_mode_;
    op.style = draw_style_;
    op.fill_style = fill_style_;
    op.width = draw_width_;
    op.a = r.topLeft();
    op.b = r.bottomRight();
    op.colour = c;
    op.resolved = resolved_colour(c);
    op.fill = fill_color_;
    op.fill_resolved = resolved_colour(fill_color_);
    d_->kept.add(op);
    changed();
}

void Canvas::filled_box(double x1, double y1, double x2, double y2, Color c) {
    sync_size();
    record(DrawOp::filled_box, x1, y1, x2, y2, c);
    cur_x_ = x2;
    cur_y_ = y2;
    if (draw_mode_ == DrawMode::nop) return;
    d_->kept.add(KeptDrawing::item_op(QPoint(image_x(x1), image_y(y1)), QPoint(image_x(x2), image_y(y2)), c, true,
                                      draw_mode_, draw_width_, draw_style_));
    changed();
}

void Canvas::pset(double x, double y) { pset(x, y, fore_color()); }

void Canvas::pset(double x, double y, Color c) {
    if (recording_) record(DrawOp::pset, x, y, x, y, c);
    const std::optional<QRgb> rgb = draw_width_ == 1 ? plain_fill(draw_mode_, c) : std::nullopt;
    if (rgb) {
        // One opaque pixel in the plain pen: written straight into the image,
        // as a painter would write it, without setting one up.
        sync_size();
        Impl::Op op;
        op.kind = Impl::OpKind::pset;
        op.a = QPoint(image_x(x), image_y(y));
        op.colour = c;
        op.resolved = *rgb;
        d_->kept.add(op);
        changed();
    } else {
        draw_segment(x, y, x, y, c);
    }
    cur_x_ = x;
    cur_y_ = y;
}

Color Canvas::point(double x, double y) const {
    sync_size();
    d_->flush();
    d_->end_painting();
    int px = pixel_x(x), py = pixel_y(y);
    if (px < 0 || py < 0 || px >= d_->image.width() || py >= d_->image.height()) return -1;
    QRgb v = d_->image.pixel(px, py);
    return RGB(qRed(v), qGreen(v), qBlue(v));
}

void Canvas::print_at(double x, double y, const std::string& text, Color c) {
    set_fore_color(c);
    cur_x_ = x;
    cur_y_ = y;
    print(text);
}

double Canvas::print_within(double x, double y, const std::string& text, Color c, double room, bool right) {
    const FontSpec own = font();
    FontSpec f = own;
    double w = text_width(text);
    for (double pt = own.size - 0.5; w > room && pt >= own.size / 2; pt -= 0.5) {
        f.size = pt;
        set_font(f);
        w = text_width(text);
    }
    print_at(right ? x - w : x, y, text, c);
    if (f.size != own.size) set_font(own);
    return w;
}

void Canvas::print(const std::string& text, bool new_line) {
    sync_size();
    // The scale and the image's size read once (units_w, units_h, pixel_x
    // and pixel_y as they work them).
    const int pw = d_->width, ph = d_->height;
    const double sw = mode_ == ScaleMode::user ? sw_ : extent_of(mode_, pw);
    const double sh = mode_ == ScaleMode::user ? sh_ : extent_of(mode_, ph);
    const auto in_units_w = [sw, pw](int px) { return std::abs(px * sw / pw); };
    KeptFont& kept = d_->font_of(font());
    std::vector<PrintedLine>& lines = d_->printed_lines(kept, text);
    if (!kept.seen) kept.seen = d_->kept.font_seen(kept.spec);
    const std::uint32_t font_seen = *kept.seen;
    const double line_h = std::abs(int(std::ceil(kept.height)) * sh / ph);
    const double step = sh < 0 ? -line_h : line_h;
    Impl::Drawing& d = d_->kept.pending;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int advance = lines[i].advance;
        if (recording_)
            record(DrawOp::print, cur_x_, cur_y_, cur_x_ + in_units_w(advance), cur_y_ + step, fore_color(),
                   detail::us(lines[i].text));
        Impl::Op op;
        op.kind = Impl::OpKind::print;
        op.a = QPoint(image_x(cur_x_), image_y(cur_y_));
        op.colour = fore_color();
        op.resolved = resolved_colour(op.colour);
        op.extra = static_cast<std::uint32_t>(d.prints.size());
        d.prints.push_back({font_seen, text, static_cast<std::uint32_t>(i), &kept, &lines, d_->generation,
                            d_->bound_of(kept, lines[i]).translated(op.a)});
        d.ops.push_back(op);
        bool last = i + 1 == lines.size();
        if (last && !new_line) {
            cur_x_ += in_units_w(advance);
        } else {
            cur_x_ = scale_left();
            cur_y_ += step;
        }
    }
    changed();
}

double Canvas::text_width(const std::string& text) const {
    return units_w(int(std::lround(d_->widest_line(font(), text))));
}

double Canvas::text_height(const std::string& text) const {
    const double height = d_->measuring_font(font()).height;
    int lines = int(detail::qs(text).count('\n')) + 1;
    return units_h(int(std::ceil(height)) * lines);
}

void Canvas::draw_ellipse(double x, double y, double radius, Color c, double aspect, bool is_arc, double start,
                          double end) {
    if (draw_mode_ == DrawMode::nop) return;
    double r_px = std::abs(radius * pixel_width() / (scale_width() == 0 ? 1 : scale_width()));
    // A radius reaches as far as a pixel sum does.
    r_px = std::isnan(r_px) ? 0 : std::min(r_px, kFarthestPixel);
    if (aspect <= 0) aspect = 1;
    double rx = aspect <= 1 ? r_px : r_px / aspect;
    double ry = aspect <= 1 ? r_px * aspect : r_px;
    QPointF centre(pixel_x(x), pixel_y(y));
    Impl::EllipseOp e{};
    e.box = QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    e.centre = centre;
    e.is_arc = is_arc;
    if (is_arc) {
        e.line_start = start < 0;
        e.line_end = end < 0;
        double a0 = std::abs(start), a1 = std::abs(end);
        double span = a1 - a0;
        if (span <= 0) span += 2 * std::numbers::pi;
        e.qa0 = int(std::lround(a0 * 180 / std::numbers::pi * 16));
        e.qspan = int(std::lround(span * 180 / std::numbers::pi * 16));
        auto end_point = [&](double a) {
            return QPointF(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a));
        };
        e.e0 = end_point(a0);
        e.e1 = end_point(a1);
    }
    Impl::Op op;
    op.kind = Impl::OpKind::ellipse;
    op.mode = draw_mode_;
    op.style = draw_style_;
    op.fill_style = fill_style_;
    op.width = draw_width_;
    op.colour = c;
    op.resolved = resolved_colour(c);
    op.fill = fill_color_;
    op.fill_resolved = resolved_colour(fill_color_);
    // The painter's fill of a figure reaching far past the canvas no longer
    // keeps within its box: such a figure may change any pixel.
    const int m = draw_width_ + 2;
    const QRectF near =
        QRectF(0, 0, d_->width, d_->height).adjusted(-kNearPixels, -kNearPixels, kNearPixels, kNearPixels);
    e.bound = near.contains(e.box) ? e.box.toAlignedRect().adjusted(-m, -m, m, m) : QRect(0, 0, d_->width, d_->height);
    Impl::Drawing& d = d_->kept.pending;
    op.extra = static_cast<std::uint32_t>(d.ellipses.size());
    d.ellipses.push_back(e);
    d.ops.push_back(op);
    changed();
}

void Canvas::circle(double x, double y, double radius, Color c, double aspect) {
    record(DrawOp::circle, x, y, radius, radius, c);
    draw_ellipse(x, y, radius, c, aspect, false, 0, 0);
    cur_x_ = x;
    cur_y_ = y;
}

void Canvas::arc(double x, double y, double radius, Color c, double start, double end, double aspect) {
    record(DrawOp::circle, x, y, radius, radius, c);
    draw_ellipse(x, y, radius, c, aspect, true, start, end);
    cur_x_ = x;
    cur_y_ = y;
}

// ---- pictures -----------------------------------------------------------------

void Canvas::paint_picture(const Picture& p, double x, double y) {
    if (p.empty()) return;
    paint_picture(p, x, y, units_w(p.width_px()) * (scale_width() < 0 ? -1 : 1),
                  units_h(p.height_px()) * (scale_height() < 0 ? -1 : 1), 0, 0, p.width_px(), p.height_px(),
                  RasterOp::copy);
}

void Canvas::paint_picture(const Picture& p, double x, double y, double w, double h, RasterOp op) {
    if (p.empty()) return;
    paint_picture(p, x, y, w, h, 0, 0, p.width_px(), p.height_px(), op);
}

void Canvas::paint_picture(const Picture& pic, double x, double y, double w, double h, int sx, int sy, int sw, int sh,
                           RasterOp op) {
    if (pic.empty()) return;
    sync_size();
    record(DrawOp::picture, x, y, x + w, y + h, 0);
    const QRect target =
        QRect(QPoint(pixel_x(x), pixel_y(y)), QPoint(pixel_x(x + w) - 1, pixel_y(y + h) - 1)).normalized();
    d_->kept.add_picture({pic, target, QRect(sx, sy, sw, sh), op, false, target.adjusted(-1, -1, 1, 1)});
    changed();
}

void Canvas::tile_picture(const Picture& pic) {
    sync_size();
    if (pic.empty()) return;
    record(DrawOp::picture, scale_left(), scale_top(), scale_left() + scale_width(), scale_top() + scale_height(), 0);
    d_->kept.add_picture({pic, {}, {}, RasterOp::copy, true, QRect(0, 0, d_->width, d_->height)});
    changed();
}

void Canvas::set_picture(const Picture& p) {
    picture_ = p;
    cls();
}

bool Canvas::load_picture(const std::string& path) {
    Picture p = Picture::load(path);
    if (p.empty()) return false;
    set_picture(p);
    return true;
}

void Canvas::clear_picture() { set_picture(Picture()); }

Picture Canvas::image() const { return Picture(backing_image()); }
const QImage& Canvas::backing_image() const {
    sync_size();
    d_->flush();
    d_->end_painting();
    return d_->image;
}
bool Canvas::save_picture(const std::string& path) const { return image().save_bmp(path); }

const QImage& Canvas::presented_image(double dpr) const {
    backing_image();
    return d_->present(dpr);
}

// ---- the presentation -----------------------------------------------------------

const QImage& Canvas::Impl::present(double dpr) {
    if (dpr == 1 || !kept.shown_valid) {
        // The image itself (enlarged by the window at another ratio while
        // it holds pixels of no drawing); painted whole once it can be.
        kept.damage.clear();
        kept.damaged_whole = true;
        if (dpr == 1) {
            kept.keep_damage = false;
            presented = QImage();
        }
        return image;
    }
    kept.keep_damage = true;
    const QSize size(static_cast<int>(std::ceil(width * dpr)), static_cast<int>(std::ceil(height * dpr)));
    const bool whole = kept.damaged_whole || presented.size() != size || presented.devicePixelRatio() != dpr;
    if (!whole && kept.damage.empty()) return presented;
    if (presented.size() != size) {
        presented = QImage(size, QImage::Format_RGB32);
        presented.setDotsPerMeterX(image.dotsPerMeterX());
        presented.setDotsPerMeterY(image.dotsPerMeterY());
    }
    presented.setDevicePixelRatio(dpr);
    // A square painted again takes in a pixel around it, so that the
    // squares' edges, which fall between the presentation's pixels, leave
    // none of them out.
    QRegion region;
    if (!whole)
        for (const QRect& r : kept.damage) region += r.adjusted(-1, -1, 1, 1);
    kept.damage.clear();
    kept.damaged_whole = false;
    QPainter p(&presented);
    if (whole) {
        // The image has whole device pixels where the canvas may not (258 x
        // 69 at 1.25 is 322.5 x 86.25): its last partial row and column lie
        // outside every drawing's rectangle, so they are given the drawing's
        // background first and no pixel keeps what the memory held.
        QRgb back = image.isNull() ? qRgb(255, 255, 255) : image.pixel(image.width() - 1, image.height() - 1);
        for (const Op& op : kept.shown.ops)
            if (op.kind == OpKind::cls) {
                back = op.resolved;
                break;
            }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(0, 0, size.width() / dpr, size.height() / dpr), QColor::fromRgb(back));
    } else {
        p.setClipRegion(region);
    }
    present_ops(p, whole ? nullptr : &region);
    return presented;
}

void Canvas::Impl::present_ops(QPainter& p, const QRegion* only) {
    const Drawing& d = kept.shown;
    const QRect all(0, 0, width, height);
    for (const Op& op : d.ops) {
        if (only && op.kind != OpKind::cls && !only->intersects(KeptDrawing::bound(d, op, all))) continue;
        switch (op.kind) {
        case OpKind::cls:
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(all, QColor::fromRgb(op.resolved));
            if (op.extra != 0) {
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                p.drawImage(0, 0, d.pictures[op.extra - 1].picture.image());
            }
            break;
        case OpKind::item: {
            PenPainter pp(p, op.mode, op.colour);
            if (op.box) p.fillRect(QRect(op.a, op.b).normalized(), pp.color);
            else paint_segment(pp, presented_pens, op.a, op.b, op.width, op.style);
            break;
        }
        case OpKind::pset:
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRect(op.a, QSize(1, 1)), QColor::fromRgb(op.resolved));
            break;
        case OpKind::box: paint_box(p, op); break;
        case OpKind::ellipse: paint_ellipse(p, op, d.ellipses[op.extra]); break;
        case OpKind::print: present_print(p, d.prints[op.extra], op); break;
        case OpKind::picture: paint_picture(p, d.pictures[op.extra]); break;
        }
    }
}

void Canvas::Impl::present_print(QPainter& p, const PrintOp& po, const Op& op) {
    const QFont* font = nullptr;
    double ascent = 0;
    QString text;
    if (po.generation == generation) {
        font = &po.kept->font;
        ascent = po.kept->metrics.ascent();
        text = (*po.lines)[po.line].text;
    } else {
        auto it = presented_fonts.find(po.font);
        if (it == presented_fonts.end()) {
            const FontSpec& f = kept.fonts_seen[po.font];
            QFont made = detail::make_font(f.name, f.size, f.bold, f.italic, f.underline, f.strikeout);
            const double a = QFontMetricsF(made, &image).ascent();
            it = presented_fonts.emplace(po.font, std::pair{std::move(made), a}).first;
        }
        font = &it->second.first;
        ascent = it->second.second;
        text = detail::qs(po.text).remove('\r').split('\n').value(static_cast<qsizetype>(po.line));
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(*font);
    p.setPen(detail::to_qcolor(op.colour));
    p.drawText(QPointF(op.a.x(), op.a.y() + ascent), text);
}

}  // namespace ui
