/*
 * Creates accounts and replaces passwords. Creation runs in two phases. checkNewUser trims and
 * validates every field, including uniqueness in the database. The slow hash is then computed
 * outside any transaction. Finally, storeNewUser repeats the uniqueness checks inside a
 * WriteTransaction before inserting, since another account may have taken the address or name in
 * between. Every refusal is thrown as a ValidationError carrying messages keyed by field.
 */
#include "accounts/accounts.h"

#include "accounts/account_validation.h"
#include "accounts/passwords.h"
#include "accounts/users.h"
#include "http/field_errors.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

namespace {

void requireValidPassword(const QString &password)
{
    // Wraps the single message the same way as the other fields' errors, so callers handle one
    // error type.
    if (const auto problem = passwordProblem(password)) {
        FieldErrors errors;
        errors.add(QStringLiteral("password"), *problem);
        throw ValidationError(std::move(errors));
    }
}

} // namespace

UserRecord checkNewUser(
    const Database &db, const QString &email, const QString &username, const QString &name, const QString &password)
{
    UserRecord user;
    user.email = email.trimmed();
    user.username = username.trimmed();
    // The name is kept untrimmed, unlike the e-mail address and user name.
    user.name = name;

    FieldErrors errors;
    // Uniqueness is checked only for a well-formed value, so each field gets at most one message.
    // All fields are checked before throwing, so every problem is reported at once.
    if (const auto problem = emailProblem(user.email))
        errors.add(QStringLiteral("email"), *problem);
    else
        checkEmailFree(db, user.email, 0, errors);
    if (const auto problem = usernameProblem(user.username))
        errors.add(QStringLiteral("username"), *problem);
    else
        checkUsernameFree(db, user.username, 0, errors);
    if (const auto problem = nameProblem(user.name))
        errors.add(QStringLiteral("name"), *problem);
    if (const auto problem = passwordProblem(password))
        errors.add(QStringLiteral("password"), *problem);
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    return user;
}

qint64 storeNewUser(const Database &db, const UserRecord &user)
{
    FieldErrors errors;
    WriteTransaction transaction(db);
    checkEmailFree(db, user.email, 0, errors);
    checkUsernameFree(db, user.username, 0, errors);
    // Throwing here leaves before insertUser and commit, so nothing is written.
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    const qint64 id = insertUser(db, user);
    transaction.commit();
    return id;
}

qint64 createUser(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password)
{
    UserRecord user = checkNewUser(db, email, username, name, password);
    // Hashing is slow on purpose: do it before taking the write lock, then check again under it.
    user.passwordHash = hashPassword(password);
    return storeNewUser(db, user);
}

void resetPassword(Database &db, qint64 userId, const QString &password)
{
    requireValidPassword(password);
    const QString hash = hashPassword(password);
    WriteTransaction transaction(db);
    updatePasswordHash(db, userId, hash);
    transaction.commit();
}

} // namespace kelvory::server
