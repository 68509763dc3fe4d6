#pragma once

#include <QString>

// The names under which the widget publication is kept in the shared store: pages by number, and
// up to four tasks of each page.
inline QString widgetPageKey(int page, const char *field)
{
    return QStringLiteral("group_%1_%2").arg(page).arg(QLatin1String(field));
}

inline QString widgetItemKey(int page, int item, const char *field)
{
    return QStringLiteral("group_%1_item_%2_%3").arg(page).arg(item).arg(QLatin1String(field));
}
