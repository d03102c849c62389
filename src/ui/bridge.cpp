#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <cmath>

#include "platform/paths.h"
#include "ui/control.h"
#include "ui/qt_bridge.h"

namespace ui {

int twips_to_pixels(double twips) { return static_cast<int>(std::nearbyint(twips / twips_per_pixel)); }

namespace {
FontSpec& default_font_slot() {
    static FontSpec f{"", 9, false, false, false, false};
    return f;
}
}  // namespace

FontSpec default_font() { return default_font_slot(); }
void set_default_font(const FontSpec& f) { default_font_slot() = f; }

namespace detail {

QColor to_qcolor(Color c) {
    if (is_system_color(c)) {
        QPalette pal = QApplication::palette();
        switch (static_cast<std::uint32_t>(c) & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0C: return pal.color(QPalette::Dark);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x0F:
        default: return pal.color(QPalette::Button);
        }
    }
    return QColor(red_of(c), green_of(c), blue_of(c));
}

Color from_qcolor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QString native_path(const std::string& path) {
    bool windows_form = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (windows_form) {
        if (auto p = platform::try_native_path(path)) return QString::fromStdString(p->string());
        return {};
    }
    return qs(path);
}

QString map_font_family(const std::string& name) {
    static const QString sans = QStringLiteral("Noto Sans CJK TC");
    static const QString serif = QStringLiteral("Noto Serif CJK TC");
    if (name.empty()) {
        FontSpec d = default_font();
        return d.name.empty() ? sans : map_font_family(d.name);
    }
    QString n = qs(name).trimmed();
    if (n.contains(QStringLiteral("明")) || n.contains(QStringLiteral("楷")) || n.contains(QStringLiteral("宋")) ||
        n.contains(QStringLiteral("Ming"), Qt::CaseInsensitive) ||
        n.contains(QStringLiteral("Kai"), Qt::CaseInsensitive))
        return serif;
    if (QFontDatabase::hasFamily(n)) return n;
    return sans;
}

QFont make_font(const std::string& name, double size_pt, bool bold, bool italic, bool underline, bool strikeout) {
    QFont f(map_font_family(name));
    f.setPointSizeF(size_pt > 0 ? size_pt : 9);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    return f;
}

Qt::PenStyle pen_style(DrawStyle s) {
    switch (s) {
    case DrawStyle::dash: return Qt::DashLine;
    case DrawStyle::dot: return Qt::DotLine;
    case DrawStyle::dash_dot: return Qt::DashDotLine;
    case DrawStyle::dash_dot_dot: return Qt::DashDotDotLine;
    case DrawStyle::transparent: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle brush_style(FillStyle s) {
    switch (s) {
    case FillStyle::solid: return Qt::SolidPattern;
    case FillStyle::horizontal_line: return Qt::HorPattern;
    case FillStyle::vertical_line: return Qt::VerPattern;
    case FillStyle::upward_diagonal: return Qt::BDiagPattern;
    case FillStyle::downward_diagonal: return Qt::FDiagPattern;
    case FillStyle::cross: return Qt::CrossPattern;
    case FillStyle::diagonal_cross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

int key_code_of(int k, Qt::KeyboardModifiers mods) {
    if (mods & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return keys::numpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return keys::multiply;
        case Qt::Key_Plus: return keys::add;
        case Qt::Key_Minus: return keys::subtract;
        case Qt::Key_Period: return keys::decimal;
        case Qt::Key_Slash: return keys::divide;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return keys::back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::enter;
    case Qt::Key_Shift: return keys::shift;
    case Qt::Key_Control: return keys::control;
    case Qt::Key_Alt: return keys::alt;
    case Qt::Key_Pause: return keys::pause;
    case Qt::Key_Escape: return keys::escape;
    case Qt::Key_Space: return keys::space;
    case Qt::Key_PageUp: return keys::page_up;
    case Qt::Key_PageDown: return keys::page_down;
    case Qt::Key_End: return keys::end;
    case Qt::Key_Home: return keys::home;
    case Qt::Key_Left: return keys::left;
    case Qt::Key_Up: return keys::up;
    case Qt::Key_Right: return keys::right;
    case Qt::Key_Down: return keys::down;
    case Qt::Key_Insert: return keys::insert;
    case Qt::Key_Delete: return keys::del;
    case Qt::Key_Asterisk: return keys::multiply;
    case Qt::Key_Plus: return 187;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Slash: return 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    default: return (k > 0 && k < 128) ? k : 0;
    }
}

int shift_state_of(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= shift_mask;
    if (m & Qt::ControlModifier) s |= ctrl_mask;
    if (m & Qt::AltModifier) s |= alt_mask;
    return s;
}

int mouse_button_of(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return mouse_left;
    case Qt::RightButton: return mouse_right;
    case Qt::MiddleButton: return mouse_middle;
    default: return 0;
    }
}

int mouse_buttons_of(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= mouse_left;
    if (b & Qt::RightButton) r |= mouse_right;
    if (b & Qt::MiddleButton) r |= mouse_middle;
    return r;
}

}  // namespace detail
}  // namespace ui
