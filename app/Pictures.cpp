// SPDX-License-Identifier: MIT
#include "Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ThemeIconFiles.h"

namespace app {
namespace {

// Paints the workbench's icons and the About picture with QPainter, each call producing a new
// image. The icon functions start from a transparent pixmap, so the background shows through
// wherever they paint nothing; the About picture covers its whole area with a gradient instead.
// The about and help icons share one badge routine and differ only in colour and character.
constexpr int IconSize = 32;

QPixmap blankPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined content, so it must be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A filled circle with one bold character in it, as the about and help icons.
QIcon badgeIcon(const QColor &color, QChar symbol)
{
    QPixmap pixmap = blankPixmap(IconSize, IconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(140), 1.5));
    painter.setBrush(color);
    // The inset of 2 leaves room for the outline, which reaches 0.75 beyond the ellipse.
    painter.drawEllipse(QRectF(2, 2, IconSize - 4, IconSize - 4));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, QString(symbol));
    return QIcon(pixmap);
}

} // namespace

QIcon ConfigIcon()
{
    QPixmap pixmap = blankPixmap(IconSize, IconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(IconSize / 2.0, IconSize / 2.0);

    // Eight teeth around a wheel, with a hole in the middle.
    QPainterPath gear;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const qreal angle = i * 360.0 / teeth;
        QPainterPath tooth;
        // Drawn above the origin, from 15 to 7 units out, then turned in steps of 45 degrees and
        // moved to the centre. The wheel's radius of 10.5 overlaps the tooth's inner end, so no
        // gap shows.
        tooth.addRect(QRectF(-3.5, -15, 7, 8));
        gear.addPath(QTransform().translate(centre.x(), centre.y()).rotate(angle).map(tooth));
    }
    gear.addEllipse(centre, 10.5, 10.5);
    // Must be set before simplified(): under the default odd-even rule the overlaps of teeth and
    // wheel would become holes. Simplifying then merges the shapes, so the pen draws no edges
    // inside the gear.
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(centre, 4.5, 4.5);
    gear = gear.simplified().subtracted(hole);

    painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 1.2));
    painter.setBrush(QColor(0x7f, 0x94, 0xab));
    painter.drawPath(gear);
    return QIcon(pixmap);
}

QIcon AboutIcon()
{
    return badgeIcon(QColor(0x2f, 0x7d, 0xc8), QLatin1Char('i'));
}

QIcon HelpIcon()
{
    return badgeIcon(QColor(0x3c, 0x9a, 0x4e), QLatin1Char('?'));
}

QIcon ToolBarExtensionIcon(Qt::Orientation orientation)
{
    // As the style's own pictures: 16 by 16 for a horizontal bar, 16 by 8
    // the other way round for a vertical one.
    const QSize size = orientation == Qt::Horizontal ? QSize(8, 16) : QSize(16, 8);
    QPixmap pixmap = blankPixmap(size.width(), size.height());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The chevrons below are laid out for a horizontal bar. Swapping the axes moves the tip at (4,
    // 8) to (8, 4), so they point down and fit the 16 by 8 pixmap.
    if (orientation == Qt::Vertical)
        painter.setTransform(QTransform(0, 1, 1, 0, 0, 0)); // swap x and y
    for (const qreal x : { 1.5, 4.5 }) {
        const QPointF chevron[] = { { x, 5.0 }, { x + 2.5, 8.0 }, { x, 11.0 } };
        painter.drawPolyline(chevron, 3);
    }
    return QIcon(pixmap);
}

QPixmap AboutPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    painter.fillRect(pixmap.rect(), sky);

    // A stylised "K" of two strokes over a small grid: a workbench of tables.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // For a height of 156 the lines run from y = 78 to 142 in steps of 8, stopping short of the
    // bottom margin.
    for (int y = height / 2; y < height - 8; y += 8)
        painter.drawLine(6, y, width - 6, y);
    for (int x = 6; x < width - 6; x += 12)
        painter.drawLine(x, height / 2, x, height - 8);

    // The stroke grows with the picture, 7 pixels at a width of 66, but is never thinner than 3.
    QPen stroke(Qt::white, qMax(3, width / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    const qreal left = width * 0.3, right = width * 0.72;
    const qreal top = height * 0.12, bottom = height * 0.45, middle = (top + bottom) / 2;
    painter.drawLine(QPointF(left, top), QPointF(left, bottom));
    painter.drawLine(QPointF(right, top), QPointF(left + 2, middle));
    painter.drawLine(QPointF(left + 2, middle), QPointF(right, bottom));
    return pixmap;
}

QImage ProgramPicture(int size)
{
    // Drawn in the SVG's 64-unit square.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    const QColor blue(0x1d, 0x4f, 0x91);
    const QColor gold(0xf0, 0xab, 0x00);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(12, 14, 40, 36), 3, 3);
    painter.setBrush(gold);
    painter.drawRoundedRect(QRectF(12, 14, 40, 8), 3, 3);
    painter.setPen(QPen(blue, 2));
    painter.drawLine(QPointF(12, 31), QPointF(52, 31));
    painter.drawLine(QPointF(12, 40), QPointF(52, 40));
    painter.drawLine(QPointF(26, 22), QPointF(26, 50));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    painter.drawPolygon(QPolygonF({ QPointF(34, 33), QPointF(42, 39), QPointF(34, 45) }));
    return image;
}

QIcon ProgramIcon()
{
    QIcon drawn;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
        drawn.addPixmap(QPixmap::fromImage(ProgramPicture(size)));
    // Where no theme holds a file for it, the theme's lookup (which parses
    // every index it reaches, a good share of start-up) could only fail.
    const QString name = QStringLiteral("kovalin");
    return ThemeMayHaveIcon(name) ? QIcon::fromTheme(name, drawn) : drawn;
}

} // namespace app
