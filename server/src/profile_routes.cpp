/*
 * Serves the signed-in person's own profile at /api/auth/me/: GET answers the caller's user row as
 * JSON, and PATCH changes it. A PATCH parses the body, opens a write transaction and loads the
 * caller's row. It applies each recognised key to that copy while collecting field errors, then
 * has checkUsernameFree and checkEmailFree look at the new user name and e-mail for the caller's
 * id. Any error throws a ValidationError before updateProfile runs, so nothing is written. On
 * success the answer has the same JSON shape as GET.
 */
#include "profile_routes.h"

#include "account_validation.h"
#include "authentication.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "users.h"
#include "write_transaction.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

const QString notNull = QStringLiteral("This field may not be null.");
const QString notText = QStringLiteral("Not a valid string.");

Json profileJson(const UserRecord &user)
{
    return Json { { "id", user.id }, { "email", user.email.toStdString() }, { "username", user.username.toStdString() },
        { "name", user.name.toStdString() }, { "week_starts_on", user.weekStartsOn },
        { "show_weekend", user.showWeekend } };
}

// A token whose user row has gone is answered 401 "Invalid token." rather than 404.
UserRecord callerRecord(const Database &db, const Caller &caller)
{
    std::optional<UserRecord> user = findUserById(db, caller.userId);
    if (!user)
        throw HttpError(StatusCode::Unauthorized, QStringLiteral("Invalid token."));
    return *user;
}

// Reads an identifier-like text (e-mail address, user name): trimmed, never null, checked by `problem`.
void readIdentifier(const Json &value, const QString &field, std::optional<QString> (*problem)(const QString &),
    QString &target, FieldErrors &errors)
{
    // Null and non-text values get separate messages. Text is trimmed before the check, so " ann "
    // is stored as "ann". When a problem is found, `problem` is called a second time for its
    // message, and `target` is left as it was.
    if (value.is_null())
        errors.add(field, notNull);
    else if (!value.is_string())
        errors.add(field, notText);
    else if (const QString text = QString::fromStdString(value.get<std::string>()).trimmed(); problem(text))
        errors.add(field, *problem(text));
    else
        target = text;
}

// Unsigned JSON numbers are tested on their own, so a value too large for int64 is never read as
// one. A signed value must lie in 0..6: -1 and 7 both fail.
bool isWeekday(const Json &value)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= 6;
    return value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 6;
}

// Applies the keys of `body` that a person may change to `user`; other keys are ignored.
void applyProfileChanges(const Json &body, UserRecord &user, FieldErrors &errors)
{
    if (const auto it = body.find("name"); it != body.end()) {
        // Null clears the name, whereas null is an error for username and email. The name is not
        // trimmed.
        if (it->is_null())
            user.name.clear();
        else if (!it->is_string())
            errors.add(QStringLiteral("name"), notText);
        else if (const QString name = QString::fromStdString(it->get<std::string>()); nameProblem(name))
            errors.add(QStringLiteral("name"), *nameProblem(name));
        else
            user.name = name;
    }
    if (const auto it = body.find("username"); it != body.end())
        readIdentifier(*it, QStringLiteral("username"), usernameProblem, user.username, errors);
    if (const auto it = body.find("email"); it != body.end())
        readIdentifier(*it, QStringLiteral("email"), emailProblem, user.email, errors);
    if (const auto it = body.find("week_starts_on"); it != body.end()) {
        // is_number_integer refuses 1.5 and "1" with the integer message, so only whole numbers
        // reach the range check.
        if (it->is_null())
            errors.add(QStringLiteral("week_starts_on"), notNull);
        else if (!it->is_number_integer())
            errors.add(QStringLiteral("week_starts_on"), QStringLiteral("A valid integer is required."));
        else if (!isWeekday(*it))
            errors.add(QStringLiteral("week_starts_on"), QStringLiteral("Ensure this value is between 0 and 6."));
        else
            user.weekStartsOn = it->get<int>();
    }
    if (const auto it = body.find("show_weekend"); it != body.end()) {
        // Only a JSON boolean is accepted: 0, 1 and "true" all get the boolean message.
        if (it->is_boolean())
            user.showWeekend = it->get<bool>();
        else
            errors.add(
                QStringLiteral("show_weekend"), it->is_null() ? notNull : QStringLiteral("Must be a valid boolean."));
    }
}

QHttpServerResponse readProfile(const Database &db, const Caller &caller)
{
    return jsonAnswer(profileJson(callerRecord(db, caller)));
}

QHttpServerResponse changeProfile(const Database &db, const RouteRequest &request, const Caller &caller)
{
    // The body is parsed before the transaction opens, so a malformed body fails without opening
    // it.
    const Json body = jsonObjectBody(request.http);
    WriteTransaction transaction(db);
    UserRecord user = callerRecord(db, caller);
    FieldErrors errors;
    applyProfileChanges(body, user, errors);
    // The name lookups run only when every field passed its own check, so a field that is already
    // invalid is not also looked up.
    if (errors.isEmpty()) {
        checkUsernameFree(db, user.username, user.id, errors);
        checkEmailFree(db, user.email, user.id, errors);
    }
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    // The answer is built from the record in memory after the commit, not read back from the
    // database.
    updateProfile(db, user);
    transaction.commit();
    return jsonAnswer(profileJson(user));
}

} // namespace

void addProfileRoutes(Router &router, const Database &db)
{
    // Both handlers are wrapped in requireToken, which hands them the Caller whose row
    // callerRecord loads.
    router.add(Method::Get, QStringLiteral("/api/auth/me/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) { return readProfile(db, caller); }));
    router.add(Method::Patch, QStringLiteral("/api/auth/me/"),
        requireToken(db,
            [&db](const RouteRequest &request, const Caller &caller) { return changeProfile(db, request, caller); }));
}

} // namespace kelvory::server
