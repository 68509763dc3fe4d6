#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The hour labels beside the day columns, drawn as one item: each hour's number at the top right
// of its cell, "13:00" when the ruler is at least 46 wide and the bare "13" when narrower. The item
// is only as tall as the visible part of the hour area and draws the hours from `offset` down, so
// its texture stays small however tall the hours are.
class HourRuler : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)

public:
    static constexpr double wideRuler = 46;

    explicit HourRuler(QQuickItem *parent = nullptr);

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    // How far the hour area is scrolled: the pixel of the day at the item's top.
    double offset() const { return m_offset; }
    void setOffset(double offset);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &fontFamily);

    // The label of an hour at a ruler width.
    static QString label(int hour, double rulerWidth);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void hourHeightChanged();
    void offsetChanged();
    void colorChanged();
    void fontFamilyChanged();

private:
    double m_hourHeight = 56;
    double m_offset = 0;
    QColor m_color;
    QString m_fontFamily;
};
