/*
 * Draws the timed items of one day into a single painted item. setDay turns each item into a Block
 * that holds its key, minutes, colour, late moment, completion and title. The hour height and view
 * setters call placeBand, which moves and resizes the item over the band it draws. paint shifts by
 * the band's top, draws each Block in the band as a sprite shape, then its times and title clipped
 * to its box. setNow repaints only when some block's running or late mark flips, and blockAt
 * hit-tests the same Blocks from last to first.
 */
#include "views/painted_blocks.h"

#include "models/local_clock.h"
#include "models/task_window.h"
#include "models/timeline_geometry.h"
#include "views/timeline_facts.h"
#include "views/visible_blocks.h"
#include "views/week_view_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// The frame colour of a running or late block, and the pen for a late block's times.
constexpr QRgb alertColour = 0xFFF43F5E;

// `ink` at `alpha` laid over `base`, as Qt.tint does.
QColor tinted(const QColor &base, const QColor &ink, double alpha)
{
    // Each channel is mixed linearly, and the result is opaque. For example, a white base, black
    // ink and alpha 0.4 give 0.6 in every channel.
    return QColor::fromRgbF(float(base.redF() * (1 - alpha) + ink.redF() * alpha),
                            float(base.greenF() * (1 - alpha) + ink.greenF() * alpha),
                            float(base.blueF() * (1 - alpha) + ink.blueF() * alpha));
}

// Lays `text` out in lines `width` wide, wrapping at words (or anywhere in a long word), at
// most `maxLines` of them, the last ending in an ellipsis when text is left over; draws them
// from `topLeft`.
void drawWrapped(QPainter *painter, const QString &text, const QFont &font, const QPointF &topLeft, double width,
                   int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    bool more = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (lines == maxLines) {
            more = true;
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    // Everything fitted, so the layout draws all its lines at once.
    if (!more) {
        layout.draw(painter, topLeft);
        return;
    }
    // Every line but the last as laid out; the last one elided from where it starts.
    for (int at = 0; at < lines - 1; ++at)
        layout.lineAt(at).draw(painter, topLeft);
    // The last allowed line is drawn by hand instead. simplified() folds the rest of the text,
    // newlines included, into one run, which is then elided to the width. Its baseline sits at the
    // line's y plus its ascent.
    const QTextLine last = layout.lineAt(lines - 1);
    const QFontMetricsF metrics(font);
    const QString rest = text.mid(last.textStart()).simplified();
    painter->setFont(font);
    painter->drawText(QPointF(topLeft.x(), topLeft.y() + last.y() + last.ascent()),
                      metrics.elidedText(rest, Qt::ElideRight, width));
}

} // namespace

PaintedBlocks::PaintedBlocks(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Shapes come antialiased from BlockSprites' pictures; copying those with the painter's
    // antialiasing on would take several times as long. Text is antialiased regardless.
    setAntialiasing(false);
}

void PaintedBlocks::setDay(const DayPlan &day)
{
    m_day = day;
    m_blocks.clear();
    m_blocks.reserve(day.timed().size());
    for (const PlacedTask &placed : day.timed()) {
        const MinuteRange minutes = blockMinutes(day, placed);
        m_blocks.append({ placed, VisibleBlocks::keyOf(placed), minutes.first(), minutes.last(),
                          TimelineFacts::colour(placed),
                          placed.todo() ? lateAfterMs(*placed.todo()) : std::nullopt,
                          TimelineFacts::isCompleted(placed), WeekViewText::itemTitle(placed) });
    }
    Q_EMIT dayChanged();
    update();
}

void PaintedBlocks::setHourHeight(double hourHeight)
{
    if (m_hourHeight == hourHeight)
        return;
    m_hourHeight = hourHeight;
    Q_EMIT hourHeightChanged();
    // Forced, because the column's height is 24 hours times this value. The band must be
    // recomputed and redrawn even when the view is still inside it.
    placeBand(true);
}

