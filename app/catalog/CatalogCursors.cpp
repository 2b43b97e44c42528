#include "app/catalog/CatalogCursors.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "app/catalog/CatalogDrag.h"

namespace {
// An arrow at the top left, and below it one page (or two stacked ones) with a '+' for a copy, or a
// circle crossed out where nothing can be dropped.
QPixmap DrawCursor(int kind)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16),
                                  QPoint(6, 10), QPoint(11, 10)}));
    if (kind == DRAG_CURSOR_NO_DROP) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(14, 14, 14, 14));
        painter.drawLine(QPoint(16, 26), QPoint(26, 16));
        return pixmap;
    }
    const bool several = kind == DRAG_CURSOR_MOVE_SEVERAL || kind == DRAG_CURSOR_COPY_SEVERAL;
    if (several)
        painter.drawRect(QRect(16, 14, 12, 12));
    painter.drawRect(QRect(13, 17, 12, 12));
    if (kind == DRAG_CURSOR_COPY_ONE || kind == DRAG_CURSOR_COPY_SEVERAL) {
        painter.drawLine(QPoint(16, 23), QPoint(22, 23));
        painter.drawLine(QPoint(19, 20), QPoint(19, 26));
    }
    return pixmap;
}
} // namespace

QCursor CatalogDragCursor(int kind)
{
    return QCursor(DrawCursor(kind), 0, 0);
}
