/*
 * Turns a byte count into a short label in B, KB, MB or GB with 1024 as the step, moving up a unit
 * whenever rounding would show 1024 of the smaller one.
 */
#include "attachments/size_label.h"

#include <cmath>

namespace kelvory::server {

QString sizeLabel(qint64 bytes)
{
    constexpr double kilo = 1024.0;
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    const double kilobytes = static_cast<double>(bytes) / kilo;
    // The check uses the rounded value so no label reads "1024 KB": 1,048,500 bytes is 1023.93 KB,
    // which rounds to 1024, so it goes on and shows "1.0 MB".
    if (std::round(kilobytes) < kilo)
        return QStringLiteral("%1 KB").arg(std::llround(kilobytes));
    const double megabytes = kilobytes / kilo;
    // Compares tenths because MB is shown with one decimal, so 1023.96 MB shows as "1.0 GB" and
    // not "1024.0 MB".
    if (std::round(megabytes * 10) < kilo * 10)
        return QStringLiteral("%1 MB").arg(megabytes, 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(megabytes / kilo, 0, 'f', 1);
}

} // namespace kelvory::server
