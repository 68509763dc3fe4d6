#pragma once

#include "models/share.h"
#include "services/share_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AuthProvider;
class TodoProvider;

// The share screen's state for one task or one group: its people and public link as last
// loaded, and every change the owner makes. One change runs at a time; after a change the
// sharing is read anew and the task list reloaded, so the lists' sharing marks follow.
class ShareScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/auth_provider.h")
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_PROPERTY(AuthProvider *auth READ auth WRITE setAuth NOTIFY providersChanged)
    Q_PROPERTY(TodoProvider *todos READ todos WRITE setTodos NOTIFY providersChanged)
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY targetChanged)
    Q_PROPERTY(QVariant todoId READ todoId WRITE setTodoId NOTIFY targetChanged)
    Q_PROPERTY(bool isList READ isList NOTIFY targetChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY infoChanged)
    Q_PROPERTY(SharingInfo info READ info NOTIFY infoChanged)

public:
    explicit ShareScreenState(QObject *parent = nullptr);

    AuthProvider *auth() const { return m_auth; }
    void setAuth(AuthProvider *auth);
    TodoProvider *todos() const { return m_todos; }
    void setTodos(TodoProvider *todos);
    QVariant categoryId() const;
    void setCategoryId(const QVariant &id);
    QVariant todoId() const;
    void setTodoId(const QVariant &id);
    // A group is shared.
    bool isList() const { return m_target.categoryId.has_value(); }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    // The last load's failure; empty after a load that worked.
    QString error() const { return m_error; }
    SharingInfo info() const { return m_info; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void publish();
    Q_INVOKABLE void unpublish();
    Q_INVOKABLE void rotate();
    Q_INVOKABLE void setShowCompleted(bool show);
    // Sends nothing when the share already has that right.
    Q_INVOKABLE void setAccess(const Share &share, const QString &access);
    Q_INVOKABLE void revoke(const Share &share);
    // Invites the address with the right ("read" or "write"). An address without "@" is not
    // sent: toast() says so. invited() follows once the invitation went through.
    Q_INVOKABLE void invite(const QString &address, const QString &access);

Q_SIGNALS:
    void providersChanged();
    void targetChanged();
    void loadingChanged();
    void busyChanged();
    void infoChanged();
    // A brief message for the bottom of the screen; it replaces the one on show.
    void toast(const QString &message);
    void invited();

private:
    using Action = std::function<QCoro::Task<>(ShareService)>;

    // A service of its own for each call, so a call that outlives the screen holds what it uses.
    ShareService service() const;
    QCoro::Task<> doLoad();
    // Runs one change: busy meanwhile, then the sharing and the task list read anew and `done`
    // shown; a failure is shown instead. A change asked for while one runs is dropped.
    void run(Action action, QString done, bool afterInvite = false);
    QCoro::Task<> doRun(Action action, QString done, bool afterInvite);
    void setLoading(bool loading);
    void setBusy(bool busy);

    QPointer<AuthProvider> m_auth;
    QPointer<TodoProvider> m_todos;
    ShareTarget m_target;
    bool m_loading = true;
    bool m_busy = false;
    QString m_error;
    SharingInfo m_info;
};
