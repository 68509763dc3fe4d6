/*
 * Gives each record kind its role table. names() maps every role number to the name a delegate
 * reads. data() answers one role for one record: either the whole record wrapped with
 * QVariant::fromValue, or a single flat field. The two must stay in step, because a role listed in
 * names() but missing from data() falls to the default case.
 */
#include "views/record_list_models.h"

QHash<int, QByteArray> TodoRoles::names()
{
    return { { TodoRole, "todo" }, { IdRole, "todoId" }, { TitleRole, "title" }, { CompletedRole, "completed" } };
}

QVariant TodoRoles::data(const Todo &todo, int role)
{
    switch (role) {
    case TodoRole:
        return QVariant::fromValue(todo);
    case IdRole:
        return todo.id();
    case TitleRole:
        return todo.title();
    case CompletedRole:
        return todo.completed();
    default:
        // Unknown roles, including Qt's built-in ones such as the display role (which sit below
        // Qt::UserRole + 1), yield an invalid QVariant.
        return {};
    }
}

QHash<int, QByteArray> CategoryRoles::names()
{
    return { { CategoryRole, "category" }, { IdRole, "categoryId" }, { NameRole, "name" } };
}

QVariant CategoryRoles::data(const Category &category, int role)
{
    switch (role) {
    case CategoryRole:
        return QVariant::fromValue(category);
    case IdRole:
        return category.id();
    case NameRole:
        return category.name();
    default:
        return {};
    }
}

QHash<int, QByteArray> InvitationRoles::names()
{
    return { { InvitationRole, "invitation" }, { IdRole, "invitationId" } };
}

QVariant InvitationRoles::data(const Invitation &invitation, int role)
{
    switch (role) {
    case InvitationRole:
        return QVariant::fromValue(invitation);
    case IdRole:
        return invitation.id();
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarEventRoles::names()
{
    return { { EventRole, "event" }, { SummaryRole, "summary" } };
}

QVariant CalendarEventRoles::data(const CalendarEvent &event, int role)
{
    switch (role) {
    case EventRole:
        return QVariant::fromValue(event);
    case SummaryRole:
        return event.summary();
    default:
        return {};
    }
}
