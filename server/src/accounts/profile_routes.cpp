/*
 * Serves the signed-in person's own profile. Both routes sit behind requireToken, which hands each
 * handler a Caller, and each handler reloads the user by the Caller's id and answers with the same
 * JSON shape. A change reads the record, applies the allowed keys of the body, checks that
 * username and email are free, and writes. All of this runs in one write transaction, committed
 * only after every check passed.
 */
#include "accounts/profile_routes.h"

#include "accounts/account_validation.h"
#include "accounts/authentication.h"
#include "accounts/users.h"
#include "http/body_reader.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// The shape of both answers; ordered_json keeps the keys in this order.
Json profileJson(const UserRecord &user)
{
    return Json { { "id", user.id }, { "email", user.email.toStdString() }, { "username", user.username.toStdString() },
        { "name", user.name.toStdString() }, { "week_starts_on", user.weekStartsOn },
        { "show_weekend", user.showWeekend } };
}

UserRecord callerRecord(const Database &db, const Caller &caller)
{
    // A token can outlive its account, so a missing user answers 401 exactly like a bad token.
    std::optional<UserRecord> user = findUserById(db, caller.userId);
    if (!user)
        throw HttpError(StatusCode::Unauthorized, QStringLiteral("Invalid token."));
    return *user;
}

// Reads an identifier-like text (e-mail address, user name): trimmed, never null, checked by `problem`.
void readIdentifier(
    BodyReader &body, const char *key, std::optional<QString> (*problem)(const QString &), QString &target)
{
    // A key absent from the body leaves target unchanged. Both the check and the stored value use
    // the trimmed text, so " ann " is checked and stored as "ann".
    const std::optional<QString> text = body.text(key, false);
    if (!text)
        return;
    if (const std::optional<QString> refused = problem(text->trimmed()))
        body.refuse(key, *refused);
    else
        target = text->trimmed();
}

// Applies the keys of the body that a person may change to `user`; other keys are ignored.
void applyProfileChanges(BodyReader &body, UserRecord &user)
{
    // Only the name may be sent as null, which clears it. An invalid name is refused and the old
    // one kept.
    if (const std::optional<QString> name = body.text("name", true)) {
        if (name->isNull())
            user.name.clear();
        else if (const std::optional<QString> problem = nameProblem(*name))
            body.refuse("name", *problem);
        else
            user.name = *name;
    }
    readIdentifier(body, "username", usernameProblem, user.username);
    readIdentifier(body, "email", emailProblem, user.email);
    if (const auto weekStart = body.integer("week_starts_on", false)) {
        // Weekdays are numbered 0 to 6. A value such as 7 or -1 is refused and the old value kept.
        if (**weekStart < 0 || **weekStart > 6)
            body.refuse("week_starts_on", QStringLiteral("Ensure this value is between 0 and 6."));
        else
            user.weekStartsOn = static_cast<int>(**weekStart);
    }
    if (const std::optional<bool> showWeekend = body.boolean("show_weekend"))
        user.showWeekend = *showWeekend;
}

QHttpServerResponse readProfile(const Database &db, const Caller &caller)
{
    return jsonAnswer(profileJson(callerRecord(db, caller)));
}

QHttpServerResponse changeProfile(const Database &db, const RouteRequest &request, const Caller &caller)
{
    BodyReader body(request.http);
    // The transaction opens before the record is read, so the read, the uniqueness checks and the
    // update see one state. Any exception leaves it uncommitted.
    WriteTransaction transaction(db);
    UserRecord user = callerRecord(db, caller);
    applyProfileChanges(body, user);
    body.finish();
    FieldErrors errors;
    // Both checks get the person's own id along with the new values. Both run before anything is
    // thrown, so every clash is reported in one answer.
    checkUsernameFree(db, user.username, user.id, errors);
    checkEmailFree(db, user.email, user.id, errors);
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    updateProfile(db, user);
    transaction.commit();
    // Answers from the record in memory, as it was written.
    return jsonAnswer(profileJson(user));
}

} // namespace

void addProfileRoutes(Router &router, const Database &db)
{
    // The lambdas hold db by reference, so the database must outlive the router.
    router.add(Method::Get, QStringLiteral("/api/auth/me/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) { return readProfile(db, caller); }));
    router.add(Method::Patch, QStringLiteral("/api/auth/me/"),
        requireToken(db,
            [&db](const RouteRequest &request, const Caller &caller) { return changeProfile(db, request, caller); }));
}

} // namespace kelvory::server
