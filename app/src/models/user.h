#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <simdjson.h>

// The signed-in person's profile. Immutable; replaced whole on every change.
class User
{
    Q_GADGET
    QML_VALUE_TYPE(user)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn CONSTANT)
    Q_PROPERTY(bool showWeekend READ showWeekend CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString initials READ initials CONSTANT)

public:
    User() = default;
    User(QString email, QString username, QString name, int weekStartsOn, bool showWeekend);

    // Reads the profile JSON; throws FormatError on a missing id or a value of the wrong type.
    static User fromJson(simdjson::dom::element json);

    const QString &email() const { return m_email; }
    const QString &username() const { return m_username; }
    const QString &name() const { return m_name; }
    // 1 = Monday to 7 = Sunday.
    int weekStartsOn() const { return m_weekStartsOn; }
    bool showWeekend() const { return m_showWeekend; }

    QString displayName() const;
    QString initials() const;

    friend bool operator==(const User &, const User &) = default;

private:
    QString m_email;
    QString m_username;
    QString m_name;
    int m_weekStartsOn = 1;
    bool m_showWeekend = false;
};
