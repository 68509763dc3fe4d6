#pragma once

#include <QString>

namespace kelvory::server {

class FieldErrors;

// What the person typed into the sign-up form (the password is never shown again).
struct SignupValues
{
    QString email;
    QString username;
    QString name;
    // The invite token of a waiting share the new account takes over, carried in a hidden field.
    QString invite;
};

// The sign-up page with the form, filled with `values` and showing `errors` under their fields.
QString signupFormHtml(const SignupValues &values, const FieldErrors &errors);

// The page shown once the account exists.
QString signupDoneHtml(const QString &username);

} // namespace kelvory::server
