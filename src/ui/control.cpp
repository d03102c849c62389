#include "ui/control.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/kept_check.h"
#include "ui/form_access.h"
#include "ui/picture.h"
#include "ui/qt_bridge.h"

namespace ui {

// ---- Container ------------------------------------------------------------

int Container::px_x(double x) const { return twips_to_pixels(x); }
int Container::px_y(double y) const { return twips_to_pixels(y); }
int Container::px_w(double w) const { return twips_to_pixels(w); }
int Container::px_h(double h) const { return twips_to_pixels(h); }
double Container::units_x(int px) const { return pixels_to_twips(px); }
double Container::units_y(int px) const { return pixels_to_twips(px); }
double Container::units_w(int px) const { return pixels_to_twips(px); }
double Container::units_h(int px) const { return pixels_to_twips(px); }

// ---- events ---------------------------------------------------------------

class ControlEvents : public QObject {
public:
    explicit ControlEvents(Control* c) : QObject(c->widget()), c_(c) {}

    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(obj);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint p = me->position().toPoint();
            if (w && w != c_->widget()) p = w->mapTo(c_->widget(), p);
            double x = c_->mouse_units_x(p.x());
            double y = c_->mouse_units_y(p.y());
            int shift = detail::shift_state_of(me->modifiers());
            if (e->type() == QEvent::MouseButtonPress) {
                int b = detail::mouse_button_of(me->button());
                if (b == mouse_left) c_->pressed_inside_ = true;
                c_->fire(c_->on_mouse_down, b, shift, x, y);
            } else if (e->type() == QEvent::MouseMove) {
                c_->fire(c_->on_mouse_move, detail::mouse_buttons_of(me->buttons()), shift, x, y);
            } else if (e->type() == QEvent::MouseButtonRelease) {
                int b = detail::mouse_button_of(me->button());
                bool was_pressed = c_->pressed_inside_;
                if (b == mouse_left) c_->pressed_inside_ = false;
                c_->fire(c_->on_mouse_up, b, shift, x, y);
                if (b == mouse_left && was_pressed && c_->generic_click_ && c_->widget()->rect().contains(p))
                    c_->fire(c_->on_click);
            } else {
                if (detail::mouse_button_of(me->button()) == mouse_left) {
                    c_->pressed_inside_ = true;
                    if (c_->generic_click_) c_->fire(c_->on_dbl_click);
                }
            }
            return false;
        }
        case QEvent::Wheel: return obj == c_->widget() && wheel_to_scroller(static_cast<QWheelEvent*>(e));
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (obj != key_target() || from_inner_control(w)) return false;
            return c_->dispatch_key(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
        }
        case QEvent::Resize:
            if (obj == c_->widget()) c_->fit_text();
            return false;
        case QEvent::FocusIn:
            if (obj == c_->widget()) c_->fire(c_->on_got_focus);
            return false;
        case QEvent::FocusOut:
            if (obj == c_->widget()) c_->fire(c_->on_lost_focus);
            return false;
        default: return false;
        }
    }

private:
    // A mouse event stays with its control, the wheel included: over a
    // control that has no use for it, the wheel scrolls the window that the
    // control stands in, when that scrolls.
    bool wheel_to_scroller(QWheelEvent* e) const {
        QWidget* w = c_->widget();
        if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w))
            return false;
        QWidget* up = w->parentWidget();
        while (up && up->objectName() != QLatin1String("client_scroller")) up = up->parentWidget();
        auto* scroller = qobject_cast<QAbstractScrollArea*>(up);
        if (!scroller) return false;
        QWidget* view = scroller->viewport();
        QWheelEvent copy(view->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                         e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted());
        QApplication::sendEvent(view, &copy);
        return true;
    }
    // A key the focused control inside this one (a button on a picture
    // pane) left alone comes up to this one: it was that control's, and the
    // window's key preview has seen it there already.
    static bool from_inner_control(QWidget* w) {
        if (!w) return false;
        for (QWidget* f = w->window()->focusWidget(); f && f != w; f = f->parentWidget())
            if (f->property(detail::kControlProperty).toBool() && w->isAncestorOf(f)) return true;
        return false;
    }
    // Where the control's keys arrive: an editable combo box's edit line, else
    // the control itself.
    QObject* key_target() const {
        if (auto* cb = qobject_cast<QComboBox*>(c_->widget()))
            if (cb->lineEdit()) return cb->lineEdit();
        return c_->widget();
    }
    Control* c_;
};

