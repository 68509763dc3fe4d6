/*
 * Reads the widget publication back from the shared store into a WidgetSnapshot, page by page and
 * item by item, with every missing entry falling back to a default.
 */
#include "platform/widget_snapshot.h"

#include "platform/shared_store.h"
#include "platform/widget_keys.h"

#include <algorithm>

namespace {

constexpr int pageSlots = 8;
constexpr int itemSlots = 4;

} // namespace

WidgetSnapshot readWidgetSnapshot(SharedStore &store)
{
    WidgetSnapshot snapshot;
    snapshot.openCount = store.readInt(QStringLiteral("open_count")).value_or(0);
    // The page count is clamped to the 8 slots, so a stored 12 reads as 8 pages and a negative
    // value as none.
    const int pages = std::clamp(store.readInt(QStringLiteral("group_count")).value_or(0), 0, pageSlots);
    for (int p = 0; p < pages; ++p) {
        WidgetSnapshot::Page page{store.readText(widgetPageKey(p, "name")).value_or(QString()), {}};
        // Each page keeps at most four items. A missing id reads as -1, which marks the item as
        // not tickable.
        const int count = std::clamp(store.readInt(widgetPageKey(p, "count")).value_or(0), 0, itemSlots);
        for (int i = 0; i < count; ++i) {
            page.items.append({store.readText(widgetItemKey(p, i, "title")).value_or(QString()),
                               store.readText(widgetItemKey(p, i, "sub")).value_or(QString()),
                               store.readInt(widgetItemKey(p, i, "id")).value_or(-1),
                               store.readInt(widgetItemKey(p, i, "priority")).value_or(0)});
        }
        snapshot.pages.append(page);
    }
    return snapshot;
}
