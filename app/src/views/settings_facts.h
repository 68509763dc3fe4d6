#pragma once

#include "services/setting_choices.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The settings screen's texts that depend on a value.
class SettingsFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The host name of a web address ("127.0.0.1" for "http://127.0.0.1:8080").
    Q_INVOKABLE static QString serviceHost(const QString &address);
    // The line under the weekend switch.
    Q_INVOKABLE static QString weekendSubtitle(bool showWeekend);
    // The hint under the widget's background slider.
    Q_INVOKABLE static QString opacityHint(int opacity);
    // What the widget's sort order does.
    Q_INVOKABLE static QString sortHint(WidgetSort::Value sort);
    // Where published builds come from, named by the service's host.
    Q_INVOKABLE static QString updatesLine(const QString &address);
};
