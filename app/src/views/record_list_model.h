#pragma once

#include "views/keyed_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

// A list model of records of one kind. Roles describes the kind: its key, its role names and
// the value of each role.
template<typename T, typename Roles> class RecordListModel : public KeyedListModel
{
public:
    using KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return Roles::data(m_items.at(index.row()), role);
    }

    QHash<int, QByteArray> roleNames() const override { return Roles::names(); }

    const QList<T> &items() const { return m_items; }
    void setItems(const QList<T> &next) { replaceItems(m_items, next, &Roles::key); }

private:
    QList<T> m_items;
};
