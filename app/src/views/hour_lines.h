#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The hour lines of a day column, drawn as one item: a line along the bottom of each of the 24
// hours, in the given colour.
class HourLines : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit HourLines(QQuickItem *parent = nullptr);

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void hourHeightChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    double m_hourHeight = 56;
    QColor m_color;
};
