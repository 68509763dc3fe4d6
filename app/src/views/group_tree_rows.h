#pragma once

#include "models/category.h"
#include "views/record_list_model.h"

#include <QList>

#include <set>
#include <utility>

// One row of the group tree as the drawer and the side panel list it.
struct GroupRow
{
    enum Kind { Group, NoOwnGroups, SharedHeading };

    Kind kind = Group;
    Category category;
    int depth = 0;
    qint64 total = 0;
    bool hasChildren = false;
    bool collapsed = false;

    friend bool operator==(const GroupRow &, const GroupRow &) = default;
};

// The rows of the tree: the person's own groups depth-first, children of a collapsed group left
// out; the line that says there are none; then, when groups are shared with the person, their
// heading and one unfolded row per shared root (sub-groups of shared roots are not listed).
QList<GroupRow> groupTreeRows(const QList<Category> &groups, const std::set<qint64> &collapsed);

struct GroupRowRoles
{
    enum Role {
        KindRole = Qt::UserRole + 1,
        CategoryRole,
        GroupIdRole,
        DepthRole,
        TotalRole,
        HasChildrenRole,
        CollapsedRole
    };
    static std::pair<int, qint64> key(const GroupRow &row) { return { row.kind, row.category.id() }; }
    static QHash<int, QByteArray> names();
    static QVariant data(const GroupRow &row, int role);
};

// The group tree's rows, updated by key so that a poll with the same groups redraws nothing.
class GroupTreeModel : public RecordListModel<GroupRow, GroupRowRoles>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The group tree is provided by TodoProvider")

public:
    enum Kind { Group = GroupRow::Group, NoOwnGroups = GroupRow::NoOwnGroups, SharedHeading = GroupRow::SharedHeading };
    Q_ENUM(Kind)

    using RecordListModel::RecordListModel;
};
