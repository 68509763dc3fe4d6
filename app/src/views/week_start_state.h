#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>

class AuthProvider;

// The week section of the settings screen: saves the first day of the week and whether the
// weekend is shown with the profile. One save runs at a time; a tap while one runs is ignored.
// A failed save leaves its text in `error` until the next save starts.
class WeekStartState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/auth_provider.h")
    Q_PROPERTY(AuthProvider *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit WeekStartState(QObject *parent = nullptr);

    AuthProvider *auth() const { return m_auth; }
    void setAuth(AuthProvider *auth);
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }

    // 1 = Monday to 7 = Sunday.
    Q_INVOKABLE void saveWeekday(int weekday);
    Q_INVOKABLE void saveWeekend(bool weekend);

Q_SIGNALS:
    void authChanged();
    void savingChanged();
    void errorChanged();

private:
    // An absent value is left as it is on the service.
    void save(std::optional<int> weekday, std::optional<bool> weekend);
    QCoro::Task<> doSave(std::optional<int> weekday, std::optional<bool> weekend);
    void setSaving(bool saving);
    void setError(const QString &error);

    QPointer<AuthProvider> m_auth;
    bool m_saving = false;
    QString m_error;
};
