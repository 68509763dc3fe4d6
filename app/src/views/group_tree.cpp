#include "views/group_tree.h"

#include <QHash>

#include <algorithm>

qint64 GroupNode::total() const
{
    qint64 sum = category.todoCount();
    for (const GroupNode &child : children)
        sum += child.total();
    return sum;
}

namespace {

struct Entry
{
    Category category;
    QList<qsizetype> children;
};

void sortByName(QList<GroupNode> &nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const GroupNode &a, const GroupNode &b) {
        return a.category.name().toLower() < b.category.name().toLower();
    });
}

// Builds the node of slot `at` with all its descendants. Every slot is the child of at most one
// other, so a walk down from a root never meets a slot twice.
GroupNode assemble(const QList<Entry> &entries, qsizetype at)
{
    GroupNode node { entries.at(at).category, {} };
    for (const qsizetype child : entries.at(at).children)
        node.children.append(assemble(entries, child));
    sortByName(node.children);
    return node;
}

} // namespace

QList<GroupNode> buildGroupTree(const QList<Category> &groups)
{
    QList<Entry> entries;
    entries.reserve(groups.size());
    QHash<qint64, qsizetype> byId;
    for (const Category &group : groups) {
        byId.insert(group.id(), entries.size());
        entries.append({ group, {} });
    }

    QList<qsizetype> roots;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const std::optional<qint64> &parent = groups.at(i).parent();
        const auto found = parent ? byId.constFind(*parent) : byId.cend();
        if (found != byId.cend())
            entries[*found].children.append(i);
        else
            roots.append(i);
    }

    QList<GroupNode> tree;
    tree.reserve(roots.size());
    for (const qsizetype root : roots)
        tree.append(assemble(entries, root));
    sortByName(tree);
    return tree;
}
