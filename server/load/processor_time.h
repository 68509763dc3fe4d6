#pragma once

#include <QList>

namespace kelvory::load {

// Processor time in seconds from Linux's /proc: of one process with all its threads (0 when it is
// gone), and of the whole machine, busy and idle.
double processSeconds(qint64 pid);

struct MachineTime
{
    double busy = 0;
    double idle = 0;
};
MachineTime machineTime();

} // namespace kelvory::load
