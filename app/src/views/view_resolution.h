#pragma once

#include "models/todo.h"
#include "services/setting_choices.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The view a choice comes to: "list", "week" or "day". Auto counts the deadlines of the tasks
// shown: 4 or more today give the day, else 7 or more in this week give the week, else the list.
QString resolveView(ViewChoice::Value choice, const QList<Todo> &visible, const QDateTime &now, int weekStartsOn);
