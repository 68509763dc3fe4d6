#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The hour labels beside the day columns, drawn as one item: each hour's number at the top right
// of its cell, "13:00" when the ruler is at least 46 wide and the bare "13" when narrower. The item
// is only as tall as the visible part of the hour area and draws the hours from `offset` down, so
// its texture stays small however tall the hours are. It may begin and end at other hours than
// 0 and 24 (the full-screen timeline shows only the busy hours).
class HourRuler : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(int firstHour READ firstHour WRITE setFirstHour NOTIFY hoursChanged)
    Q_PROPERTY(int lastHour READ lastHour WRITE setLastHour NOTIFY hoursChanged)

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
    // The hour at the ruler's top and the hour it ends at.
    int firstHour() const { return m_firstHour; }
    void setFirstHour(int hour);
    int lastHour() const { return m_lastHour; }
    void setLastHour(int hour);

    // The label of an hour at a ruler width.
    static QString label(int hour, double rulerWidth);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void hourHeightChanged();
    void offsetChanged();
    void colorChanged();
    void fontFamilyChanged();
    void hoursChanged();

private:
    double m_hourHeight = 56;
    double m_offset = 0;
    QColor m_color;
    QString m_fontFamily;
    int m_firstHour = 0;
    int m_lastHour = 24;
};