// ---- Control --------------------------------------------------------------

Control::Control(Container& container, std::string name, QWidget* widget)
    : form_(&container.owner_form()), container_(&container), name_(std::move(name)), widget_(widget) {
    font_ = default_font();
    widget_->setObjectName(detail::qs(name_));
    widget_->setProperty(detail::kControlProperty, true);
    widget_->setFont(detail::make_font(font_.name, font_.size, font_.bold, font_.italic));
    // A mouse event belongs to the control it happens on; its container (a
    // picture pane, the window) does not see it as well.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    auto* filter = new ControlEvents(this);
    widget_->installEventFilter(filter);
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(widget_)) sa->viewport()->installEventFilter(filter);
    if (auto* cb = qobject_cast<QComboBox*>(widget_))
        if (cb->lineEdit()) cb->lineEdit()->installEventFilter(filter);
    widget_->show();
}

double Control::left() const { return container_->units_x(widget_->x()); }
double Control::top() const { return container_->units_y(widget_->y()); }
double Control::width() const { return container_->units_w(widget_->width()); }
double Control::height() const { return container_->units_h(widget_->height()); }
void Control::set_left(double v) { widget_->move(container_->px_x(v), widget_->y()); }
void Control::set_top(double v) { widget_->move(widget_->x(), container_->px_y(v)); }
void Control::set_width(double v) {
    widget_->resize(std::max(0, container_->px_w(v)), widget_->height());
    fit_text();
}
void Control::set_height(double v) {
    widget_->resize(widget_->width(), std::max(0, container_->px_h(v)));
    fit_text();
}
void Control::move(double l, double t) { widget_->move(container_->px_x(l), container_->px_y(t)); }
void Control::move(double l, double t, double w, double h) {
    widget_->setGeometry(container_->px_x(l), container_->px_y(t), std::max(0, container_->px_w(w)),
                         std::max(0, container_->px_h(h)));
    fit_text();
}

bool Control::visible() const { return !widget_->isHidden(); }
void Control::set_visible(bool v) { widget_->setVisible(v); }
bool Control::enabled() const { return widget_->isEnabled(); }
void Control::set_enabled(bool v) { widget_->setEnabled(v); }
void Control::set_focus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::has_focus() const { return widget_->hasFocus(); }

void Control::set_tool_tip_text(const std::string& t) {
    tool_tip_ = t;
    widget_->setToolTip(detail::qs(t));
}

void Control::set_fore_color(Color c) {
    if (c == fore_ && applied_palette_ && colors_applied()) return;
    fore_ = c;
    apply_colors();
}
void Control::set_back_color(Color c) {
    if (c == back_ && applied_palette_ && colors_applied()) return;
    back_ = c;
    apply_colors();
}

namespace {

// The widget's palette with a control's colours in it.
QPalette colored_palette(const QWidget* widget, Color fore, Color back) {
    QPalette pal = widget->palette();
    QColor f = detail::to_qcolor(fore);
    QColor b = detail::to_qcolor(back);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) pal.setColor(role, f);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) pal.setColor(role, b);
    // The indicator of a check box or option button is drawn with the base
    // and text colours: keep it a light box with a dark mark, so that it
    // shows on a dark back colour as on a light one.
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
    }
    return pal;
}

}  // namespace

