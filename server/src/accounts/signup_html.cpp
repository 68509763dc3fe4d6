/*
 * Builds the server-rendered HTML pages of the sign-up flow as strings. page wraps any body in one
 * document with the inline style sheet, and fieldHtml renders one labelled input with its
 * messages. signupFormHtml, inviteSignInHtml, signupDoneHtml and inviteTakenHtml compose their
 * bodies from these. Values typed by the person, messages, usernames and invite tokens pass
 * through toHtmlEscaped before they reach markup, while the fixed labels and texts are inserted as
 * they are.
 */
#include "accounts/signup_html.h"

#include "accounts/account_validation.h"
#include "http/field_errors.h"

namespace kelvory::server {

namespace {

// The page's look: the product's teal accent, a single centred card, light and dark.
const char *const styleSheet = R"css(
:root { color-scheme: light dark; --accent: #0d9488; --error: #e11d48; --bg: #f1f5f9; --card: #ffffff;
        --text: #0f172a; --muted: #64748b; --line: #cbd5e1; --done-bg: #ecfdf5; --done-text: #065f46; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #0b1120; --card: #111827; --text: #e2e8f0; --muted: #94a3b8; --line: #334155;
          --done-bg: #064e3b; --done-text: #d1fae5; }
}
* { box-sizing: border-box; }
body { margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center; padding: 24px;
       background: var(--bg); color: var(--text);
       font: 16px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; }
main { width: 100%; max-width: 420px; background: var(--card); border-radius: 16px; padding: 32px;
       box-shadow: 0 10px 30px rgba(15, 23, 42, 0.08); }
.brand { color: var(--accent); font-weight: 800; letter-spacing: 0.02em; margin: 0 0 16px; }
h1 { font-size: 24px; font-weight: 800; margin: 0 0 4px; }
h2 { font-size: 18px; font-weight: 800; margin: 36px 0 4px; }
.lead { color: var(--muted); margin: 0 0 8px; }
label { display: block; font-size: 14px; font-weight: 600; margin: 18px 0 6px; }
.optional { color: var(--muted); font-weight: 400; }
input { width: 100%; padding: 10px 12px; font: inherit; color: inherit; background: transparent;
        border: 1px solid var(--line); border-radius: 10px; }
input:focus { outline: 2px solid var(--accent); outline-offset: -1px; border-color: transparent; }
input[aria-invalid="true"] { border-color: var(--error); }
.error { color: var(--error); font-size: 13px; margin: 6px 0 0; }
button { width: 100%; margin-top: 28px; padding: 12px; border: 0; border-radius: 10px; cursor: pointer;
         background: var(--accent); color: #ffffff; font: inherit; font-weight: 700; }
button:hover { filter: brightness(1.08); }
.done { background: var(--done-bg); color: var(--done-text); border-radius: 10px; padding: 14px 16px; margin: 16px 0 0; }
)css";

// The title is escaped here, but the body goes in as it is, so callers pass finished,
// already-escaped markup. One multi-argument arg call fills all three markers in a single pass, so
// a percent sign or "%1" inside the style sheet or body is not substituted again.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<main>\n"
                          "<p class=\"brand\">Kelvory</p>\n%3</main>\n</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), QString::fromUtf8(styleSheet), body);
}

// One form input. name is also its id and its key in FieldErrors, type and autocomplete become
// input attributes, and value is the text to prefill.
struct Field
{
    const char *name;
    const char *label;
    const char *type;
    const char *autocomplete;
    QString value;
    bool required;
};

QString fieldHtml(const Field &field, const FieldErrors &errors)
{
    const QString name = QString::fromLatin1(field.name);
    // Messages are looked up by field name, and an empty list adds no error markup.
    const QStringList messages = errors.messages(name);
    QString attributes = QStringLiteral(" id=\"%1\" name=\"%1\" type=\"%2\" autocomplete=\"%3\"")
                             .arg(name, QString::fromLatin1(field.type), QString::fromLatin1(field.autocomplete));
    // An empty value leaves the attribute out. Password fields are always given an empty value, so
    // a typed password is never written back into the page.
    if (!field.value.isEmpty())
        attributes += QStringLiteral(" value=\"%1\"").arg(field.value.toHtmlEscaped());
    if (field.required)
        attributes += QStringLiteral(" required");
    // Only the field named "password" gets a minlength, taken from minimumPasswordLength in
    // account_validation.h.
    if (name == QLatin1String("password"))
        attributes += QStringLiteral(" minlength=\"%1\"").arg(minimumPasswordLength);
    // aria-describedby points at the "<name>-error" paragraphs written below, so assistive tools
    // read the messages together with the field.
    if (!messages.isEmpty())
        attributes += QStringLiteral(" aria-invalid=\"true\" aria-describedby=\"%1-error\"").arg(name);

    // Optional fields get "(optional)" after the label, while required ones carry the required
    // attribute instead.
    QString html = QStringLiteral("<label for=\"%1\">%2%3</label>\n<input%4>\n")
                       .arg(name, QString::fromUtf8(field.label),
                           field.required ? QString() : QStringLiteral(" <span class=\"optional\">(optional)</span>"),
                           attributes);
    // Each message is escaped and becomes its own error paragraph under the input.
    for (const QString &message : messages)
        html += QStringLiteral("<p class=\"error\" id=\"%1-error\">%2</p>\n").arg(name, message.toHtmlEscaped());
    return html;
}

QString inviteSignInHtml(const QString &invite, const QString &error)
{
    // Rendered only when signupFormHtml has an invite token.
    QString body = QStringLiteral("<h2>Already have an account?</h2>\n"
                                  "<p class=\"lead\">Sign in to add the invitation to it.</p>\n");
    if (!error.isEmpty())
        body += QStringLiteral("<p class=\"error\" role=\"alert\">%1</p>\n").arg(error.toHtmlEscaped());
    // The hidden action=signin is what makes POST / treat the submission as a sign-in rather than
    // a sign-up. The invite travels along, so the account that signs in takes that invitation.
    body += QStringLiteral(
        "<form method=\"post\" action=\"/\">\n<input type=\"hidden\" name=\"action\" value=\"signin\">\n"
        "<input type=\"hidden\" name=\"invite\" value=\"%1\">\n")
                .arg(invite.toHtmlEscaped());
    // An empty FieldErrors means the sign-in fields never show their own messages; only the single
    // error line above does.
    body += fieldHtml({ "login", "Email or username", "text", "username", QString(), true }, FieldErrors());
    body += fieldHtml({ "password", "Password", "password", "current-password", QString(), true }, FieldErrors());
    body += QStringLiteral("<button type=\"submit\">Sign in and accept</button>\n</form>\n");
    return body;
}

} // namespace

