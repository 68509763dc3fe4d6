#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <simdjson.h>

#include <optional>

// One group of tasks (the screens say "group"); groups nest through parent. Optional values reach
// QML as hasX plus x, as on Todo.
class Category
{
    Q_GADGET
    QML_VALUE_TYPE(category)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(qint64 todoCount READ todoCount CONSTANT)
    Q_PROPERTY(bool hasParent READ hasParent CONSTANT)
    Q_PROPERTY(qint64 parent READ qmlParent CONSTANT)
    Q_PROPERTY(bool hasParentName READ hasParentName CONSTANT)
    Q_PROPERTY(QString parentName READ qmlParentName CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(bool isShared READ isShared CONSTANT)
    Q_PROPERTY(qint64 shareCount READ shareCount CONSTANT)
    Q_PROPERTY(bool hasOwnerName READ hasOwnerName CONSTANT)
    Q_PROPERTY(QString ownerName READ qmlOwnerName CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(bool isMine READ isMine CONSTANT)
    Q_PROPERTY(bool sharedWithMe READ sharedWithMe CONSTANT)
    Q_PROPERTY(QColor colorValue READ colorValue CONSTANT)
    Q_PROPERTY(QString pathLabel READ pathLabel CONSTANT)

public:
    Category() = default;

    // Reads one group object; throws FormatError on a missing required key or a wrong type.
    static Category fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    const QString &name() const { return m_name; }
    // As sent, "#14b8a6" when the service sent none.
    const QString &color() const { return m_color; }
    // Tasks directly in the group, as counted by the service.
    qint64 todoCount() const { return m_todoCount; }
    // The enclosing group's id.
    const std::optional<qint64> &parent() const { return m_parent; }
    const std::optional<QString> &parentName() const { return m_parentName; }
    const QString &access() const { return m_access; }
    bool isShared() const { return m_isShared; }
    // The number of people the group is shared with.
    qint64 shareCount() const { return m_shareCount; }
    const std::optional<QString> &ownerName() const { return m_ownerName; }

    bool canEdit() const;
    bool isMine() const;
    bool sharedWithMe() const { return !isMine(); }
    // The colour, teal when it does not parse.
    QColor colorValue() const;
    // "Work / Clients" for Clients inside Work; the name alone at the top level.
    QString pathLabel() const;

    friend bool operator==(const Category &, const Category &) = default;

private:
    bool hasParent() const { return m_parent.has_value(); }
    qint64 qmlParent() const { return m_parent.value_or(0); }
    bool hasParentName() const { return m_parentName.has_value(); }
    QString qmlParentName() const { return m_parentName.value_or(QString()); }
    bool hasOwnerName() const { return m_ownerName.has_value(); }
    QString qmlOwnerName() const { return m_ownerName.value_or(QString()); }

    qint64 m_id = 0;
    QString m_name;
    QString m_color;
    qint64 m_todoCount = 0;
    std::optional<qint64> m_parent;
    std::optional<QString> m_parentName;
    QString m_access;
    bool m_isShared = false;
    qint64 m_shareCount = 0;
    std::optional<QString> m_ownerName;
};
