#pragma once

#include "models/todo.h"
#include "providers/task_list_listener.h"

#include <QList>

class SettingsService;
class SharedStore;
class WidgetBridge;

// Publishes the open tasks for the home-screen widget: 146 entries of the shared store, written
// in one go, then asks the widget to redraw. Never fails towards its caller.
class WidgetService : public TaskListListener
{
public:
    // The widget's identity, fixed by the widget itself.
    static constexpr const char *appGroup = "group.app.kelvory";
    static constexpr const char *provider = "KelvoryWidgetProvider";
    static constexpr const char *qualifiedProvider = "app.kelvory.KelvoryWidgetProvider";
    static constexpr const char *kind = "KelvoryWidget";

    WidgetService(SharedStore *store, SettingsService *settings, WidgetBridge *bridge);

    // Publishes the list as loaded (completed tasks are left out of what is shown).
    void update(const QList<Todo> &todos);
    // Publishes the last list again, after a widget setting changed.
    void refresh();

    void tasksPublished(const QList<Todo> &todos) override { update(todos); }

private:
    SharedStore *m_store;
    SettingsService *m_settings;
    WidgetBridge *m_bridge;
    QList<Todo> m_lastTodos;
};