void PaintedBlocks::setNow(const QDateTime &now)
{
    if (m_now == now)
        return;
    // The previous instant is kept so every block's marks can be compared across the tick. On the
    // first call it is 0.
    const qint64 before = m_nowMs;
    m_now = now;
    m_nowMs = localclock::instantOf(now);
    Q_EMIT nowChanged();
    // The clock's tick draws again only when a block began or stopped running or became late.
    const bool marksChanged = std::any_of(m_blocks.cbegin(), m_blocks.cend(), [&](const Block &block) {
        return marksAt(block, before) != marksAt(block, m_nowMs);
    });
    if (marksChanged)
        update();
}

void PaintedBlocks::setViewTop(double top)
{
    if (m_viewTop == top)
        return;
    m_viewTop = top;
    Q_EMIT viewChanged();
    // Not forced: the item moves and redraws only once the view leaves the band already drawn.
    placeBand(false);
}

void PaintedBlocks::setViewHeight(double height)
{
    if (m_viewHeight == height)
        return;
    m_viewHeight = height;
    Q_EMIT viewChanged();
    // A new view height can also change the margin choice in placeBand, but that only takes effect
    // once the view leaves the band.
    placeBand(false);
}

void PaintedBlocks::setHiddenKey(const QString &key)
{
    if (m_hiddenKey == key)
        return;
    m_hiddenKey = key;
    Q_EMIT hiddenKeyChanged();
    update();
}

void PaintedBlocks::setSurface(const QColor &colour)
{
    if (m_surface == colour)
        return;
    m_surface = colour;
    Q_EMIT looksChanged();
    update();
}

void PaintedBlocks::setTextColor(const QColor &colour)
{
    if (m_text == colour)
        return;
    m_text = colour;
    Q_EMIT looksChanged();
    update();
}

void PaintedBlocks::setMutedColor(const QColor &colour)
{
    if (m_muted == colour)
        return;
    m_muted = colour;
    Q_EMIT looksChanged();
    update();
}

void PaintedBlocks::setFaintColor(const QColor &colour)
{
    if (m_faint == colour)
        return;
    m_faint = colour;
    Q_EMIT looksChanged();
    update();
}

void PaintedBlocks::setFontFamily(const QString &family)
{
    if (m_fontFamily == family)
        return;
    m_fontFamily = family;
    Q_EMIT looksChanged();
    update();
}

QVariantMap PaintedBlocks::blockAt(double x, double y) const
{
    // Later blocks are drawn over earlier ones: the last that holds the point is on top.
    for (auto block = m_blocks.crbegin(); block != m_blocks.crend(); ++block) {
        if (block->key == m_hiddenKey)
            continue;
        const QRectF box = boxOf(*block);
        if (box.contains(x, y))
            return { { QStringLiteral("placed"), QVariant::fromValue(block->placed) },
                     { QStringLiteral("key"), block->key },
                     { QStringLiteral("box"), box } };
    }
    return {};
}

std::pair<bool, bool> PaintedBlocks::marksAt(const Block &block, qint64 nowMs)
{
    // A block is running while its window holds nowMs. It is late only when it has a late moment
    // and nowMs has reached it.
    return { block.placed.window().containsMs(nowMs), block.lateFromMs && nowMs >= *block.lateFromMs };
}

bool PaintedBlocks::drawsBox(const Block &block, const QRectF &box) const
{
    // Zero-width boxes are left out. The band test is inclusive at both edges.
    return block.key != m_hiddenKey && box.width() > 0 && box.bottom() >= m_bandTop && box.top() <= m_bandBottom;
}

void PaintedBlocks::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A new width changes every lane's width, so everything is redrawn. Height changes come from
    // placeBand, which already calls update.
    if (newGeometry.width() != oldGeometry.width())
        update();
}

QRectF PaintedBlocks::boxOf(const Block &block) const
{
    // For example, width 300 with 3 lanes gives 100 px lanes. Lane 1 starts at x 101 and is 98
    // wide, leaving a 1 px gap on each side.
    const double laneWidth = width() / block.placed.lanes();
    const BlockGeometry geometry = blockGeometryFor(block.firstMinute, block.lastMinute, m_hourHeight);
    return { block.placed.lane() * laneWidth + 1, geometry.top(), laneWidth - 2, geometry.height() };
}

