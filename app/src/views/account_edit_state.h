#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AuthProvider;

// The account dialog's form: name, user name and e-mail address, filled from the signed-in
// person when `auth` is set. save() checks that the user name and the address are not blank,
// then sends the three values trimmed; saved() follows when the service took them, otherwise
// `error` holds the failure in words fit to show.
class AccountEditState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/auth_provider.h")
    Q_PROPERTY(AuthProvider *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY valuesChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY valuesChanged)
    Q_PROPERTY(QString usernameProblem READ usernameProblem NOTIFY valuesChanged)
    Q_PROPERTY(QString emailProblem READ emailProblem NOTIFY valuesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit AccountEditState(QObject *parent = nullptr);

    AuthProvider *auth() const { return m_auth; }
    void setAuth(AuthProvider *auth);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString username() const { return m_username; }
    void setUsername(const QString &username);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    // Shown once a save was tried; empty while the value will do.
    QString usernameProblem() const;
    QString emailProblem() const;
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }

    Q_INVOKABLE void save();

Q_SIGNALS:
    void authChanged();
    void valuesChanged();
    void savingChanged();
    void errorChanged();
    void saved();

private:
    QCoro::Task<> doSave(QString name, QString username, QString email);
    void assign(QString &field, const QString &value);
    void setSaving(bool saving);
    void setError(const QString &error);

    QPointer<AuthProvider> m_auth;
    QString m_name;
    QString m_username;
    QString m_email;
    bool m_tried = false;
    bool m_saving = false;
    QString m_error;
};
