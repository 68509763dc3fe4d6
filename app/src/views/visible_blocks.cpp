#include "views/visible_blocks.h"

#include "models/timeline_geometry.h"

#include <QHash>

#include <algorithm>

namespace {

// Which of `indexes` (-1: none) to keep: as many as can be while they ascend.
QList<bool> longestAscending(const QList<qsizetype> &indexes)
{
    // tails[n]: where in `indexes` the ascending run of n + 1 with the smallest last value ends;
    // before[at]: the one before `at` in its run.
    QList<qsizetype> tails;
    QList<qsizetype> before(indexes.size(), -1);
    for (qsizetype at = 0; at < indexes.size(); ++at) {
        if (indexes.at(at) < 0)
            continue;
        const auto place = std::lower_bound(tails.begin(), tails.end(), indexes.at(at),
                                            [&](qsizetype tail, qsizetype value) { return indexes.at(tail) < value; });
        if (place != tails.begin())
            before[at] = *(place - 1);
        if (place == tails.end())
            tails.append(at);
        else
            *place = at;
    }
    QList<bool> keep(indexes.size(), false);
    for (qsizetype at = tails.isEmpty() ? -1 : tails.last(); at >= 0; at = before.at(at))
        keep[at] = true;
    return keep;
}

} // namespace

void VisibleBlocks::setDay(const DayPlan &day)
{
    QList<Span> spans;
    spans.reserve(day.timed().size());
    QHash<QString, qsizetype> indexOfKey;
    for (const PlacedTask &placed : day.timed()) {
        const MinuteRange minutes = blockMinutes(day, placed);
        spans.append({ double(minutes.first()), double(minutes.last()), keyOf(placed) });
        if (!spans.last().key.isEmpty() && !indexOfKey.contains(spans.last().key))
            indexOfKey.insert(spans.last().key, spans.size() - 1);
    }
    // A row whose item the new day still holds stays (its delegate, and the focus on it, with
    // it) unless it would break the order of the rows; the others go.
    QList<qsizetype> rows;
    rows.reserve(m_rows.size());
    for (const qsizetype at : std::as_const(m_rows))
        rows.append(indexOfKey.value(m_spans.at(at).key, -1));
    const QList<bool> keep = longestAscending(rows);
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (keep.at(row))
            continue;
        qsizetype first = row;
        while (first > 0 && !keep.at(first - 1))
            --first;
        beginRemoveRows({}, int(first), int(row));
        m_rows.remove(first, row - first + 1);
        rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    m_day = day;
    m_spans = std::move(spans);
    m_rows = std::move(rows);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size() - 1)), { PlacedRole });
    refilter();
    Q_EMIT dayChanged();
}

void VisibleBlocks::setFirstMinute(double minute)
{
    if (m_firstMinute == minute)
        return;
    m_firstMinute = minute;
    refilter();
    Q_EMIT bandChanged();
}

void VisibleBlocks::setLastMinute(double minute)
{
    if (m_lastMinute == minute)
        return;
    m_lastMinute = minute;
    refilter();
    Q_EMIT bandChanged();
}

void VisibleBlocks::setKeptKeys(const QStringList &keys)
{
    if (m_keptKeys == keys)
        return;
    m_keptKeys = keys;
    refilter();
    Q_EMIT keptKeysChanged();
}

int VisibleBlocks::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VisibleBlocks::data(const QModelIndex &index, int role) const
{
    if (role != PlacedRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(m_day.timed().at(m_rows.at(index.row())));
}

QHash<int, QByteArray> VisibleBlocks::roleNames() const
{
    return { { PlacedRole, "placed" } };
}

QString VisibleBlocks::keyOf(const PlacedTask &placed)
{
    if (placed.todo())
        return QLatin1Char('t') + QString::number(placed.todo()->id());
    if (placed.event())
        return QLatin1Char('e') + QString::number(placed.event()->startsAt().toMSecsSinceEpoch()) + QLatin1Char(' ')
            + placed.event()->summary();
    return {};
}

bool VisibleBlocks::shown(qsizetype at) const
{
    const Span &span = m_spans.at(at);
    return (span.last >= m_firstMinute && span.first <= m_lastMinute) || (!span.key.isEmpty() && m_keptKeys.contains(span.key));
}

void VisibleBlocks::refilter()
{
    // Rows no longer shown go first, from the last so the rows before keep their numbers.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (shown(m_rows.at(row)))
            continue;
        qsizetype first = row;
        while (first > 0 && !shown(m_rows.at(first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(row));
        m_rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    // The rows left are in day order; each item now shown but missing goes in before the first
    // row that comes after it.
    qsizetype row = 0;
    for (qsizetype at = 0; at < m_spans.size();) {
        if (row < m_rows.size() && m_rows.at(row) == at) {
            ++row;
            ++at;
            continue;
        }
        if (!shown(at)) {
            ++at;
            continue;
        }
        QList<qsizetype> run;
        while (at < m_spans.size() && shown(at) && !(row < m_rows.size() && m_rows.at(row) == at))
            run.append(at++);
        beginInsertRows({}, int(row), int(row + run.size() - 1));
        m_rows.insert(row, run.size(), 0);
        std::copy(run.cbegin(), run.cend(), m_rows.begin() + row);
        endInsertRows();
        row += run.size();
    }
}
