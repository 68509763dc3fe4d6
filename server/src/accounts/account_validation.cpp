/*
 * Validates account fields. Each problem function returns a form message for a refused value, or
 * nothing. The two check functions look the value up in the database and add an "already in use"
 * message, under the field's name, to a FieldErrors collection. Lengths are counted in UTF-16
 * units, except the password, which is counted in code points.
 */
#include "accounts/account_validation.h"

#include "accounts/users.h"
#include "http/field_errors.h"

#include <QRegularExpression>

namespace kelvory::server {

namespace {

QString tooLong(int maximum)
{
    return QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximum);
}

const QString blank = QStringLiteral("This field may not be blank.");

} // namespace

std::optional<QString> emailProblem(const QString &email)
{
    if (email.isEmpty())
        return blank;
    if (email.size() > maximumEmailLength)
        return tooLong(maximumEmailLength);
    // A local part, one "@", and a domain of dot-separated labels with at least one dot.
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    if (!address.match(email).hasMatch())
        return QStringLiteral("Enter a valid email address.");
    return std::nullopt;
}

std::optional<QString> usernameProblem(const QString &username)
{
    if (username.isEmpty())
        return blank;
    if (username.size() > maximumUsernameLength)
        return tooLong(maximumUsernameLength);
    // Checking per UTF-16 unit means a letter outside the Basic Multilingual Plane, stored as a
    // surrogate pair, is refused.
    for (const QChar c : username) {
        const bool allowed
            = c.isLetter() || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!allowed)
            return QStringLiteral("Enter a valid username. It may contain only letters, digits and . _ - characters.");
    }
    return std::nullopt;
}

std::optional<QString> nameProblem(const QString &name)
{
    if (name.size() > maximumNameLength)
        return tooLong(maximumNameLength);
    return std::nullopt;
}

std::optional<QString> passwordProblem(const QString &password)
{
    // Counting code points, an emoji counts once, where size() would count it twice.
    if (password.toUcs4().size() < minimumPasswordLength) {
        return QStringLiteral("This password is too short. It must contain at least %1 characters.")
            .arg(minimumPasswordLength);
    }
    return std::nullopt;
}

void checkEmailFree(const Database &db, const QString &email, qint64 exceptId, FieldErrors &errors)
{
    // exceptId lets an account keep its own address when it is edited; the account-creating
    // callers pass 0.
    if (emailTaken(db, email, exceptId))
        errors.add(QStringLiteral("email"), QStringLiteral("This email is already in use."));
}

void checkUsernameFree(const Database &db, const QString &username, qint64 exceptId, FieldErrors &errors)
{
    if (usernameTaken(db, username, exceptId))
        errors.add(QStringLiteral("username"), QStringLiteral("This username is already taken."));
}

} // namespace kelvory::server
