#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

// The settings screen's update check: asks UpdateService and reports the outcome as a brief
// message. One check runs at a time.
class UpdateCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)

public:
    explicit UpdateCheck(QObject *parent = nullptr);

    bool checking() const { return m_checking; }

    Q_INVOKABLE void check();

Q_SIGNALS:
    void checkingChanged();
    // Sent only while this object lives, so only while its screen is shown.
    void outcome(const QString &message);

private:
    QCoro::Task<> doCheck();
    void setChecking(bool checking);

    bool m_checking = false;
};
