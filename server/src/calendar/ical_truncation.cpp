#include "calendar/ical_truncation.h"

namespace kelvory::server {

QByteArray closeTruncatedCalendar(const QByteArray &text)
{
    int depth = 0;
    // Where the text may be cut: after the last line that opened a VCALENDAR, closed a component
    // inside one, or closed a VCALENDAR itself.
    qsizetype lastWhole = 0;
    int depthThere = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(at, end - at).trimmed().toUpper();
        at = end;
        if (line.startsWith("BEGIN:")) {
            if (++depth == 1) {
                lastWhole = at;
                depthThere = 1;
            }
        } else if (line.startsWith("END:") && depth > 0) {
            --depth;
            if (depth <= 1) {
                lastWhole = at;
                depthThere = depth;
            }
        }
    }
    if (depth == 0)
        return text;
    QByteArray whole = text.left(lastWhole);
    if (!whole.isEmpty() && !whole.endsWith('\n'))
        whole += "\r\n";
    if (depthThere == 1)
        whole += "END:VCALENDAR\r\n";
    return whole;
}

} // namespace kelvory::server
