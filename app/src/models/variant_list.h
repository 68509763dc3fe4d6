#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// A list of value types as QML reads it: each item wrapped in a QVariant, in order.
template<typename T> QVariantList toVariantList(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}
