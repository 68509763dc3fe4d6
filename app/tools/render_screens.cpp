// Renders one screen of the application to a PNG, with fixture data from a recording server:
//   render_screens <screen> <light|dark> <width>x<height> <out.png>
// where screen is signin, signin-error, signin-busy, one of the main screen's states (main,
// main-group, main-drawer, main-sheet, main-invitation, main-empty, main-error), or a task screen
// over it (editor-new, editor-edit, editor-readonly, editor-error, editor-date and editor-time with
// the due pickers open, detail, detail-readonly, detail-files-busy while a file uploads,
// detail-files-error after the service refused one, share-task, share-group), or a time view (week, week-undated, day, week-carry with a task carried
// over an hour, week-zoom-14 and week-zoom-600, the full-screen timeline immersive and
// immersive-quiet with its controls hidden), or the settings page (settings,
// settings-end scrolled to its end, settings-edit with the account dialog open, settings-error after
// a week save the service refused).
// scripts/render-screens runs it once per screen, theme and size under Xvfb. Task dates are
// relative to the day it runs, as in the demo.

#include "kelvory_app.h"
#include "models/category.h"
#include "models/json_document.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "startup.h"
#include "views/todo_list_screen_state.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>

// Imports the statically linked QML module, so Main.qml and its types load from resources.
Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

int fail(const char *what)
{
    // Reports on stderr and returns 1, the status main passes on; bad arguments use 2 instead.
    std::fprintf(stderr, "render_screens: %s\n", what);
    return 1;
}

// Runs the event loop until the condition holds (or gives up after 10 s).
bool waitUntil(const std::function<bool()> &condition)
{
    // A nested event loop keeps network replies and QML updates going while the condition is
    // polled every 10 ms; a condition that already holds skips the loop. The final check decides
    // the result, so a timeout returns false unless the condition became true at the last moment.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start(10);
    if (!condition())
        loop.exec();
    return condition();
}

void settle(int milliseconds)
{
    // Runs the event loop for a fixed time with no condition, letting transitions and layout
    // finish before the next step.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A day relative to today, as the service writes due dates.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

QByteArray fixtureTasks()
{
    // The six list tasks: %1, %2 and %3 become yesterday, today and three days ahead; task 3 has
    // write access, task 5 read access only, task 6 is completed, and task 1's reminders are UTC
    // times on its due date.
    return QStringLiteral(R"([
{"id":1,"title":"Send the quarterly report","priority":3,"priority_label":"High","due_date":"%1","due_time":"09:30:00","estimated_minutes":90,"category":2,"category_name":"Clients","category_color":"#0ea5e9","notes":"Figures from Dana","reminders":[{"id":1,"remind_at":"%1T06:30:00Z"},{"id":2,"remind_at":"%1T07:30:00Z"}],"attachments":[{"id":1,"name":"q3-figures.xlsx","size_bytes":24576,"size_label":"24 KB","content_type":"application/vnd.ms-excel","url":"/files/1"},{"id":2,"name":"revenue-chart.png","size_bytes":122880,"size_label":"120 KB","content_type":"image/png","url":"/files/2"}]},
{"id":2,"title":"Book the dentist","priority":2,"priority_label":"Medium","due_date":"%2","due_time":"16:00:00","category":3,"category_name":"Personal","category_color":"#a855f7"},
{"id":3,"title":"Water the tomatoes","priority":1,"priority_label":"Low","due_date":"%2","category":7,"category_name":"Garden","category_color":"#10b981","access":"write","owner_name":"Sam Rivera","is_shared":true},
{"id":4,"title":"Plan the team offsite","priority":2,"priority_label":"Medium","due_date":"%3","estimated_minutes":240,"category":1,"category_name":"Work","category_color":"#14b8a6","is_shared":true},
{"id":5,"title":"Read the garden rota","priority":1,"priority_label":"Low","category":7,"category_name":"Garden","category_color":"#10b981","access":"read","owner_name":"Sam Rivera","is_shared":true},
{"id":6,"title":"Buy oat milk","priority":1,"priority_label":"Low","completed":true,"category":4,"category_name":"Shopping","category_color":"#f59e0b"}
])")
        .arg(day(-1), day(0), day(3))
        .toUtf8();
}