bool Control::colors_applied() const {
    if (!applied_palette_ || !widget_->testAttribute(Qt::WA_SetPalette) ||
        *applied_palette_ != widget_->palette().cacheKey())
        return false;
    common::check_kept_hit("a control's palette", widget_->palette(),
                           [this] { return colored_palette(widget_, fore_, back_); });
    return true;
}

void Control::apply_colors() {
    const QPalette pal = colored_palette(widget_, fore_, back_);
    // A drawing sets the same colours again at every repaint (the chart's
    // mode buttons, its legend labels): setting an equal palette again only
    // makes the widget and its children resolve it anew.
    if (!widget_->testAttribute(Qt::WA_SetPalette) || pal != widget_->palette()) widget_->setPalette(pal);
    // The widget's palette is now the one its colours make, until the widget
    // takes another (its own or its parent's changed): the same colour set
    // again while it holds that palette changes nothing.
    applied_palette_ = widget_->palette().cacheKey();
}

void Control::set_font(const FontSpec& f) {
    font_ = f;
    apply_font();
}

void Control::apply_font() {
    widget_->setFont(
        detail::make_font(font_.name, font_.size, font_.bold, font_.italic, font_.underline, font_.strikeout));
    fit_text();
}

namespace detail {

namespace {

// The bounds of texts measured in a font, kept for the texts a window shows
// again (the captions of a chart come back as the user steps through a list
// of stocks): the rectangle a text word-wrapped at a width takes, and the
// rectangle its ink covers. A font is the same font when it asks for the
// same type at the same resolution.
class TextBounds {
public:
    QRect wrapped(const QFontMetrics& m, const QFont& f, int width, const QString& text) {
        return bounds(m, f, width, text, [&] {
            return m.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        });
    }
    QRect ink(const QFontMetrics& m, const QFont& f, const QString& text) {
        return bounds(m, f, kInk, text, [&] { return m.tightBoundingRect(text); });
    }

private:
    static constexpr int kInk = -1;  // the width of an ink bound
    static constexpr qsizetype kTexts = 512;
    struct Kept {
        QFont font;
        qreal dpi;
        int width;
        QRect rect;
    };
    template <class Measure>
    QRect bounds(const QFontMetrics& m, const QFont& f, int width, const QString& text, Measure measure) {
        const qreal dpi = m.fontDpi();
        if (auto it = by_text_.find(text); it != by_text_.end())
            for (const Kept& k : *it)
                if (k.width == width && k.dpi == dpi && k.font == f) {
                    common::check_kept_hit("a text's measured bounds", k.rect, measure);
                    return k.rect;
                }
        const QRect r = measure();
        if (by_text_.size() >= kTexts) by_text_.clear();
        by_text_[text].push_back({f, dpi, width, r});
        return r;
    }
    QHash<QString, std::vector<Kept>> by_text_;
};

// (Labels are measured on the GUI thread.)
TextBounds& text_bounds() {
    static TextBounds bounds;
    return bounds;
}

// How a label's text measures in a font: whether it shows whole and, when
// it was laid out word-wrapped, the width it was wrapped at (0: it was not)
// and the height of its lines.
struct LabelMeasure {
    bool fits = true;
    int wrap_width = 0;
    int wrapped_height = 0;
};

LabelMeasure measure_label(const QLabel* l, const QFont& f) {
    const QFontMetrics m(f);
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return {};
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A label with a border and no indent of its own lays its text out half
    // an "x" (of its font) in from the sides its alignment names.
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0) indent = m.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
    if (indent > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        if (a & Qt::AlignTop) room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    if (!l->wordWrap()) return {m.horizontalAdvance(l->text()) <= room.width()};
    // Wrapped lines must fit below each other; one line always may.
    const int width = std::max(room.width(), 1);
    const QRect need = text_bounds().wrapped(m, f, width, l->text());
    // (The line spacing, slow to read, only when the room is lower.)
    const bool fits_below = need.height() <= room.height() + 1 || need.height() <= m.lineSpacing() + 1;
    return {need.width() <= room.width() && fits_below, width, need.height()};
}

}  // namespace

bool text_fits_in(const QWidget* w, const QFont& f) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return measure_label(l, f).fits;
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->text().isEmpty()) return true;
    const QFontMetrics m(f);
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    int room = w->width();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
        room -= w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
                                        w) +
                w->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                        nullptr, w);
    } else {
        room -= 4;  // the button's frame
    }
    return m.horizontalAdvance(text) <= room;
}

