/*
 * Saves one profile field at a time through AuthProvider. The public calls pass only the field
 * that changed; save() drops the call while a save runs or no provider is set. The doSave
 * coroutine raises `saving`, clears the previous error, awaits the update and records any failure
 * text before lowering `saving`.
 */
#include "views/week_start_state.h"

#include "providers/auth_provider.h"
#include "providers/failure_message.h"

WeekStartState::WeekStartState(QObject *parent) : QObject(parent) { }

void WeekStartState::setAuth(AuthProvider *auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT authChanged();
}

void WeekStartState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void WeekStartState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void WeekStartState::saveWeekday(int weekday)
{
    save(weekday, std::nullopt);
}

void WeekStartState::saveWeekend(bool weekend)
{
    save(std::nullopt, weekend);
}

void WeekStartState::save(std::optional<int> weekday, std::optional<bool> weekend)
{
    if (m_saving || !m_auth)
        return;
    doSave(weekday, weekend);
}

QCoro::Task<> WeekStartState::doSave(std::optional<int> weekday, std::optional<bool> weekend)
{
    // This object may be destroyed during the await, so it is touched afterwards only through this
    // guard.
    QPointer<WeekStartState> self(this);
    QPointer<AuthProvider> auth = m_auth;
    setSaving(true);
    setError({});
    try {
        // Weekend and weekday go in the third and fifth places; the absent one is left as it is on
        // the service.
        co_await auth->updateProfile(std::nullopt, std::nullopt, weekend, std::nullopt, weekday);
    } catch (...) {
        // The new profile reaches the screen through AuthProvider; only a failure is kept here.
        if (self)
            setError(failureMessage(std::current_exception()));
    }
    if (self)
        setSaving(false);
}
