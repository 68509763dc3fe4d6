#pragma once

#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>

namespace kelvory::server {

// A moment (milliseconds since the epoch) as QDateTime::toString(Qt::ISODateWithMs) writes it in UTC,
// "2025-03-11T08:00:00.000Z", written into `text` without QDateTime and QString: a long task list
// writes thousands of reminder times, and going through Qt cost about 0.8 µs each. nullopt outside
// the years 1 to 9999, whose text Qt writes differently.
std::optional<std::string_view> utcTimeText(qint64 msecs, std::array<char, 24> &text);

} // namespace kelvory::server
