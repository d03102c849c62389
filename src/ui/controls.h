#pragma once
// The standard controls: label, command button, text box, check box, option
// button, frame, scroll bars, slider, progress bar, tabbed panel, rich text
// box, image, line, shape and month calendar. Lists and combo boxes are in
// ui/list_controls.h, canvases in ui/canvas.h, the grid in ui/grid.h.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

class QLabel;

namespace ui {

class Label : public Control {
public:
    Label(Container& parent, std::string name, const std::string& caption = {}, const Rect& r = {});
    std::string caption() const;
    void set_caption(const std::string& c);
    // Sets the caption on one line no wider than `width` twips: a longer one
    // ends in an ellipsis where the room ends (caption() returns what shows).
    void set_caption_within(const std::string& c, double width);
    Align alignment() const { return align_; }
    void set_alignment(Align a);
    void set_auto_size(bool on);
    void set_word_wrap(bool on);
    // The height (twips) the caption needs at the label's width, wrapped
    // when word wrap is on.
    double text_height() const;
    // A transparent label shows what lies behind it (back style 0).
    bool transparent() const { return transparent_; }
    void set_transparent(bool on);
    void set_border(bool single);
    void set_back_color(Color c) override;

private:
    Align align_ = Align::left;
    bool transparent_ = false;
    bool auto_size_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Container& parent, std::string name, const std::string& caption = {}, const Rect& r = {});
    std::string caption() const;
    void set_caption(const std::string& c);
    // A picture on the button (graphical style).
    void set_picture(const Picture& p);
    // The button Enter presses in its window.
    void set_default(bool on);
    // Runs the button's click, as pressing it does.
    void click();
    // A tall narrow button shows its caption one character per line, in
    // its font made as much smaller as every line needs to fit the button
    // (again whenever the button's size or font changes); caption() stays
    // the caption as set.
    void set_vertical_caption(bool on);

private:
    std::string caption_;
    bool vertical_ = false;
    QLabel* vertical_label_ = nullptr;
    void show_caption();
};

class TextBox : public Control {
public:
    TextBox(Container& parent, std::string name, const Rect& r = {}, bool multi_line = false);
    std::string text() const;
    void set_text(const std::string& t);  // raises on_change when it changes
    int sel_start() const;                // in characters
    int sel_length() const;
    void set_sel(int start, int length);
    std::string sel_text() const;
    void set_sel_text(const std::string& t);  // replaces the selection
    void set_max_length(int n);               // 0: no limit
    bool locked() const;
    void set_locked(bool on);
    void set_password_char(const std::string& c);  // empty: plain
    void set_alignment(Align a);
    bool multi_line() const { return multi_line_; }

    std::function<void()> on_change;

private:
    void deliver_char(int key_ascii) override;
    bool multi_line_;
};

class CheckBox : public Control {
public:
    CheckBox(Container& parent, std::string name, const std::string& caption = {}, const Rect& r = {});
    std::string caption() const;
    void set_caption(const std::string& c);
    // 0 clear, 1 ticked, 2 grayed. A change raises on_click.
    int value() const;
    void set_value(int v);
    bool checked() const { return value() == 1; }
};

// Option buttons in one container form a group: one of them is on.
class OptionButton : public Control {
public:
    OptionButton(Container& parent, std::string name, const std::string& caption = {}, const Rect& r = {});
    std::string caption() const;
    void set_caption(const std::string& c);
    bool value() const;
    void set_value(bool on);  // switching on raises on_click
};

class Frame : public Control, public Container {
public:
    Frame(Container& parent, std::string name, const std::string& caption = {}, const Rect& r = {});
    std::string caption() const;
    void set_caption(const std::string& c);
    void set_border(bool on);
    QWidget* client_widget() const override;
    Form& owner_form() override { return form(); }
};

enum class Orientation { horizontal, vertical };

class ScrollBar : public Control {
public:
    ScrollBar(Container& parent, std::string name, Orientation o, const Rect& r = {});
    int min() const;
    int max() const;
    int value() const;
    void set_min(int v);
    void set_max(int v);
    void set_range(int min, int max);
    void set_value(int v);  // raises on_change when it changes
    void set_small_change(int v);
    void set_large_change(int v);

    std::function<void()> on_change;  // the value changed (click, key, end of a drag, code)
    std::function<void()> on_scroll;  // the thumb is being dragged
};

class Slider : public Control {
public:
    Slider(Container& parent, std::string name, const Rect& r = {}, Orientation o = Orientation::horizontal);
    int min() const;
    int max() const;
    int value() const;
    void set_min(int v);
    void set_max(int v);
    void set_value(int v);  // raises on_change when it changes
    void set_tick_frequency(int n);
    void set_small_change(int v);
    void set_large_change(int v);

    std::function<void()> on_change;
    std::function<void()> on_scroll;
};

class ProgressBar : public Control {
public:
    ProgressBar(Container& parent, std::string name, const Rect& r = {});
    int min() const;
    int max() const;
    int value() const;
    void set_min(int v);
    void set_max(int v);
    void set_value(int v);
};