// The list's tasks and more with times around the present, for the time views.
QByteArray plannerTasks()
{
    // Task 7 is due an hour after the current time, so the time views show it ahead of the
    // present; its seconds are written as 00 like the other due times.
    const QTime inAnHour = QTime::currentTime().addSecs(3600);
    const QByteArray more = QStringLiteral(R"(,
{"id":7,"title":"Review the design notes","priority":2,"priority_label":"Medium","due_date":"%1","due_time":"%2","estimated_minutes":120,"category":1,"category_name":"Work","category_color":"#14b8a6"},
{"id":8,"title":"Call the plumber","priority":3,"priority_label":"High","due_date":"%3","due_time":"11:00:00","estimated_minutes":45,"category":3,"category_name":"Personal","category_color":"#a855f7"},
{"id":9,"title":"Prepare the workshop slides","priority":2,"priority_label":"Medium","due_date":"%4","due_time":"15:00:00","estimated_minutes":180,"category":2,"category_name":"Clients","category_color":"#0ea5e9"},
{"id":10,"title":"Sort the seed packets","priority":1,"priority_label":"Low","category":7,"category_name":"Garden","category_color":"#10b981","access":"write","owner_name":"Sam Rivera","is_shared":true}
])")
                                .arg(day(0), inAnHour.toString(QStringLiteral("HH:mm:00")), day(1), day(2))
                                .toUtf8();
    // Drops the closing ] of the list's array and appends text that begins with a comma and ends
    // with its own ], joining both into a single array.
    QByteArray tasks = fixtureTasks().trimmed();
    tasks.chop(1);
    return tasks.trimmed() + more;
}