void PaintedBlocks::placeBand(bool force)
{
    // For example, 56 px hours give a 1344 px column.
    const double columnHeight = 24 * m_hourHeight;
    const double viewBottom = m_viewTop + m_viewHeight;
    if (!force && m_viewTop >= m_bandTop && viewBottom <= m_bandBottom)
        return;
    // A column up to three views tall is drawn whole, so scrolling never draws it again; a taller
    // one (zoomed in) in a band reaching a view above and below the hours in view.
    const double margin = columnHeight <= 3 * m_viewHeight ? columnHeight : std::max(m_viewHeight, 28.0);
    m_bandTop = std::clamp(m_viewTop - margin, 0.0, columnHeight);
    m_bandBottom = std::clamp(viewBottom + margin, m_bandTop, columnHeight);
    // The item covers only the band, so the painted image is no taller than the band.
    setY(m_bandTop);
    setHeight(m_bandBottom - m_bandTop);
    update();
}

void PaintedBlocks::paint(QPainter *painter)
{
    // The fonts are rebuilt on each paint from the current family, so setFontFamily needs nothing
    // beyond update.
    const QFont timesFont = [this] {
        QFont font(m_fontFamily);
        font.setPixelSize(10);
        return font;
    }();
    const QFont titleFont = [this] {
        QFont font(m_fontFamily);
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        return font;
    }();
    QFont struckTitleFont = titleFont;
    struckTitleFont.setStrikeOut(true);
    const QColor alert = QColor::fromRgba(alertColour);

    // Boxes are in column pixels, and the item's top sits at the band's top.
    painter->translate(0, -m_bandTop);
    for (const Block &block : std::as_const(m_blocks)) {
        const QRectF box = boxOf(block);
        if (!drawsBox(block, box))
            continue;
        const PlacedTask &placed = block.placed;
        const QColor &ink = block.ink;
        const auto [running, late] = marksAt(block, m_nowMs);

        // Running or late blocks take the alert colour and a stroke of 1.5 instead of 1.0.
        // Otherwise the first colour is the ink at 40 % over the surface. The second tints the ink
        // at 10 % for events, 30 % while running and 16 % otherwise.
        m_sprites.draw(painter, box,
                       { running || late ? alert : tinted(m_surface, ink, 0.4),
                         tinted(m_surface, ink, placed.isEvent() ? 0.1 : running ? 0.3 : 0.16), ink,
                         running || late ? 1.5 : 1.0 });

        // The times and the title, only where a letter of them would show.
        if (box.width() < 16)
            continue;
        // A box 34 px or taller gets up to three title lines. Times also need its lane to be at
        // least 74 px wide.
        const bool tall = box.height() >= 34;
        const bool showTimes = tall && width() / placed.lanes() >= 74;
        painter->save();
        // The clip keeps text inside its box, and save and restore keep that clip from reaching
        // the next block.
        painter->setClipRect(box, Qt::IntersectClip);
        // The text starts 7 px in, and this width leaves 3 px on the right.
        const double textWidth = box.width() - 10;
        QPointF at(box.x() + 7, box.y() + 3);
        if (showTimes) {
            painter->setFont(timesFont);
            painter->setPen(late ? alert : m_muted);
            const QFontMetricsF metrics(timesFont);
            painter->drawText(QPointF(at.x(), at.y() + metrics.ascent()), TimelineFacts::timesText(placed.window()));
            // The title starts one pixel below the times line.
            at.ry() += metrics.height() + 1;
        }
        painter->setPen(block.completed ? m_faint : m_text);
        // Completed items use the faint pen and a struck-through font.
        drawWrapped(painter, block.title, block.completed ? struckTitleFont : titleFont, at, textWidth, tall ? 3 : 1);
        painter->restore();
    }
}
