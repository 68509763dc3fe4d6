#pragma once

#include <QTimeZone>

#include <functional>
#include <libical/ical.h>

namespace kelvory::server {

// What a walk over a rule's starts ended with.
enum class WalkEnd { Done, Stopped, OutOfSteps };

// Walks the starts that `rule` gives from `dtstart` (its fields, with its zone) in order, from about
// `fromUtc` until one starts at or after `untilUtc`, calling `visit` for each; `visit` returns
// false to stop. Starts long before `fromUtc` are skipped without walking them where the rule's
// steps are all of one length (seconds to weeks), keeping the rule's phase and its COUNT. The walk
// gives up after a fixed number of steps, so no rule can hold a thread for long.
WalkEnd walkRule(const icalrecurrencetype &rule, const icaltimetype &dtstart, const QTimeZone &localZone,
    qint64 fromUtc, qint64 untilUtc, const std::function<bool(const icaltimetype &)> &visit);

} // namespace kelvory::server
