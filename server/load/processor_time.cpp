#include "processor_time.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace kelvory::load {

namespace {

double ticksPerSecond()
{
    return static_cast<double>(sysconf(_SC_CLK_TCK));
}

QByteArray firstLine(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readLine() : QByteArray();
}

} // namespace

double processSeconds(qint64 pid)
{
    // The fields after the command's name, which is in parentheses and may hold spaces: utime and
    // stime are the 12th and 13th of them.
    const QByteArray line = firstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / ticksPerSecond();
}

MachineTime machineTime()
{
    // "cpu user nice system idle iowait irq softirq steal ..."
    const QList<QByteArray> fields = firstLine(QStringLiteral("/proc/stat")).simplified().split(' ');
    if (fields.size() < 9)
        return {};
    const auto at = [&](int i) { return static_cast<double>(fields.at(i).toLongLong()) / ticksPerSecond(); };
    return { at(1) + at(2) + at(3) + at(6) + at(7) + at(8), at(4) + at(5) };
}

} // namespace kelvory::load
