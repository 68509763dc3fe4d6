/*
 * Publishes the task list to the home-screen widget. It keeps the last list it was given so
 * refresh can rebuild from it, drops completed tasks, then sorts and pages the rest with the
 * widget helpers. It writes a fixed block of entries to the shared store in one writeAll and then
 * asks the bridge to redraw. Any exception along the way is logged and skips the rest of that
 * update.
 */
#include "services/widget_service.h"

#include "logging.h"
#include "platform/shared_store.h"
#include "platform/widget_bridge.h"
#include "platform/widget_keys.h"
#include "services/settings_service.h"
#include "services/widget_pages.h"

#include <QDate>

namespace {

// The widget may tick off only what the person may change, and the store holds 32-bit
// integers: a larger id is published as one that cannot be ticked off rather than a wrong one.
int publishedId(const Todo &todo)
{
    const bool changeable = todo.access() == u"owner" || todo.access() == u"write";
    // A task the person cannot change, or one whose id exceeds the int range (for example
    // 3000000000), is published as -1.
    return changeable && todo.id() <= std::numeric_limits<int>::max() ? int(todo.id()) : -1;
}

} // namespace

WidgetService::WidgetService(SharedStore *store, SettingsService *settings, WidgetBridge *bridge) :
    m_store(store), m_settings(settings), m_bridge(bridge)
{
}

void WidgetService::update(const QList<Todo> &todos)
{
    // The list is saved before the try, so refresh always uses the latest list even when
    // publishing it failed.
    m_lastTodos = todos;
    try {
        m_bridge->setAppGroup(QString::fromLatin1(appGroup));
        const WidgetSort::Value sort = m_settings->widgetSort();
        QList<Todo> open;
        for (const Todo &todo : todos) {
            if (!todo.completed())
                open.append(todo);
        }
        widget::sortTasks(open, sort);
        const QList<widget::Page> pages = widget::pagesOf(open);
        const QDate today = QDate::currentDate();

        QList<SharedStore::Entry> entries;
        // 2 + 8 × (2 + 4 × 4) = 146 entries, which is exactly what the loops append.
        entries.reserve(2 + widget::pageLimit * (2 + widget::tasksPerPage * 4));
        entries.append({QStringLiteral("open_count"), int(open.size())});
        entries.append({QStringLiteral("group_count"), int(pages.size())});
        // Every page and every slot is written even when empty, with a blank name, count 0, id -1
        // and priority 0. This overwrites values left behind by an earlier, longer list.
        for (int p = 0; p < widget::pageLimit; ++p) {
            const widget::Page page = p < pages.size() ? pages[p] : widget::Page{};
            entries.append({widgetPageKey(p, "name"), page.name});
            entries.append({widgetPageKey(p, "count"), int(page.todos.size())});
            for (int i = 0; i < widget::tasksPerPage; ++i) {
                const bool filled = i < page.todos.size();
                const Todo todo = filled ? page.todos[i] : Todo();
                entries.append({widgetItemKey(p, i, "title"), filled ? todo.title() : QString()});
                entries.append({widgetItemKey(p, i, "sub"), filled ? widget::subtitleOf(todo, today) : QString()});
                entries.append({widgetItemKey(p, i, "id"), filled ? publishedId(todo) : -1});
                entries.append({widgetItemKey(p, i, "priority"), filled ? int(todo.priority()) : 0});
            }
        }
        m_store->writeAll(entries);
        // The redraw is requested only after writeAll has returned, so a failed write never
        // triggers a redraw.
        m_bridge->requestRedraw(QString::fromLatin1(provider), QString::fromLatin1(qualifiedProvider),
                                QString::fromLatin1(kind));
    } catch (const std::exception &error) {
        qCDebug(lcWidget).noquote() << "Widget update skipped: " + QString::fromUtf8(error.what());
    }
}

void WidgetService::refresh()
{
    // Rebuilds from the saved list, for example after a widget setting has changed, without
    // fetching anything.
    update(m_lastTodos);
}
