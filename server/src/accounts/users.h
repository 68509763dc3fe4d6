#pragma once

#include <QString>

#include <optional>

namespace kelvory::server {

class Database;

// One account as stored.
struct UserRecord
{
    qint64 id = 0;
    QString email;
    QString username;
    QString name;
    QString passwordHash;
    int weekStartsOn = 0; // 0 = Monday to 6 = Sunday
    bool showWeekend = true;
};

// The key under which e-mail addresses are compared: case-folded, so uniqueness and sign-in ignore case.
QString emailKey(const QString &email);

std::optional<UserRecord> findUserById(const Database &db, qint64 id);
// `login` is an e-mail address (any case) or a user name; user names cannot contain "@".
std::optional<UserRecord> findUserByLogin(const Database &db, const QString &login);
std::optional<UserRecord> findUserByUsername(const Database &db, const QString &username);

// Whether another account than `exceptId` already uses the e-mail address or user name.
bool emailTaken(const Database &db, const QString &email, qint64 exceptId = 0);
bool usernameTaken(const Database &db, const QString &username, qint64 exceptId = 0);

// Write inside a write transaction.
qint64 insertUser(const Database &db, const UserRecord &user);
void updateProfile(const Database &db, const UserRecord &user);
void updatePasswordHash(const Database &db, qint64 id, const QString &passwordHash);

} // namespace kelvory::server
