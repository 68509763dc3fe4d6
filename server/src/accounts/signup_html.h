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

// The sign-up page with the form, filled with `values` and showing `errors` under their fields. With
// an invite token it also offers people who already have an account to sign in and take the
// invitation, showing `signInError` (when not empty) above that form.
QString signupFormHtml(const SignupValues &values, const FieldErrors &errors, const QString &signInError = {});

// The page shown once the account exists.
QString signupDoneHtml(const QString &username);

// The page shown after signing in from an invite address: whether the invitation now waits in the
// account, or was no longer open.
QString inviteTakenHtml(bool taken);

} // namespace kelvory::server
