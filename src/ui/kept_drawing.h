#pragma once
// Internal to the canvas: its drawing calls kept, in pixels, and painted when
// the image is read (shown, copied, a pixel asked for).
//
// A drawing that starts with cls() is set against the calls the image was
// last painted from: the pixels no call that differs between the two may
// change stay as they are, and the rest are painted afresh from the new calls
// (on a scratch image, each call whole, then copied). Each call changes a
// pixel as a function of that pixel alone, so a pixel that only calls alike
// in both drawings change, in the same order, ends alike.
//
// The calls are painted by the canvas's rasteriser (a DrawingPainter); this
// unit keeps them (the recorder), marks the squares of pixels that calls
// differing between two drawings may change, decides whether the changes are
// painted alone or the drawing whole, and paints the marked squares (the
// repainter).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"
#include "ui/qt_bridge.h"
#include "ui/types.h"

namespace ui {

// The fonts and the lines of texts the rasteriser prints from.
struct KeptFont;
struct PrintedLine;

inline bool same_font(const FontSpec& a, const FontSpec& b) {
    return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikeout == b.strikeout;
}

// A system colour's value as the palette has it now (0 for another colour,
// which is its own value).
inline QRgb resolved_colour(Color c) { return is_system_color(c) ? detail::to_qcolor(c).rgba() : 0; }

// An image's pixels, written straight as the painter's plain pen writes an
// opaque colour. A painter on the image draws straight into the same pixels,
// so the two may follow each other in any order.
struct Pixels {
    QRgb* bits;
    qsizetype per_line;  // pixels from a row to the next
    QRect rect;
    explicit Pixels(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          per_line(image.bytesPerLine() / qsizetype(sizeof(QRgb))),
          rect(image.rect()) {}
    // The pixels of r (both corners included, clipped to the image).
    void fill(QRect r, QRgb rgb) const {
        r &= rect;
        if (r.isEmpty()) return;
        QRgb* row = bits + r.top() * per_line + r.left();
        const int w = r.width();
        for (int n = r.height(); n > 0; --n, row += per_line) {
            if (w == 1) *row = rgb;
            else std::fill_n(row, w, rgb);
        }
    }
};

class KeptDrawing {
public:
    // A line or a filled box in pixels.
    struct Item {
        QPoint a, b;
        Color colour;
        bool box;
    };
    enum class OpKind : std::uint8_t { cls, item, pset, box, ellipse, print, picture };
    struct Op {
        OpKind kind = OpKind::item;
        bool box = false;  // an item that is a filled box
        DrawMode mode = DrawMode::copy_pen;
        DrawStyle style = DrawStyle::solid;
        FillStyle fill_style = FillStyle::transparent;
        int width = 1;
        QPoint a, b;
        Color colour = 0, fill = 0;
        // A system colour's value when kept (it follows the palette); cls:
        // the background's pixel.
        QRgb resolved = 0;
        QRgb fill_resolved = 0;   // the fill colour's, likewise
        std::uint32_t extra = 0;  // print, ellipse, picture: its entry in the drawing's table; cls: picture + 1
    };
    struct PrintOp {
        std::uint32_t font;  // in fonts_seen
        std::string text;
        std::uint32_t line;
        // The kept font and lines when `generation` is still the canvas's.
        KeptFont* kept;
        std::vector<PrintedLine>* lines;
        std::uint64_t generation;
        QRect bound;  // the pixels it may change
    };
    struct EllipseOp {
        QRectF box;
        QPointF centre;
        bool is_arc, line_start, line_end;
        int qa0, qspan;
        QPointF e0, e1;
        QRect bound;  // the pixels it may change
        bool operator==(const EllipseOp&) const = default;
    };
    struct PictureOp {
        Picture picture;
        QRect target, source;
        RasterOp op;
        bool tile;
        QRect bound;  // the pixels it may change
    };
    struct Drawing {
        std::vector<Op> ops;
        std::vector<PrintOp> prints;
        std::vector<EllipseOp> ellipses;
        std::vector<PictureOp> pictures;
        void clear() {
            ops.clear();
            prints.clear();
            ellipses.clear();
            pictures.clear();
        }
        bool is_frame() const { return !ops.empty() && ops.front().kind == OpKind::cls; }
        void append(Drawing&& d);
    };
    // Pixels in squares of kTile by kTile, marked to be painted afresh.
    struct Tiles {
        static constexpr int kTile = 16;
        int across = 0, down = 0;
        std::vector<std::uint8_t> marked;
        std::vector<int> sums;  // marked squares above and left of each corner
        int count = 0;
        QRect extent;  // the marked squares' bounding box, in pixels within the image (after sum())
        void reset(int w, int h);
        void mark(QRect r);  // r within the image
        void sum(QRect image);
        bool touches(QRect r) const;  // r within the image
        // Whether the pixels r (any, on the image `image` or past it) take in
        // a marked square (after sum()).
        bool may_change(QRect r, QRect image) const;
    };

