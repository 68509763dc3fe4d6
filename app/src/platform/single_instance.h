#pragma once

#include <QLocalServer>
#include <QObject>

// Keeps one running Kelvory per person. The first start listens on a local socket that only the
// same user may open; a later start hands its message (an address to open, or nothing) to the
// first and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);

    // True when this run should go on: it is the first instance and listens for messages. False
    // when the message has been handed to a running instance.
    bool claim(const QString &message);

    static QString defaultName();
    // Messages are a single line of at most this many bytes: an address, not a document.
    static constexpr qsizetype messageLimit = 4096;

Q_SIGNALS:
    // Another start asked this instance to open the address (empty: just come to the front).
    void messageReceived(const QString &message);

private:
    bool handOver(const QString &message);
    void onConnection();

    QString m_name;
    QLocalServer m_server;
};
