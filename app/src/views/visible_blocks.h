#pragma once

#include "models/week_plan.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The timed items of one day whose blocks reach into a band of minutes (the visible hours and a
// margin), in the day's order, so a column creates and draws only the blocks that can be seen.
// The items named in `keptKeys` (say the moved block and the focused one) stay whatever the band.
// Rows come and go one by one as the band moves; a new day keeps the rows of the items it still
// holds (named alike), so their delegates stay.
class VisibleBlocks : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DayPlan day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(double firstMinute READ firstMinute WRITE setFirstMinute NOTIFY bandChanged)
    Q_PROPERTY(double lastMinute READ lastMinute WRITE setLastMinute NOTIFY bandChanged)
    Q_PROPERTY(QStringList keptKeys READ keptKeys WRITE setKeptKeys NOTIFY keptKeysChanged)

public:
    enum Role { PlacedRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const DayPlan &day() const { return m_day; }
    void setDay(const DayPlan &day);
    double firstMinute() const { return m_firstMinute; }
    void setFirstMinute(double minute);
    double lastMinute() const { return m_lastMinute; }
    void setLastMinute(double minute);
    const QStringList &keptKeys() const { return m_keptKeys; }
    void setKeptKeys(const QStringList &keys);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Names a placed item across plans: "t12" for task 12, "e7" for event 7.
    static QString keyOf(const PlacedTask &placed);

Q_SIGNALS:
    void dayChanged();
    void bandChanged();
    void keptKeysChanged();

private:
    struct Span
    {
        double first;
        double last;
        QString key;
    };

    bool shown(qsizetype at) const;
    // Brings the rows to the items now shown, removing and inserting runs of rows.
    void refilter();

    DayPlan m_day;
    QList<Span> m_spans;
    double m_firstMinute = 0;
    double m_lastMinute = 1440;
    QStringList m_keptKeys;
    // Indexes into the day's timed items, ascending.
    QList<qsizetype> m_rows;
};