// Calendar events around today: timed ones in UTC as the service sends them, and a holiday over
// two whole days.
QByteArray fixtureEvents()
{
    // From a date and an HH:mm time this gives a UTC timestamp with zero seconds.
    const QString utcDay = QStringLiteral("%1T%2:00Z");
    QString events;
    for (int offset = -3; offset <= 7; ++offset) {
        const QDate date = QDate::currentDate().addDays(offset);
        // Stand-ups run on weekdays from three days back to a week ahead; dayOfWeek 6 and 7,
        // Saturday and Sunday, are skipped.
        if (date.dayOfWeek() > 5)
            continue;
        // Ids are offset + 10, from 7 to 17, clear of the 1 and 2 used below; each entry ends in a
        // comma because the holiday always follows.
        events += QStringLiteral(R"({"id":%1,"summary":"Team stand-up","starts_at":"%2","ends_at":"%3","colour":"#6366f1","all_day":false},)")
                      .arg(offset + 10)
                      .arg(utcDay.arg(date.toString(Qt::ISODate), QStringLiteral("08:00")),
                          utcDay.arg(date.toString(Qt::ISODate), QStringLiteral("08:15")));
    }
    events += QStringLiteral(R"({"id":1,"summary":"Lunch with Dana","starts_at":"%1","ends_at":"%2","colour":"#f59e0b"},)")
                  .arg(utcDay.arg(day(0), QStringLiteral("11:30")), utcDay.arg(day(0), QStringLiteral("12:30")));
    // The holiday has no Z and ends at midnight of the day three ahead, so it covers tomorrow and
    // the day after.
    events += QStringLiteral(R"({"id":2,"summary":"Company holiday","all_day":true,"starts_at":"%1T00:00:00","ends_at":"%2T00:00:00"})")
                  .arg(day(1), day(3));
    // The holiday carries no trailing comma, so the joined text is a valid JSON array.
    return (QStringLiteral(R"({"events":[)") + events + QStringLiteral("]}")).toUtf8();
}

// The address of the events the main screen asks for: three weeks back, 45 days ahead.
QString eventsPath()
{
    // The route must match the main screen's request, path and query alike, or the default reply
    // with no events answers it; the range is 21 days back and 45 ahead, dates only.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("/api/calendar-events/?from=%1&to=%2")
        .arg(now.addDays(-21).date().toString(Qt::ISODate), now.addDays(45).date().toString(Qt::ISODate));
}

bool isTimeView(const QString &screen)
{
    // Week, day and immersive screens show the planner, which gets the extra tasks and the events.
    return screen.startsWith(QLatin1String("week")) || screen == QLatin1String("day")
           || screen.startsWith(QLatin1String("immersive"));
}

// Carries the undated task over the second shown day's afternoon, as a pointer would.
bool carryOverTheGrid(QQuickWindow *window, TodoProvider *todos)
{
    // The grid, its scrolling hour area and the grid's carrier are looked up by name or property;
    // without any of them the screen fails.
    QObject *grid = window->findChild<QObject *>("weekGrid");
    auto *hours = window->findChild<QQuickItem *>("hourArea");
    auto *carrier = grid ? grid->property("carrier").value<QObject *>() : nullptr;
    if (!hours || !carrier)
        return false;
    const double hourHeight = grid->property("hourHeight").toDouble();
    // Scrolls so 12:00 sits at the top of the hour area.
    hours->setProperty("contentY", 12 * hourHeight);
    const double column = grid->property("columnWidth").toDouble();
    // Half way across the second column and 2.2 hours below the top, which after the scroll is
    // about 14:12, mapped to scene coordinates for the carrier.
    const QPointF over = hours->mapToScene(QPointF(column * 1.5, 2.2 * hourHeight));
    // Task 10 is the undated one in the planner fixture; it is picked up and carried to the same
    // point, and no drop is invoked.
    QMetaObject::invokeMethod(carrier, "pickUp", Q_ARG(QVariant, todos->todoById(10)), Q_ARG(QVariant, over));
    QMetaObject::invokeMethod(carrier, "carryTo", Q_ARG(QVariant, over));
    return true;
}

// Brings a time view to the asked state once it is shown.
bool showTimeState(QQuickWindow *window, TodoProvider *todos, const QString &screen)
{
    if (screen == QLatin1String("week-undated")) {
        QObject *header = window->findChild<QObject *>("undatedHeader");
        // A missing undated header is not treated as failure; the week is then captured unchanged.
        if (header)
            QMetaObject::invokeMethod(header, "clicked");
    } else if (screen == QLatin1String("week-carry")) {
        return carryOverTheGrid(window, todos);
    } else if (screen.startsWith(QLatin1String("week-zoom-"))) {
        QObject *grid = window->findChild<QObject *>("weekGrid");
        if (!grid)
            return false;
        // The hour height is the number after "week-zoom-" (ten characters), for example 14 or
        // 600, with 0 as the second argument.
        QMetaObject::invokeMethod(grid, "zoomTo", Q_ARG(QVariant, screen.mid(10).toDouble()), Q_ARG(QVariant, 0.0));
    } else if (screen.startsWith(QLatin1String("immersive"))) {
        QObject *button = window->findChild<QObject *>("immersiveButton");
        if (!button)
            return false;
        // The size is kept before the click, since the immersive page may take the whole screen.
        const QSize size = window->size();
        QMetaObject::invokeMethod(button, "clicked");
        settle(500);
        QObject *page = window->findChild<QObject *>("immersiveScreen");
        if (!page)
            return false;
        // The picture keeps the asked size rather than the whole screen.
        page->setProperty("fullScreen", false);
        // Leaving full screen and resizing back restores the asked picture size.
        window->showNormal();
        window->resize(size);
        if (screen == QLatin1String("immersive-quiet"))
            page->setProperty("controlsVisible", false);
    }
    return true;
}

// Groups matching the tasks' categories: Clients sits under Work, and Garden is shared with write
// access, holding tasks 3, 5 and 10.
const QByteArray fixtureGroups = R"([
{"id":1,"name":"Work","color":"#14b8a6","todo_count":1,"is_shared":true,"share_count":1},
{"id":2,"name":"Clients","color":"#0ea5e9","parent":1,"parent_name":"Work","todo_count":1},
{"id":3,"name":"Personal","color":"#a855f7","todo_count":1},
{"id":4,"name":"Shopping","color":"#f59e0b","todo_count":1},
{"id":7,"name":"Garden","color":"#10b981","access":"write","owner_name":"Sam Rivera","is_shared":true,"todo_count":3}
])";

const QByteArray fixtureInvitation = R"([{"id":9,"target_kind":"group","target_name":"Book club",)"
                                     R"("from_name":"Alex Kim","from_email":"alex@example.com","access":"read"}])";

void submitSignIn(QQuickWindow *window, const QString &login, const QString &password)
{
    // The fields get their text set as typing would, then the login screen's submit runs.
    window->findChild<QObject *>("loginField")->setProperty("text", login);
    window->findChild<QObject *>("passwordField")->setProperty("text", password);
    QMetaObject::invokeMethod(window->findChild<QObject *>("loginScreen"), "submit");
}

