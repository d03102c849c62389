#include "app/tool_icons.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/picture.h"

namespace app {

namespace {

// The tile colour of a button's group: the toolbar's separators divide it
// into the market views, the trade book, the institutional and margin
// reports, the chart screens, the fundamentals, the settings and downloads,
// and the screening tools.
QColor group_color(int index) {
    if (index <= 10) return QColor(24, 60, 140);
    if (index <= 12) return QColor(20, 110, 60);
    if (index <= 18) return QColor(150, 30, 30);
    if (index <= 24) return QColor(0, 115, 125);
    if (index <= 32) return QColor(120, 80, 20);
    if (index <= 36) return QColor(90, 90, 100);
    return QColor(105, 40, 130);
}

}  // namespace

ui::Picture tool_icon(int index, std::string_view tool_tip) {
    const int n = kToolIconPx;
    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(group_color(index).darker(140), 1));
    p.setBrush(group_color(index));
    p.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), 4, 4);

    QString text = QString::fromUtf8(tool_tip.data(), qsizetype(tool_tip.size()));
    QString glyph = text.isEmpty() ? QString::number(index) : QString(text.at(0));
    if (!text.isEmpty() && text.at(0).isHighSurrogate() && text.size() > 1) glyph = text.left(2);
    QFont f;
    f.setPixelSize(text.isEmpty() ? 10 : 14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, n, n), Qt::AlignCenter, glyph);
    p.end();
    return ui::Picture(img);
}

}  // namespace app
