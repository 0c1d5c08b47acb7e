// SPDX-License-Identifier: MIT
#include "WaitCursor.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace widgets {

// Paints an hourglass in code and shows it as the override cursor for as long as a guard object
// lives. The guard's constructor asks crSQLWait for the cursor, and the first such call paints the
// picture that later calls reuse. The destructor pops only what its own constructor pushed.
QPixmap SqlWaitPicture()
{
    QPixmap pixmap(32, 32);
    // A new pixmap starts with undefined pixels, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor frame(0x20, 0x20, 0x20);
    const QColor glass(0xf4, 0xf4, 0xf4);
    const QColor sand(0xd8, 0xa0, 0x30);

    // Two bars and the glass between them.
    painter.setPen(QPen(frame, 1.2));
    painter.setBrush(frame);
    painter.drawRect(QRectF(6, 1, 20, 3));
    painter.drawRect(QRectF(6, 28, 20, 3));

    QPainterPath bulbs;
    bulbs.moveTo(8, 4);
    bulbs.lineTo(24, 4);
    // The curves mirror each other about (16, 16), leaving a neck 3 wide, from 14.5 to 17.5.
    bulbs.cubicTo(24, 11, 17.5, 13.5, 17.5, 16);
    bulbs.cubicTo(17.5, 18.5, 24, 21, 24, 28);
    bulbs.lineTo(8, 28);
    bulbs.cubicTo(8, 21, 14.5, 18.5, 14.5, 16);
    bulbs.cubicTo(14.5, 13.5, 8, 11, 8, 4);
    painter.setBrush(glass);
    painter.drawPath(bulbs);

    // Sand left in the top bulb and heaped in the bottom one.
    painter.setPen(Qt::NoPen);
    painter.setBrush(sand);
    painter.drawPolygon(QPolygonF({ QPointF(11, 8), QPointF(21, 8), QPointF(16, 14) }));
    painter.drawPolygon(QPolygonF({ QPointF(10, 27), QPointF(22, 27), QPointF(16, 22) }));

    // The "SQL" mark across the waist, white-edged so it reads on any ground.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(10);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    const QRectF label(0, 10, 32, 12);
    QPainterPath text;
    const QFontMetricsF metrics(font);
    const QString mark = QStringLiteral("SQL");
    const qreal x = (32 - metrics.horizontalAdvance(mark)) / 2;
    // addText takes a baseline, not a top edge: with ascent 9 and descent 2, y is 16 + 3.5 = 19.5.
    const qreal y = label.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    text.addText(QPointF(x, y), font, mark);
    // Stroked before the fill, which then covers the inner half of the outline and leaves about
    // 1.25 of white outside.
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x30, 0xa0));
    painter.drawPath(text);
    return pixmap;
}

const QCursor &crSQLWait()
{
    static const QCursor cursor(SqlWaitPicture(), 16, 16);
    return cursor;
}

WaitCursor::WaitCursor()
{
    // The cast yields null without an application or with a non-GUI one; m_shown then stays false
    // and the destructor leaves the cursor stack alone.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(crSQLWait());
        m_shown = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace widgets