// Opens the settings page over the main screen and brings it to the asked state.
bool showSettings(QQuickWindow *window, QObject *list, const QString &screen)
{
    QMetaObject::invokeMethod(list, "openSettings");
    // The page opens with a transition, so 300 ms pass before its parts are looked up.
    settle(300);
    if (screen == QLatin1String("settings-end")) {
        QObject *scroller = window->findChild<QObject *>("settingsScroller");
        if (!scroller)
            return false;
        // Scrolling to contentHeight minus height shows the end; the result is held at 0 for pages
        // shorter than their view.
        const qreal end = scroller->property("contentHeight").toReal() - scroller->property("height").toReal();
        scroller->setProperty("contentY", std::max<qreal>(0, end));
    } else if (screen == QLatin1String("settings-edit")) {
        QObject *account = window->findChild<QObject *>("accountSection");
        if (!account)
            return false;
        QMetaObject::invokeMethod(account, "openEditor");
    } else if (screen == QLatin1String("settings-error")) {
        QObject *week = window->findChild<QObject *>("weekStartSection");
        auto *state = week ? week->property("weekState").value<QObject *>() : nullptr;
        if (!state)
            return false;
        // Saving the weekend choice is what the service refuses here (the profile PATCH route
        // answers 400), giving the error state.
        QMetaObject::invokeMethod(state, "saveWeekend", Q_ARG(bool, true));
    }
    return true;
}

// The task editor on show (the main screen also keeps one made ahead, not shown).
QObject *shownEditor(QQuickWindow *window)
{
    // Returns the first visible editor, or null when none is shown.
    for (QObject *editor : window->findChildren<QObject *>(QStringLiteral("todoEditor"))) {
        if (editor->property("visible").toBool())
            return editor;
    }
    return nullptr;
}

// Attaches a small text file to the task in the detail; the service's answer for it decides
// between the busy and the error state.
bool attachSample(QQuickWindow *window)
{
    // Gives the detail time to open before its attachment state is looked up.
    settle(300);
    auto *state = window->findChild<QObject *>(QStringLiteral("attachmentListState"));
    // Static, so the folder and the file in it outlive this call while the upload reads them; the
    // folder is removed at program exit.
    static QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("minutes.txt")));
    if (!state || !file.open(QIODevice::WriteOnly) || file.write("Minutes of the board meeting\n") < 0)
        return false;
    file.close();
    // The upload's reply then decides the picture: one that never comes leaves it busy, a 507
    // shows the error.
    QMetaObject::invokeMethod(state, "attach", Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(file.fileName())}));
    return true;
}

