#include "ui_support/harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QAbstractScrollArea>
#include <QImage>

#include <cmath>

namespace ui::test {

void WindowTest::TearDown() {
    ui::test::reset(true);
    ui::test::destroy_all_forms();
}

namespace {

Qt::MouseButton qt_button(int b) {
    switch (b) {
    case mouse_right: return Qt::RightButton;
    case mouse_middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// The modifiers of a key: the keypad's keys carry KeypadModifier.
Qt::KeyboardModifiers qt_mods(int shift, int code = 0) {
    Qt::KeyboardModifiers m;
    if ((code >= keys::numpad0 && code <= keys::numpad0 + 9) || (code >= keys::multiply && code <= keys::divide))
        m |= Qt::KeypadModifier;
    if (shift & shift_mask) m |= Qt::ShiftModifier;
    if (shift & ctrl_mask) m |= Qt::ControlModifier;
    if (shift & alt_mask) m |= Qt::AltModifier;
    return m;
}

// The widget that receives a control's mouse events at a point.
QWidget* mouse_target(QWidget* w, QPoint& p) {
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) {
        p = sa->viewport()->mapFrom(w, p);
        return sa->viewport();
    }
    return w;
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers mods) {
    QPoint local = p;
    QWidget* target = mouse_target(w, local);
    QMouseEvent e(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, buttons, mods);
    QApplication::sendEvent(target, &e);
}

void click_at(QWidget* w, QPoint p, bool dbl) {
    send_mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, {});
    send_mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, {});
    if (dbl) {
        send_mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        send_mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, {});
    }
    QApplication::processEvents();
}

