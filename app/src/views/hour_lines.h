#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The hour lines of a day column, drawn as one item: a line along the bottom of each hour (24 of
// them unless told otherwise), in the given colour.
class HourLines : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)

public:
    explicit HourLines(QQuickItem *parent = nullptr);

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int hours() const { return m_hours; }
    void setHours(int hours);

Q_SIGNALS:
    void hourHeightChanged();
    void colorChanged();
    void hoursChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    double m_hourHeight = 56;
    QColor m_color;
    int m_hours = 24;
};
