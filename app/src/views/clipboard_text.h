#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Puts plain text on the system clipboard.
class ClipboardText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void copy(const QString &text);
    Q_INVOKABLE static QString text();
};
