#include "ui/canvas.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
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
#include <utility>
#include <vector>

#include "ui/canvas_raster.h"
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

QImage blank(int w, int h) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.setDotsPerMeterX(dots_per_meter_96dpi);
    img.setDotsPerMeterY(dots_per_meter_96dpi);
    return img;
}

}  // namespace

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

void Canvas::set_draw_width(int px) { draw_width_ = std::max(1, px); }

void Canvas::set_back_color(Color c) {
    Control::set_back_color(c);
    cls();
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

}  // namespace ui
