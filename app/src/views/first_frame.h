#pragma once

#include <QObject>
#include <QQuickItem>

#include <functional>

// Runs `work` once, after the first frame that shows `item` has been drawn; nothing when `context`
// goes away first.
void afterFirstFrame(QQuickItem *item, QObject *context, std::function<void()> work);
