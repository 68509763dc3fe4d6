/*
 * Maps each setting's enum values to the keys kept in the settings, the labels shown to the person
 * and, for views, a description. fromKey turns a stored key back into a value. SettingChoices
 * wraps each value as a SettingChoice inside a QVariantList for QML. Each list follows the order
 * its values() function returns, so changing that order changes what the lists show.
 */
#include "services/setting_choices.h"

#include <algorithm>

namespace {

// The first value whose key equals text exactly, or the fallback.
template<typename Value, typename KeyOf>
Value findByKey(const QList<Value> &values, KeyOf keyOf, const QString &text, Value fallback)
{
    // Comparison is exact and case-sensitive: "Dark" does not match the key "dark".
    const auto it = std::find_if(values.begin(), values.end(), [&](Value value) { return keyOf(value) == text; });
    // An unknown, empty or differently cased key yields the fallback rather than failing.
    return it == values.end() ? fallback : *it;
}

} // namespace

namespace AppThemeChoice {

QList<Value> values()
{
    return { System, Light, Dark };
}

QString key(Value value)
{
    // Each switch names every enumerator and has no default, so an added enumerator draws a
    // compiler warning; the default value breaks out to the final return.
    switch (value) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case System:
        break;
    }
    // Also reached by any integer outside the enumerators that is cast to Value.
    return QStringLiteral("system");
}

QString label(Value value)
{
    switch (value) {
    case Light:
        return QStringLiteral("Light");
    case Dark:
        return QStringLiteral("Dark");
    case System:
        break;
    }
    return QStringLiteral("Follow system");
}

Value fromKey(const QString &text)
{
    // fromKey("light") gives Light; fromKey("Light") finds no key and gives defaultValue.
    return findByKey(values(), &key, text, defaultValue);
}

} // namespace AppThemeChoice

namespace WidgetSort {

QList<Value> values()
{
    // Urgency comes first, so it heads the list built by widgetSorts.
    return { Urgency, Deadline, None };
}

QString key(Value value)
{
    switch (value) {
    case Deadline:
        return QStringLiteral("deadline");
    case None:
        return QStringLiteral("none");
    case Urgency:
        break;
    }
    return QStringLiteral("urgency");
}

QString label(Value value)
{
    switch (value) {
    case Deadline:
        return QStringLiteral("Deadline");
    case None:
        return QStringLiteral("As listed");
    case Urgency:
        break;
    }
    return QStringLiteral("Urgency");
}

Value fromKey(const QString &text)
{
    // fromKey("none") gives the None value itself, not the fallback.
    return findByKey(values(), &key, text, defaultValue);
}

} // namespace WidgetSort

namespace ViewChoice {

QList<Value> values()
{
    return { Auto, List, Week, Day };
}

QString key(Value value)
{
    switch (value) {
    case List:
        return QStringLiteral("list");
    case Week:
        return QStringLiteral("week");
    case Day:
        return QStringLiteral("day");
    case Auto:
        break;
    }
    return QStringLiteral("auto");
}

QString label(Value value)
{
    switch (value) {
    case List:
        return QStringLiteral("List");
    case Week:
        return QStringLiteral("Week");
    case Day:
        return QStringLiteral("Day");
    case Auto:
        break;
    }
    return QStringLiteral("Automatic");
}

QString description(Value value)
{
    switch (value) {
    case List:
        return QStringLiteral("Always the plain list");
    case Week:
        return QStringLiteral("Always the week, deadlines laid out by day");
    case Day:
        return QStringLiteral("Always today on its own");
    case Auto:
        break;
    }
    // The Auto text describes its three outcomes; the rule that picks among them is not in this
    // file.
    return QStringLiteral("The day when today is heavy, the week when the week is full, otherwise a list");
}

Value fromKey(const QString &text)
{
    return findByKey(values(), &key, text, defaultValue);
}

} // namespace ViewChoice

// The key, label and description are moved in, since every caller passes freshly built strings.
SettingChoice::SettingChoice(int value, QString key, QString label, QString description) :
    m_value(value), m_key(std::move(key)), m_label(std::move(label)), m_description(std::move(description))
{
}

QVariantList SettingChoices::appThemes() const
{
    QVariantList list;
    for (const auto value : AppThemeChoice::values())
        list.append(
            QVariant::fromValue(SettingChoice(value, AppThemeChoice::key(value), AppThemeChoice::label(value))));
    return list;
}

QVariantList SettingChoices::widgetSorts() const
{
    QVariantList list;
    for (const auto value : WidgetSort::values())
        list.append(QVariant::fromValue(SettingChoice(value, WidgetSort::key(value), WidgetSort::label(value))));
    return list;
}

QVariantList SettingChoices::views() const
{
    QVariantList list;
    for (const auto value : ViewChoice::values())
        list.append(QVariant::fromValue(
            SettingChoice(value, ViewChoice::key(value), ViewChoice::label(value), ViewChoice::description(value))));
    return list;
}
