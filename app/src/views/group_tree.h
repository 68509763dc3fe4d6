#pragma once

#include "models/category.h"

#include <QList>

// One group in the group tree, with its sub-groups sorted by name.
struct GroupNode
{
    Category category;
    QList<GroupNode> children;

    // The group's own tasks plus those of every group below it.
    qint64 total() const;
};

// Turns the flat list of groups into a tree. A group whose parent is in the list goes under it;
// every other group is a root. Roots and every list of children are sorted by lower-cased name.
// Groups caught in a cycle of parents hang under no root and so do not appear.
QList<GroupNode> buildGroupTree(const QList<Category> &groups);