// Brings the main screen to the asked state once its first load has settled.
bool showMainState(QQuickWindow *window, TodoProvider *todos, const QString &screen)
{
    // The first load must end with tasks, an error, or for main-empty nothing at all, before any
    // state is set up.
    if (!waitUntil([&] { return !todos->loading() && (todos->loadedCount() > 0 || todos->error() || screen == QLatin1String("main-empty")); }))
        return false;
    if (screen == QLatin1String("main-group")) {
        // Filtering to group 7 fetches that group's own list, which the server answers with two
        // tasks.
        todos->requestCategoryFilter(7);
        if (!waitUntil([&] { return todos->loadedCount() == 2 && !todos->loading(); }))
            return false;
    } else if (screen == QLatin1String("main-drawer")) {
        QMetaObject::invokeMethod(window->findChild<QObject *>("groupDrawer"), "open");
    } else if (screen == QLatin1String("main-sheet")) {
        QObject *sheet = window->findChild<QObject *>("groupSheet");
        // The first group the provider lists is the one the sheet opens for.
        const QVariant work = todos->categoryList().value(0);
        QMetaObject::invokeMethod(sheet, "openFor", Q_ARG(QVariant, work));
    }
    if (isTimeView(screen)) {
        auto *listState = window->findChild<TodoListScreenState *>();
        if (!listState)
            return false;
        // The day screen picks the day view and every other time screen the week view; 500 ms let
        // the view build before it is adjusted.
        listState->pickView(screen == QLatin1String("day") ? ViewChoice::Day : ViewChoice::Week);
        settle(500);
        if (!showTimeState(window, todos, screen))
            return false;
    }
    QObject *list = window->findChild<QObject *>("todoListScreen");
    // Task 1 is the person's own; task 5 has read access only and serves the read-only screens.
    const QVariant own = todos->todoById(1);
    const QVariant viewOnly = todos->todoById(5);
    // These four screens open the editor on task 1; the error and picker screens are set up
    // further once it shows.
    const bool editsOwn = screen == QLatin1String("editor-edit") || screen == QLatin1String("editor-error")
                          || screen == QLatin1String("editor-date") || screen == QLatin1String("editor-time");
    const bool filesState = screen.startsWith(QLatin1String("detail-files"));
    if (screen == QLatin1String("editor-new")) {
        QMetaObject::invokeMethod(list, "openEditor", Q_ARG(QVariant, QVariant()));
    } else if (editsOwn) {
        QMetaObject::invokeMethod(list, "openEditor", Q_ARG(QVariant, own));
    } else if (screen == QLatin1String("editor-readonly")) {
        QMetaObject::invokeMethod(list, "openEditor", Q_ARG(QVariant, viewOnly));
    } else if (screen == QLatin1String("detail") || screen == QLatin1String("detail-readonly") || filesState) {
        // The detail screens, both file states included, show task 1, apart from detail-readonly,
        // which shows task 5.
        QMetaObject::invokeMethod(list, "show", Q_ARG(QVariant, screen == QLatin1String("detail-readonly") ? viewOnly : own));
    } else if (screen == QLatin1String("share-task")) {
        QMetaObject::invokeMethod(list, "openShareTask", Q_ARG(QVariant, own));
    } else if (screen == QLatin1String("share-group")) {
        QMetaObject::invokeMethod(list, "openShare", Q_ARG(QVariant, todos->categoryList().value(0)));
    }
    if (screen.startsWith(QLatin1String("settings")) && !showSettings(window, list, screen))
        return false;
    if (screen == QLatin1String("editor-error") || screen == QLatin1String("editor-date")
        || screen == QLatin1String("editor-time")) {
        // The editor needs time to appear before the visible one can be found.
        settle(300);
        QObject *editor = shownEditor(window);
        auto *state = editor ? editor->property("editorState").value<QObject *>() : nullptr;
        if (!state)
            return false;
        if (screen == QLatin1String("editor-error")) {
            // Saving with this estimate leads to the error state the editor-error screen shows.
            state->setProperty("estimate", QStringLiteral("8d"));
            QMetaObject::invokeMethod(state, "save");
        } else {
            // The date or the time button opens the matching due picker.
            const char *button = screen == QLatin1String("editor-date") ? "dueDateButton" : "dueTimeButton";
            QMetaObject::invokeMethod(editor->findChild<QObject *>(button), "clicked");
        }
    }
    if (filesState && !attachSample(window))
        return false;
    // A last pause lets the final opened view finish its transition before the window is grabbed.
    settle(700);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exactly four arguments are needed; status 2 marks a usage error, apart from the 1 that fail
    // returns.
    if (argc != 5) {
        std::fprintf(stderr, "usage: render_screens <screen> <light|dark> <width>x<height> <out.png>\n");
        return 2;
    }
    const QString screen = QString::fromLocal8Bit(argv[1]);
    const QString theme = QString::fromLocal8Bit(argv[2]);
    // Width and height come from "WxH"; a missing or malformed part becomes 0 through toInt.
    const QStringList size = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
    const QString out = QString::fromLocal8Bit(argv[4]);

    prepareApplication();
    QGuiApplication application(argc, argv);

    // Screens not starting with "signin" sign in and go on to the main screen; the sign-in screens
    // get a refused login instead.
    const bool main = !screen.startsWith(QLatin1String("signin"));
    // The demo's port when it is free, so the sign-in screen names the address the demo uses.
    RecordingServer server(nullptr, 8080);
    // Main screens get a token; sign-in screens get a 400 whose message the error banner shows.
    server.on("POST", "/api/token/password/",
        main ? RecordingServer::Response(200, R"({"token":"fixture-token"})")
             : RecordingServer::Response(400, R"({"detail":"Unable to log in with the provided credentials."})"));
    server.on("GET", "/api/auth/me/",
        RecordingServer::Response(200,
            R"({"id":1,"email":"demo@example.com","username":"demo",)"
            R"("name":"Demo Person","week_starts_on":0,"show_weekend":false})"));
    const bool empty = screen == QLatin1String("main-empty");
    // main-error gets a 500 for the list; otherwise the list is empty, the planner's tasks, or the
    // six standard ones.
    if (screen == QLatin1String("main-error"))
        server.on("GET", "/api/todos/", RecordingServer::Response(500, R"({"detail":"The service is down for upkeep."})"));
    else
        server.on("GET", "/api/todos/",
            RecordingServer::Response(200, empty ? QByteArray("[]") : isTimeView(screen) ? plannerTasks() : fixtureTasks()));
    // Events are routed only for time views; every other screen's event request gets the default
    // reply.
    if (isTimeView(screen))
        server.on("GET", eventsPath(), RecordingServer::Response(200, fixtureEvents()));
    server.on("GET", "/api/todos/?category=7",
        RecordingServer::Response(200,
            R"([{"id":3,"title":"Water the tomatoes","priority":1,"priority_label":"Low","access":"write","owner_name":"Sam Rivera","is_shared":true},)"
            R"({"id":5,"title":"Read the garden rota","priority":1,"priority_label":"Low","access":"read","owner_name":"Sam Rivera","is_shared":true}])"));
    server.on("GET", "/api/categories/", RecordingServer::Response(200, empty ? QByteArray("[]") : fixtureGroups));
    server.on("GET", "/api/invitations/",
        RecordingServer::Response(200, screen == QLatin1String("main-invitation") ? fixtureInvitation : "[]"));
    server.on("GET", "/api/shares/?todo=1",
        RecordingServer::Response(200,
            R"([{"id":1,"email":"sam@example.com","person":"Sam Rivera","access":"write","status":"accepted","last_seen_at":"2026-01-01T08:00:00Z"},)"
            R"({"id":2,"email":"alex@example.com","access":"read","status":"waiting","invite_url":"http://127.0.0.1:8080/invite/2/abc/"},)"
            R"({"id":3,"email":"bo@example.com","person":"Bo Lind","access":"read","status":"invited"}])"));
    server.on("GET", "/api/public-links/?todo=1", RecordingServer::Response(200, "[]"));
    server.on("GET", "/api/shares/?category=1", RecordingServer::Response(200, "[]"));
    server.on("GET", "/api/public-links/?category=1",
        RecordingServer::Response(200,
            R"([{"id":4,"url":"http://127.0.0.1:8080/p/4/6f1c2d9e8a7b/","show_completed":true,"view_count":3,)"
            R"("last_viewed_at":"2026-01-01T08:00:00Z"}])"));
    server.on("PATCH", "/api/auth/me/",
        RecordingServer::Response(400, R"({"detail":"Profile changes are paused while the service is upgraded."})"));
    // For the busy screen the upload's reply never comes, so the upload is still in progress at
    // capture.
    if (screen == QLatin1String("detail-files-busy"))
        server.on("POST", "/api/todos/1/attachments/", RecordingServer::Response::never());
    else if (screen == QLatin1String("detail-files-error"))
        server.on("POST", "/api/todos/1/attachments/",
            RecordingServer::Response(507, R"({"detail":"The file store is full. Try again later."})"));
    // Any request without a route gets 200 with an empty events list.
    server.setDefault(RecordingServer::Response(200, R"({"events":[]})"));

    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    // The theme is stored before the app is made, so the first frame already uses it.
    sharedStore.writeText(QStringLiteral("app_theme"), theme);
    ApiClient api(&network, &secureStore, server.base());
    SettingsService settings(&sharedStore);
    KelvoryApp app(&api, &settings);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Kelvory/qml/Main.qml")));
    // No root object, or one that is not a QQuickWindow, means the main QML failed to load.
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return fail("the main window did not load");
    window->resize(size.value(0).toInt(), size.value(1).toInt());

    AuthProvider *auth = app.auth();
    // The app starts signed out; reaching that status means the sign-in screen is ready.
    if (!waitUntil([&] { return auth->status() == AuthStatus::Unauthenticated; }))
        return fail("the sign-in screen did not appear");
    settle(300);

    if (screen != QLatin1String("signin")) {
        // Holding the server's replies keeps the sign-in request pending, so the busy state lasts
        // until capture.
        if (screen == QLatin1String("signin-busy"))
            server.hold();
        submitSignIn(window, QStringLiteral("demo"), QStringLiteral("kelvory-demo"));
        // Main screens wait for a signed-in status, signin-busy for the busy flag, and
        // signin-error for the error banner to show.
        const bool reached = waitUntil([&] {
            if (main)
                return auth->status() == AuthStatus::Authenticated;
            if (screen == QLatin1String("signin-busy"))
                return auth->busy();
            return window->findChild<QObject *>("errorBanner")->property("visible").toBool();
        });
        if (!reached)
            return fail("the screen did not reach the asked state");
        settle(400);
    }
    if (main && !showMainState(window, app.todos(), screen))
        return fail("the main screen did not reach the asked state");

    // grabWindow renders the scene as it stands at this moment.
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(out))
        return fail("the window could not be saved as an image");
    // Held replies are let go only after the capture, so the busy screen is pictured while it
    // still waits.
    server.release();
    return 0;
}