int qt_key_of(int code) {
    if (code >= 'A' && code <= 'Z') return code;
    if (code >= '0' && code <= '9') return code;
    if (code >= keys::f1 && code <= keys::f12) return Qt::Key_F1 + (code - keys::f1);
    if (code >= keys::numpad0 && code <= keys::numpad0 + 9) return Qt::Key_0 + (code - keys::numpad0);
    switch (code) {
    case keys::multiply: return Qt::Key_Asterisk;
    case keys::add: return Qt::Key_Plus;
    case keys::subtract: return Qt::Key_Minus;
    case keys::decimal: return Qt::Key_Period;
    case keys::divide: return Qt::Key_Slash;
    case 187: return Qt::Key_Plus;  // the main keyboard's "+"
    case 189: return Qt::Key_Minus;
    case keys::back: return Qt::Key_Backspace;
    case keys::tab: return Qt::Key_Tab;
    case keys::enter: return Qt::Key_Return;
    case keys::shift: return Qt::Key_Shift;
    case keys::control: return Qt::Key_Control;
    case keys::alt: return Qt::Key_Alt;
    case keys::escape: return Qt::Key_Escape;
    case keys::space: return Qt::Key_Space;
    case keys::page_up: return Qt::Key_PageUp;
    case keys::page_down: return Qt::Key_PageDown;
    case keys::end: return Qt::Key_End;
    case keys::home: return Qt::Key_Home;
    case keys::left: return Qt::Key_Left;
    case keys::up: return Qt::Key_Up;
    case keys::right: return Qt::Key_Right;
    case keys::down: return Qt::Key_Down;
    case keys::insert: return Qt::Key_Insert;
    case keys::del: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

QString text_of(int code, int shift) {
    if (code >= 'A' && code <= 'Z') return QString(QChar(shift & shift_mask ? code : code + 32));
    if (code >= '0' && code <= '9') return QString(QChar(code));
    if (code >= keys::numpad0 && code <= keys::numpad0 + 9) return QString(QChar('0' + code - keys::numpad0));
    switch (code) {
    case keys::enter: return "\r";
    case keys::escape: return "\x1b";
    case keys::back: return "\b";
    case keys::space: return " ";
    default: return {};
    }
}

// The widget a control's keys go to.
QWidget* key_target(QWidget* w) {
    if (auto* cb = qobject_cast<QComboBox*>(w))
        if (cb->lineEdit()) return cb->lineEdit();
    return w;
}

void send_key_event(QWidget* w, int qt_key, const QString& text, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

void click(Control& c) {
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget())) {
        b->click();
        QApplication::processEvents();
        return;
    }
    click_at(c.widget(), c.widget()->rect().center(), false);
}

void double_click(Control& c) { click_at(c.widget(), c.widget()->rect().center(), true); }

void type(Control& box, const std::string& text) {
    QWidget* w = key_target(box.widget());
    w->setFocus();
    for (QChar ch : QString::fromStdString(text)) {
        if (ch == '\r' || ch == '\n') {
            send_key_event(w, Qt::Key_Return, "\r", {});
            continue;
        }
        int key = Qt::Key_unknown;
        if (ch.isLetter() && ch.unicode() < 128) key = ch.toUpper().unicode();
        else if (ch.isDigit() && ch.unicode() < 128) key = ch.unicode();
        else if (ch == ' ') key = Qt::Key_Space;
        Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        send_key_event(w, key, QString(ch), mods);
    }
    QApplication::processEvents();
}

void press_key(Control& c, int key_code, int shift) {
    send_key_event(key_target(c.widget()), qt_key_of(key_code), text_of(key_code, shift), qt_mods(shift, key_code));
    QApplication::processEvents();
}

void send_key(Form& f, int key_code, int shift) {
    QWidget* target = f.window_widget()->focusWidget();
    if (!target) target = f.window_widget();
    send_key_event(target, qt_key_of(key_code), text_of(key_code, shift), qt_mods(shift, key_code));
    QApplication::processEvents();
}

void choose(ListBox& list, int index) {
    auto* w = static_cast<QListWidget*>(list.widget());
    QListWidgetItem* it = w->item(index);
    ASSERT_NE(it, nullptr) << "no item " << index << " in " << list.name();
    w->scrollToItem(it);
    QRect r = w->visualItemRect(it);
    ASSERT_TRUE(r.isValid()) << list.name() << " is not laid out (show its window first)";
    QPoint p = w->viewport()->mapTo(w, r.center());
    click_at(w, p, false);
}

void choose(FileList& files, int index) {
    auto* w = static_cast<QListWidget*>(files.widget());
    QListWidgetItem* it = w->item(index);
    ASSERT_NE(it, nullptr) << "no file " << index << " in " << files.name();
    w->scrollToItem(it);
    QRect r = w->visualItemRect(it);
    ASSERT_TRUE(r.isValid()) << files.name() << " is not laid out (show its window first)";
    click_at(w, w->viewport()->mapTo(w, r.center()), false);
}

void choose(ComboBox& combo, int index) {
    auto* w = static_cast<QComboBox*>(combo.widget());
    ASSERT_TRUE(index >= 0 && index < w->count()) << "no item " << index << " in " << combo.name();
    w->setCurrentIndex(index);
    emit w->activated(index);
    QApplication::processEvents();
}

namespace {
QPoint cell_point(Grid& g, int row, int col) {
    auto px = [](double twips) { return twips_to_pixels(twips); };
    int y = 0;
    for (int r = 0; r < g.fixed_rows() && r < row; ++r) y += px(g.row_height(r));
    if (row >= g.fixed_rows())
        for (int r = g.top_row(); r < row; ++r) y += px(g.row_height(r));
    int x = 0;
    for (int c = 0; c < g.fixed_cols() && c < col; ++c) x += px(g.col_width(c));
    if (col >= g.fixed_cols())
        for (int c = g.left_col(); c < col; ++c) x += px(g.col_width(c));
    QPoint local(x + px(g.col_width(col)) / 2, y + px(g.row_height(row)) / 2);
    auto* sa = static_cast<QAbstractScrollArea*>(g.widget());
    return sa->viewport()->mapTo(sa, local);
}
}  // namespace

void click_cell(Grid& g, int row, int col) { click_at(g.widget(), cell_point(g, row, col), false); }
void double_click_cell(Grid& g, int row, int col) { click_at(g.widget(), cell_point(g, row, col), true); }
std::string cell(const Grid& g, int row, int col) { return g.text_matrix(row, col); }

namespace {
// The pixel of a point in the control's units (the units are linear in pixels).
QPoint control_point(Control& c, double x, double y) {
    return QPoint(int(std::lround((x - c.mouse_units_x(0)) / (c.mouse_units_x(1) - c.mouse_units_x(0)))),
                  int(std::lround((y - c.mouse_units_y(0)) / (c.mouse_units_y(1) - c.mouse_units_y(0)))));
}
}  // namespace

void mouse_down(Control& c, double x, double y, int button, int shift) {
    send_mouse(c.widget(), QEvent::MouseButtonPress, control_point(c, x, y), qt_button(button), qt_button(button),
               qt_mods(shift));
}

void mouse_move(Control& c, double x, double y, int buttons, int shift) {
    Qt::MouseButtons b;
    if (buttons & mouse_left) b |= Qt::LeftButton;
    if (buttons & mouse_right) b |= Qt::RightButton;
    if (buttons & mouse_middle) b |= Qt::MiddleButton;
    send_mouse(c.widget(), QEvent::MouseMove, control_point(c, x, y), Qt::NoButton, b, qt_mods(shift));
}

void mouse_up(Control& c, double x, double y, int button, int shift) {
    send_mouse(c.widget(), QEvent::MouseButtonRelease, control_point(c, x, y), qt_button(button), Qt::NoButton,
               qt_mods(shift));
    QApplication::processEvents();
}

Color pixel(const Canvas& c, double x, double y) { return c.point(x, y); }

Color pixel_at(const Canvas& c, int px, int py) {
    const QImage& img = c.backing_image();
    if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return -1;
    QRgb v = img.pixel(px, py);
    return RGB(qRed(v), qGreen(v), qBlue(v));
}

bool save_png(Form& f, const std::string& path) {
    QApplication::processEvents();
    return f.snapshot().image().save(QString::fromStdString(path), "PNG");
}

bool save_png(const Canvas& c, const std::string& path) {
    return c.backing_image().save(QString::fromStdString(path), "PNG");
}

}  // namespace ui::test
