// The task screens' states against the real service with the demo data, started in-process on
// a free loopback port: a task made in the editor with a file, read back, saved as a copy,
// shared with Sam as view-only, published and its link reset.

#include "await_task.h"
#include "demo/demo_seed.h"
#include "in_process_service.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "providers/task_list_listener.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "views/attachment_list_state.h"
#include "views/share_screen_state.h"
#include "views/todo_editor_state.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvory::server;

namespace {

// One signed-in person with the task state the screens use.
struct Person
{
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    SettingsService settings { &sharedStore };
    ApiClient api;
    AuthProvider auth { &api };
    TodoProvider todos { &api, &settings };

    Person(QNetworkAccessManager *network, const QString &base, const QString &login) :
        api(network, &secureStore, base)
    {
        awaitTask(auth.login(login, QStringLiteral("kelvory-demo")));
        awaitTask(todos.load());
    }

    std::optional<Todo> task(const QString &title) const
    {
        for (const Todo &todo : todos.todos()) {
            if (todo.title() == title)
                return todo;
        }
        return std::nullopt;
    }
};

// Counts the hand-offs of the task list to reminders and the widget.
struct CountingListener : TaskListListener
{
    int published = 0;
    void tasksPublished(const QList<Todo> &) override { ++published; }
};

// The status and body of a plain GET, as a browser would fetch a public page.
std::pair<int, QByteArray> fetchPage(QNetworkAccessManager &network, const QString &url)
{
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(5000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return { status, body };
}

} // namespace

class TestEndToEndTaskScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void taskMadeSharedAndPublished();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<InProcessService> m_service;
    QString m_base;
    QNetworkAccessManager m_network;
};

void TestEndToEndTaskScreens::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_service = std::make_unique<InProcessService>(InProcessService::seedDemo);
    QVERIFY(m_service->isRunning());
    m_base = m_service->baseUrl();
}

void TestEndToEndTaskScreens::taskMadeSharedAndPublished()
{
    Person demo(&m_network, m_base, QStringLiteral("demo"));
    // A poll of lists that did not change is answered "not modified": nothing is handed on.
    CountingListener listener;
    demo.todos.addTaskListListener(&listener);
    awaitTask(demo.todos.load());
    QCOMPARE(listener.published, 0);
    const QString title = QStringLiteral("Pack the tent");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QList<QDateTime> reminders { QDateTime(tomorrow, QTime(9, 0)), QDateTime(tomorrow, QTime(17, 30)) };

    // Made in the editor.
    TodoEditorState editor;
    editor.setTodos(&demo.todos);
    editor.setTodo({});
    editor.setTitle(title);
    editor.setDueDate(tomorrow);
    editor.setDueTime(18, 30);
    editor.setEstimate(QStringLiteral("1h30"));
    editor.addReminder(reminders[1]);
    editor.addReminder(reminders[0]);
    QSignalSpy saved(&editor, &TodoEditorState::saved);
    editor.save();
    QVERIFY(saved.wait(10000));
    const std::optional<Todo> made = demo.task(title);
    QVERIFY(made);

    // A file attached from the computer.
    QFile file(m_dir.filePath(QStringLiteral("packing list.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = "tent\npegs\nstove\n";
    file.write(bytes);
    file.close();
    AttachmentListState files;
    files.setTodos(&demo.todos);
    files.setTodoId(made->id());
    files.setFolder(m_dir.filePath(QStringLiteral("Documents")));
    files.attach({ QUrl::fromLocalFile(file.fileName()) });
    QTRY_VERIFY_WITH_TIMEOUT(!files.busy(), 10000);
    QCOMPARE(files.error(), QString());
    QCOMPARE(files.notice(), "packing list.txt attached.");

    // A file over the service's limit is refused with its words before it travels.
    QFile huge(m_dir.filePath(QStringLiteral("film.mkv")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(26 * 1024 * 1024));
    huge.close();
    files.attach({ QUrl::fromLocalFile(huge.fileName()) });
    QTRY_VERIFY_WITH_TIMEOUT(!files.busy(), 10000);
    QCOMPARE(files.error(), "The file is too large. The largest file accepted is 25.0 MB.");

    // Opened again: every value as it was given.
    const Todo stored = *demo.task(title);
    TodoEditorState reopened;
    reopened.setTodo(QVariant::fromValue(stored));
    QCOMPARE(reopened.dueDate(), tomorrow);
    QCOMPARE(reopened.dueTimeText(), "18:30");
    QCOMPARE(reopened.estimate(), "1h 30m");
    QCOMPARE(reopened.reminders(), reminders);
    QCOMPARE(stored.attachments().size(), 1);

    // A copy saved to the documents folder holds the same bytes.
    files.save(stored.attachments().first());
    QTRY_VERIFY_WITH_TIMEOUT(!files.busy(), 10000);
    QCOMPARE(files.error(), QString());
    QFile copy(files.savedFile().toLocalFile());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);

    // Shared with Sam as view-only: Sam sees it read-only.
    ShareScreenState share;
    share.setAuth(&demo.auth);
    share.setTodos(&demo.todos);
    share.setTodoId(made->id());
    share.invite(QString::fromLatin1(demoSharerEmail), QStringLiteral("read"));
    QTRY_VERIFY_WITH_TIMEOUT(!share.busy(), 10000);
    QCOMPARE(share.info().shares().size(), 1);
    Person sam(&m_network, m_base, QString::fromLatin1(demoSharerUsername));
    QCOMPARE(sam.todos.invitations().size(), 1);
    awaitTask(sam.todos.acceptInvitation(sam.todos.invitations().first()));
    const std::optional<Todo> seen = sam.task(title);
    QVERIFY(seen);
    TodoEditorState samsEditor;
    samsEditor.setTodo(QVariant::fromValue(*seen));
    QVERIFY(samsEditor.readOnly());

    // Published: the page shows the title; after a reset the old address is refused.
    share.publish();
    QTRY_VERIFY_WITH_TIMEOUT(!share.busy(), 10000);
    QVERIFY(share.info().link());
    const QString firstUrl = share.info().link()->url();
    const auto [status, page] = fetchPage(m_network, firstUrl);
    QCOMPARE(status, 200);
    QVERIFY(page.contains(title.toUtf8()));
    share.rotate();
    QTRY_VERIFY_WITH_TIMEOUT(!share.busy(), 10000);
    QVERIFY(share.info().link()->url() != firstUrl);
    QCOMPARE(fetchPage(m_network, firstUrl).first, 404);
    QCOMPARE(fetchPage(m_network, share.info().link()->url()).first, 200);
}

QTEST_GUILESS_MAIN(TestEndToEndTaskScreens)
#include "test_end_to_end_task_screens.moc"
