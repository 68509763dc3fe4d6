#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>

class QPainter;

// The body of a block in an hour grid (the outline, the tinted inside and the stripe along the
// left edge, rounded at the corners) drawn from pictures of its two ends, kept for reuse: the
// blocks of a busy week share few widths and colours, and copying the ends and stretching one
// row between them costs a fraction of filling rounded shapes for every block.
class BlockSprites
{
public:
    struct Look
    {
        QColor outline;
        QColor fill;
        QColor stripe;
        double outlineWidth;
    };

    // Draws a block over `box`, its edges on whole pixels.
    void draw(QPainter *painter, const QRectF &box, const Look &look);

private:
    struct Key
    {
        int width;
        int capHeight;
        double radius;
        double stripeInset;
        QRgb outline;
        QRgb fill;
        QRgb stripe;
        double outlineWidth;
        double scale;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.width, key.capHeight, key.radius, key.stripeInset, key.outline, key.fill,
                              key.stripe, key.outlineWidth, key.scale);
        }
    };

    QHash<Key, QImage> m_pictures;
};