    // What paints the kept calls on an image: the canvas's rasteriser.
    class Painter {
    public:
        // The image painted on (swapped with the repainter's scratch image
        // of the same size and format while it paints the marked squares).
        virtual QImage& surface() = 0;
        // Paints ops [from, d.ops.size()) of d on the image; with `only`,
        // the ops that may change a marked square.
        virtual void paint_ops(Drawing& d, std::size_t from, const Tiles* only) = 0;
        // cls, over the pixels `only` (all: none given); the pixels of the
        // image past them may be left as they were.
        virtual void paint_cls(const Op& op, const Picture* picture, std::span<const QRect> only) = 0;
        // Ends the painter on the image (before it is read or swapped).
        virtual void end_painting() = 0;

    protected:
        ~Painter() = default;
    };

    // Off: every drawing is painted whole.
    bool retained = true;
    // The calls since the image was last painted, and those it was painted
    // from.
    Drawing pending, shown;
    bool shown_valid = false;  // the image holds `shown`'s pixels
    std::vector<FontSpec> fonts_seen;

    std::uint32_t font_seen(const FontSpec& f);
    // cls() starts a drawing: the calls before it leave no pixel.
    void begin_drawing(Op op) {
        pending.clear();
        pending.ops.push_back(op);
    }
    void add(const Op& op) { pending.ops.push_back(op); }
    void add_picture(PictureOp p);
    static Op item_op(QPoint a, QPoint b, Color c, bool box, DrawMode mode, int width, DrawStyle style) {
        Op op;
        op.box = box;
        op.mode = mode;
        op.style = style;
        op.width = width;
        op.a = a;
        op.b = b;
        op.colour = c;
        op.resolved = resolved_colour(c);
        return op;
    }
    // Paints what was drawn since the image was last painted.
    void flush(Painter& painter);
    // With keep_damage on, each flush adds the pixels it painted afresh to
    // `damage` (within the image), or sets damaged_whole when it painted the
    // image whole, until they are taken: a presentation painted from `shown`
    // repaints these.
    bool keep_damage = false;
    bool damaged_whole = false;
    std::vector<QRect> damage;
    // The pixels op of drawing d may change (cls: the whole image).
    static QRect bound(const Drawing& d, const Op& op, QRect image);

private:
    QImage scratch_;
    Tiles tiles_;
    std::vector<char> shown_edited_, pending_edited_;
    std::vector<QRect> runs_;  // the marked squares in runs along each row
    std::size_t last_font_seen_ = 0;
    static constexpr int kMostEdits = 160;
    static constexpr std::size_t kMostShownOps = std::size_t{1} << 20;
    static constexpr std::size_t kMostDamage = 1024;

    void add_damage(QRect r);

    bool paint_changes(Painter& painter);
    // Under the check of kept work (common/kept_check.h): the drawing just
    // repainted in its changes, painted whole on the scratch image and held
    // to the image.
    void check_repainting(Painter& painter);
    static bool same(const Drawing& da, const Op& a, const Drawing& db, const Op& b) {
        if (a.kind != b.kind || a.a != b.a || a.colour != b.colour || a.resolved != b.resolved || a.mode != b.mode)
            return false;
        if (a.kind == OpKind::item) return same_item(a, b);
        return same_rest(da, a, db, b);
    }
    static bool same_item(const Op& a, const Op& b) {
        return a.b == b.b && a.box == b.box && a.width == b.width && a.style == b.style;
    }
    static bool same_rest(const Drawing& da, const Op& a, const Drawing& db, const Op& b);
    static bool same_picture(const PictureOp& a, const PictureOp& b);
};

}  // namespace ui
