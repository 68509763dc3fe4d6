/*
 * Draws rounded task blocks by rendering a short strip into an image once and copying it: the top
 * cap, one middle row stretched to the block's height, and the bottom cap. Strips are cached in a
 * hash keyed by every input that changes their pixels, the device scale included, so another
 * colour, width or scale gets its own picture. Blocks too short for two caps and a row are painted
 * directly with rounded rectangles.
 */
#include "views/block_sprites.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double blockCornerRadius = 7;
// Kept pictures beyond this many are dropped and made again as needed.
constexpr qsizetype mostPictures = 2048;

// The rounded outline, the tinted inside (the outline lies inside the box, as a Rectangle draws
// its border) and the stripe, inset from the ends by `stripeInset`.
void drawShape(QPainter *painter, const QRectF &box, const BlockSprites::Look &look, double radius, double stripeInset)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(look.outline);
    painter->drawRoundedRect(box, radius, radius);
    painter->setBrush(look.fill);
    // The inner rounding shrinks by the outline width so the outline keeps an even thickness round
    // the corners; a radius of 7 with an outline of 1 leaves 6, and it never drops below 0.
    const double inner = std::max(0.0, radius - look.outlineWidth);
    painter->drawRoundedRect(box.adjusted(look.outlineWidth, look.outlineWidth, -look.outlineWidth, -look.outlineWidth),
                             inner, inner);
    painter->setBrush(look.stripe);
    painter->drawRoundedRect(QRectF(box.x() + 0.5, box.y() + stripeInset, 3, box.height() - 2 * stripeInset), 1.5, 1.5);
}

} // namespace

void BlockSprites::draw(QPainter *painter, const QRectF &box, const Look &look)
{
    // Rounding both edges rather than the size keeps touching blocks from gaining or losing a
    // pixel between them: a box from 10.4 to 30.6 becomes 10 to 31, width 21.
    const double left = std::round(box.left());
    const double top = std::round(box.top());
    const int width = int(std::round(box.right()) - left);
    const int height = int(std::round(box.bottom()) - top);
    if (width <= 0 || height <= 0)
        return;
    // The radius never exceeds half the width or height, so a 10-pixel-tall block gets a radius of
    // 5.
    const double radius = std::min({ blockCornerRadius, width / 2.0, height / 2.0 });
    const double stripeInset = std::min(3.0, height / 4.0);
    // The ends hold the rounding of the corners and of the stripe; the rows between are alike.
    const int capHeight = int(std::ceil(std::max(radius, stripeInset + 1.5)));
    // The picture holds two caps plus one row, so with caps of 7 a block under 15 tall cannot be
    // split and is drawn whole.
    if (height < 2 * capHeight + 1) {
        drawShape(painter, QRectF(left, top, width, height), look, radius, stripeInset);
        return;
    }
    // The scale enters the key and the image size so the picture is made at device pixels and is
    // not blurred on a high-density screen.
    const double scale = painter->deviceTransform().m11();
    const Key key { width,
                    capHeight,
                    radius,
                    stripeInset,
                    look.outline.rgba(),
                    look.fill.rgba(),
                    look.stripe.rgba(),
                    look.outlineWidth,
                    scale };
    auto picture = m_pictures.constFind(key);
    if (picture == m_pictures.cend()) {
        // Emptying the whole cache keeps it bounded when widths keep changing, as during a resize.
        if (m_pictures.size() >= mostPictures)
            m_pictures.clear();
        QImage image(QSize(int(std::ceil(width * scale)), int(std::ceil((2 * capHeight + 1) * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        imagePainter.scale(scale, scale);
        drawShape(&imagePainter, QRectF(0, 0, width, 2 * capHeight + 1), look, radius, stripeInset);
        imagePainter.end();
        picture = m_pictures.insert(key, image);
    }
    const double cap = capHeight * scale;
    const double across = width * scale;
    // Source rectangles are in image pixels, hence scaled; the middle row is the one scaled row
    // just below the top cap.
    painter->drawImage(QRectF(left, top, width, capHeight), *picture, QRectF(0, 0, across, cap));
    painter->drawImage(QRectF(left, top + capHeight, width, height - 2 * capHeight), *picture,
                       QRectF(0, cap, across, scale));
    painter->drawImage(QRectF(left, top + height - capHeight, width, capHeight), *picture,
                       QRectF(0, cap + scale, across, cap));
}
