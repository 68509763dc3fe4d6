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

// Counts sign-in events (failures, successes, sign-ups) in the database per subject within a
// sliding window, so every server on the same database sees the same counts.
class LoginThrottle
{
public:
    LoginThrottle(const Database &db, std::chrono::seconds window, std::function<QDateTime()> now);

    // Subjects. A login that names no account is counted under a hash of its case-folded text, so it
    // is throttled exactly like an account and the answers do not tell the two apart.
    static QString accountKey(std::optional<qint64> userId, const QString &login);
    static QString addressKey(const QHostAddress &address);
    // Failures of one account (or unknown login) from one address.
    static QString pairFailures(const QString &account, const QString &address);
    // Failures of one account from anywhere.
    static QString accountFailures(const QString &account);
    // Failures from one address, for any account.
    static QString addressFailures(const QString &address);
    static QString accountSuccesses(const QString &account);
    static QString addressSignups(const QString &address);

    // The number of events of `subject` within the window.
    int count(const QString &subject) const;

    // How long until `subject` has fewer than `limit` events in the window; nothing when it has.
    std::optional<std::chrono::seconds> retryAfter(const QString &subject, int limit) const;

    // Records one event for each subject and forgets events older than the window. Run it inside a
    // write transaction.
    void record(const QStringList &subjects) const;

private:
    const Database &m_db;
    std::chrono::milliseconds m_window;
    std::function<QDateTime()> m_now;
};

// "Too many failed sign-in attempts. Try again in N minutes." with N rounded up.
QString throttledMessage(std::chrono::seconds wait);

} // namespace kelvory::server
