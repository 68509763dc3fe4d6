/*
 * Words the settings screen's value-dependent texts; every method is static and builds its string
 * from its arguments alone.
 */
#include "views/settings_facts.h"

#include <QUrl>

QString SettingsFacts::serviceHost(const QString &address)
{
    // QUrl parses the whole address, so an address without a scheme and "//" yields an empty host.
    return QUrl(address).host();
}

QString SettingsFacts::weekendSubtitle(bool showWeekend)
{
    return showWeekend ? QStringLiteral("The whole week, seven columns.")
                       : QStringLiteral("Monday to Friday, so the five columns are wider.");
}

QString SettingsFacts::opacityHint(int opacity)
{
    // Any opacity above zero gets the first hint; zero or below gets the transparent one.
    return opacity > 0 ? QStringLiteral("Lower it to let your wallpaper through.")
                       : QStringLiteral("Fully transparent: only the text shows.");
}

QString SettingsFacts::sortHint(WidgetSort::Value sort)
{
    switch (sort) {
    case WidgetSort::Deadline:
        return QStringLiteral("Soonest deadline first; undated tasks last.");
    case WidgetSort::None:
        return QStringLiteral("The order the app lists them in.");
    case WidgetSort::Urgency:
        // Urgency breaks out to the shared return below, which also answers any value outside the
        // enum.
        break;
    }
    return QStringLiteral("High priority first, then whatever is due soonest.");
}

QString SettingsFacts::updatesLine(const QString &address)
{
    return QStringLiteral("Builds published on ") + serviceHost(address)
        + QStringLiteral(" are offered here and at app start.");
}