QString signupFormHtml(const SignupValues &values, const FieldErrors &errors, const QString &signInError)
{
    // The order here is the order on the page, and the password's value is always empty.
    const Field fields[] = {
        { "email", "Email", "email", "email", values.email, true },
        { "username", "Username", "text", "username", values.username, true },
        { "name", "Full name", "text", "name", values.name, false },
        { "password", "Password", "password", "new-password", QString(), true },
    };
    QString body
        = QStringLiteral("<h1>Create your account</h1>\n"
                         "<p class=\"lead\">Then sign in from the Kelvory app with your email or username.</p>\n"
                         "<form method=\"post\" action=\"/\">\n");
    for (const Field &field : fields)
        body += fieldHtml(field, errors);
    // The invite is kept in a hidden field, so a failed submission re-renders with it and a
    // successful one can take over the share.
    if (!values.invite.isEmpty())
        body += QStringLiteral("<input type=\"hidden\" name=\"invite\" value=\"%1\">\n")
                    .arg(values.invite.toHtmlEscaped());
    body += QStringLiteral("<button type=\"submit\">Create account</button>\n</form>\n");
    // The sign-in form comes after the sign-up form has closed, as a separate form.
    if (!values.invite.isEmpty())
        body += inviteSignInHtml(values.invite, signInError);
    return page(QStringLiteral("Create your Kelvory account"), body);
}

QString signupDoneHtml(const QString &username)
{
    // The username comes from the submitted form, so it is escaped.
    return page(QStringLiteral("Account created"),
        QStringLiteral("<h1>You're all set</h1>\n<p class=\"done\">The account <strong>%1</strong> is ready. "
                       "Open the Kelvory app and sign in with your email or username.</p>\n")
            .arg(username.toHtmlEscaped()));
}

// taken chooses between two fixed pages.
QString inviteTakenHtml(bool taken)
{
    return page(QStringLiteral("Invitation"),
        taken ? QStringLiteral("<h1>Invitation received</h1>\n<p class=\"done\">Open the Kelvory app to accept "
                               "or decline it.</p>\n")
              : QStringLiteral("<h1>Invitation no longer open</h1>\n<p class=\"lead\">It was withdrawn or has "
                               "already been taken. Ask the person who shared with you for a new one.</p>\n"));
}

} // namespace kelvory::server
