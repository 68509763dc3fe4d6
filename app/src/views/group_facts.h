#pragma once

#include "models/category.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The sentences the main screen says about a group: who shares it, what the person may do in it,
// and what its empty list says.
class GroupFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Shared by Alex · you can edit" or "… · view only"; the owner is "someone" when unknown.
    Q_INVOKABLE static QString sharedBy(const Category &group);
    // Under a group's name in its sheet: the sharedBy line for a group of somebody else's, else
    // "Only you" or "Shared with 3 persons".
    Q_INVOKABLE static QString audience(const Category &group);
    // The banner over a group shared with the person.
    Q_INVOKABLE static QString bannerText(const Category &group);
    // The empty list's message; a group the person may only view says its owner has nothing open.
    Q_INVOKABLE static QString emptyMessage(bool hasGroup, const Category &group);
    // The wide header's second line: the shared-by line for a group of somebody else's, otherwise
    // the day, "Monday, Mar 4".
    Q_INVOKABLE static QString headerSubtitle(bool hasGroup, const Category &group, const QDateTime &now);
    // In the sheet of somebody else's group: what the person may do, and whom to ask for more.
    Q_INVOKABLE static QString accessLine(const Category &group);
    Q_INVOKABLE static QString askLine(const Category &group);
};
