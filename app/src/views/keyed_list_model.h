#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <type_traits>
#include <utility>

// A list the screens scroll, brought up to date by key instead of being reset: rows whose key
// is gone are removed, new keys inserted, keys that changed place moved, and rows whose value
// changed announced with dataChanged. Handing it an equal list emits nothing, so a poll that
// brings the same list costs the views nothing.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("List models are provided by the state objects")

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Makes items equal to next with the fewest row changes. keyOf gives a record's identity;
    // a key that occurs more than once is matched occurrence by occurrence.
    template<typename T, typename KeyOf> void replaceItems(QList<T> &items, const QList<T> &next, KeyOf keyOf);

private:
    template<typename T, typename KeyOf> bool updateInPlace(QList<T> &items, const QList<T> &next, KeyOf keyOf);
    void announceRows(qsizetype first, qsizetype last);
};

template<typename T, typename KeyOf>
bool KeyedListModel::updateInPlace(QList<T> &items, const QList<T> &next, KeyOf keyOf)
{
    if (items.size() != next.size())
        return false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!(keyOf(items.at(i)) == keyOf(next.at(i))))
            return false;
    }
    qsizetype runStart = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i) == next.at(i)) {
            if (runStart >= 0)
                announceRows(runStart, i - 1);
            runStart = -1;
            continue;
        }
        items[i] = next.at(i);
        if (runStart < 0)
            runStart = i;
    }
    if (runStart >= 0)
        announceRows(runStart, items.size() - 1);
    return true;
}

template<typename T, typename KeyOf>
void KeyedListModel::replaceItems(QList<T> &items, const QList<T> &next, KeyOf keyOf)
{
    // The common case, a poll: the same keys in the same order.
    if (updateInPlace(items, next, keyOf))
        return;

    using Key = std::pair<std::decay_t<decltype(keyOf(next.first()))>, int>;
    const auto tagged = [&keyOf](const QList<T> &list) {
        QList<Key> keys;
        keys.reserve(list.size());
        QHash<std::decay_t<decltype(keyOf(list.first()))>, int> seen;
        for (const T &item : list) {
            auto key = keyOf(item);
            const int occurrence = seen[key]++;
            keys.append({ std::move(key), occurrence });
        }
        return keys;
    };
    const QList<Key> nextKeys = tagged(next);
    QList<Key> keys = tagged(items);
    const QSet<Key> wanted(nextKeys.cbegin(), nextKeys.cend());

    // Remove every row whose key is gone, in runs, from the end so indexes stay valid.
    for (qsizetype last = keys.size() - 1; last >= 0;) {
        if (wanted.contains(keys.at(last))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wanted.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(last));
        items.remove(first, last - first + 1);
        keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Rows before position i already match next; bring row i in by moving or inserting it.
    const QSet<Key> kept(keys.cbegin(), keys.cend());
    for (qsizetype i = 0; i < nextKeys.size(); ++i) {
        if (!kept.contains(nextKeys.at(i))) {
            qsizetype last = i;
            while (last + 1 < nextKeys.size() && !kept.contains(nextKeys.at(last + 1)))
                ++last;
            const qsizetype count = last - i + 1;
            beginInsertRows({}, int(i), int(last));
            items = items.first(i) + next.sliced(i, count) + items.sliced(i);
            keys = keys.first(i) + nextKeys.sliced(i, count) + keys.sliced(i);
            endInsertRows();
            i = last;
            continue;
        }
        if (keys.at(i) != nextKeys.at(i)) {
            const qsizetype from = keys.indexOf(nextKeys.at(i), i + 1);
            beginMoveRows({}, int(from), int(from), {}, int(i));
            items.move(from, i);
            keys.move(from, i);
            endMoveRows();
        }
        if (!(items.at(i) == next.at(i))) {
            items[i] = next.at(i);
            announceRows(i, i);
        }
    }
}
