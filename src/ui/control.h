#pragma once
// The base of every control, and the containers controls live in.
//
// A control is a member of its window class, constructed with its container
// (the form, a frame, a canvas or a tab page), its name and optionally its
// place in twips:
//
//     ui::CommandButton C_day{*this, "C_day", "日", {120, 60, 615, 255}};
//
// Control events are std::function members named on_<event>; a window wires
// them to its handlers in its constructor:
//
//     C_day.on_click = [this] { C_day_Click(); };
//
// Setting a value from code raises the same event as the user's change, as
// the original toolkit did: set_value on a check box raises on_click,
// set_text on a text box on_change, set_list_index on a list on_click,
// set_value on a scroll bar on_change.
//
// Positions are in the container's units: twips, or a canvas's user scale for
// controls placed on a canvas. Mouse events report positions in the control's
// own units (twips; a canvas reports its user scale).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/types.h"

class QWidget;
class QKeyEvent;

namespace ui {

class Form;
class Picture;

struct FontSpec {
    std::string name;  // empty: the default family
    double size = 9;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// Something controls can be placed in.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* client_widget() const = 0;
    virtual Form& owner_form() = 0;

    // Container units (twips unless the container has a scale of its own) to
    // pixels of the client widget and back.
    virtual int px_x(double x) const;
    virtual int px_y(double y) const;
    virtual int px_w(double w) const;
    virtual int px_h(double h) const;
    virtual double units_x(int px) const;
    virtual double units_y(int px) const;
    virtual double units_w(int px) const;
    virtual double units_h(int px) const;
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& name() const { return name_; }
    Form& form() const { return *form_; }
    Container& container() const { return *container_; }
    QWidget* widget() const { return widget_; }

    // Place and size in the container's units.
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void set_left(double v);
    void set_top(double v);
    void set_width(double v);
    void set_height(double v);
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    void move(const Rect& r) { move(r.left, r.top, r.width, r.height); }

    bool visible() const;
    void set_visible(bool v);
    bool enabled() const;
    void set_enabled(bool v);
    void set_focus();
    bool has_focus() const;

    const std::string& tool_tip_text() const { return tool_tip_; }
    void set_tool_tip_text(const std::string& t);

    Color fore_color() const { return fore_; }
    Color back_color() const { return back_; }
    virtual void set_fore_color(Color c);
    virtual void set_back_color(Color c);

    const FontSpec& font() const { return font_; }
    void set_font(const FontSpec& f);
    void set_font_name(const std::string& n);
    void set_font_size(double pt);
    void set_font_bold(bool b);
    void set_font_italic(bool b);
    void set_font_underline(bool b);

    // True when the text of a label, check box, option button or command
    // button shows whole at the control's size in the font it is shown in
    // (other controls: true). A text that does not fit in the control's font
    // is shown in that font made smaller, down to 70% of its size, until it
    // fits; font() stays the control's font.
    bool text_fits() const;

    // The mouse pointer over the control: a picture, or the normal pointer.
    void set_mouse_icon(const Picture& pic);
    void reset_mouse_pointer();

    void bring_to_front();
    void send_to_back();
    void refresh();

    std::string tag;  // free for the window's own use

    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    std::function<void(int button, int shift, double x, double y)> on_mouse_down;
    std::function<void(int button, int shift, double x, double y)> on_mouse_move;
    std::function<void(int button, int shift, double x, double y)> on_mouse_up;
    // Setting key_code (key_ascii) to 0 swallows the key; a key-press handler
    // may also replace the character.
    std::function<void(int& key_code, int shift)> on_key_down;
    std::function<void(int& key_code, int shift)> on_key_up;
    std::function<void(int& key_ascii)> on_key_press;
    std::function<void()> on_got_focus;
    std::function<void()> on_lost_focus;

    // Runs an event handler with the owning form held alive (a handler may
    // unload its own form).
    template <class Fn, class... Args>
    void fire(const Fn& fn, Args&&... args) {
        if (!fn) return;
        enter_handler();
        struct Leave {
            Control* c;
            ~Leave() { c->leave_handler(); }
        } leave{this};
        fn(std::forward<Args>(args)...);
    }

    // Key and mouse handling shared by all controls (used by the event filter).
    bool dispatch_key(QKeyEvent* e, bool press);
    virtual double mouse_units_x(int px) const;
    virtual double mouse_units_y(int px) const;

protected:
    // widget must have been created as a child of container.client_widget().
    Control(Container& container, std::string name, QWidget* widget);

    // Controls that raise on_click themselves (buttons, lists, check boxes)
    // switch off the generic click on mouse release.
    void set_generic_click(bool on) { generic_click_ = on; }
    // A key-press handler replaced the character: deliver the new one.
    virtual void deliver_char(int key_ascii);
    // Hand the colours and the font to the widget (and so to the controls
    // placed on it, unless they have their own).
    virtual void apply_colors();
    virtual void apply_font();
    // Shows the text in the largest font up to the control's own that fits
    // (after a change of text, size or font). A label keeps its last few
    // fits by everything they read, and a fit it kept is shown again without
    // measuring the text anew (with the check of kept work on,
    // common/kept_check.h, it is also measured afresh and held to the fit
    // it kept).
    void fit_text();

private:
    friend class ControlEvents;
    void enter_handler();
    void leave_handler();
    struct KeptFits;

    Form* form_ = nullptr;
    Container* container_ = nullptr;
    std::string name_;
    QWidget* widget_ = nullptr;
    std::string tool_tip_;
    Color fore_ = colors::button_text;
    Color back_ = colors::button_face;
    FontSpec font_;
    bool generic_click_ = true;
    bool pressed_inside_ = false;
    std::unique_ptr<KeptFits> kept_fits_;  // a label's, from its first fit
    // The widget's palette as apply_colors left it (QPalette::cacheKey), and
    // whether the colours stand in it still.
    std::optional<long long> applied_palette_;
    bool colors_applied() const;
};

// Default font of every control and canvas.
FontSpec default_font();
void set_default_font(const FontSpec& f);

}  // namespace ui
