#include "ui/control.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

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
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (obj != key_target()) return false;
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

Control::~Control() { delete widget_; }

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
    fore_ = c;
    apply_colors();
}
void Control::set_back_color(Color c) {
    back_ = c;
    apply_colors();
}

void Control::apply_colors() {
    QPalette pal = widget_->palette();
    QColor f = detail::to_qcolor(fore_);
    QColor b = detail::to_qcolor(back_);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) pal.setColor(role, f);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) pal.setColor(role, b);
    // The indicator of a check box or option button is drawn with the base
    // and text colours: keep it a light box with a dark mark, so that it
    // shows on a dark back colour as on a light one.
    if (qobject_cast<QCheckBox*>(widget_) || qobject_cast<QRadioButton*>(widget_)) {
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
    }
    // A drawing sets the same colours again at every repaint (the chart's
    // mode buttons, its legend labels): setting an equal palette again only
    // makes the widget and its children resolve it anew.
    if (widget_->testAttribute(Qt::WA_SetPalette) && pal == widget_->palette()) return;
    widget_->setPalette(pal);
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

bool text_fits_in(const QWidget* w, const QFont& f) {
    const QFontMetrics m(f);
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return true;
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
        if (!l->wordWrap()) return m.horizontalAdvance(l->text()) <= room.width();
        // Wrapped lines must fit below each other; one line always may.
        const QRect need = m.boundingRect(QRect(0, 0, std::max(room.width(), 1), 100000),
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, l->text());
        return need.width() <= room.width() && need.height() <= std::max(room.height(), m.lineSpacing()) + 1;
    }
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->text().isEmpty()) return true;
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

void place_line(QLabel* l) {
    Qt::Alignment v = Qt::AlignTop;
    const QFontMetrics m(l->font());
    const int margin = l->margin();
    const QRect room = l->contentsRect().adjusted(margin, margin, -margin, -margin);
    // Only a line box taller than the room can lose ink at the bottom.
    if (!l->text().isEmpty() && l->textFormat() != Qt::RichText && m.height() > room.height()) {
        const bool one_line = l->wordWrap() ? m.boundingRect(QRect(0, 0, std::max(room.width(), 1), 100000),
                                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, l->text())
                                                      .height() < m.height() + m.lineSpacing()
                                            : !l->text().contains(QLatin1Char('\n'));
        if (one_line) {
            // At the bottom the line's baseline stands a descent above the
            // room's foot, which the feet of the glyphs do not pass.
            const QRect ink = m.tightBoundingRect(l->text());
            const bool fits_at_top = m.ascent() + ink.bottom() < room.height();
            const bool fits_at_bottom = room.height() - m.descent() + ink.top() >= 0;
            if (!fits_at_top && fits_at_bottom) v = Qt::AlignBottom;
            // A title (type of 12 points and more) whose glyphs are cut
            // either way, its ideographs reaching from near the ascent to
            // under the baseline: the label grows down to the line's full
            // ascent and descent, its text at the top.
            if (!fits_at_top && !fits_at_bottom && l->font().pointSizeF() >= kTitlePoints)
                l->resize(l->width(), l->height() - room.height() + m.height());
        }
    }
    if ((l->alignment() & Qt::AlignVertical_Mask) != v) l->setAlignment((l->alignment() & ~Qt::AlignVertical_Mask) | v);
}

}  // namespace detail

bool Control::text_fits() const { return detail::text_fits_in(widget_, widget_->font()); }

void Control::fit_text() {
    if (!qobject_cast<QLabel*>(widget_) && !qobject_cast<QAbstractButton*>(widget_)) return;
    QFont f = detail::make_font(font_.name, font_.size, font_.bold, font_.italic, font_.underline, font_.strikeout);
    const double smallest = font_.size * 0.7;
    for (double pt = font_.size; pt >= smallest; pt -= 0.5) {
        f.setPointSizeF(pt);
        if (detail::text_fits_in(widget_, f)) break;
    }
    if (f.pointSizeF() < smallest) f.setPointSizeF(smallest);
    if (f != widget_->font()) widget_->setFont(f);
    if (auto* l = qobject_cast<QLabel*>(widget_)) detail::place_line(l);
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
