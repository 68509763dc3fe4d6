/*
 * Keeps a sliding-window log of sign-in events in the login_failures table, one row per subject
 * and event time in milliseconds, whatever the kind of event. The static key builders make the
 * subject strings, and failures, successes and sign-ups are told apart only by their prefixes.
 * count and retryAfter read only rows newer than the window. record deletes rows that have left
 * the window before it inserts, so old rows are pruned only when something is recorded.
 */
#include "accounts/login_throttle.h"

#include "storage/database.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>

namespace kelvory::server {

// m_window turns the seconds into milliseconds, the unit stored in failed_at. The clock is passed
// in, and every reading goes through m_now.
LoginThrottle::LoginThrottle(const Database &db, std::chrono::seconds window, std::function<QDateTime()> now) :
    m_db(db), m_window(window), m_now(std::move(now))
{
}

QString LoginThrottle::accountKey(std::optional<qint64> userId, const QString &login)
{
    // An existing account is keyed by its id, so every spelling of its login counts together. An
    // unknown login is keyed by the hex SHA-256 of its case-folded UTF-8 text, so "Bob" and "bob"
    // share one key.
    if (userId)
        return QStringLiteral("account:%1").arg(*userId);
    const QByteArray digest = QCryptographicHash::hash(login.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("login:") + QString::fromLatin1(digest.toHex());
}

QString LoginThrottle::addressKey(const QHostAddress &address)
{
    return QStringLiteral("address:") + address.toString();
}

QString LoginThrottle::pairFailures(const QString &account, const QString &address)
{
    return QStringLiteral("failed:%1|%2").arg(account, address);
}

QString LoginThrottle::accountFailures(const QString &account)
{
    return QStringLiteral("failed:") + account;
}

QString LoginThrottle::addressFailures(const QString &address)
{
    return QStringLiteral("failed:") + address;
}

QString LoginThrottle::accountSuccesses(const QString &account)
{
    return QStringLiteral("signed-in:") + account;
}

QString LoginThrottle::addressSignups(const QString &address)
{
    return QStringLiteral("signed-up:") + address;
}

int LoginThrottle::count(const QString &subject) const
{
    QSqlQuery query
        = m_db.run(QStringLiteral("SELECT COUNT(*) FROM login_failures WHERE subject = ? AND failed_at > ?"),
            { subject, m_now().toMSecsSinceEpoch() - m_window.count() });
    // A query that yields no row counts as zero.
    return query.next() ? query.value(0).toInt() : 0;
}

std::optional<std::chrono::seconds> LoginThrottle::retryAfter(const QString &subject, int limit) const
{
    const qint64 now = m_now().toMSecsSinceEpoch();
    // OFFSET limit-1 picks the limit-th newest event inside the window. With limit 5 and only four
    // events there is no row, and the answer is nothing. A limit of 0 or less is treated as 1.
    QSqlQuery query = m_db.run(QStringLiteral("SELECT failed_at FROM login_failures WHERE subject = ? AND failed_at > ?"
                                              " ORDER BY failed_at DESC LIMIT 1 OFFSET ?"),
        { subject, now - m_window.count(), std::max(0, limit - 1) });
    // The subject is free again once the limit-th most recent event leaves the window.
    if (!query.next())
        return std::nullopt;
    // Example: with a 15-minute window and the fifth newest event at 10:00:00.400, retryAt is
    // 10:15:00.400. At 10:10:00 that leaves 300400 ms, which is rounded up to 301 s.
    const qint64 retryAt = query.value(0).toLongLong() + m_window.count();
    if (retryAt <= now)
        return std::nullopt;
    return std::chrono::seconds((retryAt - now + 999) / 1000);
}

void LoginThrottle::record(const QStringList &subjects) const
{
    const qint64 now = m_now().toMSecsSinceEpoch();
    m_db.run(QStringLiteral("DELETE FROM login_failures WHERE failed_at <= ?"), { now - m_window.count() });
    for (const QString &subject : subjects)
        m_db.run(QStringLiteral("INSERT INTO login_failures (subject, failed_at) VALUES (?, ?)"), { subject, now });
}

QString throttledMessage(std::chrono::seconds wait)
{
    // Rounds up to whole minutes and never goes below one: 61 s gives 2, 60 s gives 1, and 0 s
    // gives 1.
    const auto minutes = std::max<qint64>(1, (wait.count() + 59) / 60);
    return QStringLiteral("Too many failed sign-in attempts. Try again in %1 %2.")
        .arg(minutes)
        .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

} // namespace kelvory::server
