/*
 * Paints the hour labels with QPainter, right-aligned against a small inset. Setters repaint only
 * on a real change, and size changes repaint too. Labels are placed from firstHour down, shifted
 * up by the scroll offset, and those wholly outside the item are skipped.
 */
#include "views/hour_ruler.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double rightInset = 6;
// Labels but the first sit this much above the top of their cell, centred on the hour line.
constexpr double raise = 6;

} // namespace

HourRuler::HourRuler(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void HourRuler::setHourHeight(double hourHeight)
{
    if (qFuzzyCompare(m_hourHeight, hourHeight))
        return;
    m_hourHeight = hourHeight;
    Q_EMIT hourHeightChanged();
    update();
}

void HourRuler::setOffset(double offset)
{
    if (qFuzzyCompare(m_offset, offset))
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
    update();
}

void HourRuler::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void HourRuler::setFontFamily(const QString &fontFamily)
{
    if (m_fontFamily == fontFamily)
        return;
    m_fontFamily = fontFamily;
    Q_EMIT fontFamilyChanged();
    update();
}

void HourRuler::setFirstHour(int hour)
{
    if (m_firstHour == hour)
        return;
    m_firstHour = hour;
    Q_EMIT hoursChanged();
    update();
}

void HourRuler::setLastHour(int hour)
{
    if (m_lastHour == hour)
        return;
    m_lastHour = hour;
    Q_EMIT hoursChanged();
    update();
}

QString HourRuler::label(int hour, double rulerWidth)
{
    // At a width of 46 or more hour 13 reads "13:00"; below that it reads "13".
    return rulerWidth >= wideRuler ? QString::number(hour) + QStringLiteral(":00") : QString::number(hour);
}

void HourRuler::paint(QPainter *painter)
{
    QFont font(m_fontFamily);
    // The same width limit picks both the font size and the label form, so the longer "13:00" gets
    // the larger 11-pixel text.
    font.setPixelSize(width() >= wideRuler ? 11 : 10);
    painter->setFont(font);
    painter->setPen(m_color);
    const QFontMetricsF metrics(font);
    for (int hour = m_firstHour; hour < m_lastHour; ++hour) {
        const QString text = label(hour, width());
        // With hour height 56, first hour 8 and offset 0, hour 9's label top is 56 - 6 = 50; the
        // first hour is not raised, so its label stays inside the item.
        const double top = (hour - m_firstHour) * m_hourHeight - (hour == m_firstHour ? 0 : raise) - m_offset;
        if (top + metrics.height() < 0 || top > height())
            continue;
        // Measuring each label keeps the right edges aligned whether it has one digit or two.
        const double left = width() - rightInset - metrics.horizontalAdvance(text);
        painter->drawText(QPointF(left, top + metrics.ascent()), text);
    }
}
