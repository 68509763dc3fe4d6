#include "views/profile_failure.h"

#include "services/api_exception.h"

namespace {

// The service's words for a value that another account already has.
bool saysTaken(const QString &text)
{
    for (const char *words : { "already", "in use", "taken", "exists" }) {
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString readableProfileFailure(std::exception_ptr failure, const QString &serviceHost)
{
    QString text;
    bool refused = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        text = error.message();
        refused = true;
    } catch (const std::exception &error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
    }
    if (!serviceHost.isEmpty() && text.contains(serviceHost))
        return text;
    if (!refused || text.isEmpty())
        return QStringLiteral("Could not save your changes. Check your connection.");
    // Only a refusal that says the value is taken gets the fixed wording: "Enter a valid email
    // address." must not read as an address already in use.
    if (saysTaken(text) && text.contains(QLatin1String("email"), Qt::CaseInsensitive))
        return QStringLiteral("That email is already in use.");
    if (saysTaken(text) && text.contains(QLatin1String("username"), Qt::CaseInsensitive))
        return QStringLiteral("That username is taken.");
    return text;
}
