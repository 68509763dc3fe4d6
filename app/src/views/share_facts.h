#pragma once

#include "models/share.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts the share screen shows for a link and for the people on it.
class ShareFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // How long ago a moment was, in whole units: "just now", "5m ago", "3h ago", "2d ago",
    // "1mo ago" (a month is 30 days).
    Q_INVOKABLE static QString ago(const QDateTime &moment, const QDateTime &now);
    // "1 view", "3 views · last opened 2h ago".
    Q_INVOKABLE static QString viewsLine(const PublicLink &link, const QDateTime &now);
    // The person's name, or the address when the service knows no name.
    Q_INVOKABLE static QString personName(const Share &share);
    // The line under the name: no account yet, waiting to accept, last opened, or the address.
    Q_INVOKABLE static QString statusLine(const Share &share, const QDateTime &now);
    // The first two characters of the address in capitals, for the avatar.
    Q_INVOKABLE static QString initials(const Share &share);
};
