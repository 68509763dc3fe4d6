#include "views/visible_blocks.h"

#include "models/timeline_geometry.h"

#include <algorithm>

void VisibleBlocks::setDay(const DayPlan &day)
{
    beginResetModel();
    m_day = day;
    m_spans.clear();
    m_spans.reserve(day.timed().size());
    for (const PlacedTask &placed : day.timed()) {
        const MinuteRange minutes = blockMinutes(day, placed);
        m_spans.append({ double(minutes.first()), double(minutes.last()), keyOf(placed) });
    }
    m_rows.clear();
    for (qsizetype at = 0; at < m_spans.size(); ++at) {
        if (shown(at))
            m_rows.append(at);
    }
    endResetModel();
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
