#include "ui/canvas_raster.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/kept_check.h"

namespace ui {

namespace {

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

}  // namespace

// ---- raster caches ------------------------------------------------------------

bool glyphs_cached(const QFont& font, const QImage& image) {
    static const int largest = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return std::min(set > 0 ? set : 64, 64) * 3 / 4;
    }();
    const double px = font.pointSizeF() > 0 ? font.pointSizeF() * image.logicalDpiY() / 72.0 : font.pixelSize();
    return px > 0 && px <= largest;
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

}  // namespace

std::optional<QRgb> system_plain_fill(Color c) {
    const QColor q = detail::to_qcolor(c);
    if (q.alpha() != 255) return std::nullopt;
    return q.rgb();
}

namespace {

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

// ---- painting the kept calls ------------------------------------------------

void Canvas::Impl::paint_ops(Drawing& d, std::size_t from, const Tiles* only) {
    const QRect all = image.rect();
    const auto wanted = [&](const Op& op) {
        if (presenting_only)
            return op.kind == OpKind::cls || presenting_only->intersects(KeptDrawing::bound(d, op, all));
        return !only || only->may_change(KeptDrawing::bound(d, op, all), all);
    };
    const bool picked = only || presenting_only;
    std::optional<Pixels> points;  // the image's pixels, for points written straight
    for (std::size_t i = from; i < d.ops.size(); ++i) {
        const Op& op = d.ops[i];
        if (op.kind == OpKind::item) {
            // Items in a row in one pen are painted together.
            std::size_t j = i + 1;
            while (j < d.ops.size() && d.ops[j].kind == OpKind::item && d.ops[j].mode == op.mode &&
                   d.ops[j].width == op.width && d.ops[j].style == op.style)
                ++j;
            if (picked) {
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
            if (presenting) {
                presenting->setCompositionMode(QPainter::CompositionMode_Source);
                presenting->fillRect(QRect(op.a, QSize(1, 1)), QColor::fromRgb(op.resolved));
            } else if (op.a.x() >= 0 && op.a.y() >= 0 && op.a.x() < width && op.a.y() < height) {
                if (!points) points.emplace(image);
                points->bits[op.a.y() * points->per_line + op.a.x()] = op.resolved;
            }
            break;
        case OpKind::box:
            if (presenting || !write_box(op)) paint_box(paint(), op);
            break;
        case OpKind::ellipse: paint_ellipse(paint(), op, d.ellipses[op.extra]); break;
        case OpKind::print:
            if (presenting) present_print(*presenting, d.prints[op.extra], op);
            else paint_print(d.prints[op.extra], op.a, op.colour);
            break;
        case OpKind::picture: paint_picture(paint(), d.pictures[op.extra]); break;
        case OpKind::item: break;
        }
    }
}

void Canvas::Impl::paint_cls(const Op& op, const Picture* pic, std::span<const QRect> only) {
    const QImage* picture = pic ? &pic->image() : nullptr;
    if (presenting) {
        // Over the pixels presented alone, the background picture is drawn
        // through a clip from the canvas's top-left corner to their
        // bottom-right one: the painter finds the source pixel of the clip's
        // first device row and column afresh and steps on from there, so a
        // clip starting elsewhere may take other source pixels than the
        // picture painted whole (at 1.1 and 1.3).
        presenting->setCompositionMode(QPainter::CompositionMode_Source);
        presenting->fillRect(image.rect() & presenting_over, QColor::fromRgb(op.resolved));
        if (picture) {
            presenting->setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (presenting_only) presenting->setClipRect(QRect(QPoint(0, 0), presenting_over.bottomRight()));
            presenting->drawImage(0, 0, *picture);
            presenting->setClipping(false);
        }
        return;
    }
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
    // painter draws the rest, and the presentation.
    if (presenting || mode != DrawMode::copy_pen || draw_width > 1 || style == DrawStyle::transparent) {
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

// ---- the presentation -----------------------------------------------------------

namespace {

// The device pixels at ratio dpr that take in the canvas's pixels r.
QRect device_pixels(QRect r, double dpr) {
    return QRect(QPoint(static_cast<int>(std::floor(r.left() * dpr)), static_cast<int>(std::floor(r.top() * dpr))),
                 QPoint(static_cast<int>(std::ceil((r.right() + 1) * dpr)) - 1,
                        static_cast<int>(std::ceil((r.bottom() + 1) * dpr)) - 1));
}

}  // namespace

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
    if (whole) {
        kept.damage.clear();
        kept.damaged_whole = false;
        present_on(presented, QRect(0, 0, width + 1, height + 1), nullptr);
        return presented;
    }
    // The squares are copied whole, with every device pixel they take in
    // part of; the calls that may change them are painted a pixel around
    // them, so that the edges of a background and its picture, which fall
    // between the presentation's pixels where a square's do, lie outside
    // what is copied.
    QRegion region, reached;
    for (const QRect& r : kept.damage) {
        region += r;
        reached += r.adjusted(-1, -1, 1, 1);
    }
    kept.damage.clear();
    kept.damaged_whole = false;
    // Those calls are painted whole on a scratch image of the
    // presentation's size and the pixels copied from it, as the image's
    // squares are painted again: a call painted through a clip may set
    // other pixels at its edges than painted whole (a picture stretched to a
    // fractional target, its last row), and a dotted line cut at another
    // edge starts its dots at another place.
    if (presented_scratch.size() != size) {
        presented_scratch = QImage(size, QImage::Format_RGB32);
        presented_scratch.setDotsPerMeterX(image.dotsPerMeterX());
        presented_scratch.setDotsPerMeterY(image.dotsPerMeterY());
    }
    presented_scratch.setDevicePixelRatio(dpr);
    present_on(presented_scratch, reached.boundingRect(), &reached);
    const Pixels to(presented);
    const auto* bits = reinterpret_cast<const QRgb*>(presented_scratch.constBits());
    const qsizetype per_line = presented_scratch.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const QRect& r : region) {
        const QRect d = device_pixels(r, dpr) & to.rect;
        for (int y = d.top(); y <= d.bottom(); ++y)
            std::copy_n(bits + y * per_line + d.left(), d.width(), to.bits + y * to.per_line + d.left());
    }
    return presented;
}

void Canvas::Impl::present_on(QImage& target, QRect over, const QRegion* only) {
    // The image has whole device pixels where the canvas may not (258 x 69
    // at 1.25 is 322.5 x 86.25): its last partial row and column lie outside
    // every drawing's rectangle, so they are given the drawing's background
    // first and no pixel keeps what the memory held.
    QRgb back = image.isNull() ? qRgb(255, 255, 255) : image.pixel(image.width() - 1, image.height() - 1);
    for (const Op& op : kept.shown.ops)
        if (op.kind == OpKind::cls) {
            back = op.resolved;
            break;
        }
    const double dpr = target.devicePixelRatio();
    Pixels(target).fill(device_pixels(over, dpr), back);
    QPainter p(&target);
    presenting = &p;
    presenting_over = over;
    presenting_only = only;
    paint_ops(kept.shown, 0, nullptr);
    presenting = nullptr;
    presenting_only = nullptr;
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
