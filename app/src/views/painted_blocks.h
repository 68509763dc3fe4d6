#pragma once

#include "models/week_plan.h"
#include "views/block_sprites.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

// The blocks of one day column drawn as one picture, looking as TaskBlock draws them: a grid of
// thousands of blocks costs one item and one node per column instead of an item tree and a node
// per rectangle and text. A column that is not much taller than the view is drawn whole; a taller
// one only around the hours in view, the item placing itself over that band and drawing again
// when the view leaves it. The block named by
// `hiddenKey` (the one being moved, drawn by a real TaskBlock) is left out. The column finds the
// block under a pointer with blockAt().
class PaintedBlocks : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DayPlan day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    // The part of the column in view, in the column's pixels, and how far beyond it to draw.
    Q_PROPERTY(double viewTop READ viewTop WRITE setViewTop NOTIFY viewChanged)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
    Q_PROPERTY(QString hiddenKey READ hiddenKey WRITE setHiddenKey NOTIFY hiddenKeyChanged)
    Q_PROPERTY(QColor surface MEMBER m_surface WRITE setSurface NOTIFY looksChanged)
    Q_PROPERTY(QColor textColor MEMBER m_text WRITE setTextColor NOTIFY looksChanged)
    Q_PROPERTY(QColor mutedColor MEMBER m_muted WRITE setMutedColor NOTIFY looksChanged)
    Q_PROPERTY(QColor faintColor MEMBER m_faint WRITE setFaintColor NOTIFY looksChanged)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily WRITE setFontFamily NOTIFY looksChanged)

public:
    explicit PaintedBlocks(QQuickItem *parent = nullptr);

    const DayPlan &day() const { return m_day; }
    void setDay(const DayPlan &day);
    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    const QDateTime &now() const { return m_now; }
    void setNow(const QDateTime &now);
    double viewTop() const { return m_viewTop; }
    void setViewTop(double top);
    double viewHeight() const { return m_viewHeight; }
    void setViewHeight(double height);
    const QString &hiddenKey() const { return m_hiddenKey; }
    void setHiddenKey(const QString &key);
    void setSurface(const QColor &colour);
    void setTextColor(const QColor &colour);
    void setMutedColor(const QColor &colour);
    void setFaintColor(const QColor &colour);
    void setFontFamily(const QString &family);

    // The topmost block at a point of the column: { placed, key, box (its rectangle in the
    // column) }, or empty where there is none.
    Q_INVOKABLE QVariantMap blockAt(double x, double y) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void dayChanged();
    void hourHeightChanged();
    void nowChanged();
    void viewChanged();
    void hiddenKeyChanged();
    void looksChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // A timed item with what drawing it needs, worked out once per day rather than per paint
    // (its times only for the few blocks tall and wide enough to show them).
    struct Block
    {
        PlacedTask placed;
        QString key;
        int firstMinute;
        int lastMinute;
        QColor ink;
        std::optional<qint64> lateFromMs;
        bool completed;
        QString title;
    };

    QRectF boxOf(const Block &block) const;
    // Whether the block is running and whether it is late at `nowMs`.
    static std::pair<bool, bool> marksAt(const Block &block, qint64 nowMs);
    // The block is drawn: not hidden, and in the band.
    bool drawsBox(const Block &block, const QRectF &box) const;
    // Sets the band to draw from the view; draws again when it moved or `force`.
    void placeBand(bool force);

    DayPlan m_day;
    QList<Block> m_blocks;
    double m_hourHeight = 56;
    QDateTime m_now;
    qint64 m_nowMs = 0;
    double m_viewTop = 0;
    double m_viewHeight = 0;
    QString m_hiddenKey;
    QColor m_surface;
    QColor m_text;
    QColor m_muted;
    QColor m_faint;
    QString m_fontFamily;
    // The band drawn, in the column's pixels.
    double m_bandTop = 0;
    double m_bandBottom = 0;
    // Used only while painting, which may run on the render thread.
    BlockSprites m_sprites;
};
