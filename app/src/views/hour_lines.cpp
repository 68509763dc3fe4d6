/*
 * Draws a day column's hour lines as scene-graph rectangle nodes, one per hour, each one pixel
 * tall at the bottom of its hour. Each setter repaints only on a real change, and a width change
 * repaints too.
 */
#include "views/hour_lines.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <algorithm>

HourLines::HourLines(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
}

void HourLines::setHourHeight(double hourHeight)
{
    if (qFuzzyCompare(m_hourHeight, hourHeight))
        return;
    m_hourHeight = hourHeight;
    Q_EMIT hourHeightChanged();
    update();
}

void HourLines::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void HourLines::setHours(int hours)
{
    if (m_hours == hours)
        return;
    m_hours = hours;
    Q_EMIT hoursChanged();
    update();
}

QSGNode *HourLines::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Rectangle nodes draw on every scene graph backend, the software one included.
    QSGNode *root = old;
    // The node tree is rebuilt only when the count of hours changes; otherwise the lines are
    // reused and only moved and recoloured. A negative count yields no lines.
    if (root && root->childCount() != std::max(m_hours, 0)) {
        delete root;
        root = nullptr;
    }
    if (!root) {
        root = new QSGNode;
        for (int hour = 0; hour < m_hours; ++hour) {
            QSGRectangleNode *line = window()->createRectangleNode();
            line->setFlag(QSGNode::OwnedByParent);
            root->appendChildNode(line);
        }
    }
    int hour = 0;
    for (QSGNode *child = root->firstChild(); child; child = child->nextSibling(), ++hour) {
        auto *line = static_cast<QSGRectangleNode *>(child);
        // With an hour height of 56, hour 0's line covers y 55 to 56, the last pixel row of that
        // hour.
        line->setRect(QRectF(0, (hour + 1) * m_hourHeight - 1, width(), 1));
        line->setColor(m_color);
    }
    return root;
}
