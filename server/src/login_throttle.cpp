/*
 * Throttles sign-ins by counting failures per subject string in the login_failures table. A
 * subject is an account id, a case-folded and hashed unknown login, or an address. recordFailure
 * prunes old rows and inserts one row per subject. retryAfter works out when the latest-blocked
 * subject frees up.
 */
#include "login_throttle.h"

#include "database.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>

namespace kelvory::server {

LoginThrottle::LoginThrottle(
    const Database &db, int maxFailures, std::chrono::seconds window, std::function<QDateTime()> now) :
    m_db(db), m_maxFailures(maxFailures), m_window(window), m_now(std::move(now))
{
}

QString LoginThrottle::accountSubject(qint64 userId)
{
    return QStringLiteral("account:%1").arg(userId);
}

QString LoginThrottle::unknownLoginSubject(const QString &login)
{
    // Case-folding means "Ann" and "ann" share one subject. Hashing keeps the typed login text out
    // of the table.
    const QByteArray digest = QCryptographicHash::hash(login.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("login:") + QString::fromLatin1(digest.toHex());
}

QString LoginThrottle::addressSubject(const QHostAddress &address)
{
    return QStringLiteral("address:") + address.toString();
}

std::optional<std::chrono::seconds> LoginThrottle::retryAfter(const QStringList &subjects) const
{
    const qint64 now = m_now().toMSecsSinceEpoch();
    const qint64 windowStart = now - m_window.count();
    qint64 retryAt = 0;
    for (const QString &subject : subjects) {
        QSqlQuery query = m_db.run(QStringLiteral("SELECT failed_at FROM login_failures "
                                                  "WHERE subject = ? AND failed_at > ? ORDER BY failed_at DESC"),
            { subject, windowStart });
        // The subject is free again once its failures in the window drop below the limit, that is
        // when the max-th most recent one leaves the window.
        int seen = 0;
        // Failures come newest first, so the max-th row seen is the one whose exit from the window
        // frees the subject. Across several subjects the latest of these times wins.
        while (query.next()) {
            if (++seen == m_maxFailures) {
                retryAt = std::max(retryAt, query.value(0).toLongLong() + m_window.count());
                break;
            }
        }
    }
    // If no subject reached the limit, retryAt stays 0 and nothing is returned.
    if (retryAt <= now)
        return std::nullopt;
    // Milliseconds are rounded up to whole seconds, so a wait of 1 ms becomes 1 second.
    return std::chrono::seconds((retryAt - now + 999) / 1000);
}

void LoginThrottle::recordFailure(const QStringList &subjects) const
{
    const qint64 now = m_now().toMSecsSinceEpoch();
    m_db.run(QStringLiteral("DELETE FROM login_failures WHERE failed_at <= ?"), { now - m_window.count() });
    for (const QString &subject : subjects)
        m_db.run(QStringLiteral("INSERT INTO login_failures (subject, failed_at) VALUES (?, ?)"), { subject, now });
}

QString throttledMessage(std::chrono::seconds wait)
{
    // Seconds are rounded up to minutes, with at least 1. For example, 61 s gives (61 + 59) / 60 =
    // 2 minutes, and 0 s gives 1 minute.
    const auto minutes = std::max<qint64>(1, (wait.count() + 59) / 60);
    return QStringLiteral("Too many failed sign-in attempts. Try again in %1 %2.")
        .arg(minutes)
        .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

} // namespace kelvory::server