// A panel of tabbed pages; each page is a container for controls:
//     ui::TabPanel SSTab1{*this, "SSTab1", 3, {120, 120, 9000, 6000}};
//     ui::Label L_a{SSTab1.page(0), "L_a", "...", {...}};
class TabPanel : public Control {
public:
    TabPanel(Container& parent, std::string name, int tab_count, const Rect& r = {});
    ~TabPanel() override;
    int tab_count() const;
    Container& page(int index);
    std::string tab_caption(int index) const;
    void set_tab_caption(int index, const std::string& c);
    void set_tab_enabled(int index, bool on);
    void set_tab_visible(int index, bool on);
    int tab() const;
    void set_tab(int index);  // raises on_tab_click when it changes

    // The shown page changed; the argument is the page shown before.
    std::function<void(int previous_tab)> on_tab_click;

private:
    class Page;
    std::vector<std::unique_ptr<Page>> pages_;
    int shown_ = 0;
};

inline constexpr const char* malformed_rich_text_notice = "（此檔案的格式有誤，以下以純文字顯示。）";

class RichTextBox : public Control {
public:
    RichTextBox(Container& parent, std::string name, const Rect& r = {});
    std::string text() const;
    void set_text(const std::string& t);
    // Loads a rich-text file (or a plain text file in code page 950 or
    // UTF-8) and shows its text; false when the file cannot be read. A
    // malformed rich-text file shows as plain text below
    // malformed_rich_text_notice.
    bool load_file(const std::string& path);
    void set_locked(bool on);

    std::function<void()> on_change;
};

class ImageBox : public Control {
public:
    ImageBox(Container& parent, std::string name, const Rect& r = {});
    const Picture& picture() const { return picture_; }
    void set_picture(const Picture& p);
    bool load_picture(const std::string& path);  // false leaves the picture as it was
    // Stretch the picture over the control (otherwise the control takes the
    // picture's size).
    void set_stretch(bool on);

private:
    Picture picture_;
    bool stretch_ = false;
};

// A line drawn over its container (in front of a canvas's drawing), from
// (x1, y1) to (x2, y2) in the container's units.
class LineControl : public Control {
public:
    LineControl(Container& parent, std::string name, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void set_line(double x1, double y1, double x2, double y2);
    void set_x1(double v) { set_line(v, y1_, x2_, y2_); }
    void set_y1(double v) { set_line(x1_, v, x2_, y2_); }
    void set_x2(double v) { set_line(x1_, y1_, v, y2_); }
    void set_y2(double v) { set_line(x1_, y1_, x2_, v); }
    Color border_color() const { return color_; }
    void set_border_color(Color c);
    void set_border_width(int px);
    void set_border_style(DrawStyle s);
    // A two-tone line is drawn as a white line with a black one beside it, so
    // it shows on any background; its colour is not used.
    void set_two_tone(bool on);
    bool two_tone() const { return two_tone_; }

private:
    void relayout();
    double x1_, y1_, x2_, y2_;
    bool two_tone_ = false;
    Color color_ = colors::black;
    int width_px_ = 1;
    DrawStyle style_ = DrawStyle::solid;
    friend class LineWidget;
};

enum class ShapeKind { rectangle = 0, square = 1, oval = 2, circle = 3, rounded_rectangle = 4, rounded_square = 5 };

class Shape : public Control {
public:
    Shape(Container& parent, std::string name, ShapeKind kind = ShapeKind::rectangle, const Rect& r = {});
    ShapeKind kind() const { return kind_; }
    void set_kind(ShapeKind k);
    void set_fill_style(FillStyle s);
    void set_fill_color(Color c);
    void set_border_color(Color c);
    void set_border_width(int px);
    void set_border_style(DrawStyle s);
    // An opaque shape fills its inside with its back colour first.
    void set_opaque(bool on);
    void set_back_color(Color c) override;

private:
    friend class ShapeWidget;
    ShapeKind kind_;
    FillStyle fill_style_ = FillStyle::transparent;
    Color fill_color_ = colors::black;
    Color border_color_ = colors::black;
    int border_width_ = 1;
    DrawStyle border_style_ = DrawStyle::solid;
    bool opaque_ = false;
};

// A month calendar. Moving between months picks nothing; a click on a day
// raises on_date_click with that day. Digits typed on it are shown in a
// strip at its foot; Enter takes them as a day click when they are a date in
// the date picker's forms (ROC "1130101" / "941227" or AD "20240101") and
// otherwise refuses them with a word in the strip; Backspace and Esc edit
// and drop them.
class MonthCalendar : public Control {
public:
    MonthCalendar(Container& parent, std::string name, const Rect& r = {});
    std::chrono::year_month_day value() const;
    void set_value(std::chrono::year_month_day d);
    // A day click, as the user's (for tests and keyboard use).
    void click_day(std::chrono::year_month_day d);
    // What the strip of typed digits shows; empty while it is hidden.
    std::string typed_notice() const;

    std::function<void(std::chrono::year_month_day day)> on_date_click;
};

}  // namespace ui
