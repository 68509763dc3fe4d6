// Draws the tray menu as it shows the demo-like fixture tasks to a PNG, and posts one reminder to
// the desktop's notification service (under scripts/render-screens, a mock that logs it).

#include "models/json_document.h"
#include "models/todo.h"
#include "platform/dbus_notification_poster.h"
#include "platform/memory_shared_store.h"
#include "platform/tray_widget_bridge.h"
#include "services/settings_service.h"
#include "services/widget_service.h"
#include "startup.h"

#include <QApplication>
#include <QDate>
#include <QMenu>

#include <cstdio>

namespace {

QList<Todo> fixtureTasks()
{
    // Dates are taken from the day of the run, so the first task is due today at 16:00 and the
    // second tomorrow; tasks 3 to 5 have no due date.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QStringList json{
        QString(R"({"id":1,"title":"Send the quarterly report","priority":3,"due_date":"%1","due_time":"16:00","category":2,"category_name":"Work","access":"owner"})").arg(today),
        QString(R"({"id":2,"title":"Book the dentist","priority":2,"due_date":"%1","access":"owner"})").arg(tomorrow),
        R"({"id":3,"title":"Plan the team offsite","priority":2,"category":2,"category_name":"Work","access":"owner"})",
        R"({"id":4,"title":"Buy oat milk","priority":1,"category":5,"category_name":"Groceries","access":"read"})",
        R"({"id":5,"title":"Water the plants","priority":1,"access":"owner"})",
    };
    QList<Todo> todos;
    for (const QString &text : json)
        todos << Todo::fromJson(JsonDocument::parse(text.toUtf8()).root());
    return todos;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exactly one argument, the output path, is accepted; anything else exits with 2 before any Qt
    // object exists.
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_tray <out.png>\n");
        return 2;
    }
    prepareApplication();
    QApplication application(argc, argv);

    // One in-memory store is passed to the settings, tray and widget services; the tray's menu is
    // read only after update() has received the fixture tasks.
    MemorySharedStore store;
    SettingsService settings(&store);
    TrayWidgetBridge tray(&store);
    WidgetService widget(&store, &settings, &tray);
    widget.update(fixtureTasks());
    QMenu *menu = tray.menu();
    // The menu is never shown, so it is sized to its contents before grab() renders it.
    menu->adjustSize();
    if (!menu->grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;

    DBusNotificationPoster poster;
    // A NotificationError from open() or post() exits with 1, though the PNG has already been
    // written.
    try {
        poster.open();
        poster.post(Notice{QStringLiteral("Final reminder"), QStringLiteral("Send the quarterly report"),
                           NoticeChannel::Reminders, 1},
                    0);
    } catch (const NotificationError &error) {
        std::fprintf(stderr, "no notification posted: %s\n", error.what());
        return 1;
    }
    // 0 means both the PNG and the notice succeeded.
    return 0;
}
