#include "ui/desktop_style.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>

#include <array>

namespace ui {

namespace {

// The desktop's style, whose title-bar button icons are made once each, so
// that painting a button again finds its pixmap in the cache instead of
// adding one. The styles draw these buttons the same in every window.
class SteadyIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* widget) const override {
        if (sp < SP_TitleBarMenuButton || sp > SP_TitleBarContextHelpButton)
            return QProxyStyle::standardIcon(sp, opt, widget);
        QIcon& icon = icons_[sp];
        if (icon.isNull()) icon = QProxyStyle::standardIcon(sp, opt, widget);
        return icon;
    }

private:
    mutable std::array<QIcon, SP_TitleBarContextHelpButton + 1> icons_;
};

}  // namespace

void use_desktop_style() {
    if (dynamic_cast<SteadyIconStyle*>(QApplication::style()) != nullptr) return;
    // The style in use becomes the one drawing: the new style owns it.
    QApplication::setStyle(new SteadyIconStyle(QApplication::style()));
}

}  // namespace ui
