/*
 * Emits dataChanged for a run of rows that KeyedListModel's templates changed in place.
 */
#include "views/keyed_list_model.h"

void KeyedListModel::announceRows(qsizetype first, qsizetype last)
{
    Q_EMIT dataChanged(index(int(first)), index(int(last)));
}
