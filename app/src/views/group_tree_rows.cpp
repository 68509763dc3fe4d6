/*
 * Flattens the group tree into the rows a list view shows and maps each row to the roles it reads.
 * Own and shared groups are split by ownership and built into separate trees, so a shared group
 * whose parent is one of the person's own groups stands as a shared root.
 */
#include "views/group_tree_rows.h"

#include "views/group_tree.h"

namespace {

void appendOwn(QList<GroupRow> &rows, const GroupNode &node, int depth, const std::set<qint64> &collapsed)
{
    // A collapsed group keeps its own row, and its total still counts the hidden descendants; only
    // its children are skipped.
    const bool folded = collapsed.contains(node.category.id());
    rows.append({ GroupRow::Group, node.category, depth, node.total(), !node.children.isEmpty(), folded });
    if (folded)
        return;
    for (const GroupNode &child : node.children)
        appendOwn(rows, child, depth + 1, collapsed);
}

} // namespace

QList<GroupRow> groupTreeRows(const QList<Category> &groups, const std::set<qint64> &collapsed)
{
    QList<Category> own;
    QList<Category> shared;
    for (const Category &group : groups)
        (group.isMine() ? own : shared).append(group);

    QList<GroupRow> rows;
    for (const GroupNode &root : buildGroupTree(own))
        appendOwn(rows, root, 0, collapsed);
    // The placeholder row stands in for an empty own section; the shared section follows it either
    // way.
    if (own.isEmpty())
        rows.append({ GroupRow::NoOwnGroups, {}, 0, 0, false, false });
    if (!shared.isEmpty()) {
        rows.append({ GroupRow::SharedHeading, {}, 0, 0, false, false });
        for (const GroupNode &root : buildGroupTree(shared))
            rows.append({ GroupRow::Group, root.category, 0, root.total(), !root.children.isEmpty(), false });
    }
    return rows;
}

QHash<int, QByteArray> GroupRowRoles::names()
{
    return { { KindRole, "kind" }, { CategoryRole, "category" }, { GroupIdRole, "groupId" }, { DepthRole, "depth" },
        { TotalRole, "total" }, { HasChildrenRole, "hasChildren" }, { CollapsedRole, "collapsed" } };
}

QVariant GroupRowRoles::data(const GroupRow &row, int role)
{
    switch (role) {
    case KindRole:
        return int(row.kind);
    case CategoryRole:
        return QVariant::fromValue(row.category);
    case GroupIdRole:
        return row.category.id();
    case DepthRole:
        return row.depth;
    case TotalRole:
        return row.total;
    case HasChildrenRole:
        return row.hasChildren;
    case CollapsedRole:
        return row.collapsed;
    default:
        return {};
    }
}
