#pragma once

#include "models/calendar_event.h"
#include "models/category.h"
#include "models/share.h"
#include "models/todo.h"
#include "views/record_list_model.h"

#include <QString>

#include <utility>

// The roles of each list the screens scroll. Every list offers its whole record (todo,
// category, invitation, event) and a few flat values for delegates.

struct TodoRoles
{
    enum Role { TodoRole = Qt::UserRole + 1, IdRole, TitleRole, CompletedRole };
    static qint64 key(const Todo &todo) { return todo.id(); }
    static QHash<int, QByteArray> names();
    static QVariant data(const Todo &todo, int role);
};

struct CategoryRoles
{
    enum Role { CategoryRole = Qt::UserRole + 1, IdRole, NameRole };
    static qint64 key(const Category &category) { return category.id(); }
    static QHash<int, QByteArray> names();
    static QVariant data(const Category &category, int role);
};

struct InvitationRoles
{
    enum Role { InvitationRole = Qt::UserRole + 1, IdRole };
    static qint64 key(const Invitation &invitation) { return invitation.id(); }
    static QHash<int, QByteArray> names();
    static QVariant data(const Invitation &invitation, int role);
};

// Events carry no id; one is known by its start and its summary, so a moved or renamed event
// is replaced and an event whose end or colour changed is updated in place.
struct CalendarEventRoles
{
    enum Role { EventRole = Qt::UserRole + 1, SummaryRole };
    static std::pair<qint64, QString> key(const CalendarEvent &event)
    {
        return { event.startsAt().toMSecsSinceEpoch(), event.summary() };
    }
    static QHash<int, QByteArray> names();
    static QVariant data(const CalendarEvent &event, int role);
};

using TodoListModel = RecordListModel<Todo, TodoRoles>;
using CategoryListModel = RecordListModel<Category, CategoryRoles>;
using InvitationListModel = RecordListModel<Invitation, InvitationRoles>;
using CalendarEventListModel = RecordListModel<CalendarEvent, CalendarEventRoles>;