// The smallest type of a title.
constexpr double kTitlePoints = 12;

namespace {

// Where place_line puts a label's line: its vertical alignment, and the
// height a title grows to.
struct LinePlace {
    Qt::Alignment v = Qt::AlignTop;
    std::optional<int> grow_to;
    bool operator==(const LinePlace&) const = default;
};

// `wrapped`, when given, is the label's text measured in the very type of
// the label's font: its wrapped lines are not laid out again at the width
// they were measured at.
LinePlace line_place(const QLabel* l, const LabelMeasure* wrapped = nullptr) {
    LinePlace p;
    const QFontMetrics m(l->font());
    const int margin = l->margin();
    const QRect room = l->contentsRect().adjusted(margin, margin, -margin, -margin);
    // Only a line box taller than the room can lose ink at the bottom.
    if (!l->text().isEmpty() && l->textFormat() != Qt::RichText && m.height() > room.height()) {
        const auto wrapped_height = [&] {
            const int width = std::max(room.width(), 1);
            if (wrapped && wrapped->wrap_width == width) return wrapped->wrapped_height;
            return text_bounds().wrapped(m, l->font(), width, l->text()).height();
        };
        const bool one_line =
            l->wordWrap() ? wrapped_height() < m.height() + m.lineSpacing() : !l->text().contains(QLatin1Char('\n'));
        if (one_line) {
            // At the bottom the line's baseline stands a descent above the
            // room's foot, which the feet of the glyphs do not pass.
            const QRect ink = text_bounds().ink(m, l->font(), l->text());
            const bool fits_at_top = m.ascent() + ink.bottom() < room.height();
            const bool fits_at_bottom = room.height() - m.descent() + ink.top() >= 0;
            if (!fits_at_top && fits_at_bottom) p.v = Qt::AlignBottom;
            // A title (type of 12 points and more) whose glyphs are cut
            // either way, its ideographs reaching from near the ascent to
            // under the baseline: the label grows down to the line's full
            // ascent and descent, its text at the top.
            if (!fits_at_top && !fits_at_bottom && l->font().pointSizeF() >= kTitlePoints)
                p.grow_to = l->height() - room.height() + m.height();
        }
    }
    return p;
}

// Growing the label raises its resize, and so a fit of its own, before the
// alignment is set.
void put_line(QLabel* l, const LinePlace& p) {
    if (p.grow_to) l->resize(l->width(), *p.grow_to);
    if ((l->alignment() & Qt::AlignVertical_Mask) != p.v)
        l->setAlignment((l->alignment() & ~Qt::AlignVertical_Mask) | p.v);
}

}  // namespace

void place_line(QLabel* l) { put_line(l, line_place(l)); }

}  // namespace detail

bool Control::text_fits() const { return detail::text_fits_in(widget_, widget_->font()); }

