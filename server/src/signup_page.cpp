/*
 * Serves the sign-up form and creates accounts from it. GET copies an "invite" query value into
 * the form's hidden field. POST creates the account and, when that token is present, claims the
 * waiting share for the new account. Validation errors show the form again, keeping what the
 * person typed.
 */
#include "signup_page.h"

#include "accounts.h"
#include "field_errors.h"
#include "http_answers.h"
#include "http_request.h"
#include "link_keys.h"
#include "router.h"
#include "share_records.h"
#include "signup_html.h"
#include "write_transaction.h"

#include <QUrlQuery>

namespace kelvory::server {

namespace {

QHttpServerResponse showForm(const RouteRequest &request)
{
    SignupValues values;
    // A missing "invite" query item gives an empty string, so the hidden field stays empty.
    values.invite = QUrlQuery(request.http.url()).queryItemValue(QStringLiteral("invite"));
    return htmlAnswer(signupFormHtml(values, FieldErrors()));
}

// An account made from a share's invite address takes that share over as an invitation.
void takeOverInvite(Database &db, qint64 userId, const QString &invite)
{
    if (invite.isEmpty())
        return;
    const LinkKeys keys(db);
    // The claim runs in its own write transaction once the account exists. Its result is ignored,
    // so a forged or used token still leaves a created account and the success page.
    WriteTransaction transaction(db);
    claimInvite(db, keys, userId, invite);
    transaction.commit();
}

QHttpServerResponse submitForm(Database &db, const RouteRequest &request)
{
    const QHash<QString, QString> fields = formFields(request.http);
    // The password is read straight from the fields and never copied into values, so it is not
    // shown again on the form.
    const SignupValues values { fields.value(QStringLiteral("email")), fields.value(QStringLiteral("username")),
        fields.value(QStringLiteral("name")), fields.value(QStringLiteral("invite")) };
    try {
        const qint64 userId
            = createUser(db, values.email, values.username, values.name, fields.value(QStringLiteral("password")));
        takeOverInvite(db, userId, values.invite);
    } catch (const ValidationError &error) {
        // Shows the form again with the person's values and each field message, answered 400.
        return htmlAnswer(signupFormHtml(values, error.errors()), StatusCode::BadRequest);
    }
    // The trimmed username is shown on the success page.
    return htmlAnswer(signupDoneHtml(values.username.trimmed()));
}

} // namespace

void addSignupPage(Router &router, Database &db)
{
    router.add(Method::Get, QStringLiteral("/"), [](const RouteRequest &request) { return showForm(request); });
    router.add(
        Method::Post, QStringLiteral("/"), [&db](const RouteRequest &request) { return submitForm(db, request); });
}

} // namespace kelvory::server
