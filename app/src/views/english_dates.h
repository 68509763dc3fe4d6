#pragma once

#include <QLocale>

// The locale every date and day name on screen is written and read in: the screens' texts are
// English whatever the machine's language.
inline const QLocale &englishDates()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}
