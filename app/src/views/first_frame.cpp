/*
 * Waits, when needed, for the item to get a window, then runs the work on that window's next frame
 * swap; each connection fires once.
 */
#include "views/first_frame.h"

#include <QPointer>
#include <QQuickWindow>

void afterFirstFrame(QQuickItem *item, QObject *context, std::function<void()> work)
{
    const auto watch = [context, work](QQuickWindow *window) {
        if (window)
            QObject::connect(window, &QQuickWindow::frameSwapped, context, work, Qt::SingleShotConnection);
    };
    if (item->window())
        watch(item->window());
    else
        QObject::connect(item, &QQuickItem::windowChanged, context, watch, Qt::SingleShotConnection);
}
