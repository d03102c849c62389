#pragma once
// Picture boxes: a drawing surface with a persistent backing image.
//
// Coordinates are in the canvas's scale: twips by default (0, 0 the top-left
// corner, y downwards), pixels with set_scale_mode(ScaleMode::pixels), or a
// user scale set by scale(left, top, right, bottom). A user x maps to the
// pixel (x - scale_left) * pixel_width / scale_width, rounded to the nearest
// whole pixel (halves to even); so in a 100 x 100 user scale the line from
// (0, 0) to (100, 100) runs from the top-left pixel to the bottom-right one.
//
// Drawing follows the pen: fore colour, draw_width (pixels), draw_style
// (a style other than solid applies to one-pixel lines only), draw_mode (the
// pixel operation: copy pen, XOR pen, invert, ...; drawing the same figure
// twice with the XOR pen restores the picture exactly), fill_style and
// fill_color (the inside of boxes and circles). Filled boxes cover both
// corners. Text is printed with its top-left corner at (current_x,
// current_y) in the fore colour and the canvas's font; print() then moves
// current_x back to scale_left and current_y down by one text line, while
// print(text, false) leaves current_y and moves current_x to the end of the
// text (the original's print with a trailing separator). pset, line and
// line_to leave the current point at the point drawn last.
//
// set_back_color clears the canvas to the new colour (with the picture, when
// one is set), as cls() does. Controls placed on a canvas (labels, line
// controls) stay in front of its drawing and are placed in its scale.
//
// A canvas raises on_mouse_move for every move over it, with or without a
// button held (the buttons held are passed).
//
// A record of draw calls can be switched on for tests (set_recording).
//
// Drawing calls are kept and painted when the image is read (shown, copied,
// a pixel asked for). A drawing that starts with cls() repaints only the
// pixels that the calls differing from the drawing before may change: a
// chart drawn again with one bar changed paints that bar's part.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

class QImage;

namespace ui {

enum class ScaleMode { user = 0, twips = 1, points = 2, pixels = 3 };

enum class DrawOp { cls, line, box, filled_box, pset, print, circle, picture };

struct DrawRecord {
    DrawOp op;
    // User units (circle: centre and radius in x2; printed text: its top-left
    // corner, and in x2, y2 the end of the line and its foot).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int px1 = 0, py1 = 0, px2 = 0, py2 = 0;  // pixels
    Color color = 0;
    DrawMode mode = DrawMode::copy_pen;
    std::string text;  // printed text
};

class Canvas : public Control, public Container {
public:
    Canvas(Container& parent, std::string name, const Rect& r = {});
    ~Canvas() override;

    // ---- scale
    void scale(double left, double top, double right, double bottom);
    void scale();  // back to twips
    ScaleMode scale_mode() const { return mode_; }
    void set_scale_mode(ScaleMode m);
    double scale_left() const { return mode_ == ScaleMode::user ? sl_ : 0; }
    double scale_top() const { return mode_ == ScaleMode::user ? st_ : 0; }
    double scale_width() const;
    double scale_height() const;
    void set_scale_left(double v);
    void set_scale_top(double v);
    void set_scale_width(double v);
    void set_scale_height(double v);
    int pixel_width() const;
    int pixel_height() const;
    int pixel_x(double x) const;
    int pixel_y(double y) const;
    double user_x(int px) const;
    double user_y(int py) const;

    // ---- pen and state
    double current_x() const { return cur_x_; }
    double current_y() const { return cur_y_; }
    void set_current_x(double v) { cur_x_ = v; }
    void set_current_y(double v) { cur_y_ = v; }
    int draw_width() const { return draw_width_; }
    void set_draw_width(int px);
    DrawStyle draw_style() const { return draw_style_; }
    void set_draw_style(DrawStyle s) { draw_style_ = s; }
    DrawMode draw_mode() const { return draw_mode_; }
    void set_draw_mode(DrawMode m) { draw_mode_ = m; }
    FillStyle fill_style() const { return fill_style_; }
    void set_fill_style(FillStyle s) { fill_style_ = s; }
    Color fill_color() const { return fill_color_; }
    void set_fill_color(Color c) { fill_color_ = c; }
    bool auto_redraw() const { return auto_redraw_; }
    void set_auto_redraw(bool on) { auto_redraw_ = on; }
    void set_back_color(Color c) override;  // clears the canvas