namespace {

// Makes f the largest size from `size` down to 70% of it, in steps of half a
// point, at which the widget's text fits (the smallest when none does), and
// returns how a label's text measured at that size.
detail::LabelMeasure fit_size(const QWidget* w, QFont& f, double size) {
    const auto* label = qobject_cast<const QLabel*>(w);
    const double smallest = size * 0.7;
    detail::LabelMeasure measured;
    for (double pt = size; pt >= smallest; pt -= 0.5) {
        f.setPointSizeF(pt);
        measured = label ? detail::measure_label(label, f) : detail::LabelMeasure{detail::text_fits_in(w, f)};
        if (measured.fits) break;
    }
    if (f.pointSizeF() < smallest) {
        f.setPointSizeF(smallest);
        measured = {};
    }
    return measured;
}

// Whether f is measured at the resolution of the device (a font made for a
// device at its own resolution is the font itself).
bool measured_at(const QFont& f, const QPaintDevice* device) {
    return QFontMetrics(QFont(f, device)) == QFontMetrics(f);
}

// The resolution fonts made without a device are measured at: the main
// screen's.
double font_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 0;
}

// All that measure_label reads of a label, and the font it measures in.
struct LabelFitInputs {
    QString text;
    int format = 0;
    bool word_wrap = false;
    QRect contents;
    int margin = 0;
    int indent = 0;
    int frame_width = 0;
    int alignment = 0;
    int direction = 0;
    QFont font;
    double font_dpi = 0;
    bool operator==(const LabelFitInputs&) const = default;
};

LabelFitInputs fit_inputs(const QLabel* l, const QFont& f) {
    return {l->text(),   int(l->textFormat()), l->wordWrap(),       l->contentsRect(),         l->margin(),
            l->indent(), l->frameWidth(),      int(l->alignment()), int(l->layoutDirection()), f,
            font_dpi()};
}

// What line_place reads besides the text, its format, word wrap and margin:
// the label's font once fitted and its size. The font is kept as the label
// holds it: one the label holds still is the same font at the same
// resolution.
struct LinePlaceInputs {
    QFont font;
    QSize size;
    QRect contents;
    bool operator==(const LinePlaceInputs& o) const {
        return QFontMetrics(font) == QFontMetrics(o.font) && size == o.size && contents == o.contents;
    }
};

LinePlaceInputs line_place_inputs(const QLabel* l) { return {l->font(), l->size(), l->contentsRect()}; }

}  // namespace

// A label's fits, the one shown last first: the size chosen for the label's
// inputs, and where its line went in the font the label then had.
struct Control::KeptFits {
    static constexpr std::size_t kCount = 4;
    struct Fit {
        LabelFitInputs in;
        double point_size = 0;
        std::optional<LinePlaceInputs> placed_in;
        detail::LinePlace place;
    };
    std::vector<Fit> fits;
    // A fit raised while one is being kept is worked afresh and not kept.
    bool busy = false;

    // Fits and shows the text of l in f made smaller from `size`.
    void fit(QLabel* l, QFont f, double size) {
        busy = true;
        LabelFitInputs in = fit_inputs(l, f);
        std::optional<detail::LabelMeasure> measured;
        const auto same = std::find_if(fits.begin(), fits.end(), [&in](const Fit& k) { return k.in == in; });
        if (same != fits.end()) {
            std::rotate(fits.begin(), same, same + 1);
            f.setPointSizeF(fits.front().point_size);
            common::check_kept_hit("a label's fitted type size", fits.front().point_size, [&] {
                QFont afresh = f;
                fit_size(l, afresh, size);
                return afresh.pointSizeF();
            });
        } else {
            measured = fit_size(l, f, size);
            if (fits.size() == kCount) fits.pop_back();
            fits.insert(fits.begin(), Fit{std::move(in), f.pointSizeF(), std::nullopt, {}});
        }
        if (f != l->font()) l->setFont(f);
        Fit& k = fits.front();
        LinePlaceInputs placed_in = line_place_inputs(l);
        if (k.placed_in != placed_in) {
            // The text was just measured in the label's very type when the
            // fitted font and the label's are one request at one resolution.
            const bool same_type = measured && f == l->font() && measured_at(f, l) && measured_at(l->font(), l);
            k.place = detail::line_place(l, same_type ? &*measured : nullptr);
            k.placed_in = std::move(placed_in);
        } else {
            common::check_kept_hit("a label's line place", k.place, [l] { return detail::line_place(l); });
        }
        const detail::LinePlace place = k.place;
        busy = false;
        detail::put_line(l, place);
    }
};

