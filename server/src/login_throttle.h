#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvory::server {

class Database;

// Counts failed sign-ins in the database, per subject (an account, a login that names no account,
// a connection address), so every server on the same database sees the same counts.
class LoginThrottle
{
public:
    LoginThrottle(const Database &db, int maxFailures, std::chrono::seconds window, std::function<QDateTime()> now);

    static QString accountSubject(qint64 userId);
    // A login that names no account is counted under a hash of its case-folded text, so it is
    // throttled exactly like an account and the answers do not tell the two apart.
    static QString unknownLoginSubject(const QString &login);
    static QString addressSubject(const QHostAddress &address);

    // How long until every subject is below the limit again; nothing when none is at it.
    std::optional<std::chrono::seconds> retryAfter(const QStringList &subjects) const;

    // Records one failure for each subject and forgets failures older than the window. Run it
    // inside a write transaction.
    void recordFailure(const QStringList &subjects) const;

private:
    const Database &m_db;
    int m_maxFailures;
    std::chrono::milliseconds m_window;
    std::function<QDateTime()> m_now;
};

// "Too many failed sign-in attempts. Try again in N minutes." with N rounded up.
QString throttledMessage(std::chrono::seconds wait);

} // namespace kelvory::server