    // ---- drawing
    void cls();
    void line(double x1, double y1, double x2, double y2);  // fore colour
    void line(double x1, double y1, double x2, double y2, Color c);
    void line_to(double x, double y);  // from the current point
    void line_to(double x, double y, Color c);
    // Many lines in one call, each drawn and recorded exactly as line(x1,
    // y1, x2, y2, color) would draw it, in order; faster for long runs of
    // short segments (a chart's curves).
    struct Segment {
        double x1, y1, x2, y2;
        Color color;
        bool operator==(const Segment&) const = default;
    };
    void lines(std::span<const Segment> segments);
    // Lines and filled boxes in one call, each drawn and recorded exactly as
    // line(x1, y1, x2, y2, color) or filled_box(x1, y1, x2, y2, color)
    // would draw it, in order (a chart's bars with their curves).
    struct Figure {
        double x1, y1, x2, y2;
        Color color;
        bool filled_box;  // a filled box, else a line
    };
    void figures(std::span<const Figure> figures);
    void box(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, Color c);
    void filled_box(double x1, double y1, double x2, double y2, Color c);
    void pset(double x, double y);
    void pset(double x, double y, Color c);
    // Colour of the pixel at a point; -1 outside the canvas.
    Color point(double x, double y) const;
    void print(const std::string& text, bool new_line = true);
    // The text in colour c with its top-left corner at (x, y): the fore
    // colour becomes c and the current point moves as print() moves it.
    void print_at(double x, double y, const std::string& text, Color c);
    // print_at in the canvas's font made as much smaller as the text needs to
    // be at most `room` wide (down to half its size; a text still wider is
    // printed at half size). With `right` the text ends at x instead of
    // starting there. The canvas's font stays; returns the width printed.
    double print_within(double x, double y, const std::string& text, Color c, double room, bool right = false);
    double text_width(const std::string& text) const;
    double text_height(const std::string& text = "Ag") const;
    // A circle or ellipse; radius in horizontal units. aspect < 1: flatter
    // (radius is the horizontal half-axis), > 1: taller (radius is the
    // vertical half-axis).
    void circle(double x, double y, double radius, Color c, double aspect = 1.0);
    // An arc from angle start to angle end (radians, counter-clockwise from
    // three o'clock); a negative angle also draws the radius to that end
    // (both negative: a closed sector, filled as fill_style says).
    void arc(double x, double y, double radius, Color c, double start, double end, double aspect = 1.0);

    // ---- pictures
    void paint_picture(const Picture& p, double x, double y);  // natural size
    void paint_picture(const Picture& p, double x, double y, double width, double height,
                       RasterOp op = RasterOp::copy);  // stretched
    // A region of the picture (in its pixels) drawn stretched to the target.
    void paint_picture(const Picture& p, double x, double y, double width, double height, int src_x, int src_y,
                       int src_w, int src_h, RasterOp op = RasterOp::copy);
    // The picture repeated over the whole canvas (wallpaper).
    void tile_picture(const Picture& p);
    // The background picture: cls() starts from it.
    const Picture& picture() const { return picture_; }
    void set_picture(const Picture& p);          // clears the canvas to the picture
    bool load_picture(const std::string& path);  // false leaves everything as it was
    void clear_picture();
    // The persistent image, drawing included.
    Picture image() const;
    const QImage& backing_image() const;
    bool save_picture(const std::string& path) const;  // a Windows bitmap
    // What the window shows at device pixel ratio dpr: the backing image at
    // 1; else an image of dpr times its pixels each way (of that device
    // pixel ratio) painted from the same drawing calls, its texts and lines
    // at that resolution. Reads, pixel operations and copies stay in the
    // canvas's pixels. While the backing image holds pixels of no drawing
    // (resized, until the next cls) it is the backing image.
    const QImage& presented_image(double dpr) const;

    // ---- records for tests
    void set_recording(bool on) { recording_ = on; }
    // Off: every drawing is painted whole (as a check of the repainting).
    void set_retained(bool on);
    const std::vector<DrawRecord>& records() const { return records_; }
    void clear_records() { records_.clear(); }

    // The window asks for a repaint of a canvas whose auto_redraw is off
    // (shown, resized).
    std::function<void()> on_paint;
    std::function<void()> on_resize;

    // Container (children are placed in the canvas's scale)
    QWidget* client_widget() const override;
    Form& owner_form() override { return form(); }
    int px_x(double x) const override;
    int px_y(double y) const override;
    int px_w(double w) const override;
    int px_h(double h) const override;
    double units_x(int px) const override;
    double units_y(int px) const override;
    double units_w(int px) const override;
    double units_h(int px) const override;
    double mouse_units_x(int px) const override { return user_x(px); }
    double mouse_units_y(int px) const override { return user_y(px); }

    // Called by the widget.
    void widget_resized(int w, int h);
    void widget_exposed();

protected:
    // The canvas shows its own image: its colours and font are those of its
    // drawing and are not handed to the controls placed on it.
    void apply_colors() override {}
    void apply_font() override {}

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    ScaleMode mode_ = ScaleMode::twips;
    double sl_ = 0, st_ = 0, sw_ = 0, sh_ = 0;  // user scale
    double cur_x_ = 0, cur_y_ = 0;
    int draw_width_ = 1;
    DrawStyle draw_style_ = DrawStyle::solid;
    DrawMode draw_mode_ = DrawMode::copy_pen;
    FillStyle fill_style_ = FillStyle::transparent;
    Color fill_color_ = colors::black;
    bool auto_redraw_ = false;
    bool recording_ = false;
    std::vector<DrawRecord> records_;
    Picture picture_;

    // The backing image follows the widget's size (also while it is hidden).
    void sync_size() const;
    void resize_image() const;  // to the widget's size
    // pixel_x and pixel_y on the image as it is (a drawing call that brought
    // its size up to date reads its pixels through these).
    int image_x(double x) const;
    int image_y(double y) const;
    void record(DrawOp op, double x1, double y1, double x2, double y2, Color c, const std::string& text = {});
    void draw_segment(double x1, double y1, double x2, double y2, Color c);
    template <class Item>
    void draw_batch(std::span<const Item> items);
    void draw_ellipse(double x, double y, double radius, Color c, double aspect, bool is_arc, double start, double end);
    void changed();
};

}  // namespace ui
