#include "signup_page.h"

#include "accounts.h"
#include "field_errors.h"
#include "http_answers.h"
#include "http_request.h"
#include "router.h"
#include "signup_html.h"

namespace kelvory::server {

namespace {

QHttpServerResponse showForm()
{
    return htmlAnswer(signupFormHtml({}, FieldErrors()));
}

QHttpServerResponse submitForm(Database &db, const RouteRequest &request)
{
    const QHash<QString, QString> fields = formFields(request.http);
    const SignupValues values { fields.value(QStringLiteral("email")), fields.value(QStringLiteral("username")),
        fields.value(QStringLiteral("name")) };
    try {
        createUser(db, values.email, values.username, values.name, fields.value(QStringLiteral("password")));
    } catch (const ValidationError &error) {
        return htmlAnswer(signupFormHtml(values, error.errors()), StatusCode::BadRequest);
    }
    return htmlAnswer(signupDoneHtml(values.username.trimmed()));
}

} // namespace

void addSignupPage(Router &router, Database &db)
{
    router.add(Method::Get, QStringLiteral("/"), [](const RouteRequest &) { return showForm(); });
    router.add(
        Method::Post, QStringLiteral("/"), [&db](const RouteRequest &request) { return submitForm(db, request); });
}

} // namespace kelvory::server