Control::~Control() { delete widget_; }

void Control::fit_text() {
    auto* label = qobject_cast<QLabel*>(widget_);
    if (!label && !qobject_cast<QAbstractButton*>(widget_)) return;
    QFont f = detail::make_font(font_.name, font_.size, font_.bold, font_.italic, font_.underline, font_.strikeout);
    // A size of no points is drawn at the default one (Qt warns at every
    // step of the fit): such fits are not kept.
    if (label && font_.size > 0 && !(kept_fits_ && kept_fits_->busy)) {
        if (!kept_fits_) kept_fits_ = std::make_unique<KeptFits>();
        kept_fits_->fit(label, f, font_.size);
        return;
    }
    fit_size(widget_, f, font_.size);
    if (f != widget_->font()) widget_->setFont(f);
    if (label) detail::place_line(label);
}

void Control::set_font_name(const std::string& n) {
    FontSpec f = font_;
    f.name = n;
    set_font(f);
}
void Control::set_font_size(double pt) {
    FontSpec f = font_;
    f.size = pt;
    set_font(f);
}
void Control::set_font_bold(bool b) {
    FontSpec f = font_;
    f.bold = b;
    set_font(f);
}
void Control::set_font_italic(bool b) {
    FontSpec f = font_;
    f.italic = b;
    set_font(f);
}
void Control::set_font_underline(bool b) {
    FontSpec f = font_;
    f.underline = b;
    set_font(f);
}

void Control::set_mouse_icon(const Picture& pic) {
    if (pic.empty()) {
        reset_mouse_pointer();
        return;
    }
    widget_->setCursor(QCursor(QPixmap::fromImage(pic.image())));
}
void Control::reset_mouse_pointer() { widget_->unsetCursor(); }

void Control::bring_to_front() { widget_->raise(); }
void Control::send_to_back() { widget_->lower(); }
void Control::refresh() { widget_->repaint(); }

double Control::mouse_units_x(int px) const { return pixels_to_twips(px); }
double Control::mouse_units_y(int px) const { return pixels_to_twips(px); }

void Control::deliver_char(int) {}

void Control::enter_handler() { detail::FormAccess::enter(*form_); }
void Control::leave_handler() { detail::FormAccess::leave(*form_); }

bool Control::dispatch_key(QKeyEvent* e, bool press) {
    int code = detail::key_code_of(e->key(), e->modifiers());
    int shift = detail::shift_state_of(e->modifiers());
    Form& f = *form_;
    detail::Busy busy(f);
    if (!press) {
        if (f.key_preview()) {
            detail::FormAccess::key_up(f, code, shift);
            if (!code) return true;
        }
        if (on_key_up) {
            fire(on_key_up, code, shift);
            if (!code) return true;
        }
        return false;
    }
    if (f.key_preview()) {
        detail::FormAccess::key_down(f, code, shift);
        if (!code) return true;
    }
    if (on_key_down) {
        fire(on_key_down, code, shift);
        if (!code) return true;
    }
    QString t = e->text();
    int ascii = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
    else if (e->key() == Qt::Key_Escape) ascii = 27;
    else if (e->key() == Qt::Key_Backspace) ascii = 8;
    else if (!t.isEmpty() && !t.at(0).isSurrogate()) ascii = t.at(0).unicode();
    if (!ascii) return false;
    int original = ascii;
    if (f.key_preview()) {
        detail::FormAccess::key_press(f, ascii);
        if (!ascii) return true;
    }
    if (on_key_press) {
        fire(on_key_press, ascii);
        if (!ascii) return true;
    }
    if (ascii != original) {
        deliver_char(ascii);
        return true;
    }
    return false;
}

}  // namespace ui
