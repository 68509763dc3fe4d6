#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The small choice enumerations kept in the shared store. Each value has a fixed stored key
// (also read by the home-screen widget) and a label for the settings screen. fromKey compares
// keys exactly and falls back to the default value for an absent or unknown key.

namespace AppThemeChoice {
Q_NAMESPACE
QML_ELEMENT

enum Value { System, Light, Dark };
Q_ENUM_NS(Value)

constexpr Value defaultValue = System;
QList<Value> values();
QString key(Value value);
QString label(Value value);
Value fromKey(const QString &key);
} // namespace AppThemeChoice

namespace WidgetSort {
Q_NAMESPACE
QML_ELEMENT

// Urgency: high priority first, then soonest due. Deadline: soonest deadline first, undated
// last. None: the order the application lists them in.
enum Value { Urgency, Deadline, None };
Q_ENUM_NS(Value)

constexpr Value defaultValue = Urgency;
QList<Value> values();
QString key(Value value);
QString label(Value value);
Value fromKey(const QString &key);
} // namespace WidgetSort

namespace ViewChoice {
Q_NAMESPACE
QML_ELEMENT

enum Value { Auto, List, Week, Day };
Q_ENUM_NS(Value)

constexpr Value defaultValue = Auto;
QList<Value> values();
QString key(Value value);
QString label(Value value);
QString description(Value value);
Value fromKey(const QString &key);
} // namespace ViewChoice

// One value of a choice enumeration as the settings screen lists it.
class SettingChoice
{
    Q_GADGET
    QML_VALUE_TYPE(settingChoice)
    Q_PROPERTY(int value MEMBER m_value CONSTANT)
    Q_PROPERTY(QString key MEMBER m_key CONSTANT)
    Q_PROPERTY(QString label MEMBER m_label CONSTANT)
    Q_PROPERTY(QString description MEMBER m_description CONSTANT)

public:
    SettingChoice() = default;
    SettingChoice(int value, QString key, QString label, QString description = {});

private:
    int m_value = 0;
    QString m_key;
    QString m_label;
    QString m_description;
};

// The values of each enumeration, in order, with their keys and labels, for QML lists.
class SettingChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList appThemes READ appThemes CONSTANT)
    Q_PROPERTY(QVariantList widgetSorts READ widgetSorts CONSTANT)
    Q_PROPERTY(QVariantList views READ views CONSTANT)

public:
    using QObject::QObject;

    QVariantList appThemes() const;
    QVariantList widgetSorts() const;
    QVariantList views() const;
};
