#include "platform/widget_snapshot.h"

#include "platform/shared_store.h"

#include <algorithm>

namespace {

constexpr int pageSlots = 8;
constexpr int itemSlots = 4;

QString pageKey(int page, const char *field)
{
    return QStringLiteral("group_%1_%2").arg(page).arg(QLatin1String(field));
}

QString itemKey(int page, int item, const char *field)
{
    return QStringLiteral("group_%1_item_%2_%3").arg(page).arg(item).arg(QLatin1String(field));
}

} // namespace

WidgetSnapshot readWidgetSnapshot(SharedStore &store)
{
    WidgetSnapshot snapshot;
    snapshot.openCount = store.readInt(QStringLiteral("open_count")).value_or(0);
    const int pages = std::clamp(store.readInt(QStringLiteral("group_count")).value_or(0), 0, pageSlots);
    for (int p = 0; p < pages; ++p) {
        WidgetSnapshot::Page page{store.readText(pageKey(p, "name")).value_or(QString()), {}};
        const int count = std::clamp(store.readInt(pageKey(p, "count")).value_or(0), 0, itemSlots);
        for (int i = 0; i < count; ++i) {
            page.items.append({store.readText(itemKey(p, i, "title")).value_or(QString()),
                               store.readText(itemKey(p, i, "sub")).value_or(QString()),
                               store.readInt(itemKey(p, i, "id")).value_or(-1),
                               store.readInt(itemKey(p, i, "priority")).value_or(0)});
        }
        snapshot.pages.append(page);
    }
    return snapshot;
}
