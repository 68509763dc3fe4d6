/*
 * Keeps the account form's three fields and runs its save. setAuth fills the fields from the
 * signed-in user, and the setters go through assign, so valuesChanged fires only on a real change.
 * save marks the form as tried, which switches on the blank checks, then hands the trimmed values
 * to the coroutine doSave. doSave holds `saving` true around the profile update and ends either in
 * saved() or in a readable error.
 */
#include "views/account_edit_state.h"

#include "providers/auth_provider.h"
#include "services/api_client.h"
#include "views/profile_failure.h"
#include "views/settings_facts.h"

AccountEditState::AccountEditState(QObject *parent) : QObject(parent) { }

void AccountEditState::setAuth(AuthProvider *auth)
{
    // Setting the same provider again returns here, so values already typed are not overwritten.
    if (m_auth == auth)
        return;
    m_auth = auth;
    // With no provider or no user, the fields keep what they hold; authChanged is still emitted.
    if (m_auth && m_auth->hasUser()) {
        const User user = m_auth->user();
        m_name = user.name();
        m_username = user.username();
        m_email = user.email();
        Q_EMIT valuesChanged();
    }
    Q_EMIT authChanged();
}

void AccountEditState::assign(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT valuesChanged();
}

void AccountEditState::setName(const QString &name)
{
    assign(m_name, name);
}

void AccountEditState::setUsername(const QString &username)
{
    assign(m_username, username);
}

void AccountEditState::setEmail(const QString &email)
{
    assign(m_email, email);
}

QString AccountEditState::usernameProblem() const
{
    // Whitespace such as "  " counts as blank. Before the first save attempt the problem is empty,
    // so an untouched form shows no messages.
    return m_tried && m_username.trimmed().isEmpty() ? QStringLiteral("Enter a username") : QString();
}

QString AccountEditState::emailProblem() const
{
    return m_tried && m_email.trimmed().isEmpty() ? QStringLiteral("Enter your email") : QString();
}

void AccountEditState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void AccountEditState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void AccountEditState::save()
{
    if (m_saving || !m_auth)
        return;
    // Only the first attempt emits here; the problem properties are bound to valuesChanged, so
    // this is what makes their messages appear.
    if (!m_tried) {
        m_tried = true;
        Q_EMIT valuesChanged();
    }
    if (!usernameProblem().isEmpty() || !emailProblem().isEmpty())
        return;
    doSave(m_name.trimmed(), m_username.trimmed(), m_email.trimmed());
}

QCoro::Task<> AccountEditState::doSave(QString name, QString username, QString email)
{
    // The form or the provider can be destroyed while the update is awaited; after the await, self
    // is checked before any state is touched.
    QPointer<AccountEditState> self(this);
    QPointer<AuthProvider> auth = m_auth;
    // Taken before the await, while save() has just checked that the provider is set, so the
    // failure text can still name the service.
    const QString host = SettingsFacts::serviceHost(auth->api()->apiBase());
    setSaving(true);
    setError({});
    try {
        co_await auth->updateProfile(std::move(email), std::move(name), std::nullopt, std::move(username), std::nullopt);
    } catch (...) {
        if (self) {
            setSaving(false);
            setError(readableProfileFailure(std::current_exception(), host));
        }
        co_return;
    }
    if (self) {
        setSaving(false);
        Q_EMIT saved();
    }
}
