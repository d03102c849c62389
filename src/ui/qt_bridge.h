#pragma once
// Internal to the toolkit: conversions between our types and Qt's.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

#include <string>

#include "ui/types.h"

namespace ui::detail {

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string us(const QString& s) { return s.toUtf8().toStdString(); }

// A colour number (system colours resolved from the application palette).
QColor to_qcolor(Color c);
Color from_qcolor(const QColor& c);

// A path the system names (a Windows path with a drive letter is mapped to
// its native place; anything else is taken as native already).
QString native_path(const std::string& path);

// A font family as the system names it, mapped to an installed family
// (the Traditional Chinese system fonts map to the Noto CJK faces).
QString map_font_family(const std::string& name);
QFont make_font(const std::string& name, double size_pt, bool bold, bool italic, bool underline = false,
                bool strikeout = false);

// The width a window needs so that a title whose text is that many pixels
// wide shows whole in the desktop's title bar, beside the frame's icon and
// its minimise, maximise and close boxes.
inline int title_min_width(int title_text_px) { return title_text_px + 150; }

// The property that marks a widget as a control's own widget.
inline constexpr const char* kControlProperty = "tovek_control";
// Whether the text of a label or button shows whole in font f at the
// widget's size; controls of other kinds and empty texts always do.
bool text_fits_in(const QWidget* w, const QFont& f);
// A one-line label caption whose font is taller than the label stands at
// the label's bottom when at the top its glyphs would reach below the label
// (ideographs reach under the baseline) and at the bottom they fit whole;
// else it stands at the top, and a title (12 points and more) whose glyphs
// fit neither way grows to the line's full height.
void place_line(QLabel* l);

Qt::PenStyle pen_style(DrawStyle s);
Qt::BrushStyle brush_style(FillStyle s);

// Key code of the key-down handlers for a Qt key: the keypad's digits and
// operators (KeypadModifier) have codes of their own (keys::numpad0 + n,
// keys::add, keys::subtract ...); the main keyboard's "+" and "=" are 187,
// its "-" 189. The form and its controls use this one mapping.
int key_code_of(int qt_key, Qt::KeyboardModifiers mods);
int shift_state_of(Qt::KeyboardModifiers m);
int mouse_button_of(Qt::MouseButton b);
int mouse_buttons_of(Qt::MouseButtons b);

}  // namespace ui::detail
