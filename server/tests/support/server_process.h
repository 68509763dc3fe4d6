#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>

// One finished run of the kelvory-server program.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program with `input` on its standard input. Waits without blocking the event loop, so a
// server in the test process can answer it.
inline Run runServer(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(KELVORY_SERVER_BINARY), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
        process.kill();
        process.waitForFinished();
    }
    return Run { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        process.readAllStandardOutput(), process.readAllStandardError() };
}
