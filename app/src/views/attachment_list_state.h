#pragma once

#include "models/todo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class TodoProvider;

// What a task's file list is doing: attaching files, saving a copy into the documents folder,
// removing a file. One operation at a time; its result or failure stays shown until the next
// attach or save begins. Lives with the list, so results of an operation that ends after the
// list has gone are dropped.
class AttachmentListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_PROPERTY(TodoProvider *todos READ todos WRITE setTodos NOTIFY todosChanged)
    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY messagesChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY messagesChanged)
    Q_PROPERTY(QUrl savedFile READ savedFile NOTIFY messagesChanged)

public:
    explicit AttachmentListState(QObject *parent = nullptr);

    TodoProvider *todos() const { return m_todos; }
    void setTodos(TodoProvider *todos);
    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    // Where copies are saved: the person's documents folder unless set.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString notice() const { return m_notice; }
    // The copy saved last, for opening it; empty otherwise.
    QUrl savedFile() const { return m_savedFile; }

    // Attaches local files one after the other (from the file dialog or a drop).
    Q_INVOKABLE void attach(const QList<QUrl> &files);
    Q_INVOKABLE void save(const Attachment &attachment);
    Q_INVOKABLE void remove(const Attachment &attachment);

Q_SIGNALS:
    void todosChanged();
    void todoIdChanged();
    void folderChanged();
    void busyChanged();
    void messagesChanged();

private:
    QCoro::Task<> doAttach(QList<QUrl> files);
    QCoro::Task<> doSave(Attachment attachment);
    QCoro::Task<> doRemove(Attachment attachment);
    void setBusy(bool busy);
    void setMessages(const QString &error, const QString &notice, const QUrl &savedFile = {});

    QPointer<TodoProvider> m_todos;
    qint64 m_todoId = 0;
    QString m_folder;
    bool m_busy = false;
    QString m_error;
    QString m_notice;
    QUrl m_savedFile;
};
